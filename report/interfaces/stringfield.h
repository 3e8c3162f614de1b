// TStringField: text of a string column. Conversions live in TField; the class fixes the data type
// and is what the report file names.
#pragma once

#include "field.h"

class TStringField : public TField {
public:
    explicit TStringField(TComponent *owner = nullptr) : TStringField(owner, ftString) { }

    static const ClassInfo &staticClassInfo();
    const ClassInfo &classInfo() const override { return staticClassInfo(); }

protected:
    TStringField(TComponent *owner, TFieldType dataType) : TField(owner, dataType) { }
};
