/*
 * Turns the words after render into a RenderOptions value in one pass. Each option either consumes
 * its value or fails, bare words become the report file, and the first problem ends parsing with a
 * translated message in *error. After the loop the report and output are required, and a format
 * that was not given is taken from the output's extension. PNG and SVG are refused for standard
 * output, since each writes one file per page.
 */
#include "renderoptions.h"

#include "strtodatetime.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

std::optional<OutputFormat> formatByName(const QString &name)
{
    // Case is ignored, so the same lookup serves --format values and file extensions such as
    // OUT.PDF. txt/text and html/htm are synonyms.
    const QString lower = name.toLower();
    if (lower == u"pdf")
        return OutputFormat::Pdf;
    if (lower == u"png")
        return OutputFormat::Png;
    if (lower == u"txt" || lower == u"text")
        return OutputFormat::Text;
    if (lower == u"json")
        return OutputFormat::Json;
    if (lower == u"xlsx")
        return OutputFormat::Xlsx;
    if (lower == u"csv")
        return OutputFormat::Csv;
    if (lower == u"html" || lower == u"htm")
        return OutputFormat::Html;
    if (lower == u"svg")
        return OutputFormat::Svg;
    return std::nullopt;
}

// One character that cannot be part of a quoted field's syntax, or "tab".
std::optional<QChar> separatorByName(const QString &text)
{
    // The word is tested before the length check because it is the only multi-character value
    // accepted; ";;" or an empty value fail.
    if (text == u"tab")
        return QChar(u'\t');
    if (text.size() != 1 || text == u"\"" || text == u"\r" || text == u"\n")
        return std::nullopt;
    return text.at(0);
}

// "A-B", "A-", "A" (1-based, A <= B).
bool parsePages(const QString &text, int *first, int *last)
{
    const qsizetype dash = text.indexOf(u'-');
    bool ok = true;
    // Without a dash the range is one page: "4" gives first and last 4.
    if (dash < 0) {
        *first = *last = text.toInt(&ok);
        return ok && *first >= 1;
    }
    *first = text.left(dash).toInt(&ok);
    // "-3" fails here because its empty start is not a number; a start of 0 fails too.
    if (!ok || *first < 1)
        return false;
    const QString end = text.mid(dash + 1);
    if (end.isEmpty()) {
        *last = 0;
        return true;
    }
    *last = end.toInt(&ok);
    // A reversed range such as "5-2" fails.
    return ok && *last >= *first;
}

} // namespace

