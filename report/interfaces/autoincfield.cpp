/*
 * Class description of TAutoIncField: its name, TIntegerField as its parent, and a factory that
 * makes one for an owner.
 */
#include "autoincfield.h"

#include "classinfo.h"

const ClassInfo &TAutoIncField::staticClassInfo()
{
    static const ClassInfo info{
        QStringLiteral("TAutoIncField"),
        &TIntegerField::staticClassInfo(),
        {},
        [](TComponent *owner) -> TComponent * { return new TAutoIncField(owner); },
    };
    return info;
}
