// FormatDateTime and its routines, and the TDateTime conversions, against the Windows version
// framework's results under the default (United States) settings.
#include "converterror.h"
#include "datetimeformat.h"
#include "formatsettings.h"
#include "tdatetime.h"

#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

// Checks date-time formatting and the conversions between TDateTime day counts and Qt date and
// time types. Each data function fills a QTest table whose rows give an input value, a pattern or
// settings, and the exact text or value expected. The matching test function fetches each row and
// compares. Expected values come from at(), which does its own day arithmetic, so a fault in the
// decoding under test cannot also hide in the expectations. Tests that change the process-wide
// current settings do so inside a FormatSettingsGuard scope, then check that the defaults are
// back; Q_DECLARE_METATYPE here lets FormatSettings be a column type.
Q_DECLARE_METATYPE(FormatSettings)

namespace {

// A TDateTime built by plain arithmetic, independent of the conversions under test.
TDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             int millisecond = 0)
{
    // Subtracting this Julian day makes the epoch day 0; for 2024-03-05, 2460375 - 2415019 =
    // 45356, the same count qtConversions expects.
    const qint64 julianDayOfEpoch = 2415019; // 1899-12-30
    const double days = double(QDate(year, month, day).toJulianDay() - julianDayOfEpoch);
    // Time of day as milliseconds, then as a fraction of 86,400,000: Main's 14:07:09.045 is
    // 50,829,045 ms, about 0.5883 of a day. Adding the fraction only matches the day-count
    // convention for dates on or after the epoch, and every call here uses such a date.
    const double milliseconds = ((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond;
    return days + milliseconds / 86400000.0;
}

// Tuesday 2024-03-05 14:07:09.045, the value most rows format.
const TDateTime Main = at(2024, 3, 5, 14, 7, 9, 45);
// Exact midnight, for the cases where a pattern or routine leaves out a zero time or prints it as
// 12 AM.
const TDateTime Midnight = at(2024, 3, 5);

// Day-first short date and 24-hour times with no AM/PM marker; every other field keeps its
// FormatSettings default.
FormatSettings britishSettings()
{
    FormatSettings settings;
    settings.ShortDateFormat = u"dd/mm/yyyy"_s;
    settings.LongTimeFormat = u"hh:nn:ss"_s;
    settings.ShortTimeFormat = u"hh:nn"_s;
    return settings;
}

} // namespace

// QTest runs each slot once per row of the table filled by the slot of the same name ending in
// _data, and finds the slots through moc.
class TestDateTimeFormat : public QObject {
    Q_OBJECT

private slots:
    void formatDateTime_data();
    void formatDateTime();
    void formatDateTimeUsesSettings_data();
    void formatDateTimeUsesSettings();
    void routines_data();
    void routines();
    void currentSettingsChangeLaterTexts();
    void outOfRangeValueRaises_data();
    void outOfRangeValueRaises();
    void decodesCalendarFields_data();
    void decodesCalendarFields();
    void qtConversions_data();
    void qtConversions();
    void invalidQtValuesGiveTheEmptyDate();
};

void TestDateTimeFormat::formatDateTime_data()
{
    QTest::addColumn<double>("dateTime");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    auto row = [](const char *name, double dateTime, const char *pattern, const char *expected) {
        QTest::newRow(name) << dateTime << QString::fromUtf8(pattern)
                            << QString::fromUtf8(expected);
    };

    // Single tokens.
    row("d", Main, "d", "5");
    // One token letter prints without padding, two letters pad to two digits.
    row("dd", Main, "dd", "05");
    row("ddd short day name", Main, "ddd", "Tue");
    row("dddd long day name", Main, "dddd", "Tuesday");
    // ddddd and dddddd insert the settings' short and long date patterns rather than printing
    // fixed layouts.
    row("ddddd short date", Main, "ddddd", "3/5/2024");
    row("dddddd long date", Main, "dddddd", "Tuesday, March 5, 2024");
    row("m", Main, "m", "3");
    row("mm", Main, "mm", "03");
    row("mmm short month name", Main, "mmm", "Mar");
    row("mmmm long month name", Main, "mmmm", "March");
    row("yy", Main, "yy", "24");
    row("yyyy", Main, "yyyy", "2024");
    // A run of y is not printed at its own length: one y acts as the two-digit year and three as
    // the four-digit year.
    row("one y behaves like yy", Main, "y", "24");
    row("three y behave like yyyy", Main, "yyy", "2024");
    row("h", Main, "h", "14");
    row("hh", Main, "hh", "14");
    row("n", Main, "n", "7");
    row("nn", Main, "nn", "07");
    row("s", Main, "s", "9");
    row("ss", Main, "ss", "09");
    row("z", Main, "z", "45");
    row("zzz", Main, "zzz", "045");
    // Two z letters already print the padded three-digit form; only a single z drops the padding.
    row("zz pads to three digits", Main, "zz", "045");
    // t and tt insert the short and long time formats, which in the defaults use a 12-hour clock
    // with AM/PM.
    row("t short time", Main, "t", "2:07 PM");
    row("tt long time", Main, "tt", "2:07:09 PM");

    // Minutes or month.
    row("mm after an hour is minutes", Main, "hh:mm", "14:07");
    row("m after an hour is minutes", Main, "h:m:s", "14:7:9");
    row("quoted text keeps the hour-minute link", Main, "hh\"h\"mm", "14h07");
    row("mm without an hour is the month", Main, "mm:ss", "03:09");
    row("a blank keeps the hour-minute link", Main, "hh mm", "14 07");
    // The unquoted letter x is not a token, yet it still ends the link, so mm falls back to the
    // month 03.
    row("another letter breaks the hour-minute link", Main, "hh'x' x mm", "14x x 03");

    // 12-hour clock.
    row("am/pm in lower case", Main, "hh:nn am/pm", "02:07 pm");
    row("AM/PM in upper case", Main, "h:nn AM/PM", "2:07 PM");
    row("a/p", Main, "h:nn a/p", "2:07 p");
    row("A/P", Main, "h:nn A/P", "2:07 P");
    // ampm prints the settings' AM or PM string instead of letters copied from the pattern.
    row("ampm prints TimePMString", Main, "hh:nn ampm", "02:07 PM");
    // On the 12-hour clock hour 0 prints as 12, and hour 12 itself counts as pm.
    row("hour 0 prints 12", at(2024, 3, 5, 0, 30, 5), "h:nn am/pm", "12:30 am");
    row("noon is pm", at(2024, 3, 5, 12), "h:nn am/pm", "12:00 pm");
    row("midnight with AMPM", Midnight, "hh:nn:ss AMPM", "12:00:00 AM");
    // The marker switches the hour to the 12-hour clock even when it comes before the hour.
    row("marker before the hour", Main, "AM/PM h:nn", "PM 2:07");
    // Only the hour token before the marker changes; the first hh stays at 14.
    row("marker applies to the hour it follows", Main, "hh:nn h am/pm", "14:07 2 pm");
    row("quoted marker is text", Main, "hh \"am/pm\"", "14 am/pm");
    row("quoted text between the hour and its marker", Main, "h'h' \"o'clock\" am/pm",
        "2h o'clock pm");

    // c and the empty pattern.
    row("c", Main, "c", "3/5/2024 2:07:09 PM");
    row("c leaves out an exact midnight", Midnight, "c", "3/5/2024");
    // Half a second past midnight still counts as midnight, so only the date prints.
    row("c ignores milliseconds when testing midnight", at(2024, 3, 5, 0, 0, 0, 500), "c",
        "3/5/2024");
    // 00:00:05 is not midnight, so the time is added, with hour 0 shown as 12 AM.
    row("c prints a time of seconds only", at(2024, 3, 5, 0, 0, 5), "c", "3/5/2024 12:00:05 AM");
    row("empty pattern is c", Main, "", "3/5/2024 2:07:09 PM");
    row("empty pattern at midnight", Midnight, "", "3/5/2024");

    // Separators, literals and whole patterns.
    row("British date", Main, "dd/mm/yyyy", "05/03/2024");
    row("literal point", Main, "dd.mm.yyyy", "05.03.2024");
    row("ISO date", Main, "yyyy-mm-dd", "2024-03-05");
    row("ISO date and time", Main, "yyyy-mm-dd hh:nn:ss", "2024-03-05 14:07:09");
    row("quoted T and milliseconds", Main, "yyyy-mm-dd\"T\"hh:nn:ss.zzz",
        "2024-03-05T14:07:09.045");
    row("double-quoted prefix", Main, "\"Date:\" dd.mm.yyyy", "Date: 05.03.2024");
    row("single-quoted prefix", Main, "'Week' d", "Week 5");
    row("long date by tokens", Main, "dddd, mmmm d, yyyy", "Tuesday, March 5, 2024");
    row("short month name", Main, "mmm d, yyyy", "Mar 5, 2024");
    row("long month name at a day's last millisecond", at(2024, 12, 25, 23, 59, 59, 999),
        "d mmmm yyyy", "25 December 2024");
    row("last millisecond of a day", at(2024, 12, 25, 23, 59, 59, 999), "hh:nn:ss.zzz",
        "23:59:59.999");
    row("two-digit year", at(1999, 1, 2), "dd/mm/yy", "02/01/99");
    row("other characters copied", Main, "d-m", "5-3");
    row("unknown letter copied as written", Main, "x", "x");
    // Tokens are read without regard to letter case; here MM follows HH and so means minutes.
    row("upper-case tokens", Main, "HH:MM", "14:07");
    row("upper-case date tokens", Main, "DD/MM/YYYY", "05/03/2024");
    // h:mm reads minutes (05) while the date's lone m stays the month 11.
    row("single-digit day and month", at(2024, 11, 9, 8, 5), "d/m/yyyy h:mm", "9/11/2024 8:05");
    row("unterminated quote runs to the end", Main, "d 'left open", "5 left open");

    // Values.
    row("negative date counts the time forward", -1.25, "yyyy-mm-dd hh:nn", "1899-12-29 06:00");
    row("small positive date", 2.75, "yyyy-mm-dd hh:nn", "1900-01-01 18:00");
    row("day 0 is a Saturday", 0.0, "dddd yyyy-mm-dd", "Saturday 1899-12-30");
    // 86399.9996 seconds is 86,399,999.6 ms, which rounds up to a whole day and carries into the
    // next date.
    row("decoding rounds to the millisecond", 45356 + 86399.9996 / 86400, "yyyy-mm-dd hh:nn:ss.zzz",
        "2024-03-06 00:00:00.000");
    // -693593 and 2958465 are the first and last days the type covers; outOfRangeValueRaises
    // checks one day past each.
    row("first day of year 1", -693593.0, "dddd d/m/yyyy", "Monday 1/1/0001");
    row("last day of year 9999", 2958465.0, "dddd d/m/yyyy", "Friday 31/12/9999");
    row("leap day", at(2000, 2, 29), "d mmmm yyyy dddd", "29 February 2000 Tuesday");
}

void TestDateTimeFormat::formatDateTime()
{
    QFETCH(double, dateTime);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    // Default-constructed FormatSettings hold the United States defaults that the rows expect.
    QCOMPARE(FormatDateTime(pattern, dateTime, FormatSettings()), expected);
}

void TestDateTimeFormat::formatDateTimeUsesSettings_data()
{
    QTest::addColumn<FormatSettings>("settings");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    FormatSettings dotSeparator;
    // In patterns, / and : stand for the settings' date and time separators and are not literal
    // characters.
    dotSeparator.DateSeparator = u'.';
    dotSeparator.TimeSeparator = u'h';
    QTest::newRow("slash prints DateSeparator")
        << dotSeparator << u"dd/mm/yyyy"_s << u"05.03.2024"_s;
    QTest::newRow("colon prints TimeSeparator") << dotSeparator << u"hh:nn"_s << u"14h07"_s;

    FormatSettings noSeparators;
    // A null QChar separator drops the character entirely, so 'dd/mm hh:nn' prints 0503 1407.
    noSeparators.DateSeparator = QChar();
    noSeparators.TimeSeparator = QChar();
    QTest::newRow("null separators print nothing")
        << noSeparators << u"dd/mm hh:nn"_s << u"0503 1407"_s;

    FormatSettings french;
    // Index 2 is Tuesday in a day list that starts on Sunday and March in the month list, the
    // names Main needs.
    french.LongDayNames[2] = u"mardi"_s;
    french.LongMonthNames[2] = u"mars"_s;
    french.TimeAMString = u"matin"_s;
    french.TimePMString = u"soir"_s;
    QTest::newRow("names come from the settings")
        << french << u"dddd d mmmm"_s << u"mardi 5 mars"_s;
    QTest::newRow("ampm strings come from the settings")
        << french << u"h:nn ampm"_s << u"2:07 soir"_s;

    QTest::newRow("British short date and long time")
        << britishSettings() << u"c"_s << u"05/03/2024 14:07:09"_s;
    QTest::newRow("British short time") << britishSettings() << u"t"_s << u"14:07"_s;

    FormatSettings selfReferencing;
    // The ddddd inside the inserted short date prints nothing, so expansion stops after one level
    // and no recursion loop can form.
    selfReferencing.ShortDateFormat = u"[dd ddddd]"_s;
    QTest::newRow("inserted patterns nest one level only")
        << selfReferencing << u"ddddd"_s << u"[05 ]"_s;
    FormatSettings emptyShortDate;
    emptyShortDate.ShortDateFormat = QString();
    QTest::newRow("an empty inserted pattern prints nothing")
        << emptyShortDate << u"[ddddd]"_s << u"[]"_s;
}

void TestDateTimeFormat::formatDateTimeUsesSettings()
{
    QFETCH(FormatSettings, settings);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    // Every row formats Main, so only the settings and the pattern vary.
    QCOMPARE(FormatDateTime(pattern, Main, settings), expected);
}

void TestDateTimeFormat::routines_data()
{
    QTest::addColumn<FormatSettings>("settings");
    QTest::addColumn<double>("dateTime");
    QTest::addColumn<QString>("dateTimeText");
    QTest::addColumn<QString>("dateText");
    QTest::addColumn<QString>("timeText");

    QTest::newRow("US afternoon") << FormatSettings() << Main << u"3/5/2024 2:07:09 PM"_s
                                  << u"3/5/2024"_s << u"2:07:09 PM"_s;
    // At midnight DateTimeToStr drops the time as c does, but TimeToStr still prints 12:00:00 AM.
    QTest::newRow("US midnight") << FormatSettings() << Midnight << u"3/5/2024"_s << u"3/5/2024"_s
                                 << u"12:00:00 AM"_s;
    QTest::newRow("British afternoon") << britishSettings() << Main << u"05/03/2024 14:07:09"_s
                                       << u"05/03/2024"_s << u"14:07:09"_s;
    QTest::newRow("British midnight")
        << britishSettings() << Midnight << u"05/03/2024"_s << u"05/03/2024"_s << u"00:00:00"_s;
}

void TestDateTimeFormat::routines()
{
    QFETCH(FormatSettings, settings);
    QFETCH(double, dateTime);
    QFETCH(QString, dateTimeText);
    QFETCH(QString, dateText);
    QFETCH(QString, timeText);
    QCOMPARE(DateTimeToStr(dateTime, settings), dateTimeText);
    QCOMPARE(DateToStr(dateTime, settings), dateText);
    QCOMPARE(TimeToStr(dateTime, settings), timeText);
}

// A "Date" label with a Format changes the short date of everything formatted afterwards.
void TestDateTimeFormat::currentSettingsChangeLaterTexts()
{
    // Called without settings, the routines read FormatSettings::current().
    QCOMPARE(DateToStr(Main), u"3/5/2024"_s);
    {
        // The guard's destructor restores the current settings, as the checks after the block
        // confirm.
        FormatSettingsGuard guard;
        // Starting from current() leaves every field except the two set below unchanged.
        FormatSettings changed = FormatSettings::current();
        changed.ShortDateFormat = u"DD/MM/YYYY"_s;
        changed.LongTimeFormat = u"hh:nn"_s;
        FormatSettings::setCurrent(changed);
        QCOMPARE(DateToStr(Main), u"05/03/2024"_s);
        QCOMPARE(TimeToStr(Main), u"14:07"_s);
        // DateTimeToStr follows both changed fields, the short date and the long time.
        QCOMPARE(DateTimeToStr(Main), u"05/03/2024 14:07"_s);
        QCOMPARE(FormatDateTime(u"ddddd", Main), u"05/03/2024"_s);
    }
    QCOMPARE(FormatSettings::current(), FormatSettings());
    QCOMPARE(DateTimeToStr(Main), u"3/5/2024 2:07:09 PM"_s);
}

void TestDateTimeFormat::outOfRangeValueRaises_data()
{
    QTest::addColumn<double>("dateTime");
    QTest::addColumn<QString>("message");

    // The message quotes the value in the general float format, giving NAN, INF and 1E300.
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN()
                         << u"'NAN' is not a valid date and time"_s;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity()
                              << u"'INF' is not a valid date and time"_s;
    // 2958466 is the day after 9999-12-31, and -693594 is the day before 0001-01-01.
    QTest::newRow("year 10000") << 2958466.0 << u"'2958466' is not a valid date and time"_s;
    QTest::newRow("year 0") << -693594.0 << u"'-693594' is not a valid date and time"_s;
    QTest::newRow("far beyond") << 1e300 << u"'1E300' is not a valid date and time"_s;
}

void TestDateTimeFormat::outOfRangeValueRaises()
{
    QFETCH(double, dateTime);
    QFETCH(QString, message);
    // decodeDateTime signals the same range by returning no value, while FormatDateTime throws
    // EConvertError.
    QVERIFY(!decodeDateTime(dateTime));
    try {
        FormatDateTime(u"dd/mm/yyyy", dateTime, FormatSettings());
        QFAIL("FormatDateTime accepted the value");
    } catch (const EConvertError &error) {
        QCOMPARE(error.message(), message);
    }
}

void TestDateTimeFormat::decodesCalendarFields_data()
{
    QTest::addColumn<double>("dateTime");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("dayOfWeek");
    QTest::addColumn<QTime>("time");

    // dayOfWeek runs from 1 for Sunday to 7 for Saturday: the epoch is a Saturday (7) and Main a
    // Tuesday (3).
    QTest::newRow("epoch") << 0.0 << QDate(1899, 12, 30) << 7 << QTime(0, 0);
    QTest::newRow("main value") << Main << QDate(2024, 3, 5) << 3 << QTime(14, 7, 9, 45);
    QTest::newRow("negative counts the time forward")
        << -1.25 << QDate(1899, 12, 29) << 6 << QTime(6, 0);
    // -0.25 has integer part 0, so it decodes as day 0 with the quarter day counted forward, at
    // 06:00.
    QTest::newRow("negative fraction of day 0") << -0.25 << QDate(1899, 12, 30) << 7 << QTime(6, 0);
    QTest::newRow("rounding past midnight moves to the next day")
        << 45356 + 86399.9996 / 86400 << QDate(2024, 3, 6) << 4 << QTime(0, 0);
    // -1.9999999999 is day -1 plus 86,399,999.99 ms; rounding to a whole day carries to day -2,
    // 1899-12-28, a Thursday (5).
    QTest::newRow("rounding past midnight before the epoch moves away from it")
        << -1.9999999999 << QDate(1899, 12, 28) << 5 << QTime(0, 0);
    // Near three million days a double still has enough precision for the millisecond 999 to
    // survive decoding.
    QTest::newRow("a large date keeps its millisecond")
        << at(9999, 12, 31, 23, 59, 59, 999) << QDate(9999, 12, 31) << 6 << QTime(23, 59, 59, 999);
}

void TestDateTimeFormat::decodesCalendarFields()
{
    QFETCH(double, dateTime);
    QFETCH(QDate, date);
    QFETCH(int, dayOfWeek);
    QFETCH(QTime, time);
    const std::optional<DecodedDateTime> parts = decodeDateTime(dateTime);
    QVERIFY(parts);
    QCOMPARE(QDate(parts->year, parts->month, parts->day), date);
    QCOMPARE(parts->dayOfWeek, dayOfWeek);
    QCOMPARE(QTime(parts->hour, parts->minute, parts->second, parts->millisecond), time);
    // The Qt conversions must agree with decodeDateTime field by field.
    QCOMPARE(toQDate(dateTime), date);
    QCOMPARE(toQTime(dateTime), time);
    QCOMPARE(toQDateTime(dateTime), QDateTime(date, time));
}

void TestDateTimeFormat::qtConversions_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<double>("expected");

    QTest::newRow("2024-03-05 is day 45356") << QDate(2024, 3, 5) << QTime(0, 0) << 45356.0;
    QTest::newRow("noon adds a half") << QDate(2024, 3, 5) << QTime(12, 0) << 45356.5;
    QTest::newRow("epoch") << QDate(1899, 12, 30) << QTime(0, 0) << 0.0;
    // Before the epoch the time is subtracted from the negative day count, so 1899-12-29 06:00 is
    // -1 - 0.25, the inverse of the decoding rule.
    QTest::newRow("before the epoch the time is subtracted")
        << QDate(1899, 12, 29) << QTime(6, 0) << -1.25;
    QTest::newRow("first day of year 1") << QDate(1, 1, 1) << QTime(0, 0) << -693593.0;
    QTest::newRow("last day of year 9999") << QDate(9999, 12, 31) << QTime(0, 0) << 2958465.0;
}

