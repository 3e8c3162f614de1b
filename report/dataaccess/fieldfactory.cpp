/*
 * Maps a field type to the field class that holds it. Types with a class of their own return at
 * once. Types that share a class, such as ftWord on TIntegerField or ftBytes on TBlobField, fall
 * through and have their exact type stamped with setDataType. Types no class can hold throw.
 */
#include "fieldfactory.h"

#include "databaseerror.h"
#include "typedfields.h"

namespace FieldFactory {

TField *create(TFieldType type, TComponent *owner)
{
    // Only the sharing cases assign field and break. Every other case returns or throws, so only
    // those types reach setDataType.
    TField *field = nullptr;
    switch (type) {
    case ftString:
        return new TStringField(owner);
    case ftSmallint:
        return new TSmallintField(owner);
    case ftInteger:
        return new TIntegerField(owner);
    case ftWord:
        field = new TIntegerField(owner);
        break;
    case ftBoolean:
        return new TBooleanField(owner);
    case ftFloat:
        return new TFloatField(owner);
    case ftCurrency:
        return new TCurrencyField(owner);
    case ftBCD:
        return new TBCDField(owner);
    case ftDate:
        return new TDateField(owner);
    case ftTime:
        return new TTimeField(owner);
    case ftDateTime:
        return new TDateTimeField(owner);
    case ftAutoInc:
        return new TAutoIncField(owner);
    case ftBlob:
        return new TBlobField(owner);
    case ftMemo:
        return new TMemoField(owner);
    case ftFmtMemo:
        field = new TMemoField(owner);
        break;
    case ftGraphic:
        return new TGraphicField(owner);
    case ftBytes:
    case ftVarBytes:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
        // Five binary types share TBlobField. The setDataType call below keeps each one's own
        // type, so an ftBytes field still reports ftBytes.
        field = new TBlobField(owner);
        break;
    case ftUnknown:
    case ftCursor:
        // The message names the type through FieldTypes::typeNames.
        throw EDatabaseError(
            QCoreApplication::translate("FieldFactory", "No field class holds the type %1")
                .arg(FieldTypes::typeNames().value(type)));
    }
    field->setDataType(type);
    return field;
}

} // namespace FieldFactory
