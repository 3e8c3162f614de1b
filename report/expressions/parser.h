// TParser: the expression parser with the names the report's formulas use.
//
// Variables A, B, C, D, E, X, Y and T (0 unless a host sets them); one-argument functions
// SUM, COUNA, TAN, SIN, COS, SINH, COSH, ARCTAN, COTAN, ARG, EXP, LN, LOG10, LOG2, SQR, SQRT,
// ABS, TRUNC, INT, CEIL, FLOOR, HEAV, SIGN, ZERO, PH, RND, RANDOM; two-argument functions MAX,
// MIN, POWER, INTPOWER, LOGN. Angles are in radians. The definitions where usage varies:
//   SQR(x) = x*x; INT(x) = TRUNC(x), the whole part toward zero;
//   ARG(x) = the argument of x as a complex number: PI for x < 0, else 0;
//   HEAV(x) = 0 for x < 0, else 1; SIGN(x) = -1, 0 or 1; ZERO(x) = 1 when x = 0, else 0;
//   PH(x) = the angle x brought into (-PI, PI];
//   RND(x) = a random real in [0, x); RANDOM(x) = a random whole number from 0 toward TRUNC(x),
//   TRUNC(x) itself excluded (0 when |x| < 1);
//   INTPOWER(x, n) = x to the power TRUNC(n); LOGN(b, x) = the logarithm of x to base b.
//
// SUM and COUNA belong to the report run, which accumulates sums and counts through them:
// SUM(x) hands x to OnSum and COUNA(n) hands n to OnCount, each as an in-out value, and the
// call's value is what the handler leaves in it (the argument itself when no handler is set).
#pragma once

#include "customparser.h"
#include "quillglobal.h"

#include <QRandomGenerator>

#include <functional>

class QUILL_REPORTS_EXPORT TParser : public TCustomParser {
public:
    using UpdateHandler = std::function<void(long double &value)>;

    explicit TParser(TComponent *owner = nullptr);

    UpdateHandler OnSum;
    UpdateHandler OnCount;

    // RND and RANDOM draw from a generator seeded at random; a fixed seed repeats a sequence.
    void setRandomSeed(quint32 seed) { m_random.seed(seed); }

    static const ClassInfo &staticClassInfo();
    const ClassInfo &classInfo() const override { return staticClassInfo(); }

private:
    void defineStandardFunctions();
    void defineReportFunctions();
    long double randomFraction() { return m_random.generateDouble(); }

    QRandomGenerator m_random;
};
