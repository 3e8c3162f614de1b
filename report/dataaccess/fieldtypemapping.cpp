/*
 * Translates the database's own descriptions of column types into field types. For SQLite it reads
 * the declared type text and also returns a string size. For PostgreSQL it reads the type OID. For
 * MariaDB it reads either the schema's data and column types or the client's result type, metatype
 * and length. For a QVariant value it reads the metatype. Most mappers fall back to ftString for
 * anything unrecognised; the PostgreSQL one returns ftUnknown.
 */
#include "fieldtypemapping.h"

#include <QHash>
#include <QRegularExpression>

MappedType FieldTypeMapping::fromSqliteDeclaredType(const QString &declaredType)
{
    // The keys are uppercase, single-spaced names, matched after the size in parentheses has been
    // cut out.
    static const QHash<QString, TFieldType> exactNames{
        {QStringLiteral("INTEGER"), ftInteger},    {QStringLiteral("INT"), ftInteger},
        {QStringLiteral("BIGINT"), ftInteger},     {QStringLiteral("MEDIUMINT"), ftInteger},
        {QStringLiteral("TINYINT"), ftInteger},    {QStringLiteral("SMALLINT"), ftSmallint},
        {QStringLiteral("REAL"), ftFloat},         {QStringLiteral("FLOAT"), ftFloat},
        {QStringLiteral("DOUBLE"), ftFloat},       {QStringLiteral("DOUBLE PRECISION"), ftFloat},
        {QStringLiteral("NUMERIC"), ftCurrency},   {QStringLiteral("DECIMAL"), ftCurrency},
        {QStringLiteral("MONEY"), ftCurrency},     {QStringLiteral("CURRENCY"), ftCurrency},
        {QStringLiteral("TEXT"), ftString},        {QStringLiteral("VARCHAR"), ftString},
        {QStringLiteral("CHAR"), ftString},        {QStringLiteral("NVARCHAR"), ftString},
        {QStringLiteral("NCHAR"), ftString},       {QStringLiteral("CHARACTER"), ftString},
        {QStringLiteral("STRING"), ftString},      {QStringLiteral("MEMO"), ftMemo},
        {QStringLiteral("CLOB"), ftMemo},          {QStringLiteral("BOOLEAN"), ftBoolean},
        {QStringLiteral("BOOL"), ftBoolean},       {QStringLiteral("DATE"), ftDate},
        {QStringLiteral("TIME"), ftTime},          {QStringLiteral("DATETIME"), ftDateTime},
        {QStringLiteral("TIMESTAMP"), ftDateTime}, {QStringLiteral("GRAPHIC"), ftGraphic},
        {QStringLiteral("IMAGE"), ftGraphic},      {QStringLiteral("PICTURE"), ftGraphic},
        {QStringLiteral("BLOB"), ftBlob},          {QStringLiteral("AUTOINC"), ftAutoInc},
    };

    MappedType mapped;
    // Uppercasing makes matching case-insensitive. An empty or blank declaration returns a
    // default-constructed MappedType.
    QString name = declaredType.trimmed().toUpper();
    if (name.isEmpty())
        return mapped;
    // The size is the leading digit run of the first parenthesised group. "VARCHAR(40)" gives size
    // 40 and the name "VARCHAR", and "DECIMAL(10,2)" captures 10.
    static const QRegularExpression sizePattern(QStringLiteral("\\(\\s*(\\d+)[^)]*\\)"));
    const QRegularExpressionMatch sizeMatch = sizePattern.match(name);
    if (sizeMatch.hasMatch()) {
        mapped.size = sizeMatch.captured(1).toInt();
        name.remove(sizeMatch.capturedStart(), sizeMatch.capturedLength());
    }
    // Collapses the spaces left after the group is removed, so "NVARCHAR (20) COLLATE X" becomes
    // "NVARCHAR COLLATE X".
    name = name.simplified();
    // The checks run in order, from most to least precise: the whole name, then its first word,
    // then substrings, then a numeric fallback.
    if (const auto it = exactNames.constFind(name); it != exactNames.cend()) {
        mapped.type = *it;
    } else if (const auto first = exactNames.constFind(name.section(u' ', 0, 0));
               first != exactNames.cend()) {
        mapped.type = *first; // "BIGINT UNSIGNED", "VARCHAR COLLATE NOCASE"
    } else if (name.contains(QStringLiteral("INT"))) {
        mapped.type = ftInteger;
    } else if (name.contains(QStringLiteral("CHAR")) || name.contains(QStringLiteral("CLOB"))
               || name.contains(QStringLiteral("TEXT"))) {
        mapped.type = ftString;
    } else if (name.contains(QStringLiteral("BLOB"))) {
        mapped.type = ftBlob;
    } else {
        // Names matching none of the rules, such as "NUMBER", land on ftFloat.
        mapped.type = ftFloat; // REAL and NUMERIC affinity
    }
    // Only string fields keep a size, so "DECIMAL(10,2)" ends as ftCurrency with size 0.
    if (mapped.type != ftString)
        mapped.size = 0;
    return mapped;
}

