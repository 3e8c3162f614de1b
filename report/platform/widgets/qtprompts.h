// The Prompts of the programs: real Qt message boxes and common dialogs, parented to the
// active window.
#pragma once

#include "prompts.h"
#include "quillglobal.h"

class QUILL_REPORTS_EXPORT QtPrompts : public Prompts {
public:
    void ShowMessage(const QString &text) override;
    TModalResult MessageDlg(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons) override;
    bool InputQuery(const QString &caption, const QString &prompt, QString &value) override;
    std::optional<QString> OpenDialog(const FileDialogOptions &options) override;
    std::optional<QString> SaveDialog(const FileDialogOptions &options) override;
    bool ColorDialog(TColor &color) override;
    bool FontDialog(TFont &font) override;
    bool PrintDialog(PrintDialogOptions &options) override;
    bool PrinterSetupDialog(PrinterSettingsRecord &settings) override;
    bool SelectDirectory(const QString &caption, const QString &root, QString &directory) override;

    // A filter of the Windows version's form, "Quill Reports|*.QLR|All Files|*.*", as QFileDialog
    // name filters: "Quill Reports (*.QLR);;All Files (*.*)". Patterns separated by semicolons
    // become space-separated; a description that already ends with its patterns in
    // parentheses is kept as it is; a trailing description without patterns matches all files.
    static QString toQtFilter(const QString &filter);
    // "QLR", ".QLR" and "*.QLR" all give "QLR".
    static QString toDefaultSuffix(const QString &defaultExt);

private:
    std::optional<QString> runFileDialog(const FileDialogOptions &options, bool save);
};
