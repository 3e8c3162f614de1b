// FormatFloat, FormatCurr, FloatToStr and StrToFloat against the results of the Windows platform's
// routines.
//
// The rows are outputs of the Windows platform's routines (or, where they are known to differ from
// the reference re-implementation the tables were produced with, the Windows version's result), so
// every expected text here is exact, including the rounding of binary "half" cases.
#include "converterror.h"
#include "floatformat.h"
#include "formatsettings.h"

#include <QRandomGenerator>
#include <QTest>

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>

using namespace Qt::StringLiterals;

// Checks float and currency formatting and float parsing against exact expected texts. Data
// functions fill QTest tables of value, pattern or settings, and expected text. Each test function
// fetches a row and compares, and formatFloatExampleGrid reuses formatFloat's body on its own
// table. eighteenDigitExpansionIsCorrectlyRounded instead compares many generated values per row
// against std::to_chars. Tests that change the process-wide current settings work inside a
// FormatSettingsGuard scope and then check that the defaults are back. Q_DECLARE_METATYPE lets a
// generator function be stored in a QTest column.
Q_DECLARE_METATYPE(std::function<double(QRandomGenerator &)>)

class TestFloatFormat : public QObject {
    Q_OBJECT

private slots:
    void formatFloat_data();
    void formatFloat();
    void formatFloatExampleGrid_data();
    void formatFloatExampleGrid();
    void formatFloatUsesSeparatorSettings_data();
    void formatFloatUsesSeparatorSettings();
    void formatFloatReadsCurrentSettingsByDefault();
    void eighteenDigitExpansionIsCorrectlyRounded_data();
    void eighteenDigitExpansionIsCorrectlyRounded();
    void formatCurr_data();
    void formatCurr();
    void floatToStr_data();
    void floatToStr();
    void floatToStrUsesDecimalSeparator();
    void floatToStrReadsBack_data();
    void floatToStrReadsBack();
    void strToFloat_data();
    void strToFloat();
    void strToFloatRejects_data();
    void strToFloatRejects();
    void strToFloatDefReturnsDefaultForRejectedText();

private:
    // Comma as the decimal point and point for grouping, shared by the tests of non-default
    // separators.
    static FormatSettings germanSeparators()
    {
        FormatSettings settings;
        settings.DecimalSeparator = u',';
        settings.ThousandSeparator = u'.';
        return settings;
    }
};

