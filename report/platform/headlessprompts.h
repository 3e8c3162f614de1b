// The Prompts used when no window can be shown: the command-line tool and any program that has
// installed nothing. Messages go to a log (stderr by default); every question is declined
// (Cancel, else No) and every dialog cancelled, so nothing ever waits for input.
#pragma once

#include "prompts.h"

class QIODevice;

class HeadlessPrompts : public Prompts {
public:
    // `log` receives one UTF-8 line per message or prompt; nullptr means stderr. Not owned.
    explicit HeadlessPrompts(QIODevice *log = nullptr);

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

private:
    void writeLine(const QString &line);
    void writeCancelled(const QString &what);

    QIODevice *m_log = nullptr;
};
