// TNumericField: the common base of numeric fields; a bare TNumericField read from a file holds a
// float. Conversions live in TField; the class fixes the data type and is what the report file
// names.
#pragma once

#include "field.h"

class TNumericField : public TField {
public:
    explicit TNumericField(TComponent *owner = nullptr) : TNumericField(owner, ftFloat) { }

    static const ClassInfo &staticClassInfo();
    const ClassInfo &classInfo() const override { return staticClassInfo(); }

protected:
    TNumericField(TComponent *owner, TFieldType dataType) : TField(owner, dataType) { }
};
