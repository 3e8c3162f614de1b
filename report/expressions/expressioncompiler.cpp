/*
 * Compiles expression text into a postfix ParserProgram by recursive descent, one function per
 * grammar level. advance is a one-token lookahead: it leaves the current token in m_token and
 * where the next one starts in m_next. Each parse function starts on its first token and stops on
 * the first token it cannot use. Every level compiles its operands before appending its operation,
 * so instructions come out in evaluation order, and addInstruction tracks the stack depth to size
 * the program's stack. An error is thrown at once through fail, so a failing compile returns no
 * program.
 */
#include "expressioncompiler.h"

#include <QByteArray>

#include <charconv>

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isNameStart(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

bool isNameCharacter(QChar c)
{
    return isNameStart(c) || isDigit(c);
}

} // namespace

ExpressionCompiler::ExpressionCompiler(QStringView text, const SymbolTable &symbols, int maxNesting,
                                       int maxInstructions)
    : m_text(text), m_symbols(symbols), m_maxNesting(maxNesting), m_maxInstructions(maxInstructions)
{
}

ParserProgram ExpressionCompiler::compile()
{
    // Resets all parse state, so a compile never sees leftovers of an earlier call on the same
    // compiler.
    m_program = {};
    m_next = 0;
    m_nesting = 0;
    m_stackDepth = 0;
    advance();
    // A text with no token, empty or blanks only, gives a default-constructed program with no
    // code.
    if (m_token.type == TokenType::End)
        return {};
    parseSum();
    // parseSum stops at the first token it cannot use; a ")" there has no opening bracket and is
    // reported as missing brackets, while any other leftover, such as the "2" of "1 2", goes to
    // failUnexpected.
    if (m_token.type == TokenType::RightBracket)
        fail(EParserError::MissingBrackets, m_token.start);
    if (m_token.type != TokenType::End)
        failUnexpected();
    return std::move(m_program);
}

void ExpressionCompiler::advance()
{
    qsizetype index = m_next;
    // Blanks are any QChar::isSpace characters, so tabs and line breaks between tokens are skipped
    // as well.
    while (index < m_text.size() && m_text[index].isSpace())
        ++index;
    m_token = Token{};
    m_token.start = index;
    m_token.blankBefore = index > m_next;
    if (index == m_text.size()) {
        m_next = index;
        return;
    }
    const QChar c = m_text[index];
    // A "." starts a number only when a digit follows it, so ".5" is a number while a lone "."
    // falls to the unexpected-character error below.
    if (isDigit(c) || (c == u'.' && index + 1 < m_text.size() && isDigit(m_text[index + 1]))) {
        readNumber(index);
        return;
    }
    if (isNameStart(c)) {
        qsizetype end = index + 1;
        while (end < m_text.size() && isNameCharacter(m_text[end]))
            ++end;
        m_token.type = TokenType::Name;
        m_token.length = end - index;
        m_next = end;
        return;
    }
    switch (c.unicode()) {
    case u'+':
        m_token.type = TokenType::Plus;
        break;
    case u'-':
        m_token.type = TokenType::Minus;
        break;
    case u'*':
        m_token.type = TokenType::Star;
        break;
    case u'/':
        m_token.type = TokenType::Slash;
        break;
    case u'^':
        m_token.type = TokenType::Caret;
        break;
    case u'(':
        m_token.type = TokenType::LeftBracket;
        break;
    case u')':
        m_token.type = TokenType::RightBracket;
        break;
    case u',':
        m_token.type = TokenType::Comma;
        break;
    default:
        fail(EParserError::SyntaxError, index,
             QStringLiteral("unexpected character \"%1\"").arg(m_text.mid(index, 1)));
    }
    m_token.length = 1;
    m_next = index + 1;
}

