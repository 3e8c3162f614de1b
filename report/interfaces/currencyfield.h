// TCurrencyField: an amount of money, kept as a double at full precision. Conversions live in
// TField; the class fixes the data type and is what the report file names.
#pragma once

#include "floatfield.h"

class TCurrencyField : public TFloatField {
public:
    explicit TCurrencyField(TComponent *owner = nullptr) : TCurrencyField(owner, ftCurrency) { }

    static const ClassInfo &staticClassInfo();
    const ClassInfo &classInfo() const override { return staticClassInfo(); }

protected:
    TCurrencyField(TComponent *owner, TFieldType dataType) : TFloatField(owner, dataType) { }
};
