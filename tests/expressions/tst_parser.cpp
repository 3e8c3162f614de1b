// Tests of the expression parser: values of the registered names and operators, the error
// texts and where they are raised, the SUM and COUNA handlers, and the limits.
#include "parser.h"

#include <QTest>

#include <cfloat>
#include <cmath>
#include <numbers>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Kept as a double because the expected column of values_data holds doubles.
constexpr double Pi = std::numbers::pi;

// Compares within 1e-15 relative to the expected value, or absolutely when its magnitude is below
// 1. For example, expected 1000 allows 1e-12 and expected 0 allows 1e-15. This covers the rounding
// of expected values that were computed in double.
bool closeTo(long double actual, long double expected)
{
    return std::fabs(actual - expected) <= 1e-15L * std::max(1.0L, std::fabs(expected));
}

// Seventeen significant digits are enough to tell any two doubles apart, so failure messages show
// where a result differs. The value is narrowed to double first.
QString describe(long double value)
{
    return QString::number(double(value), 'g', 17);
}

// Evaluates `expression` once in a fresh parser.
long double evaluate(const QString &expression)
{
    TParser parser;
    parser.SetExpression(expression);
    return parser.CalcValue();
}

// Builds the deeply nested and very long texts used by the limit rows. A count of 0 gives an empty
// string.
QString repeated(const QString &text, int count)
{
    QString result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

} // namespace

// Each pair of `_data` and plain slots is one data-driven test. QTest runs the plain slot once per
// row added by its `_data` partner.
class TestParser : public QObject {
    Q_OBJECT

private slots:
    void values_data();
    void values();
    void errors_data();
    void errors();
    void failedReadLeavesNothing();
    void emptyTextEvaluatesToZero_data();
    void emptyTextEvaluatesToZero();
    void handlersAreCalledOnceInTextOrder_data();
    void handlersAreCalledOnceInTextOrder();
    void withoutHandlersSumAndCountaReturnTheirArgument();
    void handlerExceptionLeavesParserUsable();
    void expressionReplacedByHandlerDuringEvaluation();
    void readOnceEvaluatedWithCurrentVariables();
    void randomFunctions();
    void eightyBitPrecision();
    void hugeNumbers();
    void nestingIsBounded_data();
    void nestingIsBounded();
};

