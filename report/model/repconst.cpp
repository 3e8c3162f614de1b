#include "repconst.h"

#include "prompts.h"

QString ErrorMessage(quint8 code)
{
    switch (Errors(code)) {
    case Errors::erNone:
        return {};
    case Errors::erNoAlias:
        return QStringLiteral("A required alias does not exist");
    case Errors::erUnknown:
        return QStringLiteral("An unknown error occured");
    case Errors::erNoDetail:
        return QStringLiteral("No detail band was found");
    case Errors::erOpenTable:
        return QStringLiteral("A table failed to open");
    case Errors::erCloseTable:
        return QStringLiteral("A table failed to close");
    case Errors::erDetailNoTable:
        return QStringLiteral("A detail or child band was found with no table");
    case Errors::erSaveFailed:
        return QStringLiteral("The report failed to save");
    case Errors::erLoadFailed:
        return QStringLiteral("The report failed to load");
    case Errors::erWrongVersion:
        return QStringLiteral("Incorrect report version");
    case Errors::erNoFile:
        return QStringLiteral("File does not exist");
    }
    return {};
}

void DisplayErrorCode(quint8 code)
{
    const QString message = ErrorMessage(code);
    if (!message.isEmpty())
        Prompts::instance().ShowMessage(message);
}