void TestFloatFormat::formatFloat_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    // Converts the UTF-8 literals once so that each row stays a single short call.
    auto row = [](const char *name, double value, const char *pattern, const char *expected) {
        QTest::newRow(name) << value << QString::fromUtf8(pattern) << QString::fromUtf8(expected);
    };

    // Placeholders, point and grouping.
    row("0 rounds to an integer", 1234.5678, "0", "1235");
    row("0.00 two decimals", 1234.5678, "0.00", "1234.57");
    row("#,##0.00 grouped", 1234.5678, "#,##0.00", "1,234.57");
    row("#.### optional decimals", 1234.5678, "#.###", "1234.568");
    row("0.0## optional third decimal", 1234.5678, "0.0##", "1234.568");
    row("000000.0 forces leading zeros", 1234.5678, "000000.0", "001234.6");
    row("quoted literal after the number", 1234.5678, "#,##0.00 \"EUR\"", "1,234.57 EUR");
    row("###.### with fewer integer digits", 12.3456, "###.###", "12.346");
    row("000.000 pads the integer part", 12.3456, "000.000", "012.346");
    row("# drops trailing zeros", 12.3, "#.###", "12.3");
    row("0 keeps trailing zeros", 12.3, "0.000", "12.300");
    // With only # after the point and an integer value, the point itself is left out.
    row("no fraction digits means no point", 1234567, "#,#.#", "1,234,567");
    row("comma position is irrelevant", 1234567, "0,0.0", "1,234,567.0");
    row("seven forced digits", 1234, "0000000", "0001234");
    // Grouping also splits the forced leading zeros: seven places give 0001234, grouped as
    // 0,001,234.
    row("separators inside forced zeros", 1234, "#,0000000", "0,001,234");
    // Digits beyond the placeholders go before the first one: 12345 fills 45 into the last two
    // places and prints 123 ahead of the dash.
    row("extra digits go before the first placeholder", 12345, "00-00", "123-45");
    row("no integer placeholder", 0.7, ".00", ".70");
    row("#.# with a pure fraction", 0.05, "#.#", ".1");
    row("00.## integer only", 5, "00.##", "05");
    row("00.## with one decimal", 5.5, "00.##", "05.5");
    row("# alone rounds 0.5 up", 0.5, "#", "1");
    // A value that rounds to 0 prints nothing under # alone, but a single 0 placeholder keeps one
    // digit.
    row("# alone prints nothing for a value rounding to 0", 0.4, "#", "");
    row("zero with only # is empty", 0, "#.##", "");
    row("zero with 0.00", 0, "0.00", "0.00");
    row("the 0 placeholder keeps one digit", 0.4, "#,##0", "0");

    // Rounding: half away from zero on the 18-digit expansion of the double.
    row("0.5 rounds away from zero", 0.5, "0", "1");
    row("1.5 rounds up", 1.5, "0", "2");
    row("2.5 rounds up, not to even", 2.5, "0", "3");
    row("-2.5 rounds away from zero", -2.5, "0", "-3");
    // 0.125 and 1.25 are exact in binary, so they are true halves and round up.
    row("0.125 exact binary half rounds up", 0.125, "0.00", "0.13");
    row("1.25 exact binary half rounds up", 1.25, "0.0", "1.3");
    // The double nearest 1.005 lies just below it, 1.00499999999999989 at 18 digits, so it rounds
    // down; 2.675 behaves the same way.
    row("1.005 lies below the half", 1.005, "0.00", "1.00");
    row("2.675 lies below the half", 2.675, "0.00", "2.67");
    row("99.995 lies above the half", 99.995, "0.00", "100.00");
    // The double for 129809.495 expands below the half at 18 digits and gives .49, while
    // formatCurr's exact 1298094950 ten-thousandths gives .50.
    row("129809.495 rounds down at 18 digits", 129809.495, ",0.00", "129,809.49");
    row("0.995 rounds down at 18 digits", 0.995, "0.00", "0.99");
    row("carry into the integer part", 9.999, "0.00", "10.00");
    // The carry from 999999.5 adds a digit, and with it a new group.
    row("carry adds a digit group", 999999.5, "#,##0", "1,000,000");
    // The minus comes from the unrounded value, so a negative value that rounds to zero still
    // shows it.
    row("negative rounding to zero keeps its sign", -0.4, "0", "-0");
    row("negative rounding to zero keeps its sign with decimals", -0.004, "0.00", "-0.00");
    row("value rounding to zero with only # is empty", 0.004, "#.##", "");
    row("value rounding to zero with 0.## is 0", 0.004, "0.##", "0");
    row("tiny value", 1e-10, "0.00", "0.00");
    row("18 significant digits used", 123456789012345.678, "#,##0.00", "123,456,789,012,345.67");
    // 0.1 is stored as 0.1000000000000000055511...; its 18 significant digits round to ...006, and
    // every place after them prints 0.
    row("digits beyond the 18th print as 0", 0.1, "0.000000000000000000000",
        "0.100000000000000006000");

    // Sections.
    row("two sections, positive", 1234.5, "0.00;(0.00)", "1234.50");
    row("two sections, negative has no automatic minus", -1234.5, "0.00;(0.00)", "(1234.50)");
    row("trailing minus in the negative section", -1234.5, "#,##0.00;#,##0.00-", "1,234.50-");
    row("negative section literal", -5, "\"minus \"0;\"neg \"0", "neg 5");
    row("zero section", 0, "0.00;(0.00);\"zero\"", "zero");
    // 0.001 rounds to 0.00 but takes the positive section, because the choice uses the unrounded
    // value.
    row("section chosen before rounding, positive", 0.001, "0.00;(0.00);\"zero\"", "0.00");
    row("section chosen before rounding, negative", -0.001, "0.00;(0.00);\"zero\"", "(0.00)");
    // An empty negative section falls back to the first section plus a minus; an empty zero
    // section also falls back to the first.
    row("empty negative section uses the first with a minus", -1234, "#,##0.00;;Zero", "-1,234.00");
    row("unquoted letters are literals", 0, "#,##0.00;;Zero", "Zero");
    row("empty zero section uses the first", 0, "0.00;-0.00;", "0.00");
    row("explicit plus sign as a literal", 7, "+0;-0;0", "+7");
    row("text after a third semicolon is ignored", 0, "0;0;\"z\";\"other\"", "z");
    // -0.0 compares equal to zero, so it takes the zero section.
    row("negative zero takes the zero section", -0.0, "0;(0);\"zero\"", "zero");
    row("empty first section is the general format", 12.5, ";(0)", "12.5");

    // General format fallbacks.
    row("empty pattern is the general format", 12.34, "", "12.34");
    row("empty pattern, negative", -12.34, "", "-12.34");
    // 1e20 needs 21 integer digits, more than the 18 available, so the general format prints it;
    // 1e17 has 18 digits and still fits.
    row("more than 18 integer digits fall back", 1e20, "0", "1E20");
    row("18 integer digits are printed in full", 1e17, "0", "100000000000000000");
    row("NaN prints the general format", std::numeric_limits<double>::quiet_NaN(), "0.00", "NAN");
    row("infinity prints the general format", -std::numeric_limits<double>::infinity(), "0.00",
        "-INF");

    // Scientific notation.
    row("E+ prints the exponent sign", 123456, "0.00E+00", "1.23E+05");
    row("E- prints no plus", 123456, "0.00E-00", "1.23E05");
    row("lower-case e is kept", 123456, "0.00e+0", "1.23e+5");
    row("negative exponent with E+", 0.000123, "0.00E+00", "1.23E-04");
    row("negative exponent with E-", 0.000123, "0.00E-00", "1.23E-04");
    // With three integer places the mantissa keeps up to three digits, so 123456 prints as 123.5
    // with exponent 3.
    row("three integer placeholders", 123456, "##0.0E+0", "123.5E+3");
    row("zero in scientific", 0, "0.00E+00", "0.00E+00");
    row("rounding bumps the exponent", 9.9999, "0.00E+00", "1.00E+01");
    // Five exponent places still print only four digits.
    row("exponent digits capped at four", 123456, "0.00E+00000", "1.23E+0005");
    row("one exponent digit", 1234567, "0.00E+0", "1.23E+6");
    // Scientific form turns grouping off, so 1234567 with four integer places prints 1234.57E+03.
    row("scientific mantissa is not grouped", 1234567, "#,##0.00E+00", "1234.57E+03");
    // E without + or - is copied as a literal, and the 0 after it is an ordinary placeholder.
    row("E without a sign is a literal", 12, "E0", "E12");

    // Literals.
    row("double-quoted text", 5, "\"Total: \"0", "Total: 5");
    row("single-quoted text", 5, "'Total: '0", "Total: 5");
    row("no placeholders: literal text only", 5, "abc", "abc");
    // A pattern with no placeholders is only literal text, yet the first section still serves
    // negative values and adds the minus.
    row("no placeholders, negative gets a minus", -5, "abc", "-abc");
    row("quoted semicolon is not a separator", 5, "\"a;b\"0", "a;b5");
    // % is copied as text and does not multiply by 100: 0.5 rounds to 1 and % follows.
    row("percent does not scale", 0.5, "0%", "1%");
    row("currency sign", 1234.5, "$#,##0.00", "$1,234.50");
    row("currency sign in the negative section", -1234.5, "$#,##0.00;($#,##0.00)", "($1,234.50)");
    row("the other quote kind inside quotes", 5, "\"it's \"0", "it's 5");
    row("unterminated quote runs to the end", 5, "0\" left open", "5 left open");
    // Integer digits print even with no integer placeholder: 12.5 gives 12.50, while 0.7 under the
    // same pattern gives .70.
    row("integer digits without integer placeholders are kept", 12.5, ".00", "12.50");
}