// Every row evaluates in a fresh parser through evaluate(), so no variable is set and no handler
// is installed.
void TestParser::values_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<double>("expected");

    // Variables: never set by the report, they read 0.
    for (const char *name : {"A", "B", "C", "D", "E", "X", "Y", "T"})
        QTest::addRow("variable %s reads 0", name) << QString::fromLatin1(name) << 0.0;
    // The lower-case name reaches the same variable X, which reads 0, so the sum is 1.
    QTest::newRow("variable in lower case") << u"x+1"_s << 1.0;

    // One-argument functions.
    QTest::newRow("TAN") << u"TAN(0.5)"_s << std::tan(0.5);
    QTest::newRow("SIN") << u"SIN(0.5)"_s << std::sin(0.5);
    QTest::newRow("COS") << u"COS(0.5)"_s << std::cos(0.5);
    QTest::newRow("SINH") << u"SINH(0.5)"_s << std::sinh(0.5);
    QTest::newRow("COSH") << u"COSH(0.5)"_s << std::cosh(0.5);
    // ARCTAN(1) is pi/4, about 0.785.
    QTest::newRow("ARCTAN") << u"ARCTAN(1)"_s << Pi / 4;
    QTest::newRow("COTAN") << u"COTAN(0.5)"_s << 1 / std::tan(0.5);
    // ARG gives the angle of a real number: pi for a negative one and 0 for a positive one.
    QTest::newRow("ARG of a negative number") << u"ARG(-2)"_s << Pi;
    QTest::newRow("ARG of a positive number") << u"ARG(2)"_s << 0.0;
    QTest::newRow("EXP") << u"EXP(1)"_s << std::numbers::e;
    QTest::newRow("LN") << u"LN(10)"_s << std::log(10.0);
    QTest::newRow("LOG10") << u"LOG10(1000)"_s << 3.0;
    QTest::newRow("LOG2") << u"LOG2(0.125)"_s << -3.0;
    QTest::newRow("SQR squares") << u"SQR(-3)"_s << 9.0;
    QTest::newRow("SQRT") << u"SQRT(2)"_s << std::sqrt(2.0);
    QTest::newRow("ABS") << u"ABS(-2.5)"_s << 2.5;
    // TRUNC and INT both drop the fraction toward zero, so -2.7 gives -2. FLOOR goes down instead,
    // so -2.2 gives -3.
    QTest::newRow("TRUNC toward zero") << u"TRUNC(-2.7)"_s << -2.0;
    QTest::newRow("INT toward zero") << u"INT(-2.7)"_s << -2.0;
    QTest::newRow("CEIL") << u"CEIL(-2.7)"_s << -2.0;
    QTest::newRow("FLOOR") << u"FLOOR(-2.2)"_s << -3.0;
    // HEAV is a step: 0 below zero, and 1 at zero and above.
    QTest::newRow("HEAV below zero") << u"HEAV(-0.1)"_s << 0.0;
    QTest::newRow("HEAV at zero") << u"HEAV(0)"_s << 1.0;
    // HEAVY(-2) is 0 and HEAVY(3) is 1, giving 1.
    QTest::newRow("HEAVY, as the formula list offers it") << u"HEAVY(-2)+HEAVY(3)"_s << 1.0;
    QTest::newRow("SIGN negative") << u"SIGN(-7)"_s << -1.0;
    QTest::newRow("SIGN zero") << u"SIGN(0)"_s << 0.0;
    QTest::newRow("SIGN positive") << u"SIGN(0.2)"_s << 1.0;
    // ZERO gives 1 exactly when its argument is 0.
    QTest::newRow("ZERO of zero") << u"ZERO(0)"_s << 1.0;
    QTest::newRow("ZERO of non-zero") << u"ZERO(3)"_s << 0.0;
    // PH shifts an angle by a whole turn of 2 pi: 7 becomes about 0.717 and -4 becomes about
    // 2.283. An angle of 1 needs no shift.
    QTest::newRow("PH brings an angle into range") << u"PH(7)"_s << 7 - 2 * Pi;
    QTest::newRow("PH of a negative angle") << u"PH(-4)"_s << -4 + 2 * Pi;
    QTest::newRow("PH keeps an angle in range") << u"PH(1)"_s << 1.0;

    // Two-argument functions.
    QTest::newRow("MAX") << u"MAX(2,-5)"_s << 2.0;
    QTest::newRow("MIN") << u"MIN(2,-5)"_s << -5.0;
    QTest::newRow("POWER") << u"POWER(2,0.5)"_s << std::sqrt(2.0);
    QTest::newRow("POWER negative base whole exponent") << u"POWER(-2,3)"_s << -8.0;
    // The exponent 3.9 is truncated to 3, giving 8. In the next row, (-2)^-2 is 1/4.
    QTest::newRow("INTPOWER truncates the exponent") << u"INTPOWER(2,3.9)"_s << 8.0;
    QTest::newRow("INTPOWER negative exponent") << u"INTPOWER(-2,-2)"_s << 0.25;
    // The base comes first, so LOGN(2,8) is log2 of 8, which is 3.
    QTest::newRow("LOGN base first") << u"LOGN(2,8)"_s << 3.0;

    // Operators, precedence and associativity.
    QTest::newRow("product before sum") << u"1+2*3"_s << 7.0;
    QTest::newRow("brackets first") << u"(1+2)*3"_s << 9.0;
    QTest::newRow("minus is left associative") << u"10-4-3"_s << 3.0;
    QTest::newRow("division is left associative") << u"100/10/5"_s << 2.0;
    QTest::newRow("mixed product left to right") << u"6/3*2"_s << 4.0;
    // Read as 2^(3^2) = 2^9 = 512, not (2^3)^2 = 64.
    QTest::newRow("power is right associative") << u"2^3^2"_s << 512.0;
    QTest::newRow("power before product") << u"2*3^2"_s << 18.0;
    // The power binds before the sign: -(2^2) = -4.
    QTest::newRow("power before unary minus") << u"-2^2"_s << -4.0;
    // A sign may follow ^ directly.
    QTest::newRow("negative exponent") << u"2^-1"_s << 0.5;
    QTest::newRow("unary minus after operator") << u"2*-3"_s << -6.0;
    // Read as 5 - (-3).
    QTest::newRow("subtracting a negative value") << u"5--3"_s << 8.0;
    QTest::newRow("dividing by a negative value") << u"8/-2"_s << -4.0;
    // The three signs combine: minus, plus, minus gives plus.
    QTest::newRow("repeated signs") << u"-+-2"_s << 2.0;
    QTest::newRow("unary minus before brackets") << u"-(2+3)*2"_s << -10.0;
    QTest::newRow("unary plus") << u"+5"_s << 5.0;
    QTest::newRow("function of an expression") << u"SQRT(9+16)*2"_s << 10.0;
    QTest::newRow("nested calls") << u"MAX(MIN(1,2),ABS(-1.5))"_s << 1.5;

    // Numbers as the float-to-text conversion writes them, and a few more.
    QTest::newRow("fraction") << u"0.25"_s << 0.25;
    QTest::newRow("no integer digits") << u".5"_s << 0.5;
    // A trailing point with no fraction digits still reads as 5.
    QTest::newRow("no fraction digits") << u"5."_s << 5.0;
    QTest::newRow("exponent") << u"1E20"_s << 1e20;
    QTest::newRow("negative exponent in a number") << u"1.5E-5"_s << 1.5e-5;
    QTest::newRow("exponent with plus and lower case e") << u"2.5e+2"_s << 250.0;
    // The product is -2.46e-5.
    QTest::newRow("substituted negative value") << u"-1.23E-5*2"_s << -2.46e-5;
    // E standing alone is the variable, which reads 0, not an exponent marker.
    QTest::newRow("variable E is not an exponent") << u"2*E"_s << 0.0;

    // Names without regard to case; blanks between tokens.
    QTest::newRow("function in lower case") << u"sin(0.5)"_s << std::sin(0.5);
    QTest::newRow("function in mixed case") << u"Sin(0.5)"_s << std::sin(0.5);
    // Mixed case resolves to COUNA. With no handler installed it returns its argument, 3.
    QTest::newRow("CounA as the report writes it") << u"CounA(3)"_s << 3.0;
    QTest::newRow("blanks around operators") << u" 1 + 2 * 3 "_s << 7.0;
    QTest::newRow("blanks around brackets and commas") << u"MAX ( 1 , 2 )"_s << 2.0;
    // A blank after a sign is accepted, unlike a blank between two operands, which raises
    // HasBlanks.
    QTest::newRow("blank after a sign") << u"- 2"_s << -2.0;
}

