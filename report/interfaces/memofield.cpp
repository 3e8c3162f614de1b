#include "memofield.h"

#include "classinfo.h"

// Class description of TMemoField: its name, TBlobField as its parent, and a factory that makes
// one for an owner.
const ClassInfo &TMemoField::staticClassInfo()
{
    static const ClassInfo info{
        QStringLiteral("TMemoField"),
        &TBlobField::staticClassInfo(),
        {},
        [](TComponent *owner) -> TComponent * { return new TMemoField(owner); },
    };
    return info;
}
