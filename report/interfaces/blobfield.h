// TBlobField: binary data. Conversions live in TField; the class fixes the data type and is
// what the report file names.
#pragma once

#include "field.h"

class TBlobField : public TField {
public:
    explicit TBlobField(TComponent *owner = nullptr) : TBlobField(owner, ftBlob) { }

    static const ClassInfo &staticClassInfo();
    const ClassInfo &classInfo() const override { return staticClassInfo(); }

protected:
    TBlobField(TComponent *owner, TFieldType dataType) : TField(owner, dataType) { }
};
