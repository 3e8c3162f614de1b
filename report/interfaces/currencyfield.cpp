/*
 * Class description of TCurrencyField: its name, TFloatField as its parent, and a factory that
 * makes one for an owner. It is built once.
 */
#include "currencyfield.h"

#include "classinfo.h"

const ClassInfo &TCurrencyField::staticClassInfo()
{
    static const ClassInfo info{
        QStringLiteral("TCurrencyField"),
        &TFloatField::staticClassInfo(),
        {},
        [](TComponent *owner) -> TComponent * { return new TCurrencyField(owner); },
    };
    return info;
}