void TestFloatFormat::formatFloat()
{
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(FormatFloat(pattern, value, FormatSettings()), expected);
}

// The sample grid of the Windows version's FormatFloat reference: four values under eight patterns.
void TestFloatFormat::formatFloatExampleGrid_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    // One pattern with its results, in the same order as values.
    struct GridRow {
        const char *pattern;
        const char *results[4];
    };
    const double values[4] = {1234, -1234, 0.5, 0};
    const GridRow grid[] = {
        {"0", {"1234", "-1234", "1", "0"}},
        {"0.00", {"1234.00", "-1234.00", "0.50", "0.00"}},
        {"#.##", {"1234", "-1234", ".5", ""}},
        {"#,##0.00", {"1,234.00", "-1,234.00", "0.50", "0.00"}},
        {"#,##0.00;(#,##0.00)", {"1,234.00", "(1,234.00)", "0.50", "0.00"}},
        {"#,##0.00;;Zero", {"1,234.00", "-1,234.00", "0.50", "Zero"}},
        {"0.000E+00", {"1.234E+03", "-1.234E+03", "5.000E-01", "0.000E+00"}},
        {"#.###E-0", {"1.234E3", "-1.234E3", "5E-1", "0E0"}},
    };
    for (const GridRow &gridRow : grid) {
        for (int column = 0; column < 4; ++column) {
            // Row names join the pattern and the value, for example '0.00 with -1234', so each
            // name is distinct.
            const QByteArray name
                = QByteArray(gridRow.pattern) + " with " + QByteArray::number(values[column]);
            QTest::newRow(name.constData()) << values[column] << QString::fromUtf8(gridRow.pattern)
                                            << QString::fromUtf8(gridRow.results[column]);
        }
    }
}

