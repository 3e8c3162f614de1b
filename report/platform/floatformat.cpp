#include "floatformat.h"

#include "converterror.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Significant digits of the decimal expansion a double is formatted from. The Windows version got
// 18 from the x87 unit, and "half" cases depend on it: the double nearest 0.995 is
// 0.99499999999999999556..., which is 0.994999999999999996 at 18 digits and rounds to 0.99,
// whereas 17 digits would give 0.99500000000000000 and 1.00.
constexpr int ExpansionDigits = 18;
constexpr int GeneralDigits = 15;
// Fixed notation gives up on integer parts longer than this and prints the general format.
constexpr int MaxFixedIntegerDigits = 18;
// A Currency (a signed 64-bit count of ten-thousandths) has at most 19 significant digits.
constexpr int CurrencyDigits = 19;
constexpr int CurrencyDecimals = 4;
constexpr int MaxExponentDigits = 4;

// Formatting results are assembled on the stack and copied into the QString once.
using TextBuffer = QVarLengthArray<QChar, 96>;

// A finite number as sign, significant digits d1 d2 ... dn (ASCII, no leading or trailing
// zeros) and exponent: the value is 0.d1d2...dn x 10^exponent, so 1234.5 has exponent 4 and
// 0.00123 has exponent -2. No digits means zero (of either sign).
struct Decimal {
    bool negative = false;
    int exponent = 0;
    int count = 0;
    std::array<char, CurrencyDigits> digits = {};

    bool isZero() const { return count == 0; }
    char digitAt(int index) const { return index >= 0 && index < count ? digits[index] : '0'; }

    void trimTrailingZeros()
    {
        while (count > 0 && digits[count - 1] == '0')
            --count;
    }

    // Keeps `keep` significant digits, rounding half away from zero on the first dropped one:
    // 5..9 carries into the kept digits (possibly adding a leading digit), 0..4 truncates.
    // A negative `keep` (all digits lie beyond the rounding position) leaves zero.
    void roundToSignificant(int keep)
    {
        if (count <= keep)
            return;
        if (keep < 0) {
            count = 0;
            return;
        }
        const bool roundUp = digits[keep] >= '5';
        count = keep;
        if (roundUp) {
            int position = keep - 1;
            while (position >= 0 && digits[position] == '9')
                --position;
            if (position < 0) {
                digits[0] = '1';
                count = 1;
                ++exponent;
            } else {
                ++digits[position];
                count = position + 1;
            }
        }
        trimTrailingZeros();
    }

    // Keeps `keep` significant digits, dropping the rest.
    void truncateToSignificant(int keep)
    {
        count = std::min(count, std::max(keep, 0));
        trimTrailingZeros();
    }
};

// The 128-bit arithmetic of the exact expansion below.
__extension__ using Wide = unsigned __int128;

