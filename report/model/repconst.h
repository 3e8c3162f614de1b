// Numbered failures of the long operations (save, load, run) and their messages.
//
// Save, load and run do not stop at the first problem: each keeps one of these codes, goes on
// where it can and shows the code's message once, through DisplayErrorCode.
#pragma once

#include "quillglobal.h"

#include <QString>

enum class Errors : quint8 {
    erNone = 0,
    erNoAlias = 1,
    erUnknown = 2,
    erNoDetail = 3,
    erOpenTable = 4,
    erCloseTable = 5,
    erDetailNoTable = 6,
    erSaveFailed = 7,
    erLoadFailed = 8,
    erWrongVersion = 9,
    erNoFile = 10,
    // Not a code of the Windows version: a database connection went away during a run, so its
    // pages hold only the records read before.
    erConnectionLost = 11,
};

// The message of a code; empty for 0 and for every number without one.
QUILL_REPORTS_EXPORT QString ErrorMessage(quint8 code);
inline QString ErrorMessage(Errors code)
{
    return ErrorMessage(quint8(code));
}

// Shows the code's message in a plain message box (through Prompts); shows nothing for 0 and
// for numbers without a message.
QUILL_REPORTS_EXPORT void DisplayErrorCode(quint8 code);
inline void DisplayErrorCode(Errors code)
{
    DisplayErrorCode(quint8(code));
}
