#include "datetimefield.h"

#include "classinfo.h"

// Class description of TDateTimeField: its name, TField as its parent, and a factory that makes
// one for an owner.
const ClassInfo &TDateTimeField::staticClassInfo()
{
    static const ClassInfo info{
        QStringLiteral("TDateTimeField"),
        &TField::staticClassInfo(),
        {},
        [](TComponent *owner) -> TComponent * { return new TDateTimeField(owner); },
    };
    return info;
}
