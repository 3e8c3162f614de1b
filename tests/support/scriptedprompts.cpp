// ScriptedPrompts: record, then answer from the queues.
#include "scriptedprompts.h"

namespace {
// The answer recorded for a dialog that was cancelled, either because its queue was empty or
// because the queued value was nullopt.
const QString cancelled = QStringLiteral("cancelled");

// Gives the kind name that operator<< prints. "?" is returned only for a value that no case of the
// enum matches.
const char *kindName(PromptEvent::Kind kind)
{
    switch (kind) {
    case PromptEvent::Message:
        return "Message";
    case PromptEvent::Question:
        return "Question";
    case PromptEvent::Input:
        return "Input";
    case PromptEvent::OpenFile:
        return "OpenFile";
    case PromptEvent::SaveFile:
        return "SaveFile";
    case PromptEvent::Color:
        return "Color";
    case PromptEvent::Font:
        return "Font";
    case PromptEvent::Print:
        return "Print";
    case PromptEvent::PrinterSetup:
        return "PrinterSetup";
    case PromptEvent::Directory:
        return "Directory";
    }
    return "?";
}

// An empty queue and a queued nullopt both give nullopt, so callers treat both the same way, as a
// cancelled dialog.
template <class T> std::optional<T> takeNext(QQueue<std::optional<T>> &queue)
{
    return queue.isEmpty() ? std::nullopt : queue.dequeue();
}
} // namespace

// Writes an event in QCOMPARE failure output, for example an Input event whose queue was empty
// prints as Input("Name" -> "cancelled"). Only questions also show their type, and their buttons
// in hex.
QDebug operator<<(QDebug debug, const PromptEvent &event)
{
    // Puts the stream's spacing and number base back on return, so the nospace and hex switches do
    // not carry into the caller's later output.
    QDebugStateSaver saver(debug);
    debug.nospace() << kindName(event.kind) << '(' << event.text;
    if (event.kind == PromptEvent::Question)
        debug << ", type " << int(event.type) << ", buttons 0x" << Qt::hex << event.buttons.toInt()
              << Qt::dec;
    debug << " -> " << event.answer << ')';
    return debug;
}

QStringList ScriptedPrompts::texts() const
{
    QStringList result;
    for (const PromptEvent &event : m_events)
        result.append(event.text);
    return result;
}

QStringList ScriptedPrompts::messages() const
{
    QStringList result;
    for (const PromptEvent &event : m_events) {
        if (event.kind == PromptEvent::Message || event.kind == PromptEvent::Question)
            result.append(event.text);
    }
    return result;
}

// Counts the queues only. The default answer is a standing setting and is left out, and recorded
// events are not counted.
int ScriptedPrompts::unusedAnswerCount() const
{
    return int(m_answers.size() + m_inputs.size() + m_fileNames.size() + m_colors.size()
               + m_fonts.size() + m_directories.size() + m_prints.size() + m_printerSetups.size());
}

void ScriptedPrompts::clear()
{
    m_events.clear();
    m_answers.clear();
    m_defaultAnswer.reset();
    m_inputs.clear();
    m_fileNames.clear();
    m_colors.clear();
    m_fonts.clear();
    m_directories.clear();
    m_prints.clear();
    m_printerSetups.clear();
}

void ScriptedPrompts::ShowMessage(const QString &text)
{
    record(PromptEvent::Message, text, QString());
}

TModalResult ScriptedPrompts::MessageDlg(const QString &text, TMsgDlgType type,
                                         TMsgDlgButtons buttons)
{
    // The answer is chosen in this order: the next queued answer, then the default answer, then
    // the declined answer for the buttons offered.
    TModalResult answer = declinedAnswer(buttons);
    if (!m_answers.isEmpty())
        answer = m_answers.dequeue();
    else if (m_defaultAnswer)
        answer = *m_defaultAnswer;
    // Built here instead of through record() because a question also keeps its type and buttons,
    // so tests can compare them.
    PromptEvent event;
    event.kind = PromptEvent::Question;
    event.text = text;
    event.type = type;
    event.buttons = buttons;
    // Stored as a readable name, so expected events can be written as text.
    event.answer = modalResultName(answer);
    m_events.append(event);
    return answer;
}

