// HeadlessPrompts: log the text, decline the question.
#include "headlessprompts.h"

#include <QIODevice>

#include <QCoreApplication>
#include <cstdio>

namespace {
// Caption put before a message line; mtCustom and any value not listed give an empty caption, so
// MessageDlg then logs the bare text.
QString typeCaption(TMsgDlgType type)
{
    switch (type) {
    case mtWarning:
        return QCoreApplication::translate("HeadlessPrompts", "Warning");
    case mtError:
        return QCoreApplication::translate("HeadlessPrompts", "Error");
    case mtInformation:
        return QCoreApplication::translate("HeadlessPrompts", "Information");
    case mtConfirmation:
        return QCoreApplication::translate("HeadlessPrompts", "Confirm");
    case mtCustom:
        break;
    }
    return QString();
}
} // namespace

HeadlessPrompts::HeadlessPrompts(QIODevice *log) : m_log(log) { }

void HeadlessPrompts::ShowMessage(const QString &text)
{
    writeLine(text);
}

// The declined answer is chosen before anything is written, so the log line can name it. Example:
// mtConfirmation with mbYes | mbNo | mbHelp has two buttons besides Help, declinedAnswer picks
// mrNo, and the log reads "Confirm: text [No]"; a lone mbOK is no question and gets no suffix.
TModalResult HeadlessPrompts::MessageDlg(const QString &text, TMsgDlgType type,
                                         TMsgDlgButtons buttons)
{
    const TModalResult answer = declinedAnswer(buttons);
    const QString caption = typeCaption(type);
    // With no caption there is no ": " separator either.
    QString line = caption.isEmpty() ? text : caption + QLatin1String(": ") + text;
    // A question (more than one button) says which answer it was given.
    if (qPopulationCount(buttons.toInt() & ~uint(mbHelp)) > 1)
        line += QLatin1String(" [") + modalResultName(answer) + QLatin1Char(']');
    writeLine(line);
    return answer;
}

// `value` is left as the caller set it; false reports the query as cancelled.
bool HeadlessPrompts::InputQuery(const QString &caption, const QString &prompt, QString & /*value*/)
{
    writeCancelled(caption + QLatin1String(": ") + prompt);
    return false;
}

// No file is ever chosen; an untitled dialog is logged under the translated word "Open".
std::optional<QString> HeadlessPrompts::OpenDialog(const FileDialogOptions &options)
{
    writeCancelled(options.title.isEmpty() ? QCoreApplication::translate("HeadlessPrompts", "Open")
                                           : options.title);
    return std::nullopt;
}

std::optional<QString> HeadlessPrompts::SaveDialog(const FileDialogOptions &options)
{
    writeCancelled(options.title.isEmpty()
                       ? QCoreApplication::translate("HeadlessPrompts", "Save As")
                       : options.title);
    return std::nullopt;
}

// The colour, font, print and printer-setup dialogs leave their argument untouched, log only the
// dialog's name and return false.
bool HeadlessPrompts::ColorDialog(TColor & /*color*/)
{
    writeCancelled(QCoreApplication::translate("HeadlessPrompts", "Color"));
    return false;
}

bool HeadlessPrompts::FontDialog(TFont & /*font*/)
{
    writeCancelled(QCoreApplication::translate("HeadlessPrompts", "Font"));
    return false;
}

bool HeadlessPrompts::PrintDialog(PrintDialogOptions & /*options*/)
{
    writeCancelled(QCoreApplication::translate("HeadlessPrompts", "Print"));
    return false;
}

bool HeadlessPrompts::PrinterSetupDialog(PrinterSettingsRecord & /*settings*/)
{
    writeCancelled(QCoreApplication::translate("HeadlessPrompts", "Print Setup"));
    return false;
}

// The caption is logged as given, even when empty; `root` and `directory` are not used.
bool HeadlessPrompts::SelectDirectory(const QString &caption, const QString & /*root*/,
                                      QString & /*directory*/)
{
    writeCancelled(caption);
    return false;
}

void HeadlessPrompts::writeLine(const QString &line)
{
    // Each message becomes exactly one newline-terminated UTF-8 line.
    const QByteArray bytes = line.toUtf8() + '\n';
    if (m_log) {
        // A log device gets the bytes and is left to its own buffering; only the stderr path is
        // flushed after each line.
        m_log->write(bytes);
        return;
    }
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

void HeadlessPrompts::writeCancelled(const QString &what)
{
    // Every cancelled prompt ends with the same suffix, so such lines can be found by searching
    // for it.
    writeLine(what + QLatin1String(" [cancelled: no one to answer]"));
}
