// How database column types become TFieldType values.
//
// SQLite, by the declared type of the column, case-insensitive, ignoring a size in
// parentheses ("VARCHAR(30)" is VARCHAR with size 30):
//   INTEGER, INT, BIGINT, MEDIUMINT, TINYINT ........ ftInteger
//   SMALLINT ......................................... ftSmallint
//   REAL, FLOAT, DOUBLE, DOUBLE PRECISION ............ ftFloat
//   NUMERIC, DECIMAL, MONEY, CURRENCY ................ ftCurrency (the value keeps full double
//                                                      precision; nothing is rounded to cents)
//   TEXT, VARCHAR, CHAR, NVARCHAR, NCHAR, STRING ..... ftString (size from the parentheses)
//   MEMO, CLOB ....................................... ftMemo
//   BOOLEAN, BOOL .................................... ftBoolean (stored 0/1)
//   DATE ............................................. ftDate
//   TIME ............................................. ftTime
//   DATETIME, TIMESTAMP .............................. ftDateTime
//   GRAPHIC, IMAGE, PICTURE .......................... ftGraphic (BMP, PNG, JPEG or GIF bytes)
//   BLOB ............................................. ftBlob
//   AUTOINC, and INTEGER PRIMARY KEY AUTOINCREMENT ... ftAutoInc
// Any other declared type falls back to SQLite's own affinity rules: containing "INT" ->
// ftInteger; "CHAR", "CLOB" or "TEXT" -> ftString; "BLOB" -> ftBlob; "REAL", "FLOA" or "DOUB"
// -> ftFloat; anything else (NUMERIC affinity) -> ftFloat. A column without a declared type,
// and a query column that is an expression, takes the type of the first row's value
// (integer, real, text, blob; NULL counts as text).
//
// Dates and times are stored as ISO 8601 text ("2024-03-05", "10:30:00",
// "2024-03-05 10:30:00"); numbers are accepted too, read the way SQLite's date functions read
// them: 0 to 5373484.5 as a Julian day number, anything else as Unix seconds.
//
// PostgreSQL, by the server's type of the result column (so query expressions are typed too):
//   int2 -> ftSmallint; int4, int8 -> ftInteger; float4, float8 -> ftFloat;
//   numeric, money -> ftCurrency; text, varchar, bpchar, name -> ftString; bool -> ftBoolean;
//   date -> ftDate; time, timetz -> ftTime; timestamp, timestamptz -> ftDateTime;
//   bytea -> ftBlob (any binary field may hold a picture: FieldPicture). Columns of a serial type
//   are int4/int8 with a sequence default and map to ftAutoInc when read from a table. Other types
//   are read as text (ftString).
//
// MariaDB, by the catalogue's DATA_TYPE and COLUMN_TYPE for a table's columns:
//   tinyint(1), bit(1) -> ftBoolean; tinyint, mediumint, int, bigint, year -> ftInteger
//   (ftAutoInc with auto_increment); smallint -> ftSmallint; float, double -> ftFloat;
//   decimal -> ftCurrency; char, varchar, tinytext, text -> ftString; mediumtext, longtext ->
//   ftMemo; date -> ftDate; time -> ftTime; datetime, timestamp -> ftDateTime; binary,
//   varbinary and the blob types -> ftBlob; other types are read as text (ftString).
// A query's result columns map alike by the driver's type of the column (a TINYINT of display
// width 1 is a boolean, a text column longer than TEXT is a memo).
#pragma once

#include "fieldtypes.h"

#include <QMetaType>
#include <QString>

struct MappedType {
    TFieldType type = ftUnknown;
    int size = 0; // string length from the declaration, 0 when none
};

class FieldTypeMapping {
public:
    // ftUnknown for an empty declaration (the caller then looks at a value).
    static MappedType fromSqliteDeclaredType(const QString &declaredType);
    // ftUnknown for a type that has no mapping (the caller then reads it as text).
    static TFieldType fromPostgresType(int typeOid);
    // Never ftUnknown: a type without a mapping is read as text.
    static TFieldType fromMariaDbColumnType(const QString &dataType, const QString &columnType);
    // `typeId` is the client library's field type, `length` its display length in bytes.
    static TFieldType fromMariaDbResultType(int typeId, QMetaType metaType, int length);
    // For a value whose column has no declared type: the value's own type.
    static TFieldType fromValueType(QMetaType type);
};
