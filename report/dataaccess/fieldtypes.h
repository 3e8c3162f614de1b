// The dataset layer's enumerations, with the ordinals that report files and the field dialogs
// rely on: a field's DataType is stored and listed by its ordinal, so the order below is fixed.
#pragma once

#include <QStringList>

enum TFieldType {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftFmtMemo,
    ftParadoxOle,
    ftDBaseOle,
    ftTypedBinary,
    ftCursor,
};

enum TFieldKind { fkData, fkCalculated, fkLookup };

// dsInactive: closed; dsBrowse: open, walking; dsEdit: open, calculated fields being filled.
enum TDataSetState { dsInactive, dsBrowse, dsEdit };

namespace FieldTypes {
// "ftUnknown" ... "ftCursor", by ordinal (the identifiers written in component streams).
const QStringList &typeNames();
// "fkData", "fkCalculated", "fkLookup".
const QStringList &kindNames();
bool isNumeric(TFieldType type); // integers, floats, currency, BCD, auto-increment
bool isInteger(TFieldType type); // smallint, integer, word, auto-increment
bool isDateOrTime(TFieldType type);
bool isText(TFieldType type); // string and memo types
bool isBinary(TFieldType type); // bytes, blobs, graphics and the OLE kinds
} // namespace FieldTypes
