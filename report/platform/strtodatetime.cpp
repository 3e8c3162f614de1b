/*
 * Reads a date, with an optional time, that a user or a script typed, and returns a QDateTime with
 * no time zone applied. StrToDateTime splits the text at its first blank into a date part and a
 * time part. splitNumbers turns each part into numbers, fieldOrder maps the date numbers to day,
 * month and year, fullYear widens a short year, and readTime reads the clock. StrToAnswerDate
 * tries the ISO forms first and then falls back to StrToDateTime. The `today` argument is the only
 * source for a missing or two-digit year, and any failure gives an empty optional.
 */
#include "strtodatetime.h"

#include <QRegularExpression>

namespace {

bool isDateSeparator(QChar c, const FormatSettings &settings)
{
    // The three fixed separators are always accepted besides the settings' own, so "3-5/2024"
    // reads too.
    return c == settings.DateSeparator || c == u'/' || c == u'-' || c == u'.';
}

bool isTimeSeparator(QChar c, const FormatSettings &settings)
{
    return c == settings.TimeSeparator || c == u':';
}

// "dmy", "mdy" or "ymd": the order of the first day, month and year letters of the pattern.
QString fieldOrder(const QString &pattern)
{
    QString order;
    for (const QChar c : pattern) {
        const QChar letter = c.toLower();
        // Only the first occurrence of each letter counts. For example, "dd/MM/yyyy" gives "dmy".
        if ((letter == u'd' || letter == u'm' || letter == u'y') && !order.contains(letter))
            order += letter;
    }
    // A pattern that lacks one of the letters falls back to month, day, year.
    return order.size() == 3 ? order : QStringLiteral("mdy");
}

// Splits "12/31/2024" into its numbers; false when anything but digits and separators occurs.
bool splitNumbers(QStringView text, bool (*separator)(QChar, const FormatSettings &),
                  const FormatSettings &settings, QList<int> &numbers)
{
    QString digits;
    for (const QChar c : text) {
        // This limits digits to ASCII, so digits from other scripts fail the parse.
        if (c.isDigit() && c.unicode() < 128) {
            digits += c;
        } else if (separator(c, settings)) {
            // An empty run, as in "3//5" or a leading separator, fails.
            if (digits.isEmpty())
                return false;
            numbers.append(digits.toInt());
            digits.clear();
        } else {
            return false;
        }
    }
    // A trailing separator leaves the final run empty and fails.
    if (digits.isEmpty() || digits.size() > 4)
        return false;
    numbers.append(digits.toInt());
    return true;
}

int fullYear(int year, int digits, const FormatSettings &settings, QDate today)
{
    // A year of three or more digits is taken as typed, so "024" is the year 24.
    if (digits > 2)
        return year;
    if (settings.TwoDigitYearCenturyWindow <= 0)
        return today.year() / 100 * 100 + year;
    // For example, with a window of 50 and today in 2024, the pivot is 1974. "80" gives 1980; "30"
    // gives 1930, which is below the pivot and becomes 2030.
    const int pivot = today.year() - settings.TwoDigitYearCenturyWindow;
    int full = pivot / 100 * 100 + year;
    if (full < pivot)
        full += 100;
    return full;
}

std::optional<QTime> readTime(QString text, const FormatSettings &settings)
{
    int addHours = -1; // -1: 24-hour clock
    const auto endsWithMarker = [&text](const QString &marker) {
        // Empty markers are skipped, because every text ends with an empty string.
        return !marker.isEmpty() && text.endsWith(marker, Qt::CaseInsensitive);
    };
    // The settings' markers are tried before the plain "AM" and "PM", and the first match wins.
    for (const auto &[marker, add] :
         {std::pair{settings.TimeAMString, 0}, std::pair{settings.TimePMString, 12},
          std::pair{QStringLiteral("AM"), 0}, std::pair{QStringLiteral("PM"), 12}}) {
        if (endsWithMarker(marker)) {
            text.chop(marker.size());
            text = text.trimmed();
            addHours = add;
            break;
        }
    }
    QList<int> numbers;
    if (text.isEmpty() || !splitNumbers(text, isTimeSeparator, settings, numbers)
        || numbers.size() > 3)
        return std::nullopt;
    int hour = numbers.at(0);
    if (addHours >= 0) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        // 12 AM gives 0, 12 PM gives 12, and 1 PM gives 13. Hours 0 or 13 with a marker were
        // rejected just above.
        hour = hour % 12 + addHours;
    }
    // Missing minutes and seconds become 0.
    const QTime time(hour, numbers.value(1), numbers.value(2));
    // Rejects times such as 25:00 or 10:61.
    if (!time.isValid())
        return std::nullopt;
    return time;
}

} // namespace

