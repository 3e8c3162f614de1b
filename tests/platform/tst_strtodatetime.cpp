// Reading a typed date with an optional time in the order of the short date format.
#include "strtodatetime.h"

#include <QTest>

class TestStrToDateTime : public QObject {
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void answerDate_data();
    void answerDate();
};

// The order of day, month and year is taken from the short date format. dd.MM.yyyy reads "3.5" as
// 3 May, and yyyy-mm-dd is read with its mm as the month.
void TestStrToDateTime::read_data()
{
    QTest::addColumn<QString>("shortDateFormat");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected"); // invalid: rejected
    const QString us = QStringLiteral("M/d/yyyy");
    const QString european = QStringLiteral("dd.MM.yyyy");
    const QString iso = QStringLiteral("yyyy-mm-dd");
    const QDateTime none;
    QTest::newRow("month first") << us << QStringLiteral("3/5/2024")
                                 << QDateTime(QDate(2024, 3, 5), QTime(0, 0));
    QTest::newRow("day first") << european << QStringLiteral("3.5.2024")
                               << QDateTime(QDate(2024, 5, 3), QTime(0, 0));
    QTest::newRow("year first") << iso << QStringLiteral("2024-05-03")
                                << QDateTime(QDate(2024, 5, 3), QTime(0, 0));
    // A missing year takes the reference date's year, 2023, which read() passes in.
    QTest::newRow("year left out is this year")
        << us << QStringLiteral("12/31") << QDateTime(QDate(2023, 12, 31), QTime(0, 0));
    // Two-digit years map to the century near the 2023 reference date: 99 gives 1999 and 05 gives
    // 2005.
    QTest::newRow("two-digit year in the window")
        << us << QStringLiteral("1/2/99") << QDateTime(QDate(1999, 1, 2), QTime(0, 0));
    QTest::newRow("two-digit year this century")
        << us << QStringLiteral("1/2/05") << QDateTime(QDate(2005, 1, 2), QTime(0, 0));
    // Spaces around the text are ignored, and a time with seconds follows the date.
    QTest::newRow("time with seconds") << us << QStringLiteral(" 3/5/2024 14:07:09 ")
                                       << QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    QTest::newRow("time with PM") << us << QStringLiteral("3/5/2024 2:30 PM")
                                  << QDateTime(QDate(2024, 3, 5), QTime(14, 30));
    // With AM or PM the hour runs from 1 to 12, so "12 am" is hour 0, and "13 PM" further down is
    // rejected.
    QTest::newRow("12 AM is midnight")
        << us << QStringLiteral("3/5/2024 12:00 am") << QDateTime(QDate(2024, 3, 5), QTime(0, 0));
    // Fields that are out of range, such as 30 February or month 13, make the whole text invalid
    // rather than being adjusted.
    QTest::newRow("no such day") << us << QStringLiteral("2/30/2024") << none;
    QTest::newRow("month 13") << us << QStringLiteral("13/1/2024") << none;
    QTest::newRow("empty") << us << QString() << none;
    QTest::newRow("letters") << us << QStringLiteral("today") << none;
    QTest::newRow("one number") << us << QStringLiteral("5") << none;
    QTest::newRow("hour 25") << us << QStringLiteral("3/5/2024 25:00") << none;
    QTest::newRow("13 PM") << us << QStringLiteral("3/5/2024 13:00 PM") << none;
}

void TestStrToDateTime::read()
{
    QFETCH(QString, shortDateFormat);
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    FormatSettings settings;
    settings.ShortDateFormat = shortDateFormat;
    // The third argument is the reference date, used to fill in a missing year and to place
    // two-digit years.
    const std::optional<QDateTime> read = StrToDateTime(text, settings, QDate(2023, 6, 1));
    QCOMPARE(read.has_value(), expected.isValid());
    if (read)
        QCOMPARE(*read, expected);
}

// The date question of a run takes ISO dates in every locale besides the short date format.
void TestStrToDateTime::answerDate_data()
{
    QTest::addColumn<QString>("shortDateFormat");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected"); // invalid: rejected
    const QString us = QStringLiteral("M/d/yyyy");
    const QString european = QStringLiteral("dd/mm/yyyy");
    const QDateTime none;
    QTest::newRow("ISO, month-first locale")
        << us << QStringLiteral("1995-12-01") << QDateTime(QDate(1995, 12, 1), QTime(0, 0));
    QTest::newRow("ISO, day-first locale")
        << european << QStringLiteral(" 1995-12-01 ") << QDateTime(QDate(1995, 12, 1), QTime(0, 0));
    QTest::newRow("ISO with a time")
        << us << QStringLiteral("1995-12-01T14:30") << QDateTime(QDate(1995, 12, 1), QTime(14, 30));
    QTest::newRow("short date, month first")
        << us << QStringLiteral("12/01/1995") << QDateTime(QDate(1995, 12, 1), QTime(0, 0));
    QTest::newRow("short date, day first")
        << european << QStringLiteral("12/01/1995") << QDateTime(QDate(1995, 1, 12), QTime(0, 0));
    QTest::newRow("ISO day that does not exist") << us << QStringLiteral("1995-02-30") << none;
    QTest::newRow("words") << us << QStringLiteral("yesterday") << none;
}

void TestStrToDateTime::answerDate()
{
    QFETCH(QString, shortDateFormat);
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    FormatSettings settings;
    settings.ShortDateFormat = shortDateFormat;
    const std::optional<QDateTime> read = StrToAnswerDate(text, settings, QDate(2023, 6, 1));
    QCOMPARE(read.has_value(), expected.isValid());
    if (read)
        QCOMPARE(*read, expected);
    // The list of accepted forms ends with the locale's short date format.
    QVERIFY(AnswerDateForms(settings).endsWith(shortDateFormat));
}

QTEST_MAIN(TestStrToDateTime)
#include "tst_strtodatetime.moc"
