// TIntegerField: a whole number (32 or 64 bits in the database). Conversions live in TField; the
// class fixes the data type and is what the report file names.
#pragma once

#include "numericfield.h"

class TIntegerField : public TNumericField {
public:
    explicit TIntegerField(TComponent *owner = nullptr) : TIntegerField(owner, ftInteger) { }

    static const ClassInfo &staticClassInfo();
    const ClassInfo &classInfo() const override { return staticClassInfo(); }

protected:
    TIntegerField(TComponent *owner, TFieldType dataType) : TNumericField(owner, dataType) { }
};