void TestDateTimeFormat::qtConversions()
{
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    QFETCH(double, expected);
    QCOMPARE(toTDateTime(date, time), expected);
    QCOMPARE(toTDateTime(QDateTime(date, time)), expected);
    // The date-only overload assumes midnight, so it is only checked on rows without a time.
    if (time == QTime(0, 0))
        QCOMPARE(toTDateTime(date), expected);
    // And back.
    QCOMPARE(toQDate(expected), date);
    QCOMPARE(toQTime(expected), time);
}

void TestDateTimeFormat::invalidQtValuesGiveTheEmptyDate()
{
    // An invalid date maps to 0.0, the epoch at midnight, even when a valid time comes with it.
    QCOMPARE(toTDateTime(QDate()), 0.0);
    QCOMPARE(toTDateTime(QDate(), QTime(12, 0)), 0.0);
    // An invalid time alone also gives 0.0; a valid one is a fraction of a day, so 18:00 gives
    // 0.75.
    QCOMPARE(toTDateTime(QTime()), 0.0);
    QCOMPARE(toTDateTime(QTime(18, 0)), 0.75);
    // Values that cannot be decoded, NaN or 1e9 days, give an invalid QDate or QDateTime.
    QVERIFY(!toQDate(std::numeric_limits<double>::quiet_NaN()).isValid());
    QVERIFY(!toQDateTime(1e9).isValid());
}

// Builds a main with no GUI application; the moc include supplies the slot metadata.
QTEST_GUILESS_MAIN(TestDateTimeFormat)
#include "tst_datetimeformat.moc"