void TestFloatFormat::formatFloatExampleGrid()
{
    // This works because the grid table has the same column names and types that formatFloat
    // fetches.
    formatFloat();
}

void TestFloatFormat::formatFloatUsesSeparatorSettings_data()
{
    QTest::addColumn<QChar>("decimalSeparator");
    QTest::addColumn<QChar>("thousandSeparator");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // The pattern's point and comma stand for the settings' decimal and thousands separators.
    QTest::newRow("comma decimal, dot thousands")
        << QChar(u',') << QChar(u'.') << u"#,##0.00"_s << 1234567.891 << u"1.234.567,89"_s;
    QTest::newRow("pattern characters stay . and ,")
        << QChar(u',') << QChar(u'.') << u"0.0"_s << 2.5 << u"2,5"_s;
    QTest::newRow("decimal separator in scientific")
        << QChar(u',') << QChar(u'.') << u"0.00E+00"_s << 123456.0 << u"1,23E+05"_s;
    // A null pattern takes the general format, which also uses the decimal separator.
    QTest::newRow("decimal separator in the general fallback")
        << QChar(u',') << QChar(u'.') << QString() << 12.5 << u"12,5"_s;
    QTest::newRow("space as thousands separator")
        << QChar(u'.') << QChar(u' ') << u"#,##0"_s << 1234567.0 << u"1 234 567"_s;
    // A null thousands separator leaves the groups unseparated.
    QTest::newRow("no thousands separator")
        << QChar(u'.') << QChar() << u"#,##0"_s << 1234567.0 << u"1234567"_s;
}

void TestFloatFormat::formatFloatUsesSeparatorSettings()
{
    QFETCH(QChar, decimalSeparator);
    QFETCH(QChar, thousandSeparator);
    QFETCH(QString, pattern);
    QFETCH(double, value);
    QFETCH(QString, expected);
    FormatSettings settings;
    settings.DecimalSeparator = decimalSeparator;
    settings.ThousandSeparator = thousandSeparator;
    QCOMPARE(FormatFloat(pattern, value, settings), expected);
}

void TestFloatFormat::formatFloatReadsCurrentSettingsByDefault()
{
    // The overload without settings reads FormatSettings::current().
    QCOMPARE(FormatFloat(u"#,##0.00", 1234.5), u"1,234.50"_s);
    {
        FormatSettingsGuard guard;
        FormatSettings::setCurrent(germanSeparators());
        QCOMPARE(FormatFloat(u"#,##0.00", 1234.5), u"1.234,50"_s);
        // FloatToStr and StrToFloat without settings also follow the current decimal separator.
        QCOMPARE(FloatToStr(1234.5), u"1234,5"_s);
        QCOMPARE(StrToFloat(u"1234,5"), 1234.5);
    }
    // The guard put the defaults back.
    QCOMPARE(FormatSettings::current(), FormatSettings());
    QCOMPARE(FormatFloat(u"#,##0.00", 1234.5), u"1,234.50"_s);
}

