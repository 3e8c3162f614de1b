/*
 * Class description of TBlobField: its name, TField as its parent, and a factory that makes one
 * for an owner.
 */
#include "blobfield.h"

#include "classinfo.h"

const ClassInfo &TBlobField::staticClassInfo()
{
    static const ClassInfo info{
        QStringLiteral("TBlobField"),
        &TField::staticClassInfo(),
        {},
        [](TComponent *owner) -> TComponent * { return new TBlobField(owner); },
    };
    return info;
}
