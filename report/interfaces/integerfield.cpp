#include "integerfield.h"

#include "classinfo.h"

// Class description of TIntegerField: its name, TNumericField as its parent, and a factory that
// makes one for an owner.
const ClassInfo &TIntegerField::staticClassInfo()
{
    static const ClassInfo info{
        QStringLiteral("TIntegerField"),
        &TNumericField::staticClassInfo(),
        {},
        [](TComponent *owner) -> TComponent * { return new TIntegerField(owner); },
    };
    return info;
}