// Every digit of the 18-digit expansion, compared with a correctly rounded conversion over
// many values of each kind, including exact ties (a 19-digit expansion ending in 5), which
// round to even as the Windows version's x87 store did.
void TestFloatFormat::eighteenDigitExpansionIsCorrectlyRounded_data()
{
    using Generator = std::function<double(QRandomGenerator &)>;
    QTest::addColumn<Generator>("generate");

    QTest::newRow("magnitudes from 1e-8 to 1e20") << Generator([](QRandomGenerator &random) {
        // Mantissa in [1, 10) scaled by 10^-8 to 10^20, with a random sign.
        const double mantissa = 1 + 9 * random.generateDouble();
        const double value = mantissa * std::pow(10.0, random.bounded(-8, 21));
        return random.bounded(2) ? value : -value;
    });
    QTest::newRow("amounts with two decimals") << Generator(
        [](QRandomGenerator &random) { return double(random.bounded(100'000'000)) / 100.0; });
    QTest::newRow("exact ties at the 19th digit") << Generator([](QRandomGenerator &random) {
        // m / 2^k has exactly k decimals; with 19 - k integer digits that is 19 digits
        // ending in 5.
        const int fractionDigits = random.bounded(5, 20);
        // odd lies in [10^(18-k)·2^k, 10^(19-k)·2^k), so odd/2^k has 19-k integer digits. The
        // largest bound, at k = 5, is 3.2·10^15, below 2^53, so odd converts to double exactly.
        const double low = std::ldexp(std::pow(10.0, 18 - fractionDigits), fractionDigits);
        const double high = std::ldexp(std::pow(10.0, 19 - fractionDigits), fractionDigits);
        // Setting the low bit makes the numerator odd, so the last of the k decimals of odd/2^k is
        // 5.
        const quint64 odd = quint64(low + (high - low) * random.generateDouble()) | 1;
        return std::ldexp(double(odd), -fractionDigits);
    });
    QTest::newRow("integers of 19 digits") << Generator([](QRandomGenerator &random) {
        // A 19-digit integer exceeds 2^53, so converting it to double rounds; the expected digits
        // come from the stored double, not from the integer drawn.
        return double(quint64(
            random.bounded(1'000'000'000'000'000'000LL, std::numeric_limits<qint64>::max())));
    });
    QTest::newRow("very small and very large") << Generator([](QRandomGenerator &random) {
        const double mantissa = 1 + 9 * random.generateDouble();
        // Exponents from -300 to -6 or from 19 to 299, far outside the ranges of the other rows.
        const int exponent = random.bounded(2) ? random.bounded(-300, -5) : random.bounded(19, 300);
        return mantissa * std::pow(10.0, exponent);
    });
}

void TestFloatFormat::eighteenDigitExpansionIsCorrectlyRounded()
{
    using Generator = std::function<double(QRandomGenerator &)>;
    QFETCH(Generator, generate);
    // A fixed seed generates the same values on every run, so a failure repeats.
    QRandomGenerator random(20240305);
    const FormatSettings settings;
    // 20,000 draws per row, so rare tie and carry cases are likely to occur.
    for (int i = 0; i < 20000; ++i) {
        const double value = generate(random);
        char text[40];
        // Scientific form with precision 17 gives 18 significant digits, correctly rounded,
        // matching the pattern's one integer place and 17 decimal places.
        const char *end
            = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 17).ptr;
        const QString reference = QString::fromLatin1(text, end - text);
        // to_chars writes the exponent like e+05. The expected text uses E, always a sign (the
        // pattern's E+) and no leading zeros (its single 0), so 1.23456789012345677e+05 becomes
        // 1.23456789012345677E+5.
        const qsizetype e = reference.indexOf(u'e');
        const int exponent = reference.sliced(e + 1).toInt();
        const QString expected = reference.first(e) + u'E' + (exponent < 0 ? u'-' : u'+')
            + QString::number(std::abs(exponent));
        const QString actual = FormatFloat(u"0.00000000000000000E+0", value, settings);
        // Stops at the first mismatch and reports the reference digits with both texts.
        if (actual != expected)
            QFAIL(qPrintable(u"%1: %2 instead of %3"_s.arg(reference, actual, expected)));
    }
}

void TestFloatFormat::formatCurr_data()
{
    // The amount is a 64-bit count of ten-thousandths, so 10050 is exactly 1.005 and its halves
    // are exact.
    QTest::addColumn<qint64>("tenThousandths");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    QTest::newRow("exact 1.005 rounds up") << qint64(10050) << u"0.00"_s << u"1.01"_s;
    QTest::newRow("exact 129809.495 rounds up")
        << qint64(1298094950) << u",0.00"_s << u"129,809.50"_s;
    // -2.5 is an exact half and rounds away from zero to -3.
    QTest::newRow("negative exact half") << qint64(-25000) << u"0"_s << u"-3"_s;
    QTest::newRow("general format keeps every digit") << qint64(10050) << QString() << u"1.005"_s;
    // The general format prints all four decimals; qint64's maximum gives 922337203685477.5807.
    QTest::newRow("largest currency in general format")
        << std::numeric_limits<qint64>::max() << QString() << u"922337203685477.5807"_s;
    // The most negative count keeps all its digits and is grouped like any other value.
    QTest::newRow("most negative currency")
        << std::numeric_limits<qint64>::min() << u"#,##0.0000"_s << u"-922,337,203,685,477.5808"_s;
    QTest::newRow("zero section") << qint64(0) << u"0.00;(0.00);nil"_s << u"nil"_s;
}