// A failure message shows both values with 17 digits.
void TestParser::values()
{
    QFETCH(QString, expression);
    QFETCH(double, expected);
    const long double actual = evaluate(expression);
    QVERIFY2(closeTo(actual, expected),
             qPrintable(describe(actual) + u" instead of "_s + describe(expected)));
}

// raisedWhileReading tells whether SetExpression or CalcValue must throw. kind is stored and
// compared as an int.
void TestParser::errors_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<bool>("raisedWhileReading"); // else by CalcValue
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");

    // These two helpers fix the second column, so each row states only its text, kind and message.
    const auto reading = [](const char *name, const QString &expression, EParserError::Kind kind,
                            const QString &message) {
        QTest::newRow(name) << expression << true << int(kind) << message;
    };
    const auto computing = [](const char *name, const QString &expression, EParserError::Kind kind,
                              const QString &message) {
        QTest::newRow(name) << expression << false << int(kind) << message;
    };

    const QString blanks = u"Expression has blanks"_s;
    // Blanks between tokens that would otherwise run together raise HasBlanks. Blanks around
    // operators and brackets are accepted, as the values rows show.
    reading("blank between numbers", u"1 2"_s, EParserError::HasBlanks, blanks);
    reading("blank between arguments", u"MAX(1 2,3)"_s, EParserError::HasBlanks, blanks);
    reading("blank before a bracket", u"2 (3)"_s, EParserError::HasBlanks, blanks);
    // Positions count from 1, and the error names the first unknown word.
    reading("label text with a blank", u"Total: 12.5"_s, EParserError::SyntaxError,
            u"Error parsing expression: unknown name \"Total\" at position 1"_s);

    const QString brackets = u"Missing brackets in expression"_s;
    reading("unclosed bracket", u"(1+2"_s, EParserError::MissingBrackets, brackets);
    reading("unopened bracket", u"1+2)"_s, EParserError::MissingBrackets, brackets);
    reading("unclosed argument list", u"SIN(1"_s, EParserError::MissingBrackets, brackets);
    // A function name not followed by "(" counts as missing brackets, not as a syntax error.
    reading("function without argument list", u"SIN+1"_s, EParserError::MissingBrackets, brackets);
    reading("function name alone", u"sqrt"_s, EParserError::MissingBrackets, brackets);

    const auto syntax = [](const char *detail) {
        return u"Error parsing expression: "_s + QString::fromLatin1(detail);
    };
    // Position 3 is one past the end of the two-character text, where an operand was expected.
    reading("operand missing at the end", u"1+"_s, EParserError::SyntaxError,
            syntax("missing operand at position 3"));
    // Position 3 is the "*", which stands where an operand should be.
    reading("two operators", u"1+*2"_s, EParserError::SyntaxError,
            syntax("missing operand at position 3"));
    // Position 2 is the ")" of the empty brackets.
    reading("empty brackets", u"()"_s, EParserError::SyntaxError,
            syntax("missing operand at position 2"));
    reading("unknown character", u"2#3"_s, EParserError::SyntaxError,
            syntax("unexpected character \"#\" at position 2"));
    // IF is not a name this parser knows.
    reading("IF statement left for the statement evaluator", u"2+IF[1>0,1,2]"_s,
            EParserError::SyntaxError, syntax("unknown name \"IF\" at position 3"));
    reading("unknown function", u"FOO(1)"_s, EParserError::SyntaxError,
            syntax("unknown name \"FOO\" at position 1"));
    // The name is reported in upper case. Position 6 is the closing bracket in "max(1)" and the
    // comma in "SIN(1,2)".
    reading("too few arguments", u"max(1)"_s, EParserError::SyntaxError,
            syntax("MAX needs 2 arguments at position 6"));
    reading("too many arguments", u"SIN(1,2)"_s, EParserError::SyntaxError,
            syntax("SIN needs 1 argument at position 6"));
    reading("no implicit multiplication", u"2(3)"_s, EParserError::SyntaxError,
            syntax("unexpected \"(\" at position 2"));
    reading("variable called like a function", u"X(1)"_s, EParserError::SyntaxError,
            syntax("unexpected \"(\" at position 2"));
    reading("comma is not a decimal point", u"1,5"_s, EParserError::SyntaxError,
            syntax("unexpected \",\" at position 2"));
    // "1.2" reads as a number, and the rest, ".3", is reported at its first character, position 4.
    reading("two decimal points", u"1.2.3"_s, EParserError::SyntaxError,
            syntax("unexpected \".3\" at position 4"));
    // The position is that of the number's first digit, position 3, not of the whole text.
    reading("number beyond the 80-bit range", u"2*1E5000"_s, EParserError::SyntaxError,
            syntax("number out of range at position 3"));
    // A 1 followed by 5000 zeros is 10^5000, beyond the 80-bit maximum of about 1.19E4932.
    reading("huge number written out", u"1"_s + QString(5000, u'0'), EParserError::SyntaxError,
            syntax("number out of range at position 1"));

    const QString nestings = u"Expression contains too many nestings"_s;
    // Sixty-five levels each of brackets, calls, signs and right-associative powers are all
    // expected to raise TooManyNestings. A power chain nests because each ^ holds the rest of the
    // chain as its right operand.
    reading("brackets nested too deep", repeated(u"("_s, 65) + u"1"_s + repeated(u")"_s, 65),
            EParserError::TooManyNestings, nestings);
    reading("calls nested too deep", repeated(u"ABS("_s, 65) + u"1"_s + repeated(u")"_s, 65),
            EParserError::TooManyNestings, nestings);
    reading("signs nested too deep", repeated(u"-"_s, 65) + u"1"_s, EParserError::TooManyNestings,
            nestings);
    reading("powers nested too deep", repeated(u"1^"_s, 65) + u"1"_s, EParserError::TooManyNestings,
            nestings);
    // This sum is flat, with 3000 additions and no nesting, yet it raises TooComplex. A flat sum
    // of 1000 additions is accepted in nestingIsBounded_data.
    reading("too many operations", u"1"_s + repeated(u"+1"_s, 3000), EParserError::TooComplex,
            u"Expression is too complex"_s);

    const QString byZero = u"Division by zero"_s;
    // All these cases, including 0/0 and zero to a negative power, raise DivisionByZero rather
    // than InvalidArgument.
    computing("division by zero", u"1/0"_s, EParserError::DivisionByZero, byZero);
    computing("division by a computed zero", u"1/(2-2)"_s, EParserError::DivisionByZero, byZero);
    computing("zero divided by zero", u"0/0"_s, EParserError::DivisionByZero, byZero);
    computing("COTAN at zero", u"COTAN(0)"_s, EParserError::DivisionByZero, byZero);
    computing("zero to a negative power", u"0^-1"_s, EParserError::DivisionByZero, byZero);
    computing("POWER of zero, negative", u"POWER(0,-2)"_s, EParserError::DivisionByZero, byZero);
    computing("INTPOWER of zero, negative", u"INTPOWER(0,-1)"_s, EParserError::DivisionByZero,
              byZero);

    // The message names the function, or the operator "^" when it is written as an operator.
    const auto invalid
        = [](const char *name) { return u"Invalid argument to "_s + QString::fromLatin1(name); };
    computing("square root of a negative number", u"SQRT(-1)"_s, EParserError::InvalidArgument,
              invalid("SQRT"));
    computing("LN of zero", u"LN(0)"_s, EParserError::InvalidArgument, invalid("LN"));
    computing("LN of a negative number", u"ln(-1)"_s, EParserError::InvalidArgument, invalid("LN"));
    computing("LOG10 of zero", u"LOG10(0)"_s, EParserError::InvalidArgument, invalid("LOG10"));
    computing("LOG2 of a negative number", u"LOG2(-4)"_s, EParserError::InvalidArgument,
              invalid("LOG2"));
    computing("LOGN to base 1", u"LOGN(1,5)"_s, EParserError::InvalidArgument, invalid("LOGN"));
    computing("LOGN to a negative base", u"LOGN(-2,4)"_s, EParserError::InvalidArgument,
              invalid("LOGN"));
    computing("LOGN of zero", u"LOGN(2,0)"_s, EParserError::InvalidArgument, invalid("LOGN"));
    // The exponent 1/3 is not whole, so a negative base is rejected even though a real cube root
    // exists.
    computing("negative base, fractional exponent", u"POWER(-8,1/3)"_s,
              EParserError::InvalidArgument, invalid("POWER"));
    computing("operator with negative base, fractional exponent", u"(-8)^0.5"_s,
              EParserError::InvalidArgument, invalid("^"));

    const QString overflow = u"Floating point overflow"_s;
    // 1E4000 on its own reads fine, but the product 1E8000 exceeds the range.
    computing("product beyond the range", u"1E4000*1E4000"_s, EParserError::Overflow, overflow);
    // The sum, 2E4932, exceeds the 80-bit maximum of about 1.19E4932.
    computing("sum beyond the range", u"1E4932+1E4932"_s, EParserError::Overflow, overflow);
    computing("EXP beyond the range", u"EXP(100000)"_s, EParserError::Overflow, overflow);
    computing("COSH beyond the range", u"COSH(-100000)"_s, EParserError::Overflow, overflow);
    computing("INTPOWER beyond the range", u"INTPOWER(10,5000)"_s, EParserError::Overflow,
              overflow);
    // The quotient is 1E8000.
    computing("division beyond the range", u"1E4000/1E-4000"_s, EParserError::Overflow, overflow);
}

