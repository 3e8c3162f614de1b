// TBCDField: a decimal number, read as a double. Conversions live in TField; the class fixes the
// data type and is what the report file names.
#pragma once

#include "numericfield.h"

class TBCDField : public TNumericField {
public:
    explicit TBCDField(TComponent *owner = nullptr) : TBCDField(owner, ftBCD) { }

    static const ClassInfo &staticClassInfo();
    const ClassInfo &classInfo() const override { return staticClassInfo(); }

protected:
    TBCDField(TComponent *owner, TFieldType dataType) : TNumericField(owner, dataType) { }
};
