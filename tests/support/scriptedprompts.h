// The test double of Prompts: records every message and question in order and answers from
// queues that the test fills beforehand.
//
// Each call takes the next answer from the queue of its kind; an empty queue gives the default
// answer (for message dialogs the one set with setDefaultAnswer, else the declined answer:
// Cancel, else No), and cancels every other dialog. Install it for a scope with
// ScopedPrompts (scopedprompts.h).
#pragma once

#include "printersettings.h"
#include "prompts.h"
#include "reportfont.h"

#include <QList>
#include <QQueue>
#include <QStringList>

#include <functional>

struct PromptEvent {
    enum Kind {
        Message, // ShowMessage
        Question, // MessageDlg
        Input, // InputQuery
        OpenFile,
        SaveFile,
        Color,
        Font,
        Print,
        PrinterSetup,
        Directory, // SelectDirectory
    };

    Kind kind = Message;
    // The message text; for InputQuery the prompt; for file and directory dialogs the title or
    // caption; empty for the colour, font and print dialogs.
    QString text;
    TMsgDlgType type = mtInformation; // Question only
    TMsgDlgButtons buttons; // Question only
    // What the double answered, readable: "Yes", the file name, the input text, "cancelled".
    QString answer;

    friend bool operator==(const PromptEvent &a, const PromptEvent &b) = default;
};

QDebug operator<<(QDebug debug, const PromptEvent &event);

class ScriptedPrompts : public Prompts {
public:
    // Answers for MessageDlg, in order.
    void answerNext(TModalResult result) { m_answers.enqueue(result); }
    // The MessageDlg answer once the queue is empty; unset means the declined answer.
    void setDefaultAnswer(std::optional<TModalResult> result) { m_defaultAnswer = result; }
    // Text to confirm InputQuery with; nullopt cancels it.
    void queueInput(std::optional<QString> value) { m_inputs.enqueue(std::move(value)); }
    // File chosen in the next open or save dialog; nullopt cancels it.
    void queueFileName(std::optional<QString> fileName)
    {
        m_fileNames.enqueue(std::move(fileName));
    }
    void queueColor(std::optional<TColor> color) { m_colors.enqueue(color); }
    void queueFont(std::optional<TFont> font) { m_fonts.enqueue(std::move(font)); }
    void queueDirectory(std::optional<QString> dir) { m_directories.enqueue(std::move(dir)); }
    // The print and printer-setup dialogs are answered by a function that edits the settings
    // as a user would and returns whether the dialog was confirmed.
    void queuePrint(std::function<bool(PrintDialogOptions &)> answer)
    {
        m_prints.enqueue(std::move(answer));
    }
    void queuePrinterSetup(std::function<bool(PrinterSettingsRecord &)> answer)
    {
        m_printerSetups.enqueue(std::move(answer));
    }

    // Everything shown or asked so far, in order.
    const QList<PromptEvent> &events() const { return m_events; }
    // The texts of all events, in order.
    QStringList texts() const;
    // The texts of ShowMessage and MessageDlg calls only, in order.
    QStringList messages() const;
    // Answers queued but never asked for: a test that scripted a question the code did not
    // ask checks this is zero.
    int unusedAnswerCount() const;
    // Forgets the recorded events, the queued answers and the default answer.
    void clear();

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
    std::optional<QString> nextFileName(PromptEvent::Kind kind, const FileDialogOptions &options);
    void record(PromptEvent::Kind kind, const QString &text, const QString &answer);

    QList<PromptEvent> m_events;
    QQueue<TModalResult> m_answers;
    std::optional<TModalResult> m_defaultAnswer;
    QQueue<std::optional<QString>> m_inputs;
    QQueue<std::optional<QString>> m_fileNames;
    QQueue<std::optional<TColor>> m_colors;
    QQueue<std::optional<TFont>> m_fonts;
    QQueue<std::optional<QString>> m_directories;
    QQueue<std::function<bool(PrintDialogOptions &)>> m_prints;
    QQueue<std::function<bool(PrinterSettingsRecord &)>> m_printerSetups;
};
