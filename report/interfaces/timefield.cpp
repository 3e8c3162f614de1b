#include "timefield.h"

#include "classinfo.h"

// Class description of TTimeField: its name, TDateTimeField as its parent, and a factory that
// makes one for an owner.
const ClassInfo &TTimeField::staticClassInfo()
{
    static const ClassInfo info{
        QStringLiteral("TTimeField"),
        &TDateTimeField::staticClassInfo(),
        {},
        [](TComponent *owner) -> TComponent * { return new TTimeField(owner); },
    };
    return info;
}
