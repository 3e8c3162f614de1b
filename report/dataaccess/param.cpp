/*
 * Holds a query parameter's value and data type. The string and date-time setters give an untyped
 * parameter a type, and boundValue converts the stored value to that type for binding.
 */
#include "param.h"

void TParam::SetAsDateTime(const QDateTime &value)
{
    if (m_dataType == ftUnknown)
        m_dataType = ftDateTime;
    m_value = value;
}

void TParam::SetAsString(const QString &value)
{
    if (m_dataType == ftUnknown)
        m_dataType = ftString;
    m_value = value;
}

QVariant TParam::boundValue() const
{
    // A null value stays NULL whatever the type. Integer kinds bind as qlonglong and floating and
    // currency kinds as double; any type not listed passes its value through unchanged.
    if (m_value.isNull())
        return QVariant();
    switch (m_dataType) {
    case ftDate:
        return m_value.toDate();
    case ftTime:
        return m_value.toTime();
    case ftDateTime:
        return m_value.toDateTime();
    case ftBoolean:
        return m_value.toBool();
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
        return m_value.toLongLong();
    case ftFloat:
    case ftCurrency:
    case ftBCD:
        return m_value.toDouble();
    case ftString:
    case ftMemo:
        return m_value.toString();
    default:
        return m_value;
    }
}

const QStringList &TParam::paramTypeNames()
{
    static const QStringList names{QStringLiteral("ptUnknown"), QStringLiteral("ptInput"),
                                   QStringLiteral("ptOutput"), QStringLiteral("ptInputOutput"),
                                   QStringLiteral("ptResult")};
    return names;
}