// The reading flag turns false only after SetExpression returns, so the catch block can tell which
// phase threw. Reaching QFAIL means nothing threw. message() and what() must give the same text.
void TestParser::errors()
{
    QFETCH(QString, expression);
    QFETCH(bool, raisedWhileReading);
    QFETCH(int, kind);
    QFETCH(QString, message);

    TParser parser;
    bool reading = true;
    try {
        parser.SetExpression(expression);
        reading = false;
        const long double value = parser.CalcValue();
        QFAIL(qPrintable(u"no error; the value is "_s + describe(value)));
    } catch (const EParserError &error) {
        QCOMPARE(error.message(), message);
        QCOMPARE(QString::fromStdString(error.what()), message);
        QCOMPARE(int(error.kind()), kind);
        QCOMPARE(reading, raisedWhileReading);
    }
}

// After a failed read the earlier program "1+2" is gone, not kept. The parser is empty, its text
// is empty and it evaluates to 0.
void TestParser::failedReadLeavesNothing()
{
    TParser parser;
    parser.SetExpression(u"1+2"_s);
    QVERIFY_THROWS_EXCEPTION(EParserError, parser.SetExpression(u"1+"_s));
    QVERIFY(parser.isEmpty());
    QCOMPARE(parser.Expression(), QString());
    QCOMPARE(double(parser.CalcValue()), 0.0);
}

