/*
 * Holds the name tables and type tests used by the dataset layer. The name lists are indexed by
 * enum ordinal. The predicates sort TFieldType values into integer, numeric, date/time, text and
 * binary families.
 */
#include "fieldtypes.h"

namespace FieldTypes {

const QStringList &typeNames()
{
    // The names follow the enum's order exactly, so typeNames().at(ftDate) is "ftDate", and a new
    // TFieldType needs its name at the same place. The list is built once, on the first call.
    static const QStringList names{
        QStringLiteral("ftUnknown"),  QStringLiteral("ftString"),
        QStringLiteral("ftSmallint"), QStringLiteral("ftInteger"),
        QStringLiteral("ftWord"),     QStringLiteral("ftBoolean"),
        QStringLiteral("ftFloat"),    QStringLiteral("ftCurrency"),
        QStringLiteral("ftBCD"),      QStringLiteral("ftDate"),
        QStringLiteral("ftTime"),     QStringLiteral("ftDateTime"),
        QStringLiteral("ftBytes"),    QStringLiteral("ftVarBytes"),
        QStringLiteral("ftAutoInc"),  QStringLiteral("ftBlob"),
        QStringLiteral("ftMemo"),     QStringLiteral("ftGraphic"),
        QStringLiteral("ftFmtMemo"),  QStringLiteral("ftParadoxOle"),
        QStringLiteral("ftDBaseOle"), QStringLiteral("ftTypedBinary"),
        QStringLiteral("ftCursor"),
    };
    return names;
}

const QStringList &kindNames()
{
    static const QStringList names{QStringLiteral("fkData"), QStringLiteral("fkCalculated"),
                                   QStringLiteral("fkLookup")};
    return names;
}

bool isInteger(TFieldType type)
{
    return type == ftSmallint || type == ftInteger || type == ftWord || type == ftAutoInc;
}

bool isNumeric(TFieldType type)
{
    // Every integer kind is also numeric, but ftBoolean is not. ftUnknown and ftCursor belong to
    // none of the families tested in this file.
    return isInteger(type) || type == ftFloat || type == ftCurrency || type == ftBCD;
}

bool isDateOrTime(TFieldType type)
{
    return type == ftDate || type == ftTime || type == ftDateTime;
}

bool isText(TFieldType type)
{
    return type == ftString || type == ftMemo || type == ftFmtMemo;
}

bool isBinary(TFieldType type)
{
    switch (type) {
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftGraphic:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
        return true;
    default:
        return false;
    }
}

} // namespace FieldTypes
