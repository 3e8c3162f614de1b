/*
 * Class description of TBCDField: its name, TNumericField as its parent, and a factory that makes
 * one for an owner.
 */
#include "bcdfield.h"

#include "classinfo.h"

const ClassInfo &TBCDField::staticClassInfo()
{
    static const ClassInfo info{
        QStringLiteral("TBCDField"),
        &TNumericField::staticClassInfo(),
        {},
        [](TComponent *owner) -> TComponent * { return new TBCDField(owner); },
    };
    return info;
}
