#include "datefield.h"

#include "classinfo.h"

// Class description of TDateField: its name, TDateTimeField as its parent, and a factory that
// makes one for an owner.
const ClassInfo &TDateField::staticClassInfo()
{
    static const ClassInfo info{
        QStringLiteral("TDateField"),
        &TDateTimeField::staticClassInfo(),
        {},
        [](TComponent *owner) -> TComponent * { return new TDateField(owner); },
    };
    return info;
}
