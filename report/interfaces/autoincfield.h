// TAutoIncField: a whole number the database assigns (INTEGER PRIMARY KEY AUTOINCREMENT, serial).
// Conversions live in TField; the class fixes the data type and is what the report file names.
#pragma once

#include "integerfield.h"

class TAutoIncField : public TIntegerField {
public:
    explicit TAutoIncField(TComponent *owner = nullptr) : TAutoIncField(owner, ftAutoInc) { }

    static const ClassInfo &staticClassInfo();
    const ClassInfo &classInfo() const override { return staticClassInfo(); }

protected:
    TAutoIncField(TComponent *owner, TFieldType dataType) : TIntegerField(owner, dataType) { }
};
