/*
 * Formats a TDateTime with a pattern of letter tokens. FormatDateTime decodes the value into
 * parts; DateTimeWriter then scans the pattern once, takes each run of one letter as a token,
 * copies quoted text and other characters, and fills a stack buffer that becomes the result.
 * Tokens that stand for a settings pattern (c, ddddd, dddddd, t, tt) recurse one level deeper, and
 * MaxNestingLevel caps that depth. An hour prints in 12-hour form when an am/pm marker follows it
 * before the next hour token, or once a marker has been seen.
 */
#include "datetimeformat.h"

#include "converterror.h"
#include "floatformat.h"

#include <QVarLengthArray>

#include <algorithm>

namespace {

// Patterns that insert other patterns (c, ddddd, t ...) are formatted one level deep; a
// setting that refers to itself or to another inserting token prints nothing for it.
constexpr int MaxNestingLevel = 2;

using TextBuffer = QVarLengthArray<QChar, 64>;

QChar upperAscii(QChar c)
{
    // Only ASCII a–z are shifted, so non-ASCII letters never become tokens.
    return c >= u'a' && c <= u'z' ? QChar(c.unicode() - (u'a' - u'A')) : c;
}

bool isAsciiLetter(QChar c)
{
    const QChar upper = upperAscii(c);
    return upper >= u'A' && upper <= u'Z';
}

bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

bool isHourLetter(QChar c)
{
    return c == u'h' || c == u'H';
}

// Case-insensitive comparison with a lower-case ASCII marker ("am/pm", "a/p", "ampm").
bool startsWithMarker(QStringView text, const char *marker)
{
    qsizetype i = 0;
    for (; marker[i]; ++i) {
        // A text shorter than the marker fails. The comparison ignores case, so "AM/PM" and
        // "Am/Pm" both match "am/pm".
        if (i >= text.size() || upperAscii(text[i]) != upperAscii(QLatin1Char(marker[i])))
            return false;
    }
    return true;
}

// Writes one pattern, and the patterns it inserts, into a text buffer.
class DateTimeWriter {
public:
    DateTimeWriter(const DecodedDateTime &parts, const FormatSettings &settings, TextBuffer &out)
        : m_parts(parts), m_settings(settings), m_out(out)
    {
    }

    void write(QStringView pattern, int level);

private:
    void writeDateAndTime(int level);
    void appendNumber(int value, int minimumDigits);
    void appendText(const QString &text) { m_out.append(text.constData(), text.size()); }
    // The 12-hour marker that follows an hour token, before the next hour token.
    static bool hourHasMarkerAfter(QStringView pattern, qsizetype from);

    const DecodedDateTime &m_parts;
    const FormatSettings &m_settings;
    TextBuffer &m_out;
};

void DateTimeWriter::appendNumber(int value, int minimumDigits)
{
    // Days, months, hours, minutes and seconds: the common case.
    if (value < 100 && minimumDigits <= 2) {
        if (value >= 10 || minimumDigits == 2)
            m_out.append(QLatin1Char(char('0' + value / 10)));
        m_out.append(QLatin1Char(char('0' + value % 10)));
        return;
    }
    // Twelve places hold any non-negative int; for example, year 987 with 4 digits prints "0987".
    char digits[12];
    int count = 0;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int padding = minimumDigits - count; padding > 0; --padding)
        m_out.append(u'0');
    while (count > 0)
        m_out.append(QLatin1Char(digits[--count]));
}

bool DateTimeWriter::hourHasMarkerAfter(QStringView pattern, qsizetype from)
{
    for (qsizetype i = from; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (isQuote(c)) {
            // Quoted text is neither an hour nor a marker.
            while (i + 1 < pattern.size() && pattern[i + 1] != c)
                ++i;
            ++i;
        } else if (isHourLetter(c)) {
            // A later hour token comes first, so any marker after it belongs to that hour and not
            // to this one.
            return false;
        } else if (c == u'a' || c == u'A') {
            // Only the first "a" outside quotes is looked at.
            const QStringView rest = pattern.sliced(i);
            return startsWithMarker(rest, "am/pm") || startsWithMarker(rest, "a/p")
                || startsWithMarker(rest, "ampm");
        }
    }
    return false;
}

