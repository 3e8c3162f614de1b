/*
 * Builds TParser's vocabulary on construction: the variables A, B, C, D, E, X, Y and T at 0, the
 * standard mathematical functions, and SUM and COUNA, which pass their argument to the OnSum and
 * OnCount hooks. Functions check their own domains and throw EParserError for arguments outside
 * them. RND, RANDOM, SUM and COUNA capture this, so they act on this object's generator and hooks.
 */
#include "parser.h"

#include "classinfo.h"

#include <cmath>
#include <numbers>

namespace {

constexpr long double Pi = std::numbers::pi_v<long double>;

// The logarithms are defined for positive arguments only.
long double positive(long double x, const char *name)
{
    // Zero is outside the domain too: LN(0) throws instead of giving minus infinity.
    if (x <= 0)
        throw EParserError::invalidArgument(QLatin1StringView(name));
    return x;
}

} // namespace

// m_random is constructed from one value drawn from QRandomGenerator::global().
TParser::TParser(TComponent *owner)
    : TCustomParser(owner), m_random(QRandomGenerator::global()->generate())
{
    for (const char *name : {"A", "B", "C", "D", "E", "X", "Y", "T"})
        defineVariable(QLatin1StringView(name));
    defineStandardFunctions();
    defineReportFunctions();
}

void TParser::defineStandardFunctions()
{
    auto one = [this](const char *name, OneArgumentFunction function) {
        defineFunction(QLatin1StringView(name), std::move(function));
    };
    auto two = [this](const char *name, TwoArgumentFunction function) {
        defineFunction(QLatin1StringView(name), std::move(function));
    };

    one("TAN", [](long double x) { return std::tan(x); });
    one("SIN", [](long double x) { return std::sin(x); });
    one("COS", [](long double x) { return std::cos(x); });
    one("SINH", [](long double x) { return std::sinh(x); });
    one("COSH", [](long double x) { return std::cosh(x); });
    one("ARCTAN", [](long double x) { return std::atan(x); });
    // Only a sine of exactly 0, as at x = 0, is caught as a division by zero.
    one("COTAN", [](long double x) {
        const long double sine = std::sin(x);
        if (sine == 0)
            throw EParserError::divisionByZero();
        return std::cos(x) / sine;
    });
    // Pi for a negative argument and 0 for zero or a positive one.
    one("ARG", [](long double x) { return x < 0 ? Pi : 0.0L; });
    one("EXP", [](long double x) { return std::exp(x); });
    one("LN", [](long double x) { return std::log(positive(x, "LN")); });
    one("LOG10", [](long double x) { return std::log10(positive(x, "LOG10")); });
    one("LOG2", [](long double x) { return std::log2(positive(x, "LOG2")); });
    one("SQR", [](long double x) { return x * x; });
    one("SQRT", [](long double x) {
        if (x < 0)
            throw EParserError::invalidArgument(QStringLiteral("SQRT"));
        return std::sqrt(x);
    });
    one("ABS", [](long double x) { return std::fabs(x); });
    one("TRUNC", [](long double x) { return std::trunc(x); });
    // Same as TRUNC, rounding toward zero: INT(-2.5) is -2.
    one("INT", [](long double x) { return std::trunc(x); });
    one("CEIL", [](long double x) { return std::ceil(x); });
    one("FLOOR", [](long double x) { return std::floor(x); });
    // HEAV(0) is 1; only negative arguments give 0.
    const auto heaviside = [](long double x) { return x < 0 ? 0.0L : 1.0L; };
    one("HEAV", heaviside);
    // The name the formula builder has always offered, so that formulas built there run.
    one("HEAVY", heaviside);
    one("SIGN", [](long double x) { return x > 0 ? 1.0L : x < 0 ? -1.0L : 0.0L; });
    one("ZERO", [](long double x) { return x == 0 ? 1.0L : 0.0L; });
    one("PH", [](long double x) {
        const long double angle = std::remainder(x, 2 * Pi); // in [-PI, PI]
        // remainder can return exactly -Pi; moving that to Pi keeps the result in (-Pi, Pi].
        return angle <= -Pi ? angle + 2 * Pi : angle;
    });
    one("RND", [this](long double x) { return x * randomFraction(); });
    // The argument is truncated first and the product again: RANDOM(10.7) is the truncation of 10
    // times the fraction.
    one("RANDOM", [this](long double x) { return std::trunc(std::trunc(x) * randomFraction()); });

    two("MAX", [](long double x, long double y) { return std::max(x, y); });
    two("MIN", [](long double x, long double y) { return std::min(x, y); });
    two("POWER", [](long double x, long double y) { return power(x, y, QStringLiteral("POWER")); });
    // Only the exponent is truncated: INTPOWER(2, 3.9) is 2^3 = 8.
    two("INTPOWER", [](long double x, long double n) {
        return power(x, std::trunc(n), QStringLiteral("INTPOWER"));
    });
    // The base comes first: LOGN(2, 8) is 3. A base of 1 is refused since its logarithm, the
    // divisor, is 0.
    two("LOGN", [](long double base, long double x) {
        if (base <= 0 || base == 1 || x <= 0)
            throw EParserError::invalidArgument(QStringLiteral("LOGN"));
        return std::log(x) / std::log(base);
    });
}

void TParser::defineReportFunctions()
{
    // Returns its argument unchanged, so SUM(x) in a formula is worth x while OnSum, when set,
    // receives it.
    defineFunction(QStringLiteral("SUM"), OneArgumentFunction([this](long double x) {
                       if (OnSum)
                           OnSum(x);
                       return x;
                   }));
    defineFunction(QStringLiteral("COUNA"), OneArgumentFunction([this](long double n) {
                       if (OnCount)
                           OnCount(n);
                       return n;
                   }));
}

const ClassInfo &TParser::staticClassInfo()
{
    static const ClassInfo info{
        QStringLiteral("TParser"),
        &TCustomParser::staticClassInfo(),
        {},
        [](TComponent *owner) -> TComponent * { return new TParser(owner); }};
    return info;
}
