/*
 * Turns the numbered failure codes of Errors into translated messages and shows a code's message
 * through Prompts, skipping any code that has none.
 */
#include "repconst.h"

#include "prompts.h"
#include <QCoreApplication>

QString ErrorMessage(quint8 code)
{
    // The byte is cast to Errors without a range check, so any number outside 0 to 11 matches no
    // case below.
    switch (Errors(code)) {
    case Errors::erNone:
        return {};
    case Errors::erNoAlias:
        // Every message shares the translation context "Errors", so translators find them
        // together.
        return QCoreApplication::translate("Errors", "A required alias does not exist");
    case Errors::erUnknown:
        return QCoreApplication::translate("Errors", "An unknown error occured");
    case Errors::erNoDetail:
        return QCoreApplication::translate("Errors", "No detail band was found");
    case Errors::erOpenTable:
        return QCoreApplication::translate("Errors", "A table failed to open");
    case Errors::erCloseTable:
        return QCoreApplication::translate("Errors", "A table failed to close");
    case Errors::erDetailNoTable:
        return QCoreApplication::translate("Errors",
                                           "A detail or child band was found with no table");
    case Errors::erSaveFailed:
        return QCoreApplication::translate("Errors", "The report failed to save");
    case Errors::erLoadFailed:
        return QCoreApplication::translate("Errors", "The report failed to load");
    case Errors::erWrongVersion:
        return QCoreApplication::translate("Errors", "Incorrect report version");
    case Errors::erNoFile:
        return QCoreApplication::translate("Errors", "File does not exist");
    case Errors::erConnectionLost:
        return QCoreApplication::translate("Errors", "The connection to a database was lost");
    }
    // Reached for a number that is no enumerator, such as 12, which gets the same empty text as
    // erNone.
    return {};
}

void DisplayErrorCode(quint8 code)
{
    const QString message = ErrorMessage(code);
    // An empty message means erNone or an unknown number, and then no message box opens at all.
    if (!message.isEmpty())
        Prompts::instance().ShowMessage(message);
}
