// TSmallintField: a 16-bit whole number. Conversions live in TField; the class fixes the data type
// and is what the report file names.
#pragma once

#include "integerfield.h"

class TSmallintField : public TIntegerField {
public:
    explicit TSmallintField(TComponent *owner = nullptr) : TSmallintField(owner, ftSmallint) { }

    static const ClassInfo &staticClassInfo();
    const ClassInfo &classInfo() const override { return staticClassInfo(); }

protected:
    TSmallintField(TComponent *owner, TFieldType dataType) : TIntegerField(owner, dataType) { }
};