void TestFloatFormat::formatCurr()
{
    QFETCH(qint64, tenThousandths);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(FormatCurr(pattern, tenThousandths, FormatSettings()), expected);
}

void TestFloatFormat::floatToStr_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    auto row = [](const char *name, double value, const char *expected) {
        QTest::newRow(name) << value << QString::fromUtf8(expected);
    };
    row("zero", 0, "0");
    row("negative zero", -0.0, "0");
    row("one", 1, "1");
    row("minus one", -1, "-1");
    row("0.1", 0.1, "0.1");
    // FloatToStr keeps 15 significant digits and drops trailing zeros, so 0.1 + 0.2 reads 0.3.
    row("1/3 has 15 digits", 1.0 / 3, "0.333333333333333");
    row("2/3 rounds the 15th digit", 2.0 / 3, "0.666666666666667");
    row("0.1+0.2 is 0.3 at 15 digits", 0.1 + 0.2, "0.3");
    row("100", 100, "100");
    row("12345.678", 12345.678, "12345.678");
    row("15 integer digits", 123456789012345, "123456789012345");
    // Fixed notation covers magnitudes from 0.0001 up to below 10^15; outside that range the
    // exponent has no plus sign and no leading zeros.
    row("16 integer digits go scientific", 1234567890123456, "1.23456789012346E15");
    row("largest fixed integer", 999999999999999, "999999999999999");
    row("1e14 fixed", 1e14, "100000000000000");
    row("1e15 scientific", 1e15, "1E15");
    row("1e16", 1e16, "1E16");
    row("1e20", 1e20, "1E20");
    row("1e100", 1e100, "1E100");
    row("1.5e300", 1.5e300, "1.5E300");
    row("-2.5e20", -2.5e20, "-2.5E20");
    row("0.0001 is the smallest fixed", 0.0001, "0.0001");
    row("just below 0.0001 goes scientific", 0.00009999, "9.999E-5");
    row("1e-5", 1e-5, "1E-5");
    row("1.5e-5", 1.5e-5, "1.5E-5");
    row("7e-5", 7e-5, "7E-5");
    row("1e-6", 1e-6, "1E-6");
    row("0.00012345 fixed", 0.00012345, "0.00012345");
    row("0.000012345 scientific", 0.000012345, "1.2345E-5");
    row("negative small scientific", -0.0000123, "-1.23E-5");
    row("-1e-7", -1e-7, "-1E-7");
    row("pi", 3.141592653589793, "3.14159265358979");
    row("15 digits with a fraction", 1234567890.123456789, "1234567890.12346");
    row("15 digits with a longer fraction", 123456.7890123456789, "123456.789012346");
    row("0.5", 0.5, "0.5");
    row("0.0025", 0.0025, "0.0025");
    row("123.456", 123.456, "123.456");
    // 1 + 2^-52 differs only in the 16th digit, so it rounds to 1.
    row("one ulp above 1", 1.0000000000000002, "1");
    row("smallest denormal", 5e-324, "4.94065645841247E-324");
    // Rounded at 15 digits it would read 1.79769313486232E308, beyond every double: cut instead.
    row("largest double", 1.7976931348623157e308, "1.79769313486231E308");
    row("largest negative double", -1.7976931348623157e308, "-1.79769313486231E308");
    row("a double that rounds below the limit", 1.797693134862314e308, "1.79769313486231E308");
    // 999999999999999.9 rounds up to 10^15 at 15 digits, which moves it into scientific form as
    // 1E15.
    row("rounding to 15 digits carries into the exponent", 999999999999999.9, "1E15");
    row("NaN", std::numeric_limits<double>::quiet_NaN(), "NAN");
    row("infinity", std::numeric_limits<double>::infinity(), "INF");
    row("negative infinity", -std::numeric_limits<double>::infinity(), "-INF");
}