void DateTimeWriter::writeDateAndTime(int level)
{
    // Example: at level 1, "c" writes ShortDateFormat at level 2. A "c" inside that setting would
    // write at level 3, which prints nothing.
    write(m_settings.ShortDateFormat, level + 1);
    // Milliseconds do not count: 00:00:00.500 still leaves the time out.
    if (m_parts.hour != 0 || m_parts.minute != 0 || m_parts.second != 0) {
        m_out.append(u' ');
        write(m_settings.LongTimeFormat, level + 1);
    }
}

void DateTimeWriter::write(QStringView pattern, int level)
{
    // Deeper levels return with nothing written, which ends self-referring settings.
    if (level > MaxNestingLevel)
        return;
    // The previous letter token, for telling minutes from months ("hh:mm", "hh'h'mm").
    QChar lastLetterToken = u' ';
    // Set by an hour token followed by a marker, and by the marker itself.
    bool use12HourClock = false;

    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar starter = pattern[i++];
        QChar token = upperAscii(starter);
        if (isAsciiLetter(token)) {
            // An "m" run becomes minutes only directly after an hour token. Separators and quoted
            // text are not letter tokens, so "hh:mm" and "hh'h'mm" both give minutes, and any
            // other "m" is a month.
            if (token == u'M' && lastLetterToken == u'H')
                token = u'N';
            lastLetterToken = token;
        }
        // Length of the run of `starter` that forms this token, consumed.
        auto takeRun = [&]() {
            int count = 1;
            // Case-insensitive, so "Mm" or "hH" form one run of two.
            while (i < pattern.size() && upperAscii(pattern[i]) == upperAscii(starter)) {
                ++i;
                ++count;
            }
            return count;
        };

        switch (token.unicode()) {
        case u'Y': {
            const int count = takeRun();
            // "yy" gives 2024 as "24"; "yyy" and longer give at least 4 digits.
            if (count <= 2)
                appendNumber(m_parts.year % 100, 2);
            else
                appendNumber(m_parts.year, 4);
            break;
        }
        case u'M': {
            const int count = takeRun();
            // "m" and "mm" print the number; "mmm" and "mmmm" index the name tables with the
            // 1-based month.
            if (count <= 2)
                appendNumber(m_parts.month, count);
            else if (count == 3)
                appendText(m_settings.ShortMonthNames[m_parts.month - 1]);
            else
                appendText(m_settings.LongMonthNames[m_parts.month - 1]);
            break;
        }
        case u'D': {
            const int count = takeRun();
            // Run length picks the output: 1–2 the day number, 3–4 the day names indexed by
            // dayOfWeek, 5 the short date pattern, 6 or more the long date pattern.
            if (count <= 2)
                appendNumber(m_parts.day, count);
            else if (count == 3)
                appendText(m_settings.ShortDayNames[m_parts.dayOfWeek - 1]);
            else if (count == 4)
                appendText(m_settings.LongDayNames[m_parts.dayOfWeek - 1]);
            else if (count == 5)
                write(m_settings.ShortDateFormat, level + 1);
            else
                write(m_settings.LongDateFormat, level + 1);
            break;
        }
        case u'H': {
            const int count = takeRun();
            // The search for a marker starts just after this run. For example, in "h:nn am/pm",
            // hour 0 prints "12" and hour 13 prints "1". Once set, use12HourClock stays set for
            // later hours in this pattern.
            if (hourHasMarkerAfter(pattern, i))
                use12HourClock = true;
            int hour = m_parts.hour;
            if (use12HourClock) {
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            appendNumber(hour, std::min(count, 2));
            break;
        }
        case u'N':
            appendNumber(m_parts.minute, std::min(takeRun(), 2));
            break;
        case u'S':
            appendNumber(m_parts.second, std::min(takeRun(), 2));
            break;
        case u'Z':
            // "z" prints the fewest digits needed; "zz" and longer always print 3 digits, for
            // example "005".
            appendNumber(m_parts.millisecond, takeRun() == 1 ? 1 : 3);
            break;
        case u'T':
            write(takeRun() == 1 ? m_settings.ShortTimeFormat : m_settings.LongTimeFormat,
                  level + 1);
            break;
        case u'C':
            takeRun();
            // The current level is passed; writeDateAndTime adds one for the patterns it inserts.
            writeDateAndTime(level);
            break;
        case u'A': {
            // i has already moved past the "a", so i - 1 points back at it.
            const QStringView marker = pattern.sliced(i - 1);
            const bool afternoon = m_parts.hour >= 12;
            if (startsWithMarker(marker, "am/pm")) {
                // "am" or "pm" as written in the pattern, so "AM/PM" gives "PM".
                m_out.append(marker.constData() + (afternoon ? 3 : 0), 2);
                i += 4;
                use12HourClock = true;
            } else if (startsWithMarker(marker, "a/p")) {
                m_out.append(marker[afternoon ? 2 : 0]);
                i += 2;
                use12HourClock = true;
            } else if (startsWithMarker(marker, "ampm")) {
                appendText(afternoon ? m_settings.TimePMString : m_settings.TimeAMString);
                i += 3;
                use12HourClock = true;
            } else {
                // An "a" that starts no marker is copied as written.
                m_out.append(starter);
            }
            break;
        }
        case u'/':
            // A null setting writes nothing, and "/" is never copied as written.
            if (!m_settings.DateSeparator.isNull())
                m_out.append(m_settings.DateSeparator);
            break;
        case u':':
            if (!m_settings.TimeSeparator.isNull())
                m_out.append(m_settings.TimeSeparator);
            break;
        case u'"':
        case u'\'': {
            const qsizetype start = i;
            while (i < pattern.size() && pattern[i] != starter)
                ++i;
            // Copies the text between the quotes, not the quotes themselves; a quote of the other
            // kind inside is copied as text.
            m_out.append(pattern.constData() + start, i - start);
            if (i < pattern.size())
                ++i; // the closing quote
            break;
        }
        default:
            m_out.append(starter);
            break;
        }
    }
}

} // namespace

