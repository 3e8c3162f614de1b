/*
 * Reads standard input for `quill render`. save copies a report given as "-" into a temporary
 * file. queryDate finds the date a dated query needs, from --date, from a piped line or from a
 * terminal prompt.
 */
#include "standardinput.h"

#include "renderoptions.h"
#include "strtodatetime.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <unistd.h>

// On open, QTemporaryFile replaces XXXXXX with unique characters and keeps the .qlr ending.
StandardInputCopy::StandardInputCopy()
    : m_file(QDir::tempPath() + QStringLiteral("/quill-stdin-XXXXXX.qlr"))
{
}

std::unique_ptr<StandardInputCopy> StandardInputCopy::save()
{
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return nullptr;
    const QByteArray bytes = in.readAll();
    std::unique_ptr<StandardInputCopy> copy(new StandardInputCopy);
    if (bytes.isEmpty() || !copy->m_file.open())
        return nullptr;
    // The cleanup path is set only now because QTemporaryFile names the file when it opens it.
    copy->m_cleanup.setPath(copy->m_file.fileName());
    // A short write or a failed flush yields nothing; the flush puts all the bytes in the file
    // before the reader opens it by name.
    if (copy->m_file.write(bytes) != bytes.size() || !copy->m_file.flush())
        return nullptr;
    return copy;
}

std::optional<QDateTime> queryDate(const QString &queryName, const RenderOptions &options)
{
    QTextStream err(stderr);
    if (options.date)
        return options.date;
    const auto noDate = [&]() -> std::optional<QDateTime> {
        err << "quill: "
            << QCoreApplication::translate("quill",
                                           "the report's query %1 needs a date: give it with "
                                           "--date %2 or as a line on standard input")
                   .arg(queryName, AnswerDateForms())
            << "\n";
        return std::nullopt;
    };
    // The report itself came on standard input: there is no line left to read.
    if (options.reportFromStdin())
        return noDate();
    QTextStream in(stdin);
    if (!isatty(STDIN_FILENO)) {
        const QString line = in.readLine();
        if (line.isNull() || line.trimmed().isEmpty())
            return noDate();
        std::optional<QDateTime> date = StrToAnswerDate(line);
        if (!date)
            err << "quill: "
                << QCoreApplication::translate(
                       "quill", "the date read from standard input, \"%1\", is no date (%2)")
                       .arg(line.trimmed(), AnswerDateForms())
                << "\n";
        return date;
    }
    // On a terminal the question repeats after each unusable answer. End of input, such as Ctrl-D,
    // gives nothing, with no further message.
    for (;;) {
        err << QCoreApplication::translate("quill", "Todays Date? (%1) ").arg(AnswerDateForms())
            << Qt::flush;
        const QString line = in.readLine();
        if (line.isNull())
            return std::nullopt;
        if (std::optional<QDateTime> date = StrToAnswerDate(line))
            return date;
        err << QCoreApplication::translate("quill", "Invalid Value") << "\n";
    }
}
