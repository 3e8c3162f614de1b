#include "numericfield.h"

#include "classinfo.h"

// Class description of TNumericField: its name, TField as its parent, and a factory that makes one
// for an owner.
const ClassInfo &TNumericField::staticClassInfo()
{
    static const ClassInfo info{
        QStringLiteral("TNumericField"),
        &TField::staticClassInfo(),
        {},
        [](TComponent *owner) -> TComponent * { return new TNumericField(owner); },
    };
    return info;
}
