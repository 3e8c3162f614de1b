/*
 * Class description of TBooleanField: its name, TField as its parent, and a factory that makes one
 * for an owner.
 */
#include "booleanfield.h"

#include "classinfo.h"

const ClassInfo &TBooleanField::staticClassInfo()
{
    static const ClassInfo info{
        QStringLiteral("TBooleanField"),
        &TField::staticClassInfo(),
        {},
        [](TComponent *owner) -> TComponent * { return new TBooleanField(owner); },
    };
    return info;
}