void TestParser::emptyTextEvaluatesToZero_data()
{
    QTest::addColumn<QString>("expression");
    QTest::newRow("empty") << QString();
    // Text made only of blanks and tabs counts as empty.
    QTest::newRow("blanks only") << u"  \t "_s;
}

// Reading "5" first shows that the empty text replaces a program already held. Expression()
// returns the text as given, blanks included.
void TestParser::emptyTextEvaluatesToZero()
{
    QFETCH(QString, expression);
    TParser parser;
    parser.SetExpression(u"5"_s);
    parser.SetExpression(expression);
    QVERIFY(parser.isEmpty());
    QCOMPARE(parser.Expression(), expression);
    QCOMPARE(double(parser.CalcValue()), 0.0);
}

// Expected values follow the handlers: each sum argument gains 10 and each count argument gains
// 1000.
void TestParser::handlersAreCalledOnceInTextOrder_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<double>("expected");

    // The handlers below add 10 to a sum's argument and 1000 to a count's.
    QTest::newRow("two sums") << u"SUM(2)+SUM(3)"_s << QStringList{u"SUM 2"_s, u"SUM 3"_s} << 25.0;
    // SUM(1)=11, COUNA(-1)=999, sum(2)=12 and CounA(0)=1000.
    QTest::newRow("sums and counts mixed")
        << u"SUM(1)*COUNA(-1)-sum(2)+CounA(0)"_s
        << QStringList{u"SUM 1"_s, u"COUNA -1"_s, u"SUM 2"_s, u"COUNA 0"_s}
        << 11.0 * 999.0 - 12.0 + 1000.0;
    // COUNA(2) returns 1002, which SUM then logs and raises to 1012.
    QTest::newRow("inner call first")
        << u"SUM(COUNA(2))"_s << QStringList{u"COUNA 2"_s, u"SUM 1002"_s} << 1012.0;
    QTest::newRow("arguments of a two-argument function")
        << u"MAX(SUM(1),COUNA(2))"_s << QStringList{u"SUM 1"_s, u"COUNA 2"_s} << 1002.0;
    // SUM gives 1, 0 and 2, so 1^(0^2) = 1^0 = 1. The log still follows text order even though the
    // power groups to the right.
    QTest::newRow("operands of a right-associative power")
        << u"SUM(-9)^SUM(-10)^SUM(-8)"_s << QStringList{u"SUM -9"_s, u"SUM -10"_s, u"SUM -8"_s}
        << 1.0;
    QTest::newRow("later operand binds tighter")
        << u"SUM(1)+SUM(2)*SUM(3)"_s << QStringList{u"SUM 1"_s, u"SUM 2"_s, u"SUM 3"_s}
        << 11.0 + 12.0 * 13.0;
    // -(11-12) = 1.
    QTest::newRow("under a sign and brackets")
        << u"-(SUM(1)-SUM(2))"_s << QStringList{u"SUM 1"_s, u"SUM 2"_s} << 1.0;
}