std::optional<QDateTime> StrToDateTime(QStringView text, const FormatSettings &settings,
                                       QDate today)
{
    const QString trimmed = text.trimmed().toString();
    const qsizetype blank = trimmed.indexOf(u' ');
    const QString datePart = blank < 0 ? trimmed : trimmed.left(blank);
    const QString timePart = blank < 0 ? QString() : trimmed.mid(blank + 1).trimmed();

    QList<int> numbers;
    if (datePart.isEmpty() || !splitNumbers(datePart, isDateSeparator, settings, numbers)
        || numbers.size() < 2 || numbers.size() > 3)
        return std::nullopt;
    QString order = fieldOrder(settings.ShortDateFormat);
    int yearDigits = 4;
    if (numbers.size() == 2) {
        order.remove(u'y');
        // The current year goes at the end, and 'y' is appended to match. With "dmy", "5/3" gives
        // day 5, month 3 of today's year.
        numbers.insert(int(order.size()), today.year());
        order += u'y';
    } else {
        // The number of digits typed for the year decides whether it is widened.
        const qsizetype yearIndex = order.indexOf(u'y');
        // The year's digits are counted as typed, leading zeros included, so "05" is widened but
        // "2005" is not.
        const QStringList parts = datePart.split(QRegularExpression(QStringLiteral("\\D")));
        yearDigits = int(parts.value(yearIndex).size());
    }
    const int day = numbers.at(order.indexOf(u'd'));
    const int month = numbers.at(order.indexOf(u'm'));
    const int year = fullYear(numbers.at(order.indexOf(u'y')), yearDigits, settings, today);
    // Rejects dates that do not exist, such as day 31 of month 2.
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;

    QTime time(0, 0);
    if (!timePart.isEmpty()) {
        const std::optional<QTime> typed = readTime(timePart, settings);
        if (!typed)
            return std::nullopt;
        time = *typed;
    }
    return QDateTime(date, time);
}

std::optional<QDateTime> StrToAnswerDate(QStringView text, const FormatSettings &settings,
                                         QDate today)
{
    const QString trimmed = text.trimmed().toString();
    // QDate reads the first ten characters only and would drop a time after them.
    if (trimmed.size() == 10) {
        if (const QDate date = QDate::fromString(trimmed, Qt::ISODate); date.isValid())
            return date.startOfDay();
    }
    // Only a full ISO date and time; "3/5/2024 14:30" is for StrToDateTime.
    if (trimmed.size() > 10 && trimmed.at(4) == u'-') {
        if (const QDateTime moment = QDateTime::fromString(trimmed, Qt::ISODate); moment.isValid())
            return moment;
    }
    // Everything else, including a ten-character text that is not ISO, is read in the
    // ShortDateFormat order.
    return StrToDateTime(trimmed, settings, today);
}

QString AnswerDateForms(const FormatSettings &settings)
{
    // The pattern is shown as it stands, for example "M/d/yyyy".
    return QStringLiteral("YYYY-MM-DD or %1").arg(settings.ShortDateFormat);
}
