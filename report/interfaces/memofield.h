// TMemoField: long text. Conversions live in TField; the class fixes the data type and is
// what the report file names.
#pragma once

#include "blobfield.h"

class TMemoField : public TBlobField {
public:
    explicit TMemoField(TComponent *owner = nullptr) : TMemoField(owner, ftMemo) { }

    static const ClassInfo &staticClassInfo();
    const ClassInfo &classInfo() const override { return staticClassInfo(); }

protected:
    TMemoField(TComponent *owner, TFieldType dataType) : TBlobField(owner, dataType) { }
};