QString FormatDateTime(QStringView pattern, TDateTime dateTime, const FormatSettings &settings)
{
    const std::optional<DecodedDateTime> parts = decodeDateTime(dateTime);
    if (!parts) {
        // decodeDateTime gives no parts for a value outside its range, and the message shows that
        // value as FloatToStr formats it.
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time")
                                .arg(FloatToStr(dateTime, settings)));
    }
    TextBuffer out;
    // Only a whole pattern that is empty means "c"; an empty inserted setting prints nothing.
    DateTimeWriter(*parts, settings, out).write(pattern.isEmpty() ? u"c" : pattern, 1);
    return QString(out.constData(), out.size());
}

QString DateTimeToStr(TDateTime dateTime, const FormatSettings &settings)
{
    // A null view is empty, so this formats as "c".
    return FormatDateTime(QStringView(), dateTime, settings);
}

QString DateToStr(TDateTime dateTime, const FormatSettings &settings)
{
    // If ShortDateFormat is empty, FormatDateTime treats it as "c" and prints the time as well
    // when it is not midnight.
    return FormatDateTime(settings.ShortDateFormat, dateTime, settings);
}

QString TimeToStr(TDateTime dateTime, const FormatSettings &settings)
{
    // The same applies to an empty LongTimeFormat, which prints as "c".
    return FormatDateTime(settings.LongTimeFormat, dateTime, settings);
}