constexpr quint64 TenTo17 = 100'000'000'000'000'000ULL;
constexpr quint64 TenTo18 = 1'000'000'000'000'000'000ULL;
// A mantissa below 2^53 times 10^22 still fits in 128 bits.
constexpr int MaxExactScale = 22;
constexpr std::array<Wide, MaxExactScale + 1> PowersOfTen = [] {
    std::array<Wide, MaxExactScale + 1> powers{};
    Wide power = 1;
    for (Wide &entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

void setDigits(Decimal &result, quint64 digits, int exponent)
{
    const char *end
        = std::to_chars(result.digits.data(), result.digits.data() + CurrencyDigits, digits).ptr;
    result.count = int(end - result.digits.data());
    result.exponent = exponent;
    result.trimTrailingZeros();
}

// The 18-digit expansion of a positive double by integer arithmetic, several times faster
// than the general conversion. It covers magnitudes from about 1e-5 to 2^63, which is where
// report values live, and returns false for the rest. Like the conversion it replaces, it
// rounds to nearest with exact ties to even.
bool expandExactly(double magnitude, Decimal &result)
{
    int binaryExponent = 0;
    const double fraction = std::frexp(magnitude, &binaryExponent); // in [0.5, 1)
    // magnitude = mantissa / 2^shift, exactly.
    const quint64 mantissa = quint64(std::ldexp(fraction, 53));
    const int shift = 53 - binaryExponent;

    if (shift <= 0) {
        if (shift < -10)
            return false; // 2^63 or more
        const quint64 integer = mantissa << -shift;
        if (integer < TenTo18) {
            int digitCount = 1;
            while (integer >= PowersOfTen[digitCount])
                ++digitCount;
            setDigits(result, integer, digitCount);
            return true;
        }
        // 19 digits: drop the last one.
        quint64 digits = integer / 10;
        const quint64 dropped = integer % 10;
        if (dropped > 5 || (dropped == 5 && (digits & 1)))
            ++digits;
        setDigits(result, digits, ExpansionDigits + 1);
        return true;
    }

    // Find the decimal scale that gives an 18-digit integer part of magnitude x 10^scale; the
    // estimate from the binary exponent is off by at most one.
    int scale = ExpansionDigits - 1 - int(std::floor((binaryExponent - 1) * 0.30102999566398120));
    for (;;) {
        if (scale < 0 || scale > MaxExactScale)
            return false;
        const Wide scaled = Wide(mantissa) * PowersOfTen[scale];
        quint64 digits = quint64(scaled >> shift);
        if (digits >= TenTo18) {
            --scale;
            continue;
        }
        if (digits < TenTo17) {
            ++scale;
            continue;
        }
        const Wide remainder = scaled - (Wide(digits) << shift);
        const Wide half = Wide(1) << (shift - 1);
        if (remainder > half || (remainder == half && (digits & 1)))
            ++digits;
        if (digits == TenTo18) {
            digits = TenTo17;
            --scale;
        }
        setDigits(result, digits, ExpansionDigits - scale);
        return true;
    }
}

Decimal decimalFromDouble(double value)
{
    Decimal result;
    result.negative = std::signbit(value);
    if (value == 0 || expandExactly(std::fabs(value), result))
        return result;
    // "d.ddddddddddddddddde+xx", correctly rounded from the exact binary value.
    char text[40];
    const char *end = std::to_chars(text, text + sizeof text, std::fabs(value),
                                    std::chars_format::scientific, ExpansionDigits - 1)
                          .ptr;
    result.digits[0] = text[0];
    std::memcpy(result.digits.data() + 1, text + 2, ExpansionDigits - 1);
    result.count = ExpansionDigits;
    const char *p = text + ExpansionDigits + 1; // the 'e'
    const bool negativeExponent = p[1] == '-';
    int exponent = 0;
    for (p += 2; p < end; ++p)
        exponent = exponent * 10 + (*p - '0');
    result.exponent = (negativeExponent ? -exponent : exponent) + 1;
    result.trimTrailingZeros();
    return result;
}

Decimal decimalFromCurrency(qint64 tenThousandths)
{
    Decimal result;
    result.negative = tenThousandths < 0;
    const quint64 magnitude
        = tenThousandths < 0 ? 0 - quint64(tenThousandths) : quint64(tenThousandths);
    if (magnitude == 0)
        return result;
    const char *end
        = std::to_chars(result.digits.data(), result.digits.data() + CurrencyDigits, magnitude).ptr;
    result.count = int(end - result.digits.data());
    result.exponent = result.count - CurrencyDecimals;
    result.trimTrailingZeros();
    return result;
}

void appendAscii(TextBuffer &out, const char *text)
{
    for (; *text; ++text)
        out.append(QLatin1Char(*text));
}

// At least `minimumDigits` digits, zero-padded on the left.
void appendUnsigned(TextBuffer &out, unsigned value, int minimumDigits)
{
    char text[16];
    const char *end = std::to_chars(text, text + sizeof text, value).ptr;
    for (int padding = minimumDigits - int(end - text); padding > 0; --padding)
        out.append(u'0');
    for (const char *p = text; p < end; ++p)
        out.append(QLatin1Char(*p));
}

bool appendNonFinite(TextBuffer &out, double value)
{
    if (std::isnan(value))
        appendAscii(out, "NAN");
    else if (std::isinf(value))
        appendAscii(out, value < 0 ? "-INF" : "INF");
    else
        return false;
    return true;
}

// Whether a decimal of at most 17 significant digits lies beyond the largest double,
// 1.7976931348623157e308 (0.17976931348623157 x 10^309).
bool beyondDoubleRange(const Decimal &value)
{
    static constexpr char largest[] = "17976931348623157";
    constexpr int largestDigits = int(sizeof largest) - 1;
    if (value.exponent != 309)
        return value.exponent > 309;
    for (int i = 0; i < largestDigits; ++i) {
        if (value.digitAt(i) != largest[i])
            return value.digitAt(i) > largest[i];
    }
    return value.count > largestDigits;
}

// The general format with at most `precision` significant digits.
void appendGeneral(TextBuffer &out, Decimal value, int precision, QChar decimalSeparator)
{
    if (value.isZero()) {
        out.append(u'0');
        return;
    }
    // The largest doubles round up to a text that no double holds (1.79769313486232E308), which
    // would read back as an overflow; they are cut to the digits that still read back instead.
    const Decimal exact = value;
    value.roundToSignificant(precision);
    if (beyondDoubleRange(value)) {
        value = exact;
        value.truncateToSignificant(precision);
    }
    if (value.negative)
        out.append(u'-');
    const int exponent = value.exponent;
    if (exponent >= -3 && exponent <= 15) {
        if (exponent <= 0) {
            out.append(u'0');
            out.append(decimalSeparator);
            for (int i = exponent; i < 0; ++i)
                out.append(u'0');
            for (int i = 0; i < value.count; ++i)
                out.append(QLatin1Char(value.digits[i]));
        } else {
            for (int i = 0; i < exponent; ++i)
                out.append(QLatin1Char(value.digitAt(i)));
            if (value.count > exponent) {
                out.append(decimalSeparator);
                for (int i = exponent; i < value.count; ++i)
                    out.append(QLatin1Char(value.digits[i]));
            }
        }
        return;
    }
    out.append(QLatin1Char(value.digits[0]));
    if (value.count > 1) {
        out.append(decimalSeparator);
        for (int i = 1; i < value.count; ++i)
            out.append(QLatin1Char(value.digits[i]));
    }
    out.append(u'E');
    const int printedExponent = exponent - 1;
    if (printedExponent < 0)
        out.append(u'-');
    appendUnsigned(out, unsigned(std::abs(printedExponent)), 1);
}

QString toQString(const TextBuffer &out)
{
    return QString(out.constData(), out.size());
}

bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

// Index of the quote closing the one at `open`, or the section's end when it is unterminated.
qsizetype closingQuote(QStringView section, qsizetype open)
{
    qsizetype i = open + 1;
    while (i < section.size() && section[i] != section[open])
        ++i;
    return i;
}

// "E+", "E-", "e+" or "e-" at `i`. An E without a sign after it is an ordinary literal.
bool isExponentMarker(QStringView section, qsizetype i)
{
    const QChar c = section[i];
    return (c == u'E' || c == u'e') && i + 1 < section.size()
        && (section[i + 1] == u'+' || section[i + 1] == u'-');
}

// Number of '0' at `i` and after, which give the exponent's minimum digits.
int exponentZeros(QStringView section, qsizetype i)
{
    int zeros = 0;
    while (i + zeros < section.size() && section[i + zeros] == u'0')
        ++zeros;
    return zeros;
}

struct PatternSections {
    std::array<QStringView, 3> sections;
    int count = 0;
};

// Splits at ';' outside quotes; text after a third ';' is ignored.
PatternSections splitSections(QStringView pattern)
{
    PatternSections result;
    qsizetype start = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (isQuote(pattern[i])) {
            i = closingQuote(pattern, i);
        } else if (pattern[i] == u';') {
            result.sections[result.count++] = pattern.sliced(start, i - start);
            start = i + 1;
            if (result.count == 3)
                return result;
        }
    }
    result.sections[result.count++] = pattern.sliced(start);
    return result;
}

// What the placeholders of one section ask for.
struct SectionLayout {
    int integerPlaceholders = 0; // '0' and '#' before the first '.'
    int fractionPlaceholders = 0; // after it
    int minimumIntegerDigits = 0; // from the leftmost integer '0' up to the point
    int minimumFractionDigits = 0; // up to the rightmost fraction '0'
    bool grouping = false;
    bool scientific = false;
};

SectionLayout analyzeSection(QStringView section)
{
    SectionLayout layout;
    bool pointSeen = false;
    int leftmostIntegerZero = -1;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (isQuote(c)) {
            i = closingQuote(section, i);
        } else if (isExponentMarker(section, i)) {
            layout.scientific = true;
            i += 1 + exponentZeros(section, i + 2);
        } else if (c == u'0' || c == u'#') {
            if (pointSeen) {
                ++layout.fractionPlaceholders;
                if (c == u'0')
                    layout.minimumFractionDigits = layout.fractionPlaceholders;
            } else {
                if (c == u'0' && leftmostIntegerZero < 0)
                    leftmostIntegerZero = layout.integerPlaceholders;
                ++layout.integerPlaceholders;
            }
        } else if (c == u'.') {
            pointSeen = true;
        } else if (c == u',') {
            layout.grouping = true;
        }
    }
    if (leftmostIntegerZero >= 0)
        layout.minimumIntegerDigits = layout.integerPlaceholders - leftmostIntegerZero;
    return layout;
}

