// TDateTimeField: a date with a time of day. Conversions live in TField; the class fixes the data
// type and is what the report file names.
#pragma once

#include "field.h"

class TDateTimeField : public TField {
public:
    explicit TDateTimeField(TComponent *owner = nullptr) : TDateTimeField(owner, ftDateTime) { }

    static const ClassInfo &staticClassInfo();
    const ClassInfo &classInfo() const override { return staticClassInfo(); }

protected:
    TDateTimeField(TComponent *owner, TFieldType dataType) : TField(owner, dataType) { }
};