TFieldType FieldTypeMapping::fromPostgresType(int typeOid)
{
    switch (typeOid) {
    case 21: // int2
        return ftSmallint;
    case 23: // int4
    case 20: // int8
        return ftInteger;
    case 700: // float4
    case 701: // float8
        return ftFloat;
    case 1700: // numeric
    case 790: // money
        return ftCurrency;
    case 25: // text
    case 1043: // varchar
    case 1042: // bpchar
    case 19: // name
        return ftString;
    case 16: // bool
        return ftBoolean;
    case 1082: // date
        return ftDate;
    case 1083: // time
    case 1266: // timetz
        return ftTime;
    case 1114: // timestamp
    case 1184: // timestamptz
        return ftDateTime;
    case 17: // bytea
        return ftBlob;
    default:
        // ftUnknown is a type that FieldFactory::create refuses with EDatabaseError.
        return ftUnknown;
    }
}

TFieldType FieldTypeMapping::fromMariaDbColumnType(const QString &dataType,
                                                   const QString &columnType)
{
    static const QHash<QString, TFieldType> types{
        {QStringLiteral("tinyint"), ftInteger},    {QStringLiteral("mediumint"), ftInteger},
        {QStringLiteral("int"), ftInteger},        {QStringLiteral("bigint"), ftInteger},
        {QStringLiteral("year"), ftInteger},       {QStringLiteral("smallint"), ftSmallint},
        {QStringLiteral("float"), ftFloat},        {QStringLiteral("double"), ftFloat},
        {QStringLiteral("decimal"), ftCurrency},   {QStringLiteral("char"), ftString},
        {QStringLiteral("varchar"), ftString},     {QStringLiteral("tinytext"), ftString},
        {QStringLiteral("text"), ftString},        {QStringLiteral("mediumtext"), ftMemo},
        {QStringLiteral("longtext"), ftMemo},      {QStringLiteral("date"), ftDate},
        {QStringLiteral("time"), ftTime},          {QStringLiteral("datetime"), ftDateTime},
        {QStringLiteral("timestamp"), ftDateTime}, {QStringLiteral("binary"), ftBlob},
        {QStringLiteral("varbinary"), ftBlob},     {QStringLiteral("tinyblob"), ftBlob},
        {QStringLiteral("blob"), ftBlob},          {QStringLiteral("mediumblob"), ftBlob},
        {QStringLiteral("longblob"), ftBlob},
    };
    // The full column type is checked before the data type, so "tinyint(1) unsigned" and "bit(1)"
    // become ftBoolean, while "tinyint(4)" falls through to ftInteger.
    const QString column = columnType.trimmed().toLower();
    if (column.startsWith(QLatin1String("tinyint(1)")) || column == QLatin1String("bit(1)"))
        return ftBoolean;
    // Data types missing from the table, such as "enum" or "bit" wider than one, map to ftString.
    return types.value(dataType.trimmed().toLower(), ftString);
}

TFieldType FieldTypeMapping::fromMariaDbResultType(int typeId, QMetaType metaType, int length)
{
    // The client library's enum_field_types.
    switch (typeId) {
    case 1: // TINY
        // A TINY column of display length 1 is treated as a boolean; any other length is an
        // integer.
        return length == 1 ? ftBoolean : ftInteger;
    case 2: // SHORT
        return ftSmallint;
    case 3: // LONG
    case 8: // LONGLONG
    case 9: // INT24
    case 13: // YEAR
        return ftInteger;
    case 4: // FLOAT
    case 5: // DOUBLE
        return ftFloat;
    case 0: // DECIMAL
    case 246: // NEWDECIMAL
        return ftCurrency;
    case 10: // DATE
    case 14: // NEWDATE
        return ftDate;
    case 11: // TIME
        return ftTime;
    case 7: // TIMESTAMP
    case 12: // DATETIME
        return ftDateTime;
    case 16: // BIT
        return length == 1 ? ftBoolean : ftInteger;
    case 249: // TINY_BLOB
    case 250: // MEDIUM_BLOB
    case 251: // LONG_BLOB
    case 252: // BLOB, also the text types
        // The blob ids also carry text, so the metatype decides: bytes give ftBlob. Text up to
        // 65535 * 4 = 262140 in length is ftString, and anything longer is ftMemo.
        if (metaType.id() == QMetaType::QByteArray)
            return ftBlob;
        // Longer than TEXT in 4-byte characters; LONGTEXT's length does not fit an int and
        // comes negative.
        return length < 0 || length > 65535 * 4 ? ftMemo : ftString;
    case 15: // VARCHAR
    case 253: // VAR_STRING
    case 254: // STRING
        // VARCHAR-class ids give ftBlob only for binary columns.
        return metaType.id() == QMetaType::QByteArray ? ftBlob : ftString;
    default:
        // Result type ids not listed become ftString.
        return ftString;
    }
}

TFieldType FieldTypeMapping::fromValueType(QMetaType type)
{
    // Signed and unsigned integers all map to ftInteger. QString, an invalid metatype and any
    // other type fall to ftString.
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return ftInteger;
    case QMetaType::Double:
    case QMetaType::Float:
        return ftFloat;
    case QMetaType::QByteArray:
        return ftBlob;
    case QMetaType::Bool:
        return ftBoolean;
    case QMetaType::QDate:
        return ftDate;
    case QMetaType::QTime:
        return ftTime;
    case QMetaType::QDateTime:
        return ftDateTime;
    default:
        return ftString;
    }
}
