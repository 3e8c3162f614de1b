// TDateField: a date. Conversions live in TField; the class fixes the data type and is
// what the report file names.
#pragma once

#include "datetimefield.h"

class TDateField : public TDateTimeField {
public:
    explicit TDateField(TComponent *owner = nullptr) : TDateField(owner, ftDate) { }

    static const ClassInfo &staticClassInfo();
    const ClassInfo &classInfo() const override { return staticClassInfo(); }

protected:
    TDateField(TComponent *owner, TFieldType dataType) : TDateTimeField(owner, dataType) { }
};
