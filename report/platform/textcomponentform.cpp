// The text form of the component stream ("object Report1: TPanelLike ... end"), a readable
// export and import of the same StreamObject tree that the binary codec reads and writes.
//
// Writing follows the framework's layout: two spaces per level, `Name = value` lines, children
// after the properties, lists and binary blocks closed on the line of their last item. Floats
// are printed in the shortest form that converts back to the same double (always with a '.'
// or an exponent, so they read back as floats), with the suffix s, c or d for single, currency
// and date values; infinities and NaNs are printed as INF, -INF, NAN, -NAN (with the same
// suffixes), which the reader treats as numbers, not identifiers.
//
// An identifier that would read back as something else is written with a leading '&': the words
// True, False, nil and Null as values (they are the boolean, nil and null values otherwise), and
// INF and NAN with or without a float suffix anywhere (they are numbers otherwise). "&True" is
// always the identifier True.
//
// Reading is whitespace-insensitive and accepts $hex integers, strings built from quoted
// pieces, #nnn character codes and '+' joins, and optional commas between list items. Tags
// are rebuilt the way StreamValue's factories choose them, so for every tree written from
// plain values (integers in smallest form, strings as fromString() picks, floats as
// vaExtended from a double or suffixed) binary -> text -> binary gives the same bytes.
//
// What the text form does not preserve:
//  - integer tags: a value is re-read in its smallest form (an Int16 holding 5 becomes Int8);
//  - string tags: vaString/vaLString/vaWString are re-chosen from the text, so a vaWString or
//    vaUTF8String whose text fits Windows-1252 comes back as vaString or vaLString;
//  - vaDouble (0x15) comes back as vaExtended; an extended value with more precision than a
//    double comes back rounded to the nearest double; a NaN keeps its sign, not its payload;
//  - filer flags: `inline` wins over `inherited` when both are set, and prefix bits beyond
//    the three known flags are dropped;
//  - class, component, property and set-member names and identifiers must be identifiers
//    (letters, digits, '_', '.'), and an empty identifier value cannot be written as text.
#include "componentstream.h"

#include <QCoreApplication>

#include <QVarLengthArray>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr int maxNesting = 256;
constexpr int binaryBytesPerLine = 32;
constexpr int CurrencyDecimals = 4;

QString tr(const char *text)
{
    return QCoreApplication::translate("TextComponentForm", text);
}

// ---------------------------------------------------------------------------------------------
// Writing

QString shortestDouble(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString shortestSingle(float value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString formatFloat(double value, bool single)
{
    if (std::isnan(value))
        return std::signbit(value) ? QStringLiteral("-NAN") : QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    QString text = single ? shortestSingle(float(value)) : shortestDouble(value);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

// Currency is a scaled integer: print it exactly, with at least one decimal.
QString formatCurrency(qint64 tenThousandths)
{
    const quint64 magnitude
        = tenThousandths < 0 ? 0 - quint64(tenThousandths) : quint64(tenThousandths);
    QString fraction = QStringLiteral("%1").arg(magnitude % 10000, 4, 10, QLatin1Char('0'));
    while (fraction.size() > 1 && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    return (tenThousandths < 0 ? QStringLiteral("-") : QString())
        + QString::number(magnitude / 10000) + QLatin1Char('.') + fraction;
}

bool isLiteralCharacter(const QString &text, qsizetype index)
{
    const char16_t c = text.at(index).unicode();
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F))
        return false;
    if (QChar::isHighSurrogate(c))
        return index + 1 < text.size() && text.at(index + 1).isLowSurrogate();
    if (QChar::isLowSurrogate(c))
        return index > 0 && text.at(index - 1).isHighSurrogate();
    return true;
}

// 'It''s'#13#10'x': quoted runs of printable characters, #nnn (the UTF-16 code) for the rest.
QString quoteString(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("''");
    QString quoted;
    bool inQuotes = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isLiteralCharacter(text, i)) {
            if (!inQuotes) {
                quoted += QLatin1Char('\'');
                inQuotes = true;
            }
            quoted += c;
            if (c == QLatin1Char('\''))
                quoted += c;
        } else {
            if (inQuotes) {
                quoted += QLatin1Char('\'');
                inQuotes = false;
            }
            quoted += QLatin1Char('#') + QString::number(c.unicode());
        }
    }
    if (inQuotes)
        quoted += QLatin1Char('\'');
    return quoted;
}

