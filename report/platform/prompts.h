// Prompts: every message box and common dialog the program shows goes through this service.
//
// Code below the window side never opens a dialog itself; it asks Prompts::instance(). The
// programs install the Qt implementation (QtPrompts, report/platform/widgets); tests install a
// ScriptedPrompts (tests/support) that records every text and answers from queues; when nothing is installed a
// HeadlessPrompts writes messages to stderr and declines every question, so the command-line
// tool never blocks waiting for a user who is not there. Names and enumerations follow the
// Windows version's message and dialog routines.
#pragma once

#include "colors.h"
#include "quillglobal.h"

#include <QDebug>
#include <QFlags>
#include <QString>

#include <optional>

class TFont;
class PrinterSettingsRecord;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn : uint {
    mbYes = 0x001,
    mbNo = 0x002,
    mbOK = 0x004,
    mbCancel = 0x008,
    mbAbort = 0x010,
    mbRetry = 0x020,
    mbIgnore = 0x040,
    mbAll = 0x080,
    mbNoToAll = 0x100,
    mbYesToAll = 0x200,
    mbHelp = 0x400,
};
Q_DECLARE_FLAGS(TMsgDlgButtons, TMsgDlgBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMsgDlgButtons)

constexpr TMsgDlgButtons mbYesNoCancel = TMsgDlgButtons(mbYes) | mbNo | mbCancel;
constexpr TMsgDlgButtons mbYesNo = TMsgDlgButtons(mbYes) | mbNo;
constexpr TMsgDlgButtons mbOKCancel = TMsgDlgButtons(mbOK) | mbCancel;
constexpr TMsgDlgButtons mbAbortRetryIgnore = TMsgDlgButtons(mbAbort) | mbRetry | mbIgnore;

// The answer to a message dialog; values as in the Windows version.
enum TModalResult {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
};

// "Yes", "Cancel", ... for logs and test output.
QString modalResultName(TModalResult result);
// The result that pressing `button` gives.
TModalResult modalResultOf(TMsgDlgBtn button);
// The answer when nobody can answer: Cancel if offered, else No, else the only harmless
// button left (OK, Abort, Ignore, ...).
TModalResult declinedAnswer(TMsgDlgButtons buttons);

enum TOpenOption : uint {
    ofOverwritePrompt = 0x1, // save: ask before replacing an existing file
    ofFileMustExist = 0x2, // open: only existing files can be chosen
    ofPathMustExist = 0x4, // the folder must exist
};
Q_DECLARE_FLAGS(TOpenOptions, TOpenOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TOpenOptions)

struct FileDialogOptions {
    QString title;
    // In the Windows version's form: description and pattern alternate, separated by bars, several
    // patterns of one entry by semicolons: "Quill Reports|*.QLR|All Files|*.*".
    QString filter;
    int filterIndex = 1; // 1-based, as in the Windows version
    // Appended when the user types a name without extension; "QLR", ".QLR" and "*.QLR" all mean
    // the same.
    QString defaultExt;
    QString fileName; // proposed file name (may include a folder)
    QString initialDir;
    TOpenOptions options;
};

enum TPrintRange { prAllPages, prSelection, prPageNums };

// In and out: the dialog starts from these values and a confirmed dialog writes the choice
// back. Page numbers are 1-based.
struct PrintDialogOptions {
    int minPage = 1;
    int maxPage = 1;
    int fromPage = 1;
    int toPage = 1;
    int copies = 1;
    TPrintRange printRange = prAllPages;
    QString printerName; // empty: the default printer
    // Not empty: the job goes to this file (PDF) instead of a printer.
    QString outputFileName;
};

class QUILL_REPORTS_EXPORT Prompts {
public:
    virtual ~Prompts();

    // The installed implementation, or the process-wide headless one.
    static Prompts &instance();
    // Makes `prompts` the instance (nullptr: back to headless) and returns the one it replaces
    // (nullptr for headless). Does not take ownership.
    static Prompts *install(Prompts *prompts);

    virtual void ShowMessage(const QString &text) = 0;
    virtual TModalResult MessageDlg(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons)
        = 0;
    // True when confirmed; `value` holds the text the user left in the box.
    virtual bool InputQuery(const QString &caption, const QString &prompt, QString &value) = 0;
    // The chosen file, or nothing when cancelled.
    virtual std::optional<QString> OpenDialog(const FileDialogOptions &options) = 0;
    virtual std::optional<QString> SaveDialog(const FileDialogOptions &options) = 0;
    // True when confirmed; the choice is written into the argument.
    virtual bool ColorDialog(TColor &color) = 0;
    virtual bool FontDialog(TFont &font) = 0;
    virtual bool PrintDialog(PrintDialogOptions &options) = 0;
    virtual bool PrinterSetupDialog(PrinterSettingsRecord &settings) = 0;
    // `root` is where browsing starts when `directory` is empty.
    virtual bool SelectDirectory(const QString &caption, const QString &root, QString &directory)
        = 0;
};