// The digits a section prints, as positions in the rounded decimal: the integer digits
// (right-aligned against the point; extra ones go before the first placeholder), the fraction
// digits (one per fraction placeholder from the left, as many as there are), and the exponent
// for scientific sections. Positions outside the decimal's digits read as '0', which gives
// the padding zeros.
struct SectionDigits {
    const Decimal *value = nullptr;
    int integerCount = 0;
    int integerOffset = 0; // digit index of integer position 0
    int fractionCount = 0;
    int fractionOffset = 0; // digit index of fraction position 0
    int exponent = 0;

    char integerDigit(int position) const { return value->digitAt(integerOffset + position); }
    char fractionDigit(int position) const { return value->digitAt(fractionOffset + position); }
};

// Walks the section and prints it with the digits in place of the placeholders.
void emitSection(TextBuffer &out, QStringView section, const SectionLayout &layout,
                 const SectionDigits &digits, bool leadingMinus, const FormatSettings &settings)
{
    if (leadingMinus)
        out.append(u'-');
    const int integerCount = digits.integerCount;
    const int extraLeadingDigits = integerCount - layout.integerPlaceholders;
    // A mantissa is not a count of thousands: scientific sections are never grouped.
    const bool grouping
        = layout.grouping && !layout.scientific && !settings.ThousandSeparator.isNull();
    auto emitIntegerDigit = [&](int index) {
        out.append(QLatin1Char(digits.integerDigit(index)));
        const int digitsToTheRight = integerCount - 1 - index;
        if (grouping && digitsToTheRight > 0 && digitsToTheRight % 3 == 0)
            out.append(settings.ThousandSeparator);
    };

    bool pointSeen = false;
    bool placeholderSeen = false;
    bool decimalSeparatorEmitted = false;
    int integerPlaceholder = 0;
    int fractionPlaceholder = 0;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (isQuote(c)) {
            const qsizetype close = closingQuote(section, i);
            out.append(section.constData() + i + 1, close - i - 1);
            i = close;
        } else if (isExponentMarker(section, i)) {
            const bool printPlus = section[i + 1] == u'+';
            const int zeros = exponentZeros(section, i + 2);
            out.append(c);
            if (digits.exponent < 0)
                out.append(u'-');
            else if (printPlus)
                out.append(u'+');
            appendUnsigned(out, unsigned(std::abs(digits.exponent)),
                           std::min(zeros, MaxExponentDigits));
            i += 1 + zeros;
        } else if (c == u'0' || c == u'#') {
            // Integer digits beyond the placeholders go in front of the first one. Without
            // any integer placeholder that is the first fraction placeholder, so that
            // ".00" still prints the integer part of 12.5.
            if (!placeholderSeen) {
                placeholderSeen = true;
                for (int index = 0; index < extraLeadingDigits; ++index)
                    emitIntegerDigit(index);
            }
            if (!pointSeen) {
                const int index = extraLeadingDigits + integerPlaceholder++;
                if (index >= 0)
                    emitIntegerDigit(index);
            } else {
                if (fractionPlaceholder < digits.fractionCount) {
                    if (!decimalSeparatorEmitted) {
                        out.append(settings.DecimalSeparator);
                        decimalSeparatorEmitted = true;
                    }
                    out.append(QLatin1Char(digits.fractionDigit(fractionPlaceholder)));
                }
                ++fractionPlaceholder;
            }
        } else if (c == u'.') {
            pointSeen = true;
        } else if (c != u',') {
            out.append(c);
        }
    }
}