bool readsAsNumber(const QString &word);

bool readsAsValueKeyword(const QString &word)
{
    for (const char *keyword : {"True", "False", "nil", "Null"}) {
        if (word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// A class, component, property or set member name as written.
QString nameText(const QString &name)
{
    return readsAsNumber(name) ? QLatin1Char('&') + name : name;
}

// An identifier value as written.
QString identifierValueText(const QString &identifier)
{
    return readsAsNumber(identifier) || readsAsValueKeyword(identifier)
        ? QLatin1Char('&') + identifier
        : identifier;
}

class TextWriter {
public:
    void writeObject(const StreamObject &object, int indent);
    QString text() const { return m_out; }

private:
    void startLine(int indent) { m_out += QString(indent, QLatin1Char(' ')); }
    void writeProperty(const QString &name, const StreamValue &value, int indent);
    void writeValue(const StreamValue &value, int indent);

    QString m_out;
};

void TextWriter::writeObject(const StreamObject &object, int indent)
{
    startLine(indent);
    if (object.filerFlags & FilerInline)
        m_out += QStringLiteral("inline ");
    else if (object.filerFlags & FilerInherited)
        m_out += QStringLiteral("inherited ");
    else
        m_out += QStringLiteral("object ");
    if (!object.name.isEmpty())
        m_out += nameText(object.name) + QStringLiteral(": ");
    m_out += nameText(object.className);
    if (object.filerFlags & FilerChildPos)
        m_out += QStringLiteral(" [%1]").arg(object.childPosition);
    m_out += QLatin1Char('\n');
    for (const StreamProperty &property : object.properties) {
        writeProperty(property.name, property.value, indent + 2);
        m_out += QLatin1Char('\n');
    }
    for (const StreamObject &child : object.children)
        writeObject(child, indent + 2);
    startLine(indent);
    m_out += QStringLiteral("end\n");
}

void TextWriter::writeProperty(const QString &name, const StreamValue &value, int indent)
{
    startLine(indent);
    m_out += nameText(name) + QStringLiteral(" = ");
    writeValue(value, indent);
}

// Appends the value at the current position; continuation lines are indented from `indent`,
// the indentation of the line the value starts on.
void TextWriter::writeValue(const StreamValue &value, int indent)
{
    switch (value.tag) {
    case ValueTag::Null:
        m_out += QStringLiteral("Null");
        return;
    case ValueTag::Nil:
        m_out += QStringLiteral("nil");
        return;
    case ValueTag::True:
        m_out += QStringLiteral("True");
        return;
    case ValueTag::False:
        m_out += QStringLiteral("False");
        return;
    case ValueTag::Int8:
    case ValueTag::Int16:
    case ValueTag::Int32:
    case ValueTag::Int64:
        m_out += QString::number(value.integer);
        return;
    case ValueTag::Extended:
        m_out
            += formatFloat(value.hasExtendedBytes ? StreamEncoding::extendedToDouble(value.extended)
                                                  : value.number,
                           false);
        return;
    case ValueTag::Double:
        m_out += formatFloat(value.number, false);
        return;
    case ValueTag::Single:
        m_out += formatFloat(value.number, true) + QLatin1Char('s');
        return;
    case ValueTag::Currency:
        m_out += formatCurrency(value.integer) + QLatin1Char('c');
        return;
    case ValueTag::Date:
        m_out += formatFloat(value.number, false) + QLatin1Char('d');
        return;
    case ValueTag::String:
    case ValueTag::LString:
    case ValueTag::WString:
    case ValueTag::Utf8String:
        m_out += quoteString(value.text);
        return;
    case ValueTag::Ident:
        m_out += identifierValueText(value.text);
        return;
    case ValueTag::Set: {
        QStringList members;
        for (const QString &member : value.members)
            members.append(nameText(member));
        m_out += QLatin1Char('[') + members.join(QStringLiteral(", ")) + QLatin1Char(']');
        return;
    }
    case ValueTag::List:
        m_out += QLatin1Char('(');
        for (const StreamValue &item : value.items) {
            m_out += QLatin1Char('\n');
            startLine(indent + 2);
            writeValue(item, indent + 2);
        }
        m_out += QLatin1Char(')');
        return;
    case ValueTag::Collection:
        m_out += QLatin1Char('<');
        for (const StreamCollectionItem &item : value.collection) {
            m_out += QLatin1Char('\n');
            startLine(indent + 2);
            m_out += QStringLiteral("item");
            if (item.hasOrder)
                m_out += QStringLiteral(" [%1]").arg(item.order);
            for (const auto &[name, itemValue] : item.properties) {
                m_out += QLatin1Char('\n');
                writeProperty(name, itemValue, indent + 4);
            }
            m_out += QLatin1Char('\n');
            startLine(indent + 2);
            m_out += QStringLiteral("end");
        }
        m_out += QLatin1Char('>');
        return;
    case ValueTag::Binary:
        m_out += QLatin1Char('{');
        for (qsizetype start = 0; start < value.bytes.size(); start += binaryBytesPerLine) {
            m_out += QLatin1Char('\n');
            startLine(indent + 2);
            m_out += QString::fromLatin1(
                value.bytes.mid(start, binaryBytesPerLine).toHex().toUpper());
        }
        m_out += QLatin1Char('}');
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// Reading

enum class TokenKind { End, Identifier, Integer, Float, String, Symbol };

struct Token {
    TokenKind kind = TokenKind::End;
    QString text; // identifier, string contents, the symbol, or a number as written
    qint64 integer = 0;
    double number = 0.0;
    char suffix = 0; // 's', 'c', 'd' or 0 for a float
    bool escaped = false; // an identifier written with '&', never a keyword or a number
    int line = 1;
};

bool isIdentifierStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isIdentifierPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.');
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

class Lexer {
public:
    explicit Lexer(const QString &text) : m_text(text) { }

    // False with *error set when the text holds something that is no token.
    bool next(Token &token, StreamReadError &error);
    // The hex digits of a binary block, after its '{' and up to and including the '}'.
    bool readHexBlock(QByteArray &bytes, StreamReadError &error);
    int line() const { return m_line; }

private:
    void skipWhitespace();
    bool fail(StreamReadError &error, const QString &message) const;
    bool lexNumber(Token &token, StreamReadError &error);
    bool lexHexInteger(Token &token, StreamReadError &error);
    bool lexString(Token &token, StreamReadError &error);
    bool lexCharacterCode(QString &out, StreamReadError &error);
    QChar at(qsizetype index) const { return index < m_text.size() ? m_text.at(index) : QChar(); }

    const QString &m_text;
    qsizetype m_pos = 0;
    int m_line = 1;
};

bool Lexer::fail(StreamReadError &error, const QString &message) const
{
    error.message = message;
    error.offset = m_line;
    return false;
}

void Lexer::skipWhitespace()
{
    while (m_pos < m_text.size() && m_text.at(m_pos).isSpace()) {
        if (m_text.at(m_pos) == QLatin1Char('\n'))
            ++m_line;
        ++m_pos;
    }
}

// INF, NAN (with an optional float suffix) are numbers; any other word is an identifier.
bool nonFiniteNumber(const QString &word, double &number, char &suffix)
{
    QStringView core(word);
    suffix = 0;
    if (word.size() == 4 && QStringLiteral("scd").contains(word.back())) {
        suffix = char(word.back().unicode());
        core = core.first(3);
    }
    if (core == QLatin1String("INF"))
        number = std::numeric_limits<double>::infinity();
    else if (core == QLatin1String("NAN"))
        number = std::numeric_limits<double>::quiet_NaN();
    else
        return false;
    return true;
}

bool readsAsNumber(const QString &word)
{
    double number = 0;
    char suffix = 0;
    return nonFiniteNumber(word, number, suffix);
}

bool Lexer::next(Token &token, StreamReadError &error)
{
    skipWhitespace();
    token = Token();
    token.line = m_line;
    if (m_pos >= m_text.size())
        return true;
    const QChar c = m_text.at(m_pos);
    if (isIdentifierStart(c)) {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && isIdentifierPart(m_text.at(m_pos)))
            ++m_pos;
        token.text = m_text.mid(start, m_pos - start);
        if (nonFiniteNumber(token.text, token.number, token.suffix))
            token.kind = TokenKind::Float;
        else
            token.kind = TokenKind::Identifier;
        return true;
    }
    if (c == QLatin1Char('&') && isIdentifierStart(at(m_pos + 1))) {
        const qsizetype start = ++m_pos;
        while (m_pos < m_text.size() && isIdentifierPart(m_text.at(m_pos)))
            ++m_pos;
        token.text = m_text.mid(start, m_pos - start);
        token.kind = TokenKind::Identifier;
        token.escaped = true;
        return true;
    }
    if (isAsciiDigit(c) || c == QLatin1Char('-'))
        return lexNumber(token, error);
    if (c == QLatin1Char('$'))
        return lexHexInteger(token, error);
    if (c == QLatin1Char('\'') || c == QLatin1Char('#'))
        return lexString(token, error);
    if (QStringLiteral("=:[](){}<>,+").contains(c)) {
        token.kind = TokenKind::Symbol;
        token.text = c;
        ++m_pos;
        return true;
    }
    return fail(error, tr("Unexpected character '%1'").arg(c));
}

bool Lexer::lexNumber(Token &token, StreamReadError &error)
{
    const qsizetype start = m_pos;
    const bool negative = at(m_pos) == QLatin1Char('-');
    if (negative) {
        ++m_pos;
        if (isIdentifierStart(at(m_pos))) {
            const qsizetype wordStart = m_pos;
            while (m_pos < m_text.size() && isIdentifierPart(m_text.at(m_pos)))
                ++m_pos;
            if (!nonFiniteNumber(m_text.mid(wordStart, m_pos - wordStart), token.number,
                                 token.suffix))
                return fail(error, tr("'-' must be followed by a number"));
            token.kind = TokenKind::Float;
            token.number = -token.number;
            return true;
        }
        if (!isAsciiDigit(at(m_pos)))
            return fail(error, tr("'-' must be followed by a number"));
    }
    bool isFloat = false;
    while (isAsciiDigit(at(m_pos)))
        ++m_pos;
    if (at(m_pos) == QLatin1Char('.')) {
        isFloat = true;
        ++m_pos;
        while (isAsciiDigit(at(m_pos)))
            ++m_pos;
    }
    if (at(m_pos) == QLatin1Char('e') || at(m_pos) == QLatin1Char('E')) {
        qsizetype exponent = m_pos + 1;
        if (at(exponent) == QLatin1Char('+') || at(exponent) == QLatin1Char('-'))
            ++exponent;
        if (isAsciiDigit(at(exponent))) {
            isFloat = true;
            m_pos = exponent;
            while (isAsciiDigit(at(m_pos)))
                ++m_pos;
        }
    }
    token.text = m_text.mid(start, m_pos - start);
    const QByteArray digits = token.text.toLatin1();
    const QChar suffix = at(m_pos);
    if (suffix == QLatin1Char('s') || suffix == QLatin1Char('c') || suffix == QLatin1Char('d')) {
        isFloat = true;
        token.suffix = char(suffix.unicode());
        ++m_pos;
    }
    if (isIdentifierPart(at(m_pos)))
        return fail(error, tr("Malformed number '%1'").arg(m_text.mid(start, m_pos - start + 1)));

    const char *first = digits.constData();
    const char *last = first + digits.size();
    if (isFloat) {
        token.kind = TokenKind::Float;
        const auto result = std::from_chars(first, last, token.number);
        if (result.ec == std::errc::result_out_of_range)
            return fail(error, tr("Number %1 is out of range").arg(QString::fromLatin1(digits)));
        if (result.ec != std::errc() || result.ptr != last)
            return fail(error, tr("Malformed number '%1'").arg(QString::fromLatin1(digits)));
        return true;
    }
    token.kind = TokenKind::Integer;
    const auto result = std::from_chars(first, last, token.integer);
    if (result.ec != std::errc() || result.ptr != last)
        return fail(error, tr("Integer %1 is out of range").arg(QString::fromLatin1(digits)));
    return true;
}

// The exact count of ten-thousandths of a number as written ("-12.3456", "1.5E3"), rounded half
// away from zero beyond four decimals; nothing for a value outside the 64-bit range, INF or NAN.
// Going through a double would lose the last digits of large values.
std::optional<qint64> currencyFromText(QStringView text)
{
    qsizetype i = 0;
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        ++i;
    QVarLengthArray<char, 32> digits; // significant digits, without leading zeros
    qint64 scale = CurrencyDecimals; // the power of ten the digits are multiplied by
    bool inFraction = false;
    bool anyDigit = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('.') && !inFraction) {
            inFraction = true;
            continue;
        }
        if (!isAsciiDigit(c))
            break;
        anyDigit = true;
        if (inFraction)
            --scale;
        if (digits.isEmpty() && c == QLatin1Char('0'))
            continue;
        digits.append(char(c.unicode()));
    }
    if (!anyDigit)
        return std::nullopt;
    if (i < text.size()) {
        if (text.at(i) != QLatin1Char('e') && text.at(i) != QLatin1Char('E'))
            return std::nullopt;
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
            negativeExponent = text.at(i++) == QLatin1Char('-');
        qint64 exponent = 0;
        if (i == text.size())
            return std::nullopt;
        for (; i < text.size(); ++i) {
            if (!isAsciiDigit(text.at(i)))
                return std::nullopt;
            exponent = std::min<qint64>(exponent * 10 + (text.at(i).unicode() - u'0'), 1'000'000);
        }
        scale += negativeExponent ? -exponent : exponent;
    }
    // Digits kept before the decimal point of the scaled value; 20 or more never fit 64 bits.
    const qint64 kept = qint64(digits.size()) + scale;
    if (kept > 19)
        return std::nullopt;
    quint64 magnitude = 0;
    for (qint64 d = 0; d < kept; ++d)
        magnitude = magnitude * 10 + quint64(d < digits.size() ? digits[d] - '0' : 0);
    if (kept >= 0 && kept < digits.size() && digits[kept] >= '5')
        ++magnitude;
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    if (magnitude > limit)
        return std::nullopt;
    return negative ? qint64(0 - magnitude) : qint64(magnitude);
}

bool Lexer::lexHexInteger(Token &token, StreamReadError &error)
{
    const qsizetype start = ++m_pos;
    while (isIdentifierPart(at(m_pos)))
        ++m_pos;
    const QByteArray digits = m_text.mid(start, m_pos - start).toLatin1();
    quint64 value = 0;
    const auto result
        = std::from_chars(digits.constData(), digits.constData() + digits.size(), value, 16);
    if (digits.isEmpty() || result.ptr != digits.constData() + digits.size()
        || result.ec != std::errc())
        return fail(error,
                    tr("Malformed hexadecimal number '$%1'").arg(QString::fromLatin1(digits)));
    if (value > quint64(std::numeric_limits<qint64>::max()))
        return fail(error,
                    tr("Hexadecimal number $%1 is out of range").arg(QString::fromLatin1(digits)));
    token.kind = TokenKind::Integer;
    token.integer = qint64(value);
    return true;
}

// #nnn or #$hh: one character by its code.
bool Lexer::lexCharacterCode(QString &out, StreamReadError &error)
{
    ++m_pos; // '#'
    const bool hex = at(m_pos) == QLatin1Char('$');
    if (hex)
        ++m_pos;
    const qsizetype start = m_pos;
    while (hex ? at(m_pos).isLetterOrNumber() : isAsciiDigit(at(m_pos)))
        ++m_pos;
    const QByteArray digits = m_text.mid(start, m_pos - start).toLatin1();
    quint32 code = 0;
    const auto result = std::from_chars(digits.constData(), digits.constData() + digits.size(),
                                        code, hex ? 16 : 10);
    if (digits.isEmpty() || result.ec != std::errc()
        || result.ptr != digits.constData() + digits.size() || code > 0x10FFFF)
        return fail(error, tr("Malformed character code '#%1'").arg(QString::fromLatin1(digits)));
    if (code > 0xFFFF) {
        const char32_t ucs4 = code;
        out += QString::fromUcs4(&ucs4, 1);
    } else {
        out += QChar(char16_t(code));
    }
    return true;
}

// Quoted pieces and character codes written next to each other make one string.
bool Lexer::lexString(Token &token, StreamReadError &error)
{
    token.kind = TokenKind::String;
    for (;;) {
        const QChar c = at(m_pos);
        if (c == QLatin1Char('#')) {
            if (!lexCharacterCode(token.text, error))
                return false;
        } else if (c == QLatin1Char('\'')) {
            ++m_pos;
            for (;;) {
                if (m_pos >= m_text.size() || m_text.at(m_pos) == QLatin1Char('\n'))
                    return fail(error, tr("Unterminated string"));
                const QChar s = m_text.at(m_pos++);
                if (s == QLatin1Char('\'')) {
                    if (at(m_pos) != QLatin1Char('\''))
                        break;
                    ++m_pos;
                }
                token.text += s;
            }
        } else {
            return true;
        }
    }
}

bool Lexer::readHexBlock(QByteArray &bytes, StreamReadError &error)
{
    QByteArray digits;
    for (;;) {
        skipWhitespace();
        if (m_pos >= m_text.size())
            return fail(error, tr("Unterminated binary block"));
        const QChar c = m_text.at(m_pos++);
        if (c == QLatin1Char('}'))
            break;
        if (!isAsciiDigit(c)
            && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            return fail(error, tr("Unexpected character '%1' in binary data").arg(c));
        digits += char(c.unicode());
    }
    if (digits.size() % 2 != 0)
        return fail(error, tr("Binary data has an odd number of hex digits"));
    bytes = QByteArray::fromHex(digits);
    return true;
}

class TextParser {
public:
    explicit TextParser(const QString &text) : m_lexer(text) { }

    std::optional<StreamObject> parse();
    const StreamReadError &error() const { return m_error; }

private:
    bool advance();
    const Token *peek();
    bool fail(const QString &message);
    bool isSymbol(const Token &token, char symbol) const;
    bool isWord(const Token &token, const char *word) const;
    bool isObjectKeyword(const Token &token) const;
    bool expectSymbol(char symbol);
    bool expectIdentifier(QString &out, const QString &what);

    bool parseObject(StreamObject &object, int depth);
    bool parseProperty(StreamProperty &property, int depth);
    bool parseValue(StreamValue &value, int depth);
    bool parseFloat(StreamValue &value);
    bool parseList(StreamValue &value, int depth);
    bool parseCollection(StreamValue &value, int depth);
    bool parseSet(StreamValue &value);
    bool parseChildPosition(qint64 &position);

    Lexer m_lexer;
    Token m_token;
    Token m_next;
    bool m_hasNext = false;
    StreamReadError m_error;
};

bool TextParser::fail(const QString &message)
{
    m_error.message = message;
    m_error.offset = m_token.line;
    return false;
}

bool TextParser::advance()
{
    if (m_hasNext) {
        m_token = std::move(m_next);
        m_hasNext = false;
        return true;
    }
    return m_lexer.next(m_token, m_error);
}

// The token after the current one. Lexed only on demand, because a binary block after '{' is
// not made of tokens.
const Token *TextParser::peek()
{
    if (!m_hasNext) {
        if (!m_lexer.next(m_next, m_error))
            return nullptr;
        m_hasNext = true;
    }
    return &m_next;
}

bool TextParser::isSymbol(const Token &token, char symbol) const
{
    return token.kind == TokenKind::Symbol && token.text == QLatin1Char(symbol);
}

bool TextParser::isWord(const Token &token, const char *word) const
{
    return token.kind == TokenKind::Identifier && !token.escaped
        && token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool TextParser::isObjectKeyword(const Token &token) const
{
    return isWord(token, "object") || isWord(token, "inherited") || isWord(token, "inline");
}

bool TextParser::expectSymbol(char symbol)
{
    if (!advance())
        return false;
    if (!isSymbol(m_token, symbol))
        return fail(tr("Expected '%1'").arg(QLatin1Char(symbol)));
    return true;
}

bool TextParser::expectIdentifier(QString &out, const QString &what)
{
    if (!advance())
        return false;
    if (m_token.kind != TokenKind::Identifier)
        return fail(tr("Expected %1").arg(what));
    out = m_token.text;
    return true;
}

std::optional<StreamObject> TextParser::parse()
{
    StreamObject root;
    if (!advance())
        return std::nullopt;
    if (!isObjectKeyword(m_token)) {
        fail(tr("Expected 'object', 'inherited' or 'inline'"));
        return std::nullopt;
    }
    if (!parseObject(root, 0) || !advance())
        return std::nullopt;
    if (m_token.kind != TokenKind::End) {
        fail(tr("Unexpected text after the final 'end'"));
        return std::nullopt;
    }
    return root;
}

// Starts at the keyword (the current token) and ends at the object's 'end'.
bool TextParser::parseObject(StreamObject &object, int depth)
{
    if (depth >= maxNesting)
        return fail(tr("Nesting deeper than %1 levels").arg(maxNesting));
    if (isWord(m_token, "inherited"))
        object.filerFlags |= FilerInherited;
    else if (isWord(m_token, "inline"))
        object.filerFlags |= FilerInline;

    QString first;
    if (!expectIdentifier(first, tr("a component or class name")))
        return false;
    const Token *following = peek();
    if (!following)
        return false;
    if (isSymbol(*following, ':')) {
        advance();
        object.name = first;
        if (!expectIdentifier(object.className, tr("a class name")))
            return false;
        following = peek();
        if (!following)
            return false;
    } else {
        object.className = first;
    }
    if (isSymbol(*following, '[')) {
        advance();
        if (!parseChildPosition(object.childPosition))
            return false;
        object.filerFlags |= FilerChildPos;
    }

    for (;;) {
        if (!advance())
            return false;
        if (m_token.kind != TokenKind::Identifier)
            return fail(tr("Expected a property, an object or 'end'"));
        following = peek();
        if (!following)
            return false;
        if (isSymbol(*following, '=')) {
            if (!object.children.isEmpty())
                return fail(tr("Property %1 comes after the child objects").arg(m_token.text));
            StreamProperty property;
            if (!parseProperty(property, depth))
                return false;
            object.properties.append(std::move(property));
        } else if (isObjectKeyword(m_token)) {
            StreamObject child;
            if (!parseObject(child, depth + 1))
                return false;
            object.children.append(std::move(child));
        } else if (isWord(m_token, "end")) {
            return true;
        } else {
            return fail(tr("Expected '=' after %1").arg(m_token.text));
        }
    }
}

// After '[': the integer and the closing ']'.
bool TextParser::parseChildPosition(qint64 &position)
{
    if (!advance())
        return false;
    if (m_token.kind != TokenKind::Integer)
        return fail(tr("Expected an integer in '[...]'"));
    position = m_token.integer;
    if (StreamValue::fromInteger(position).tag == ValueTag::Int64)
        return fail(tr("The position %1 does not fit 32 bits").arg(position));
    return expectSymbol(']');
}

// Starts at the property name (the current token).
bool TextParser::parseProperty(StreamProperty &property, int depth)
{
    property.name = m_token.text;
    return expectSymbol('=') && advance() && parseValue(property.value, depth);
}

// Starts at the first token of the value (the current token).
bool TextParser::parseValue(StreamValue &value, int depth)
{
    switch (m_token.kind) {
    case TokenKind::End:
        return fail(tr("Unexpected end of text, expected a value"));
    case TokenKind::Integer:
        value = StreamValue::fromInteger(m_token.integer);
        return true;
    case TokenKind::Float:
        return parseFloat(value);
    case TokenKind::String: {
        QString text = m_token.text;
        for (;;) {
            const Token *following = peek();
            if (!following)
                return false;
            if (!isSymbol(*following, '+'))
                break;
            advance();
            if (!advance())
                return false;
            if (m_token.kind != TokenKind::String)
                return fail(tr("Expected a string after '+'"));
            text += m_token.text;
        }
        value = StreamValue::fromString(text);
        return true;
    }
    case TokenKind::Identifier:
        if (m_token.escaped)
            value = StreamValue::fromIdent(m_token.text);
        else if (isWord(m_token, "True"))
            value = StreamValue::fromBool(true);
        else if (isWord(m_token, "False"))
            value = StreamValue::fromBool(false);
        else if (isWord(m_token, "nil"))
            value.tag = ValueTag::Nil;
        else if (isWord(m_token, "Null"))
            value.tag = ValueTag::Null;
        else
            value = StreamValue::fromIdent(m_token.text);
        return true;
    case TokenKind::Symbol:
        break;
    }
    if (isSymbol(m_token, '['))
        return parseSet(value);
    if (isSymbol(m_token, '('))
        return parseList(value, depth);
    if (isSymbol(m_token, '<'))
        return parseCollection(value, depth);
    if (isSymbol(m_token, '{')) {
        value.tag = ValueTag::Binary;
        return m_lexer.readHexBlock(value.bytes, m_error);
    }
    return fail(tr("Expected a value, found '%1'").arg(m_token.text));
}

bool TextParser::parseFloat(StreamValue &value)
{
    const double number = m_token.number;
    switch (m_token.suffix) {
    case 's':
        value.tag = ValueTag::Single;
        if (std::isfinite(number) && !std::isfinite(float(number)))
            return fail(tr("%1 is out of range for a single").arg(number));
        // What the stream can hold, so that the tree equals the one read back from bytes.
        value.number = double(float(number));
        return true;
    case 'c': {
        const std::optional<qint64> tenThousandths = currencyFromText(m_token.text);
        if (!tenThousandths)
            return fail(tr("%1 is out of range for a currency").arg(m_token.text));
        value = StreamValue::fromCurrency(*tenThousandths);
        return true;
    }
    case 'd':
        value.tag = ValueTag::Date;
        value.number = number;
        return true;
    default:
        value = StreamValue::fromDouble(number);
        return true;
    }
}

// After '[': member names separated by commas, then ']'.
bool TextParser::parseSet(StreamValue &value)
{
    value = StreamValue::fromSet({});
    if (!advance())
        return false;
    if (isSymbol(m_token, ']'))
        return true;
    for (;;) {
        if (m_token.kind != TokenKind::Identifier)
            return fail(tr("Expected a set member"));
        value.members.append(m_token.text);
        if (!advance())
            return false;
        if (isSymbol(m_token, ']'))
            return true;
        if (!isSymbol(m_token, ','))
            return fail(tr("Expected ',' or ']' in a set"));
        if (!advance())
            return false;
    }
}

// After '(': values up to ')'.
bool TextParser::parseList(StreamValue &value, int depth)
{
    if (depth + 1 >= maxNesting)
        return fail(tr("Nesting deeper than %1 levels").arg(maxNesting));
    value.tag = ValueTag::List;
    for (;;) {
        if (!advance())
            return false;
        if (isSymbol(m_token, ')'))
            return true;
        if (isSymbol(m_token, ',') && !value.items.isEmpty())
            continue;
        StreamValue item;
        if (!parseValue(item, depth + 1))
            return false;
        if (item.tag == ValueTag::Null)
            return fail(tr("Null cannot be a list item"));
        value.items.append(std::move(item));
    }
}

// After '<': items "item [n] properties end" up to '>'.
bool TextParser::parseCollection(StreamValue &value, int depth)
{
    if (depth + 1 >= maxNesting)
        return fail(tr("Nesting deeper than %1 levels").arg(maxNesting));
    value.tag = ValueTag::Collection;
    for (;;) {
        if (!advance())
            return false;
        if (isSymbol(m_token, '>'))
            return true;
        if (!isWord(m_token, "item"))
            return fail(tr("Expected 'item' or '>' in a collection"));
        StreamCollectionItem item;
        const Token *following = peek();
        if (!following)
            return false;
        if (isSymbol(*following, '[')) {
            advance();
            item.hasOrder = true;
            if (!parseChildPosition(item.order))
                return false;
        }
        for (;;) {
            if (!advance())
                return false;
            if (m_token.kind != TokenKind::Identifier)
                return fail(tr("Expected a property or 'end' in a collection item"));
            following = peek();
            if (!following)
                return false;
            if (!isSymbol(*following, '=') && isWord(m_token, "end"))
                break;
            StreamProperty property;
            if (!parseProperty(property, depth + 1))
                return false;
            item.properties.append({std::move(property.name), std::move(property.value)});
        }
        value.collection.append(std::move(item));
    }
}

} // namespace

QString TextComponentForm::toText(const StreamObject &root)
{
    TextWriter writer;
    writer.writeObject(root, 0);
    return writer.text();
}

std::optional<StreamObject> TextComponentForm::fromText(const QString &text, StreamReadError *error)
{
    TextParser parser(text);
    std::optional<StreamObject> root = parser.parse();
    if (!root && error)
        *error = parser.error();
    return root;
}
