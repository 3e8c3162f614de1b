/*
 * Builds the parser's errors. The constructor keeps the kind, the message and the position. text()
 * supplies the fixed messages of the reading failures, and three factories build the arithmetic
 * failures, whose position is 0. The message is stored twice: as UTF-8 for what() and as the
 * QString it came from.
 */
#include "parsererror.h"
#include <QCoreApplication>

EParserError::EParserError(Kind kind, const QString &message, int position)
    : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message),
      m_position(position)
{
}

QString EParserError::text(Kind kind)
{
    switch (kind) {
    case HasBlanks:
        return QCoreApplication::translate("EParserError", "Expression has blanks");
    case MissingBrackets:
        return QCoreApplication::translate("EParserError", "Missing brackets in expression");
    case SyntaxError:
        return QCoreApplication::translate("EParserError", "Error parsing expression:");
    case TooManyNestings:
        return QCoreApplication::translate("EParserError", "Expression contains too many nestings");
    case TooComplex:
        return QCoreApplication::translate("EParserError", "Expression is too complex");
    case InternalError:
        // This text is not passed through translate, so it reads the same in every language.
        return QStringLiteral("TParser internal error");
    case DivisionByZero:
    case InvalidArgument:
    case Overflow:
        // The arithmetic kinds have no fixed text and fall through to the empty return below.
        break;
    }
    return {};
}

EParserError EParserError::divisionByZero()
{
    return EParserError(DivisionByZero,
                        QCoreApplication::translate("EParserError", "Division by zero"));
}

EParserError EParserError::invalidArgument(const QString &functionName)
{
    // The function name is appended after translation, so it stays as given:
    // invalidArgument("SQRT") reads "Invalid argument to SQRT".
    return EParserError(InvalidArgument,
                        QCoreApplication::translate("EParserError", "Invalid argument to ")
                            + functionName);
}

EParserError EParserError::overflow()
{
    return EParserError(Overflow,
                        QCoreApplication::translate("EParserError", "Floating point overflow"));
}

QDebug operator<<(QDebug debug, const EParserError &error)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "EParserError(" << int(error.kind()) << ", " << error.message();
    // A position of 0 means none and is left out. A syntax error at position 5 prints as
    // EParserError(2, ..., position 5).
    if (error.position() > 0)
        debug << ", position " << error.position();
    return debug << ')';
}