// A program is read once and evaluated three times. Each evaluation must call each handler once in
// text order and give the same value, so changes made by one run's handlers do not carry into the
// next.
void TestParser::handlersAreCalledOnceInTextOrder()
{
    QFETCH(QString, expression);
    QFETCH(QStringList, calls);
    QFETCH(double, expected);

    TParser parser;
    QStringList log;
    // The argument arrives by reference, and the changed value becomes the value of the call.
    parser.OnSum = [&log](long double &x) {
        log << u"SUM "_s + describe(x);
        x += 10;
    };
    parser.OnCount = [&log](long double &n) {
        log << u"COUNA "_s + describe(n);
        n += 1000;
    };
    parser.SetExpression(expression);
    QVERIFY(log.isEmpty()); // reading calls nothing
    for (int evaluation = 0; evaluation < 3; ++evaluation) {
        log.clear();
        const long double value = parser.CalcValue();
        QCOMPARE(log, calls);
        QVERIFY2(closeTo(value, expected), qPrintable(describe(value)));
    }
}

// With no handlers, SUM and COUNA return their arguments: 2.5+4 = 6.5.
void TestParser::withoutHandlersSumAndCountaReturnTheirArgument()
{
    QCOMPARE(double(evaluate(u"SUM(2.5)+COUNA(4)"_s)), 6.5);
}

