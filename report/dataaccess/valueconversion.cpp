/*
 * Turns raw driver values into the value a field of a given type holds. toFieldValue switches on
 * the field type and, for most types, hands the work to readers for numbers, truth values and
 * date-times. An unreadable value yields an empty result, which becomes a null QVariant.
 * Date-times carry no zone: instants are read in UTC and then stripped of it. A number is read as
 * a Julian day when it lies in SQLite's range, and as Unix seconds otherwise.
 */
#include "valueconversion.h"

#include <QDate>
#include <QTimeZone>

#include <cmath>

namespace ValueConversion {

namespace {
// The date given to a bare time of day.
const QDate kDateTimeEpoch(1899, 12, 30);
constexpr double kUnixEpochJulianDay = 2440587.5;
constexpr double kLastJulianDay = 5373484.5; // 9999-12-31, SQLite's upper bound
constexpr double kMillisecondsPerDay = 86400000.0;

// A UTC instant read as a plain date and time: SQLite's numbers carry no zone, and the
// report must show the same calendar value on every machine.
QDateTime naive(const QDateTime &value)
{
    // Rebuilding from the date and time keeps the calendar fields and drops the zone.
    return QDateTime(value.date(), value.time());
}

QDateTime fromUnixMilliseconds(double milliseconds)
{
    // Rounding to the nearest millisecond avoids truncating values such as 999.9999 ms down.
    return naive(QDateTime::fromMSecsSinceEpoch(qint64(std::llround(milliseconds)), Qt::UTC));
}

QDateTime fromText(QString text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return {};
    // "yyyy-mm-dd hh:mm:ss" has a space at index 10; it becomes "T" so that the ISO parser accepts
    // it.
    if (text.size() > 10 && text.at(10) == u' ')
        text[10] = u'T';
    QDateTime value = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (value.isValid())
        return naive(value);
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    // Exactly ten characters that form a valid ISO date give that date at midnight.
    if (date.isValid() && text.size() == 10)
        return QDateTime(date, QTime(0, 0));
    QTime time = QTime::fromString(text, Qt::ISODateWithMs);
    // Text holding only a time is placed on kDateTimeEpoch.
    if (time.isValid())
        return QDateTime(kDateTimeEpoch, time);
    return {};
}
} // namespace

QDateTime readDateTime(const QVariant &raw)
{
    if (raw.isNull())
        return {};
    switch (raw.metaType().id()) {
    case QMetaType::QDateTime:
        return naive(raw.toDateTime());
    case QMetaType::QDate:
        return QDateTime(raw.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        return QDateTime(kDateTimeEpoch, raw.toTime());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double: {
        const double number = raw.toDouble();
        // Numbers from 0 to kLastJulianDay are Julian days: 2440588.0 is 0.5 days past the Unix
        // epoch, which gives 43,200,000 ms, noon on 1 January 1970. Negative and larger numbers
        // are Unix seconds.
        if (number >= 0 && number <= kLastJulianDay)
            return fromUnixMilliseconds((number - kUnixEpochJulianDay) * kMillisecondsPerDay);
        return fromUnixMilliseconds(number * 1000.0);
    }
    default:
        break;
    }
    const QString text = raw.toString();
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    // Numeric text is read again as a double, so the text "2440588" gives the same date-time as
    // the number.
    if (isNumber)
        return readDateTime(QVariant(number));
    return fromText(text);
}

std::optional<bool> readBoolean(const QVariant &raw)
{
    if (raw.isNull())
        return std::nullopt;
    if (raw.metaType().id() == QMetaType::Bool)
        return raw.toBool();
    const QString text = raw.toString().trimmed().toUpper();
    // The words are compared after trimming and upper-casing, so " yes " counts as true.
    if (text == QLatin1String("TRUE") || text == QLatin1String("T") || text == QLatin1String("YES")
        || text == QLatin1String("Y"))
        return true;
    if (text == QLatin1String("FALSE") || text == QLatin1String("F") || text == QLatin1String("NO")
        || text == QLatin1String("N"))
        return false;
    bool ok = false;
    const double number = text.toDouble(&ok);
    // Any other numeric text counts as true when it is non-zero: "2" is true, "0.0" is false.
    if (ok)
        return number != 0.0;
    return std::nullopt;
}

std::optional<double> readNumber(const QVariant &raw)
{
    if (raw.isNull())
        return std::nullopt;
    bool ok = false;
    if (raw.metaType().id() != QMetaType::QString && raw.metaType().id() != QMetaType::QByteArray) {
        const double number = raw.toDouble(&ok);
        return ok ? std::optional<double>(number) : std::nullopt;
    }
    QString text = raw.toString().trimmed();
    double number = text.toDouble(&ok);
    if (ok)
        return number;
    // Money as text: drop the currency sign and the group separators; "(5.00)" is negative.
    bool negative = text.startsWith(u'-') || (text.startsWith(u'(') && text.endsWith(u')'));
    QString digits;
    // "($1,234.50)" is negative through its parentheses and keeps the digits "1234.50", giving
    // -1234.5. Any character that is not a digit, ".", "-", ",", a parenthesis, a space or a
    // currency sign makes the text unreadable.
    for (QChar c : std::as_const(text)) {
        if (c.isDigit() || c == u'.')
            digits += c;
        else if (c == u'-')
            negative = true;
        else if (c != u',' && c != u'(' && c != u')' && !c.isSpace()
                 && c.category() != QChar::Symbol_Currency)
            return std::nullopt;
    }
    number = digits.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return negative ? -number : number;
}

QVariant toFieldValue(const QVariant &raw, TFieldType type)
{
    if (raw.isNull())
        return QVariant();
    switch (type) {
    case ftString:
    case ftMemo:
    case ftFmtMemo:
        if (raw.metaType().id() == QMetaType::QByteArray)
            return QString::fromUtf8(raw.toByteArray());
        return raw.toString();
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc: {
        bool ok = false;
        // Exact integer conversion comes first. Text such as "12.6" fails it, so readNumber reads
        // 12.6 and llround gives 13.
        const qlonglong integer = raw.toLongLong(&ok);
        if (ok)
            return integer;
        if (const auto number = readNumber(raw))
            return qlonglong(std::llround(*number));
        return QVariant();
    }
    case ftFloat:
    case ftCurrency:
    case ftBCD:
        if (const auto number = readNumber(raw))
            return *number;
        return QVariant();
    case ftBoolean:
        if (const auto truth = readBoolean(raw))
            return *truth;
        return QVariant();
    case ftDate: {
        // The common case, a stored "yyyy-mm-dd", without building a local date-time (which
        // costs a time zone lookup per value).
        if (raw.metaType().id() == QMetaType::QString) {
            const QString text = raw.toString();
            if (text.size() == 10) {
                const QDate date = QDate::fromString(text, Qt::ISODate);
                if (date.isValid())
                    return date;
            }
        } else if (raw.metaType().id() == QMetaType::QDate) {
            // A QDate is already the field's value.
            return raw;
        }
        const QDateTime value = readDateTime(raw);
        return value.isValid() ? QVariant(value.date()) : QVariant();
    }
    case ftTime: {
        const QDateTime value = readDateTime(raw);
        return value.isValid() ? QVariant(value.time()) : QVariant();
    }
    case ftDateTime: {
        const QDateTime value = readDateTime(raw);
        return value.isValid() ? QVariant(value) : QVariant();
    }
    default:
        // Binary types hold bytes; any other type keeps the driver's value as it is.
        return FieldTypes::isBinary(type) ? QVariant(raw.toByteArray()) : raw;
    }
}

} // namespace ValueConversion
