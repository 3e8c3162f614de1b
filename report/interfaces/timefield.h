// TTimeField: a time of day. Conversions live in TField; the class fixes the data type and is
// what the report file names.
#pragma once

#include "datetimefield.h"

class TTimeField : public TDateTimeField {
public:
    explicit TTimeField(TComponent *owner = nullptr) : TTimeField(owner, ftTime) { }

    static const ClassInfo &staticClassInfo();
    const ClassInfo &classInfo() const override { return staticClassInfo(); }

protected:
    TTimeField(TComponent *owner, TFieldType dataType) : TDateTimeField(owner, dataType) { }
};