// The third SUM call throws. The exception leaves CalcValue as std::out_of_range, and the parser
// can still evaluate afterwards.
void TestParser::handlerExceptionLeavesParserUsable()
{
    TParser parser;
    int sums = 0;
    parser.OnSum = [&sums](long double &) {
        if (++sums > 2)
            throw std::out_of_range("too many sums");
    };
    parser.SetExpression(u"SUM(1)+SUM(2)+SUM(3)"_s);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, parser.CalcValue());
    QCOMPARE(sums, 3);

    // With the handler cleared, SUM returns its argument again: 1+2+3 = 6.
    parser.OnSum = nullptr;
    QCOMPARE(double(parser.CalcValue()), 6.0);
}

// A handler may read a new expression into the parser that called it: the evaluation in
// progress finishes with the program it started with.
void TestParser::expressionReplacedByHandlerDuringEvaluation()
{
    // Both COUNA calls read "100" into the parser, yet the running evaluation finishes the old
    // program: 1+9+2 = 12. The next CalcValue then uses the new text.
    TParser parser;
    parser.OnCount = [&parser](long double &) { parser.SetExpression(u"100"_s); };
    parser.SetExpression(u"COUNA(1)+SQR(3)+COUNA(2)"_s);
    QCOMPARE(double(parser.CalcValue()), 12.0);
    QCOMPARE(parser.Expression(), u"100"_s);
    QCOMPARE(double(parser.CalcValue()), 100.0);
}

// The program is read once, and each CalcValue uses the variable values current at that call. For
// record 3 this gives 3*2+0.5 = 6.5.
void TestParser::readOnceEvaluatedWithCurrentVariables()
{
    TParser parser;
    parser.SetExpression(u"x*2+y"_s);
    for (int record = 1; record <= 3; ++record) {
        QVERIFY(parser.setVariable(u"X"_s, record));
        QVERIFY(parser.setVariable(u"y"_s, 0.5L));
        QCOMPARE(double(parser.CalcValue()), record * 2 + 0.5);
    }
    QCOMPARE(double(parser.variable(u"x"_s).value_or(-1)), 3.0);
    // setVariable refuses a function name, and variable() has no value for Z.
    QVERIFY(!parser.setVariable(u"SIN"_s, 1));
    QVERIFY(!parser.variable(u"Z"_s).has_value());
}

// With seed 7, RANDOM(6) gives whole numbers from 0 to 5, and all six appear in 1000 draws.
// RND(-4) stays in (-4, 0].
void TestParser::randomFunctions()
{
    TParser parser;
    parser.setRandomSeed(7);
    parser.SetExpression(u"RANDOM(6)"_s);
    QSet<int> faces;
    for (int draw = 0; draw < 1000; ++draw) {
        const long double value = parser.CalcValue();
        QVERIFY(value == std::trunc(value));
        QVERIFY2(value >= 0 && value < 6, qPrintable(describe(value)));
        faces.insert(int(value));
    }
    QCOMPARE(faces.size(), 6);

    parser.SetExpression(u"RND(-4)"_s);
    long double smallest = 0;
    for (int draw = 0; draw < 1000; ++draw) {
        const long double value = parser.CalcValue();
        QVERIFY2(value > -4 && value <= 0, qPrintable(describe(value)));
        smallest = std::min(smallest, value);
    }
    QVERIFY(smallest < -3); // spread over the whole interval

    // RANDOM(0.9) can only give 0.
    QCOMPARE(double(evaluate(u"RANDOM(0.9)"_s)), 0.0);

    // Two parsers with the same seed draw the same first value, whatever the case of the name.
    TParser first, second;
    first.setRandomSeed(42);
    second.setRandomSeed(42);
    first.SetExpression(u"RND(1)"_s);
    second.SetExpression(u"rnd(1)"_s);
    QVERIFY(first.CalcValue() == second.CalcValue());
}