// Digits with an optional "." and fraction, then an optional exponent. The value is converted
// without any locale; a value beyond the range of long double is an error, one too small for it
// reads as 0.
void ExpressionCompiler::readNumber(qsizetype start)
{
    qsizetype end = start;
    while (end < m_text.size() && isDigit(m_text[end]))
        ++end;
    // The index of the "." or, without one, of the first character after the integer digits; for
    // ".5" it is start itself.
    const qsizetype pointIndex = end;
    if (end < m_text.size() && m_text[end] == u'.') {
        ++end;
        while (end < m_text.size() && isDigit(m_text[end]))
            ++end;
    }
    const qsizetype mantissaEnd = end;
    long long exponent = 0;
    if (end < m_text.size() && (m_text[end] == u'e' || m_text[end] == u'E')) {
        qsizetype digits = end + 1;
        bool negativeExponent = false;
        if (digits < m_text.size() && (m_text[digits] == u'+' || m_text[digits] == u'-')) {
            negativeExponent = m_text[digits] == u'-';
            ++digits;
        }
        // Without a digit the "E" is not part of the number: "2E" is 2 followed by a name.
        if (digits < m_text.size() && isDigit(m_text[digits])) {
            end = digits;
            while (end < m_text.size() && isDigit(m_text[end])) {
                // Saturates; the exact size of an absurd exponent does not matter below.
                exponent = std::min(exponent * 10 + (m_text[end].unicode() - u'0'), 1000000000LL);
                ++end;
            }
            if (negativeExponent)
                exponent = -exponent;
        }
    }

    // Every character taken is an ASCII digit, ".", "e", "E" or a sign, so the Latin-1 conversion
    // keeps the lexeme exactly.
    const QByteArray lexeme = m_text.mid(start, end - start).toLatin1();
    long double value = 0;
    const auto [parsedEnd, error]
        = std::from_chars(lexeme.constData(), lexeme.constData() + lexeme.size(), value);
    if (error == std::errc::result_out_of_range) {
        // from_chars does not tell overflow from underflow: the decimal magnitude does.
        qsizetype firstSignificant = start;
        while (firstSignificant < mantissaEnd
               && (m_text[firstSignificant] == u'0' || m_text[firstSignificant] == u'.'))
            ++firstSignificant;
        // This is the decimal exponent of the leading significant digit plus one: "123.4" gives 3,
        // and "0.0012" gives -2 (firstSignificant 4, pointIndex 1). With "1e5000", 1 + 5000 > 0 is
        // an overflow and fails; with "1e-5000", 1 - 5000 is not, so it reads as 0.
        const long long magnitude = firstSignificant < pointIndex
            ? pointIndex - firstSignificant
            : -(firstSignificant - pointIndex - 1);
        if (magnitude + exponent > 0)
            fail(EParserError::SyntaxError, start, QStringLiteral("number out of range"));
        value = 0;
    } else if (error != std::errc() || parsedEnd != lexeme.constData() + lexeme.size()) {
        fail(EParserError::SyntaxError, start, QStringLiteral("malformed number"));
    }
    m_token.type = TokenType::Number;
    m_token.length = end - start;
    m_token.number = value;
    m_next = end;
}

QStringView ExpressionCompiler::tokenText(const Token &token) const
{
    return m_text.mid(token.start, token.length);
}

void ExpressionCompiler::parseSum()
{
    parseProduct();
    while (m_token.type == TokenType::Plus || m_token.type == TokenType::Minus) {
        const auto operation = m_token.type == TokenType::Plus ? ParserProgram::Operation::Add
                                                               : ParserProgram::Operation::Subtract;
        // The right operand is compiled before its operation is appended, and each pass appends at
        // once, so 1-2-3 becomes 1 2 - 3 - and is left associative.
        advance();
        parseProduct();
        addInstruction(operation);
    }
}

void ExpressionCompiler::parseProduct()
{
    parseSigned();
    while (m_token.type == TokenType::Star || m_token.type == TokenType::Slash) {
        const auto operation = m_token.type == TokenType::Star ? ParserProgram::Operation::Multiply
                                                               : ParserProgram::Operation::Divide;
        advance();
        parseSigned();
        addInstruction(operation);
    }
}

void ExpressionCompiler::parseSigned()
{
    if (m_token.type != TokenType::Plus && m_token.type != TokenType::Minus) {
        parsePower();
        return;
    }
    const bool negative = m_token.type == TokenType::Minus;
    // Each sign counts as a nesting level, since a run such as "----1" recurses once per sign.
    enterNesting(m_token);
    advance();
    parseSigned();
    leaveNesting();
    if (negative)
        addInstruction(ParserProgram::Operation::Negate);
}

void ExpressionCompiler::parsePower()
{
    parseOperand();
    if (m_token.type != TokenType::Caret)
        return;
    enterNesting(m_token);
    advance();
    parseSigned(); // recursion makes "^" right associative: 2^3^2 is 2^9
    leaveNesting();
    addInstruction(ParserProgram::Operation::Power);
}

void ExpressionCompiler::parseOperand()
{
    // Copied because advance overwrites m_token before the number or name is used.
    const Token token = m_token;
    switch (token.type) {
    case TokenType::Number:
        addInstruction(ParserProgram::Operation::PushNumber, 0, token.number);
        advance();
        return;
    case TokenType::LeftBracket:
        enterNesting(token);
        advance();
        parseSum();
        expectClosingBracket(token);
        leaveNesting();
        advance();
        return;
    case TokenType::Name: {
        const QString name = tokenText(token).toString();
        // The table is keyed by upper-case names, so "sin", "Sin" and "SIN" find the same symbol.
        const auto symbol = m_symbols.constFind(name.toUpper());
        if (symbol == m_symbols.constEnd())
            fail(EParserError::SyntaxError, token.start,
                 QStringLiteral("unknown name \"%1\"").arg(name));
        if (symbol->argumentCount == 0) {
            addInstruction(ParserProgram::Operation::PushVariable, symbol->index);
            advance();
        } else {
            parseCall(token, *symbol);
        }
        return;
    }
    default:
        // Reached where an operand was due but an operator, ")", "," or the end stands.
        fail(EParserError::SyntaxError, token.start, QStringLiteral("missing operand"));
    }
}

