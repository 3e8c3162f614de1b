// TBooleanField: a truth value (SQLite keeps 0/1). Conversions live in TField; the class fixes the
// data type and is what the report file names.
#pragma once

#include "field.h"

class TBooleanField : public TField {
public:
    explicit TBooleanField(TComponent *owner = nullptr) : TBooleanField(owner, ftBoolean) { }

    static const ClassInfo &staticClassInfo();
    const ClassInfo &classInfo() const override { return staticClassInfo(); }

protected:
    TBooleanField(TComponent *owner, TFieldType dataType) : TField(owner, dataType) { }
};
