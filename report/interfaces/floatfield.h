// TFloatField: a floating-point number. Conversions live in TField; the class fixes the data type
// and is what the report file names.
#pragma once

#include "numericfield.h"

class TFloatField : public TNumericField {
public:
    explicit TFloatField(TComponent *owner = nullptr) : TFloatField(owner, ftFloat) { }

    static const ClassInfo &staticClassInfo();
    const ClassInfo &classInfo() const override { return staticClassInfo(); }

protected:
    TFloatField(TComponent *owner, TFieldType dataType) : TNumericField(owner, dataType) { }
};
