// The error of the expression parser: a text it cannot read, or a value it cannot compute.
//
// what() carries the message in UTF-8 for std::exception handlers; message() gives it back as
// the QString it was built from. The six reading failures use the parser's fixed texts (a
// syntax error appends what went wrong and where); arithmetic failures name their cause.
// position() is the 1-based character position the error refers to, 0 when it has none.
#pragma once

#include "quillglobal.h"

#include <QDebug>
#include <QString>

#include <stdexcept>

class QUILL_REPORTS_EXPORT EParserError : public std::runtime_error {
public:
    enum Kind {
        // Failures to read a text, each with its fixed message (text()).
        HasBlanks, // two operands separated only by blanks: "1 2"
        MissingBrackets, // unbalanced brackets, or a function name without its argument list
        SyntaxError, // anything else that does not read; the message says what and where
        TooManyNestings, // brackets, signs and powers nested deeper than the parser allows
        TooComplex, // more operations than one expression may hold
        InternalError, // a state the parser cannot get into; reported instead of crashing
        // Failures to compute a value that was read.
        DivisionByZero,
        InvalidArgument, // outside a function's domain: SQRT(-1), LN(0), LOGN(1, 5)
        Overflow, // a result beyond the range of the 80-bit float
    };

    EParserError(Kind kind, const QString &message, int position = 0);

    // The fixed message of a kind ("Expression has blanks"); empty for the arithmetic kinds,
    // whose messages are built by the factories below.
    static QString text(Kind kind);

    static EParserError divisionByZero();
    static EParserError invalidArgument(const QString &functionName);
    static EParserError overflow();

    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }
    int position() const { return m_position; }

private:
    Kind m_kind;
    QString m_message;
    int m_position;
};

QUILL_REPORTS_EXPORT QDebug operator<<(QDebug debug, const EParserError &error);