// Fixed notation: rounds `value` to the section's decimals. False when the integer part is too
// long for fixed notation.
bool fixedDigits(Decimal &value, const SectionLayout &layout, SectionDigits &digits)
{
    value.roundToSignificant(value.exponent + layout.fractionPlaceholders);
    const int significantInteger = value.isZero() ? 0 : std::max(value.exponent, 0);
    if (significantInteger > MaxFixedIntegerDigits)
        return false;
    const int padding = std::max(layout.minimumIntegerDigits - significantInteger, 0);
    digits.value = &value;
    digits.integerCount = padding + significantInteger;
    digits.integerOffset = -padding;
    const int significantFraction = value.isZero()
        ? 0
        : std::clamp(value.count - value.exponent, 0, layout.fractionPlaceholders);
    digits.fractionCount = std::max(significantFraction, layout.minimumFractionDigits);
    digits.fractionOffset = value.exponent;
    return true;
}

// Scientific notation: rounds `value` to the section's significant digits. Every integer
// placeholder prints a digit, and the exponent makes the mantissa have exactly that many
// integer digits.
void scientificDigits(Decimal &value, const SectionLayout &layout, SectionDigits &digits)
{
    const int integerCount = layout.integerPlaceholders;
    value.roundToSignificant(std::max(integerCount + layout.fractionPlaceholders, 1));
    digits.value = &value;
    digits.integerCount = integerCount;
    digits.integerOffset = 0;
    const int significantFraction
        = std::clamp(value.count - integerCount, 0, layout.fractionPlaceholders);
    digits.fractionCount = std::max(significantFraction, layout.minimumFractionDigits);
    digits.fractionOffset = integerCount;
    digits.exponent = value.isZero() ? 0 : value.exponent - integerCount;
}