std::optional<RenderOptions> RenderOptions::parse(const QStringList &arguments, QString *error)
{
    RenderOptions options;
    bool formatGiven = false;
    // Answers an empty optional, which converts to std::optional<RenderOptions>, so each failing
    // branch can return it directly.
    const auto fail = [error](const QString &message) {
        *error = message;
        return std::nullopt;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // Advances i past the value only when one exists, so a trailing option reads as missing.
        // The next word is taken as the value whatever it looks like, so "-o --format" names the
        // output "--format".
        const auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= arguments.size())
                return std::nullopt;
            return arguments.at(++i);
        };
        if (argument == u"-o" || argument == u"--output") {
            const auto output = value();
            if (!output)
                return fail(
                    QCoreApplication::translate("quill", "%1 needs a file name").arg(argument));
            options.output = *output;
        } else if (argument == u"--format") {
            const auto name = value();
            const auto format = name ? formatByName(*name) : std::nullopt;
            if (!format)
                return fail(QCoreApplication::translate(
                    "quill", "--format takes pdf, png, txt, json, xlsx, csv, html or svg"));
            // A repeated --format overrides the earlier one; formatGiven stops the extension from
            // deciding afterwards.
            options.format = *format;
            formatGiven = true;
        } else if (argument == u"--pages") {
            const auto range = value();
            if (!range || !parsePages(*range, &options.firstPage, &options.lastPage))
                return fail(QCoreApplication::translate(
                    "quill", "--pages takes a range such as 2-5, 3- or 4"));
            options.pages = *range;
        } else if (argument == u"--dpi") {
            const auto text = value();
            bool ok = false;
            const int dpi = text ? text->toInt(&ok) : 0;
            if (!ok || dpi < 10 || dpi > 1200)
                return fail(
                    QCoreApplication::translate("quill", "--dpi takes a number from 10 to 1200"));
            options.dpi = dpi;
        } else if (argument == u"--csv-separator") {
            const auto text = value();
            const std::optional<QChar> separator
                = text ? separatorByName(*text) : std::optional<QChar>();
            if (!separator)
                return fail(QCoreApplication::translate(
                    "quill", "--csv-separator takes one character such as ; or the word tab"));
            options.csvSeparator = *separator;
        } else if (argument == u"--pdf-engine") {
            const auto name = value();
            // A missing value is an empty optional, which compares unequal to both names and so
            // reaches the failure.
            if (name == u"quill")
                options.pdfEngine = RenderJob::PdfEngine::Quill;
            else if (name == u"qt")
                options.pdfEngine = RenderJob::PdfEngine::Qt;
            else
                return fail(QCoreApplication::translate("quill", "--pdf-engine takes quill or qt"));
        } else if (argument == u"--alias") {
            const auto definition = value();
            // With no value this is -1, so the dereference below happens only when a definition
            // exists. Repeated --alias options accumulate.
            const qsizetype equals = definition ? definition->indexOf(u'=') : -1;
            if (equals <= 0)
                return fail(QCoreApplication::translate(
                    "quill",
                    "--alias takes NAME=sqlite:PATH, NAME=postgres:... or NAME=mysql:..."));
            options.aliases.append({definition->left(equals), definition->mid(equals + 1)});
        } else if (argument == u"--aliases") {
            const auto fileName = value();
            if (!fileName || fileName->isEmpty())
                return fail(
                    QCoreApplication::translate("quill", "--aliases needs an aliases file"));
            options.aliasFile = *fileName;
        } else if (argument == u"--date") {
            const auto text = value();
            const std::optional<QDateTime> date
                = text ? StrToAnswerDate(*text) : std::optional<QDateTime>();
            if (!date)
                return fail(QCoreApplication::translate("quill", "--date takes a date as %1")
                                .arg(AnswerDateForms()));
            options.date = date;
        } else if (argument == u"--progress") {
            options.progress = true;
        } else if (argument == u"--quiet" || argument == u"-q") {
            options.quiet = true;
        } else if (argument == u"--help" || argument == u"-h") {
            options.help = true;
            // Returns at once, so later words go unchecked and no report or output is required.
            return options;
        } else if (argument.startsWith(u'-') && argument.size() > 1) {
            return fail(QCoreApplication::translate("quill", "unknown option %1").arg(argument));
        } else if (options.reportFile.isEmpty()) {
            // A lone "-" passes the option test because of its size check and lands here as the
            // report file.
            options.reportFile = argument;
        } else {
            return fail(
                QCoreApplication::translate("quill", "unexpected argument %1").arg(argument));
        }
    }
    if (options.reportFile.isEmpty())
        return fail(QCoreApplication::translate("quill", "no report file given"));
    if (options.output.isEmpty())
        return fail(QCoreApplication::translate("quill", "no output file given (-o OUT)"));
    // Example: -o out.html with no --format takes Html from the suffix, while -o report.tar.gz
    // fails because its suffix is gz.
    if (!formatGiven) {
        // Standard output has no extension to judge by.
        if (options.outputToStdout())
            return fail(QCoreApplication::translate(
                "quill", "-o - needs --format pdf, txt, json, xlsx, csv or html"));
        const auto byExtension = formatByName(QFileInfo(options.output).suffix());
        if (!byExtension)
            return fail(QCoreApplication::translate(
                            "quill",
                            "cannot tell the format of %1 from its extension: give "
                            "--format, or name it .pdf, .png, .txt, .json, .xlsx, .csv, .html or "
                            ".svg")
                            .arg(options.output));
        options.format = *byExtension;
    }
    // Only an explicit --format can reach here with standard output, because the extension route
    // has already failed.
    if (options.format == OutputFormat::Png && options.outputToStdout())
        return fail(
            QCoreApplication::translate("quill",
                                        "PNG output is one file per page and cannot go to standard "
                                        "output: give -o NAME.png"));
    if (options.format == OutputFormat::Svg && options.outputToStdout())
        return fail(
            QCoreApplication::translate("quill",
                                        "SVG output is one file per page and cannot go to standard "
                                        "output: give -o NAME.svg"));
    return options;
}
