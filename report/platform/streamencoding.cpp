// Number and text encodings of the component stream: the x87 80-bit extended float that
// vaExtended carries, and Windows-1252, the code page of 8-bit strings and names.
//
// The extended conversion is done on the bits, not through `long double`, so it behaves the
// same on every platform (long double is 64, 80 or 128 bits depending on the target) and rounds
// exactly once. Windows-1252 is our own table: the five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the code points of the same number, which makes the
// mapping a bijection between the 256 bytes and 256 characters, so any 8-bit string read from
// a file is written back unchanged.
#include "componentstream.h"

#include <bit>
#include <cstring>

namespace {

// Code points of the bytes 0x80..0x9F; the rest of the code page is Latin-1.
constexpr char16_t windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98..9F
};

constexpr quint64 doubleSignBit = quint64(1) << 63;
constexpr int doubleFractionBits = 52;
constexpr quint64 doubleFractionMask = (quint64(1) << doubleFractionBits) - 1;
constexpr int extendedBias = 16383;
constexpr int doubleBias = 1023;

// Shifts `value` right by `shift` bits (1..64), rounding to nearest, ties to even.
quint64 shiftRightRounded(quint64 value, int shift)
{
    if (shift > 64)
        return 0; // below half of the smallest step
    const quint64 kept = shift == 64 ? 0 : value >> shift;
    const quint64 dropped = shift == 64 ? value : value & ((quint64(1) << shift) - 1);
    const quint64 half = quint64(1) << (shift - 1);
    if (dropped > half || (dropped == half && (kept & 1)))
        return kept + 1;
    return kept;
}

} // namespace

namespace StreamEncoding {

double extendedToDouble(const std::array<quint8, 10> &bytes)
{
    quint64 significand = 0;
    for (int i = 7; i >= 0; --i)
        significand = (significand << 8) | bytes[i];
    const quint16 signAndExponent = quint16(bytes[8] | (bytes[9] << 8));
    const quint64 sign = (signAndExponent & 0x8000) ? doubleSignBit : 0;
    const int exponent = signAndExponent & 0x7FFF;

    if (exponent == 0x7FFF) {
        const quint64 fraction = significand & ~doubleSignBit;
        if (fraction == 0)
            return std::bit_cast<double>(sign | (quint64(0x7FF) << doubleFractionBits));
        // NaN: keep the quiet bit and the top of the payload; never turn it into infinity.
        quint64 payload = (fraction >> 11) & doubleFractionMask;
        if (payload == 0)
            payload = quint64(1) << (doubleFractionBits - 1);
        return std::bit_cast<double>(sign | (quint64(0x7FF) << doubleFractionBits) | payload);
    }
    if (significand == 0)
        return std::bit_cast<double>(sign);

    // Normalise so that bit 63 is the leading one; x87 denormals (exponent field 0) use the
    // same scale as exponent field 1. `power` is the binary exponent of that leading bit.
    const int leadingZeros = std::countl_zero(significand);
    significand <<= leadingZeros;
    const int power = std::max(exponent, 1) - extendedBias - leadingZeros;

    if (power > doubleBias)
        return std::bit_cast<double>(sign | (quint64(0x7FF) << doubleFractionBits));

    quint64 bits;
    if (power >= 1 - doubleBias) {
        // Normal result: 53 significant bits. Adding the rounded significand (leading bit
        // included) to the exponent field minus one lets a rounding carry move into the
        // exponent, and from the largest finite value into infinity, as it should.
        const quint64 rounded = shiftRightRounded(significand, 11);
        bits = (quint64(power + doubleBias - 1) << doubleFractionBits) + rounded;
    } else {
        // Subnormal result: value = fraction * 2^-1074. A carry out of the fraction yields the
        // smallest normal number, again by plain addition.
        const int shift = 63 - (power + 1074);
        bits = shiftRightRounded(significand, shift);
    }
    return std::bit_cast<double>(sign | bits);
}

std::array<quint8, 10> doubleToExtended(double value)
{
    const quint64 bits = std::bit_cast<quint64>(value);
    const bool negative = bits & doubleSignBit;
    const int exponent = int((bits >> doubleFractionBits) & 0x7FF);
    const quint64 fraction = bits & doubleFractionMask;

    quint64 significand = 0;
    int extendedExponent = 0;
    if (exponent == 0x7FF) {
        extendedExponent = 0x7FFF;
        significand = doubleSignBit | (fraction << 11);
    } else if (exponent == 0) {
        if (fraction != 0) {
            // A double denormal is an ordinary normal number in the wider exponent range.
            const int leadingZeros = std::countl_zero(fraction);
            significand = fraction << leadingZeros;
            extendedExponent = extendedBias + 63 - 1074 - leadingZeros;
        }
    } else {
        significand = doubleSignBit | (fraction << 11);
        extendedExponent = exponent - doubleBias + extendedBias;
    }

    std::array<quint8, 10> bytes{};
    for (int i = 0; i < 8; ++i)
        bytes[i] = quint8(significand >> (8 * i));
    const quint16 signAndExponent = quint16(extendedExponent | (negative ? 0x8000 : 0));
    bytes[8] = quint8(signAndExponent & 0xFF);
    bytes[9] = quint8(signAndExponent >> 8);
    return bytes;
}

QString fromWindows1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes) {
        const quint8 byte = quint8(c);
        *out++
            = QChar((byte >= 0x80 && byte <= 0x9F) ? windows1252High[byte - 0x80] : char16_t(byte));
    }
    return text;
}

QByteArray toWindows1252(const QString &text, bool *ok)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    bool allMapped = true;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
            *out++ = char(unit);
            continue;
        }
        int found = -1;
        for (int i = 0; i < 32; ++i) {
            if (windows1252High[i] == unit) {
                found = i;
                break;
            }
        }
        if (found >= 0) {
            *out++ = char(0x80 + found);
        } else {
            *out++ = '?';
            allMapped = false;
        }
    }
    if (ok)
        *ok = allMapped;
    return bytes;
}

} // namespace StreamEncoding