bool ScriptedPrompts::InputQuery(const QString & /*caption*/, const QString &prompt, QString &value)
{
    const std::optional<QString> input = takeNext(m_inputs);
    // The event is recorded whether or not there is an input, so a cancelled query still shows up,
    // with "cancelled" as its answer.
    record(PromptEvent::Input, prompt, input.value_or(cancelled));
    if (!input)
        return false;
    // `value` is written only when the query is confirmed; a cancelled query leaves the caller's
    // text unchanged.
    value = *input;
    return true;
}

std::optional<QString> ScriptedPrompts::OpenDialog(const FileDialogOptions &options)
{
    return nextFileName(PromptEvent::OpenFile, options);
}

std::optional<QString> ScriptedPrompts::SaveDialog(const FileDialogOptions &options)
{
    return nextFileName(PromptEvent::SaveFile, options);
}

bool ScriptedPrompts::ColorDialog(TColor &color)
{
    const std::optional<TColor> answer = takeNext(m_colors);
    // The colour is recorded as eight zero-padded hex digits, for example 255 becomes 0x000000ff.
    record(PromptEvent::Color, QString(),
           answer ? QStringLiteral("0x%1").arg(quint32(*answer), 8, 16, QLatin1Char('0'))
                  : cancelled);
    if (!answer)
        return false;
    color = *answer;
    return true;
}

bool ScriptedPrompts::FontDialog(TFont &font)
{
    const std::optional<TFont> answer = takeNext(m_fonts);
    // The font is recorded as its name followed by its height.
    record(PromptEvent::Font, QString(),
           answer ? QStringLiteral("%1 %2").arg(answer->Name()).arg(answer->Height()) : cancelled);
    if (!answer)
        return false;
    font = *answer;
    return true;
}

bool ScriptedPrompts::PrintDialog(PrintDialogOptions &options)
{
    // The queued function runs only when one is present. It may edit the options, and its result
    // decides whether the dialog counts as confirmed. An empty queue cancels and leaves the
    // options untouched.
    const bool confirmed = !m_prints.isEmpty() && m_prints.dequeue()(options);
    record(PromptEvent::Print, QString(), confirmed ? QStringLiteral("OK") : cancelled);
    return confirmed;
}

bool ScriptedPrompts::PrinterSetupDialog(PrinterSettingsRecord &settings)
{
    // This works like PrintDialog, with the printer settings passed to the queued function.
    const bool confirmed = !m_printerSetups.isEmpty() && m_printerSetups.dequeue()(settings);
    record(PromptEvent::PrinterSetup, QString(), confirmed ? QStringLiteral("OK") : cancelled);
    return confirmed;
}

bool ScriptedPrompts::SelectDirectory(const QString &caption, const QString & /*root*/,
                                      QString &directory)
{
    const std::optional<QString> answer = takeNext(m_directories);
    // The caption becomes the event text; the root argument is ignored.
    record(PromptEvent::Directory, caption, answer.value_or(cancelled));
    if (!answer)
        return false;
    directory = *answer;
    return true;
}

// Open and save dialogs draw from one shared file-name queue, so a test queues names in the order
// the dialogs appear, whatever their kind.
std::optional<QString> ScriptedPrompts::nextFileName(PromptEvent::Kind kind,
                                                     const FileDialogOptions &options)
{
    const std::optional<QString> answer = takeNext(m_fileNames);
    record(kind, options.title, answer.value_or(cancelled));
    return answer;
}

// Used for every kind except Question, so type and buttons keep their default values here.
void ScriptedPrompts::record(PromptEvent::Kind kind, const QString &text, const QString &answer)
{
    PromptEvent event;
    event.kind = kind;
    event.text = text;
    event.answer = answer;
    m_events.append(event);
}
