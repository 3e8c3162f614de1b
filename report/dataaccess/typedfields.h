// The typed field classes: one class per column type, as report files name them.
//
// Every conversion lives in TField; a typed class only fixes the data type a new field starts
// with and gives the class name that the component stream writes and reads ("TStringField",
// "TIntegerField" ...). A class that others derive from also passes its subclasses' type on.
//
// The hierarchy is that of files written on Windows:
//   TField ─┬─ TStringField                                  text of a string column
//           ├─ TNumericField ─┬─ TIntegerField ─┬─ TSmallintField   16-bit whole number
//           │   (a bare one   │   (32 or 64     └─ TAutoIncField    number the database assigns
//           │   holds a float)│    bits)
//           │                 ├─ TFloatField ─── TCurrencyField     money, a double at full
//           precision │                 └─ TBCDField                          decimal, read as a
//           double ├─ TBooleanField                                 truth value (SQLite keeps 0/1)
//           ├─ TDateTimeField ─┬─ TDateField                 date
//           │                  └─ TTimeField                 time of day
//           └─ TBlobField ─┬─ TMemoField                     long text
//                          └─ TGraphicField                  picture (BMP, PNG or JPEG bytes)
#pragma once

#include "field.h"
#include "quillglobal.h"

// Declares Class, derived from Base, whose new instances hold DefaultType.
#define QUILL_TYPED_FIELD(Class, Base, DefaultType)                                                \
    class QUILL_REPORTS_EXPORT Class : public Base {                                               \
    public:                                                                                        \
        explicit Class(TComponent *owner = nullptr) : Class(owner, DefaultType) { }                \
                                                                                                   \
        static const ClassInfo &staticClassInfo();                                                 \
        const ClassInfo &classInfo() const override { return staticClassInfo(); }                  \
                                                                                                   \
    protected:                                                                                     \
        Class(TComponent *owner, TFieldType dataType) : Base(owner, dataType) { }                  \
    };

QUILL_TYPED_FIELD(TStringField, TField, ftString)
QUILL_TYPED_FIELD(TNumericField, TField, ftFloat)
QUILL_TYPED_FIELD(TIntegerField, TNumericField, ftInteger)
QUILL_TYPED_FIELD(TSmallintField, TIntegerField, ftSmallint)
QUILL_TYPED_FIELD(TAutoIncField, TIntegerField, ftAutoInc)
QUILL_TYPED_FIELD(TFloatField, TNumericField, ftFloat)
QUILL_TYPED_FIELD(TCurrencyField, TFloatField, ftCurrency)
QUILL_TYPED_FIELD(TBCDField, TNumericField, ftBCD)
QUILL_TYPED_FIELD(TBooleanField, TField, ftBoolean)
QUILL_TYPED_FIELD(TDateTimeField, TField, ftDateTime)
QUILL_TYPED_FIELD(TDateField, TDateTimeField, ftDate)
QUILL_TYPED_FIELD(TTimeField, TDateTimeField, ftTime)
QUILL_TYPED_FIELD(TBlobField, TField, ftBlob)
QUILL_TYPED_FIELD(TMemoField, TBlobField, ftMemo)
QUILL_TYPED_FIELD(TGraphicField, TBlobField, ftGraphic)

#undef QUILL_TYPED_FIELD