void TestFloatFormat::floatToStr()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    // Default settings use the point, so the texts here are locale-independent.
    QCOMPARE(FloatToStr(value, FormatSettings()), expected);
    // The general format is also what an empty FormatFloat pattern prints.
    QCOMPARE(FormatFloat(QString(), value, FormatSettings()), expected);
}

void TestFloatFormat::floatToStrReadsBack_data()
{
    QTest::addColumn<double>("value");
    constexpr double largest = std::numeric_limits<double>::max();
    // Values at the two ends of the double range, where 15-digit rounding could leave the finite
    // range or drop to zero.
    QTest::newRow("largest") << largest;
    QTest::newRow("largest negative") << -largest;
    QTest::newRow("one step below the largest") << std::nextafter(largest, 0.0);
    QTest::newRow("largest with 15 digits rounded down") << 1.79769313486231e308;
    QTest::newRow("halfway at 15 digits") << 1.797693134862315e308;
    QTest::newRow("1e308") << 1e308;
    QTest::newRow("smallest denormal") << std::numeric_limits<double>::denorm_min();
    QTest::newRow("smallest normal") << std::numeric_limits<double>::min();
}

// The general text of every finite double reads back as a finite double, so that a computed
// value can go through an IF statement's text.
void TestFloatFormat::floatToStrReadsBack()
{
    QFETCH(double, value);
    const QString text = FloatToStr(value, FormatSettings());
    double readBack = 0;
    // The text must parse with the same settings that produced it.
    QVERIFY2(TextToFloat(text, readBack, FormatSettings()), qPrintable(text));
    QVERIFY(std::isfinite(readBack));
    // 15 digits keep the value within one part in 10^14.
    QVERIFY2(std::fabs(readBack - value) <= std::fabs(value) * 1e-14, qPrintable(text));
}

void TestFloatFormat::floatToStrUsesDecimalSeparator()
{
    const FormatSettings settings = germanSeparators();
    QCOMPARE(FloatToStr(1234.5, settings), u"1234,5"_s);
    // 0.00012 stays in fixed form because it is at least 0.0001, and 1.5e-5 goes scientific; both
    // use the comma.
    QCOMPARE(FloatToStr(0.00012, settings), u"0,00012"_s);
    QCOMPARE(FloatToStr(1.5e-5, settings), u"1,5E-5"_s);
}

void TestFloatFormat::strToFloat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("decimalSeparator");
    QTest::addColumn<double>("expected");

    // Accepted forms: spaces around the number, an optional sign, e or E with an optional signed
    // exponent, and an empty side of the point.
    QTest::newRow("plain") << u"12.5"_s << QChar(u'.') << 12.5;
    QTest::newRow("blanks around") << u" 12.5 "_s << QChar(u'.') << 12.5;
    QTest::newRow("plus sign") << u"+1.5"_s << QChar(u'.') << 1.5;
    QTest::newRow("negative with exponent") << u"-1.5e3"_s << QChar(u'.') << -1500.0;
    QTest::newRow("upper-case E with plus") << u"1E+3"_s << QChar(u'.') << 1000.0;
    QTest::newRow("negative exponent") << u"1e-3"_s << QChar(u'.') << 0.001;
    QTest::newRow("no integer digits") << u".5"_s << QChar(u'.') << 0.5;
    QTest::newRow("no fraction digits") << u"5."_s << QChar(u'.') << 5.0;
    QTest::newRow("leading zeros") << u"00012"_s << QChar(u'.') << 12.0;
    QTest::newRow("comma as decimal separator") << u"12,5"_s << QChar(u',') << 12.5;
    QTest::newRow("correctly rounded") << u"0.1"_s << QChar(u'.') << 0.1;
    QTest::newRow("long mantissa")
        << u"3.14159265358979323846264338327950288"_s << QChar(u'.') << 3.141592653589793;
    // Underflow is accepted as 0, while overflow appears among the rejected texts.
    QTest::newRow("underflow becomes zero") << u"1e-400"_s << QChar(u'.') << 0.0;
    QTest::newRow("underflow with leading fraction zeros")
        << u"0.0001e-330"_s << QChar(u'.') << 0.0;
    QTest::newRow("smallest subnormal is kept")
        << u"4.9406564584124654e-324"_s << QChar(u'.') << 5e-324;
    QTest::newRow("largest double")
        << u"1.7976931348623157e308"_s << QChar(u'.') << 1.7976931348623157e308;
}

