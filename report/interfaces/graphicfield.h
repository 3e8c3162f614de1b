// TGraphicField: a picture (BMP, PNG or JPEG bytes). Conversions live in TField; the class fixes
// the data type and is what the report file names.
#pragma once

#include "blobfield.h"

class TGraphicField : public TBlobField {
public:
    explicit TGraphicField(TComponent *owner = nullptr) : TGraphicField(owner, ftGraphic) { }

    static const ClassInfo &staticClassInfo();
    const ClassInfo &classInfo() const override { return staticClassInfo(); }

protected:
    TGraphicField(TComponent *owner, TFieldType dataType) : TBlobField(owner, dataType) { }
};