// Shows that arithmetic runs in 80-bit long double rather than double.
void TestParser::eightyBitPrecision()
{
    // A 64-bit double would lose the 1E-18 in the sum and give 0; the 64-bit mantissa keeps it
    // to within one unit in the last place of 1 (2^-63, about 1.1E-19).
    const long double value = evaluate(u"(1+1E-18)-1"_s);
    QVERIFY2(std::fabs(value - 1e-18L) <= 0x1p-63L, qPrintable(describe(value)));
    // The smallest positive double written as text reads back as a normal 80-bit number.
    QVERIFY(evaluate(u"4.94065645841247E-324*2"_s) > 9e-324L);
}

// 1E4000 reads within the 80-bit range. 1.797E308 times 10 goes past the double maximum and is
// still held.
void TestParser::hugeNumbers()
{
    QVERIFY(evaluate(u"1E4000"_s) > 9.9e3999L);
    QVERIFY(closeTo(evaluate(u"1E4000/1E3999"_s), 10));
    QVERIFY(closeTo(evaluate(u"1.79769313486232E308*10"_s), 1.79769313486232e309L));
    QVERIFY(closeTo(evaluate(u"-1E4000*1E900"_s), -1e4900L));
    // 1E-5000 underflows to 0 without an error. The long text with 5003 zeros after the point
    // means 1E-5004 times 1E10, which is 1E-4994. That is still below the smallest positive 80-bit
    // value, so it reads as 0.
    QCOMPARE(double(evaluate(u"1E-5000"_s)), 0.0); // too small to hold: reads as 0
    QCOMPARE(double(evaluate(u"0.000"_s + QString(5000, u'0') + u"1E10"_s)), 0.0);
    // Twenty digits exceed a double's 53-bit mantissa, and the comparison allows 1e-15 relative
    // error.
    QVERIFY(closeTo(evaluate(u"12345678901234567890"_s), 12345678901234567890.0L));
}

// Exactly MaxNesting brackets or calls are accepted. A sign inside calls at the limit adds one
// level and is rejected. A hundred thousand levels raise TooManyNestings rather than being read.
void TestParser::nestingIsBounded_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<bool>("accepted");

    const int limit = TCustomParser::MaxNesting;
    QTest::newRow("brackets at the limit")
        << repeated(u"("_s, limit) + u"1"_s + repeated(u")"_s, limit) << true;
    QTest::newRow("calls at the limit")
        << repeated(u"ABS("_s, limit) + u"1"_s + repeated(u")"_s, limit) << true;
    QTest::newRow("a sign inside calls at the limit")
        << repeated(u"ABS("_s, limit) + u"-1"_s + repeated(u")"_s, limit) << false;
    QTest::newRow("a hundred thousand brackets")
        << repeated(u"("_s, 100000) + u"1"_s + repeated(u")"_s, 100000) << false;
    QTest::newRow("a hundred thousand signs") << repeated(u"-"_s, 100000) + u"1"_s << false;
    QTest::newRow("long flat sum is not nesting") << u"1"_s + repeated(u"+1"_s, 1000) << true;
}

// Every accepted row evaluates to 1 or to 1001, so a magnitude of at least 1 shows it was
// computed. Every rejected row must fail as TooManyNestings.
void TestParser::nestingIsBounded()
{
    QFETCH(QString, expression);
    QFETCH(bool, accepted);
    TParser parser;
    try {
        parser.SetExpression(expression);
        QVERIFY2(accepted, "read although nested too deep");
        QVERIFY(std::fabs(parser.CalcValue()) >= 1);
    } catch (const EParserError &error) {
        QVERIFY2(!accepted, qPrintable(error.message()));
        QCOMPARE(error.kind(), EParserError::TooManyNestings);
    }
}

// Runs the tests without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this file.
QTEST_GUILESS_MAIN(TestParser)
#include "tst_parser.moc"