void TestFloatFormat::strToFloat()
{
    QFETCH(QString, text);
    QFETCH(QChar, decimalSeparator);
    QFETCH(double, expected);
    FormatSettings settings;
    settings.DecimalSeparator = decimalSeparator;
    // -42 shows that a successful parse overwrites the output.
    double value = -42;
    QVERIFY(TextToFloat(text, value, settings));
    QCOMPARE(value, expected);
    QCOMPARE(StrToFloat(text, settings), expected);
}

void TestFloatFormat::strToFloatRejects_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("decimalSeparator");

    // Rejected forms: grouping, a second point, no digits, tabs (only spaces are trimmed), INF and
    // NaN, non-ASCII digits, and magnitudes beyond the largest double.
    QTest::newRow("thousands separator") << u"1,234.5"_s << QChar(u'.');
    QTest::newRow("two points") << u"1.2.3"_s << QChar(u'.');
    QTest::newRow("empty") << QString() << QChar(u'.');
    QTest::newRow("blanks only") << u" "_s << QChar(u'.');
    QTest::newRow("letters") << u"abc"_s << QChar(u'.');
    QTest::newRow("exponent without digits") << u"1e"_s << QChar(u'.');
    QTest::newRow("exponent sign without digits") << u"1e+"_s << QChar(u'.');
    QTest::newRow("exponent without mantissa") << u"e5"_s << QChar(u'.');
    QTest::newRow("point alone") << u"."_s << QChar(u'.');
    QTest::newRow("currency sign") << u"$10"_s << QChar(u'.');
    QTest::newRow("hexadecimal") << u"0x10"_s << QChar(u'.');
    QTest::newRow("trailing garbage") << u"1.5 x"_s << QChar(u'.');
    QTest::newRow("inner blank") << u"1 000"_s << QChar(u'.');
    QTest::newRow("blank after the sign") << u"- 5"_s << QChar(u'.');
    QTest::newRow("double minus") << u"--5"_s << QChar(u'.');
    QTest::newRow("plus and minus") << u"+-5"_s << QChar(u'.');
    QTest::newRow("d exponent") << u"1d3"_s << QChar(u'.');
    QTest::newRow("fractional exponent") << u"1E3.5"_s << QChar(u'.');
    // With a comma separator the point is no longer accepted as the decimal separator.
    QTest::newRow("point with comma separator") << u"12.5"_s << QChar(u',');
    QTest::newRow("infinity") << u"INF"_s << QChar(u'.');
    QTest::newRow("not a number") << u"NaN"_s << QChar(u'.');
    QTest::newRow("tab before") << u"\t1.5"_s << QChar(u'.');
    QTest::newRow("tab after") << u"1.5\t"_s << QChar(u'.');
    QTest::newRow("non-ASCII digits") << u"\u0661\u0662"_s << QChar(u'.');
    QTest::newRow("too large for a double") << u"1e400"_s << QChar(u'.');
    QTest::newRow("too large with many digits") << u"-99999999999999999999e300"_s << QChar(u'.');
}

void TestFloatFormat::strToFloatRejects()
{
    QFETCH(QString, text);
    QFETCH(QChar, decimalSeparator);
    FormatSettings settings;
    settings.DecimalSeparator = decimalSeparator;
    // -42 must survive the rejection, showing that TextToFloat leaves the output untouched on
    // failure.
    double value = -42;
    QVERIFY(!TextToFloat(text, value, settings));
    QCOMPARE(value, -42.0);
    try {
        StrToFloat(text, settings);
        QFAIL("StrToFloat accepted the text");
    } catch (const EConvertError &error) {
        // The message quotes the text as given, and what() carries the same message encoded as
        // UTF-8.
        QCOMPARE(error.message(), u"'%1' is not a valid floating point value"_s.arg(text));
        QCOMPARE(QString::fromUtf8(error.what()), error.message());
    }
}

void TestFloatFormat::strToFloatDefReturnsDefaultForRejectedText()
{
    // StrToFloatDef returns the default instead of throwing, and leading spaces are still
    // accepted.
    QCOMPARE(StrToFloatDef(u"abc", 7.5, FormatSettings()), 7.5);
    QCOMPARE(StrToFloatDef(u" 2.25", 7.5, FormatSettings()), 2.25);
}

// Builds a main with no GUI application; the moc include supplies the slot metadata.
QTEST_GUILESS_MAIN(TestFloatFormat)
#include "tst_floatformat.moc"
