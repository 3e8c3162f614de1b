#include "floatfield.h"

#include "classinfo.h"

// Class description of TFloatField: its name, TNumericField as its parent, and a factory that
// makes one for an owner.
const ClassInfo &TFloatField::staticClassInfo()
{
    static const ClassInfo info{
        QStringLiteral("TFloatField"),
        &TNumericField::staticClassInfo(),
        {},
        [](TComponent *owner) -> TComponent * { return new TFloatField(owner); },
    };
    return info;
}