void ExpressionCompiler::parseCall(const Token &nameToken, const Symbol &symbol)
{
    const QString name = tokenText(nameToken).toString().toUpper();
    advance();
    // A function name without a following "(" is reported as missing brackets at the name's
    // position.
    if (m_token.type != TokenType::LeftBracket)
        fail(EParserError::MissingBrackets, nameToken.start);
    const Token openingBracket = m_token;
    // The whole call counts as one nesting level, taken at its opening bracket, however many
    // arguments it has.
    enterNesting(openingBracket);
    const QString arityError = symbol.argumentCount == 1
        ? QStringLiteral("%1 needs 1 argument").arg(name)
        : QStringLiteral("%1 needs %2 arguments").arg(name).arg(symbol.argumentCount);
    for (int argument = 0; argument < symbol.argumentCount; ++argument) {
        advance(); // past "(" or ","
        parseSum();
        const bool last = argument + 1 == symbol.argumentCount;
        // Every argument but the last must end at a comma: a ")" there means too few arguments,
        // and anything else is a missing bracket or an unexpected token.
        if (!last && m_token.type != TokenType::Comma) {
            if (m_token.type == TokenType::RightBracket)
                fail(EParserError::SyntaxError, m_token.start, arityError);
            expectClosingBracket(openingBracket); // reports the end of text or a stray token
        }
    }
    // A comma after the last argument means too many arguments, as in MAX(1,2,3).
    if (m_token.type == TokenType::Comma)
        fail(EParserError::SyntaxError, m_token.start, arityError);
    expectClosingBracket(openingBracket);
    leaveNesting();
    advance();
    addInstruction(symbol.argumentCount == 1 ? ParserProgram::Operation::CallOneArgument
                                             : ParserProgram::Operation::CallTwoArguments,
                   symbol.index);
}

void ExpressionCompiler::expectClosingBracket(const Token &openingBracket)
{
    if (m_token.type == TokenType::RightBracket)
        return;
    if (m_token.type == TokenType::End)
        fail(EParserError::MissingBrackets, openingBracket.start);
    failUnexpected();
}

void ExpressionCompiler::enterNesting(const Token &token)
{
    // Incremented before the check, so maxNesting levels are allowed and the next one fails.
    if (++m_nesting > m_maxNesting)
        fail(EParserError::TooManyNestings, token.start);
}

void ExpressionCompiler::addInstruction(ParserProgram::Operation operation, int index,
                                        long double number)
{
    // Checked before appending, so the code never grows past maxInstructions; the error points at
    // the current token.
    if (m_program.code.size() >= m_maxInstructions)
        fail(EParserError::TooComplex, m_token.start);
    // Pushes raise the depth, Negate and one-argument calls replace the top, and the binary
    // operations and two-argument calls take two values and leave one. For "1+2*3" the depths run
    // 1, 2, 3, 2, 1, so stackSize ends at 3.
    switch (operation) {
    case ParserProgram::Operation::PushNumber:
    case ParserProgram::Operation::PushVariable:
        m_program.stackSize = std::max(m_program.stackSize, ++m_stackDepth);
        break;
    case ParserProgram::Operation::Negate:
    case ParserProgram::Operation::CallOneArgument:
        break;
    case ParserProgram::Operation::Add:
    case ParserProgram::Operation::Subtract:
    case ParserProgram::Operation::Multiply:
    case ParserProgram::Operation::Divide:
    case ParserProgram::Operation::Power:
    case ParserProgram::Operation::CallTwoArguments:
        --m_stackDepth;
        break;
    }
    m_program.code.append({operation, index, number});
}

void ExpressionCompiler::fail(EParserError::Kind kind, qsizetype index, const QString &detail) const
{
    // Positions in errors are 1-based: an error at index 0 reports position 1.
    const int position = int(index) + 1;
    QString message = EParserError::text(kind);
    // Only syntax errors carry a detail and the position in their message; the other kinds use
    // their standard text, with the position kept on the exception.
    if (kind == EParserError::SyntaxError)
        message += QStringLiteral(" %1 at position %2").arg(detail).arg(position);
    throw EParserError(kind, message, position);
}

void ExpressionCompiler::failUnexpected() const
{
    const bool startsOperand = m_token.type == TokenType::Number || m_token.type == TokenType::Name
        || m_token.type == TokenType::LeftBracket;
    // A token that could start an operand, after blanks, where an operator was due, is the case "1
    // 2"; without a blank, as in "2x", it is reported as unexpected.
    if (startsOperand && m_token.blankBefore)
        fail(EParserError::HasBlanks, m_token.start);
    if (m_token.type == TokenType::End)
        fail(EParserError::SyntaxError, m_token.start, QStringLiteral("unexpected end"));
    fail(EParserError::SyntaxError, m_token.start,
         QStringLiteral("unexpected \"%1\"").arg(tokenText(m_token)));
}
