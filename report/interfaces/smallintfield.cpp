#include "smallintfield.h"

#include "classinfo.h"

// Class description of TSmallintField: its name, TIntegerField as its parent, and a factory that
// makes one for an owner. It is built once.
const ClassInfo &TSmallintField::staticClassInfo()
{
    static const ClassInfo info{
        QStringLiteral("TSmallintField"),
        &TIntegerField::staticClassInfo(),
        {},
        [](TComponent *owner) -> TComponent * { return new TSmallintField(owner); },
    };
    return info;
}