QString formatDecimal(QStringView pattern, const Decimal &value, int generalPrecision,
                      const FormatSettings &settings)
{
    TextBuffer out;
    const PatternSections parts = splitSections(pattern);
    // The section follows the sign of the value before rounding: only an exact zero takes
    // the third section, and a negative that rounds to zero keeps its minus ("-0.00").
    QStringView section = parts.sections[0];
    bool leadingMinus = false;
    if (value.isZero()) {
        if (parts.count >= 3 && !parts.sections[2].isEmpty())
            section = parts.sections[2];
    } else if (value.negative) {
        if (parts.count >= 2 && !parts.sections[1].isEmpty())
            section = parts.sections[1];
        else
            leadingMinus = true;
    }

    if (!section.isEmpty()) {
        const SectionLayout layout = analyzeSection(section);
        Decimal rounded = value;
        SectionDigits digits;
        bool fits = true;
        if (layout.scientific)
            scientificDigits(rounded, layout, digits);
        else
            fits = fixedDigits(rounded, layout, digits);
        if (fits) {
            emitSection(out, section, layout, digits, leadingMinus, settings);
            return toQString(out);
        }
    }
    appendGeneral(out, value, generalPrecision, settings.DecimalSeparator);
    return toQString(out);
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

QString FormatFloat(QStringView pattern, double value, const FormatSettings &settings)
{
    TextBuffer out;
    if (appendNonFinite(out, value))
        return toQString(out);
    return formatDecimal(pattern, decimalFromDouble(value), GeneralDigits, settings);
}

QString FormatCurr(QStringView pattern, qint64 currencyTenThousandths,
                   const FormatSettings &settings)
{
    return formatDecimal(pattern, decimalFromCurrency(currencyTenThousandths), CurrencyDigits,
                         settings);
}

QString FloatToStr(double value, const FormatSettings &settings)
{
    TextBuffer out;
    if (!appendNonFinite(out, value))
        appendGeneral(out, decimalFromDouble(value), GeneralDigits, settings.DecimalSeparator);
    return toQString(out);
}

bool TextToFloat(QStringView text, double &value, const FormatSettings &settings)
{
    qsizetype i = 0;
    qsizetype end = text.size();
    while (i < end && text[i] == u' ')
        ++i;
    while (end > i && text[end - 1] == u' ')
        --end;

    // The number is rewritten in the syntax std::from_chars reads ("-12.5e3"), which is
    // correctly rounded and, unlike strtod, independent of the C locale.
    QVarLengthArray<char, 64> number;
    if (i < end && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-')
            number.append('-');
        ++i;
    }
    // Where the first significant digit lies, to tell an overflow from an underflow.
    int integerDigits = 0;
    int significantIntegerDigits = 0;
    int fractionLeadingZeros = 0;
    bool significantSeen = false;
    while (i < end && isAsciiDigit(text[i])) {
        significantSeen = significantSeen || text[i] != u'0';
        if (significantSeen)
            ++significantIntegerDigits;
        number.append(char(text[i++].unicode()));
        ++integerDigits;
    }
    int fractionDigits = 0;
    if (i < end && text[i] == settings.DecimalSeparator) {
        number.append('.');
        ++i;
        while (i < end && isAsciiDigit(text[i])) {
            if (!significantSeen && text[i] == u'0')
                ++fractionLeadingZeros;
            significantSeen = significantSeen || text[i] != u'0';
            number.append(char(text[i++].unicode()));
            ++fractionDigits;
        }
    }
    if (integerDigits + fractionDigits == 0)
        return false;
    qint64 exponent = 0;
    if (i < end && (text[i] == u'E' || text[i] == u'e')) {
        number.append('e');
        ++i;
        bool negativeExponent = false;
        if (i < end && (text[i] == u'+' || text[i] == u'-')) {
            negativeExponent = text[i] == u'-';
            number.append(char(text[i++].unicode()));
        }
        int exponentDigits = 0;
        while (i < end && isAsciiDigit(text[i])) {
            exponent = std::min<qint64>(exponent * 10 + (text[i].unicode() - u'0'), 1'000'000'000);
            number.append(char(text[i++].unicode()));
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != end)
        return false;

    double result = 0;
    const auto [parsedEnd, error]
        = std::from_chars(number.data(), number.data() + number.size(), result);
    if (error == std::errc::result_out_of_range) {
        // The decimal exponent of the leading digit decides: beyond a double's range the text
        // is rejected; below it the value is zero, as narrowing the Windows version's 80-bit result
        // to a double gave.
        const qint64 leadingExponent = significantIntegerDigits > 0
            ? significantIntegerDigits + exponent
            : exponent - fractionLeadingZeros;
        if (leadingExponent > 0)
            return false;
        value = number[0] == '-' ? -0.0 : 0.0;
        return true;
    }
    if (error != std::errc() || parsedEnd != number.data() + number.size())
        return false;
    value = result;
    return true;
}

double StrToFloat(QStringView text, const FormatSettings &settings)
{
    double value = 0;
    if (!TextToFloat(text, value, settings))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

double StrToFloatDef(QStringView text, double defaultValue, const FormatSettings &settings)
{
    double value = defaultValue;
    return TextToFloat(text, value, settings) ? value : defaultValue;
}

int StrToInt(QStringView text)
{
    const auto invalid = [text]() {
        return EConvertError(
            QStringLiteral("'%1' is not a valid integer value").arg(text.toString()));
    };
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == u' ' || text.at(i) == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text.at(i) == u'$') {
        base = 16;
        ++i;
    }
    if (i >= text.size())
        throw invalid();
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            throw invalid();
        value = value * base + digit;
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            throw invalid();
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        throw invalid();
    return int(value);
}
