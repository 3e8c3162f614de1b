/*
 * Registers each typed field class for the component stream through one macro per class. Each
 * entry carries the class name as report files write it, its base class's entry as parent, no
 * properties of its own, and a factory that builds the class with the given owner. The bases named
 * here follow the hierarchy declared with the classes.
 */
#include "typedfields.h"

#include "classinfo.h"

// Defines Class::staticClassInfo(): the class named as in report files, derived from Base's
// entry, creating a new Class.
#define QUILL_TYPED_FIELD_CLASS_INFO(Class, Base)                                                  \
    const ClassInfo &Class::staticClassInfo()                                                      \
    {                                                                                              \
        static const ClassInfo info{                                                               \
            QStringLiteral(#Class),                                                                \
            &Base::staticClassInfo(),                                                              \
            {},                                                                                    \
            [](TComponent *owner) -> TComponent * { return new Class(owner); },                    \
        };                                                                                         \
        return info;                                                                               \
    }

// #Class turns the class name into text, so the registered name equals the C++ name.
// TSmallintField, for instance, is registered as "TSmallintField" with TIntegerField's entry as
// its base.
QUILL_TYPED_FIELD_CLASS_INFO(TStringField, TField)
QUILL_TYPED_FIELD_CLASS_INFO(TNumericField, TField)
QUILL_TYPED_FIELD_CLASS_INFO(TIntegerField, TNumericField)
QUILL_TYPED_FIELD_CLASS_INFO(TSmallintField, TIntegerField)
QUILL_TYPED_FIELD_CLASS_INFO(TAutoIncField, TIntegerField)
QUILL_TYPED_FIELD_CLASS_INFO(TFloatField, TNumericField)
QUILL_TYPED_FIELD_CLASS_INFO(TCurrencyField, TFloatField)
QUILL_TYPED_FIELD_CLASS_INFO(TBCDField, TNumericField)
QUILL_TYPED_FIELD_CLASS_INFO(TBooleanField, TField)
QUILL_TYPED_FIELD_CLASS_INFO(TDateTimeField, TField)
QUILL_TYPED_FIELD_CLASS_INFO(TDateField, TDateTimeField)
QUILL_TYPED_FIELD_CLASS_INFO(TTimeField, TDateTimeField)
QUILL_TYPED_FIELD_CLASS_INFO(TBlobField, TField)
QUILL_TYPED_FIELD_CLASS_INFO(TMemoField, TBlobField)
QUILL_TYPED_FIELD_CLASS_INFO(TGraphicField, TBlobField)
