// quill: renders report files without a window, and describes them.
//
//   quill render REPORT.qlr|- -o OUT|- [--format pdf|png|txt|json|xlsx] [--pages A-B] [--dpi N]
//                [--alias NAME=TARGET]... [--date DATE] [--progress] [--quiet]
//   quill info REPORT.qlr
//   quill help [COMMAND], quill --help, quill --version
//
// Exit status: 0 when the run completed without an error code or message, 1 when it completed
// with one, 2 for unusable arguments or a report file that does not load.
#include "clihost.h"
#include "componentstreamer.h"
#include "datetimeformat.h"
#include "excelexport.h"
#include "jsonpagewriter.h"
#include "outputfile.h"
#include "pageexport.h"
#include "pagestream.h"
#include "pdfpagewriter.h"
#include "pngpagewriter.h"
#include "query.h"
#include "registration.h"
#include "renderoptions.h"
#include "reportfile.h"
#include "reportrun.h"
#include "session.h"
#include "signalcleanup.h"
#include "strtodatetime.h"
#include "textpagewriter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTextStream>
#include <QtEndian>

#include <csignal>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

constexpr int ExitOk = 0;
constexpr int ExitRunFailed = 1;
constexpr int ExitUnusable = 2;

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

const char *const RenderUsage = QT_TRANSLATE_NOOP(
    "quill",
    "usage: quill render REPORT.qlr|- -o OUT|- [--format pdf|png|txt|json|xlsx] [--pages A-B]\n"
    "                    [--dpi N] [--alias NAME=TARGET]... [--date DATE] [--progress] "
    "[--quiet]\n");

const char *const Usage = QT_TRANSLATE_NOOP(
    "quill",
    "usage: quill render REPORT.qlr|- -o OUT|- [OPTIONS]   (quill help render)\n"
    "       quill info REPORT.qlr\n"
    "       quill help [COMMAND] | --help | --version\n");

const char *const GeneralHelp = QT_TRANSLATE_NOOP(
    "quill",
    "quill: renders Quill Reports report files (.qlr) without a window, and describes them.\n"
    "\n"
    "Commands:\n"
    "  render   render a report to PDF, PNG, text, JSON or an XLSX workbook\n"
    "  info     print a report file's objects, datasets and band records\n"
    "  help     this text, or a command's (quill help render)\n"
    "\n"
    "Options: --help (-h) prints this text, --version the version.\n"
    "Exit status: 0 the run completed cleanly; 1 it completed with an error code or message,\n"
    "or the output could not be written; 2 unusable arguments or a report that does not load.\n");

const char *const RenderHelp = QT_TRANSLATE_NOOP(
    "quill",
    "Renders a report headless.\n"
    "\n"
    "  REPORT.qlr        the report file; - reads it from standard input (its databases are\n"
    "                    then found relative to the working directory)\n"
    "  -o, --output OUT  the output file; - writes to standard output (not for png)\n"
    "  --format F        pdf, png, txt, json or xlsx; without it the extension of OUT\n"
    "                    decides (.pdf .png .txt .json .xlsx), other extensions are refused\n"
    "  --pages A-B       only pages A to B (also A- and A); pages past the last one are an\n"
    "                    error\n"
    "  --dpi N           resolution of PNG pages (96); PNG pages are OUT-01.png, OUT-02.png...\n"
    "  --alias NAME=TARGET  a database alias: sqlite:PATH or postgres:host=...;dbname=...\n"
    "  --date DATE       the date a dated query asks for, as YYYY-MM-DD or in the short date\n"
    "                    format; without it a date line is read from standard input when\n"
    "                    that is not a terminal, and asked for when it is\n"
    "  --progress        a progress line on stderr while pages are built and written\n"
    "  -q, --quiet       no \"wrote N pages to OUT\" line on stderr after the run\n"
    "  -h, --help        this text\n");

const char *const InfoHelp
    = QT_TRANSLATE_NOOP("quill",
                        "usage: quill info REPORT.qlr\n"
                        "\n"
                        "Prints the report's objects in text form, then its datasets and "
                        "band records.\n");

int usage()
{
    err() << QCoreApplication::translate("quill", Usage) << Qt::flush;
    return ExitUnusable;
}

int unusable(const QString &problem)
{
    err() << "quill: " << problem << "\n";
    return usage();
}

int printToStdout(const char *text)
{
    QTextStream(stdout) << QCoreApplication::translate("quill", text);
    return ExitOk;
}

// The report file read from standard input, saved where the report reader can open it.
struct StdinCopy {
    QTemporaryFile file{QDir::tempPath() + QStringLiteral("/quill-stdin-XXXXXX.qlr")};
    SignalCleanup cleanup;
};

struct LoadedReport {
    std::unique_ptr<TReportEditor> report;
    PrinterSettingsRecord printer;
    std::unique_ptr<StdinCopy> copyOfStdin;
};

// Standard input saved to a file, as the report reader reads files.
std::unique_ptr<StdinCopy> saveStdin()
{
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return nullptr;
    const QByteArray bytes = in.readAll();
    auto copy = std::make_unique<StdinCopy>();
    if (bytes.isEmpty() || !copy->file.open())
        return nullptr;
    copy->cleanup.setPath(copy->file.fileName());
    if (copy->file.write(bytes) != bytes.size() || !copy->file.flush())
        return nullptr;
    return copy;
}

// A report file begins with a small version number and holds a component stream; a file that
// failed to load and lacks either is no report file at all (a README, a PDF, a database).
bool looksLikeReportFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 8)
        return false;
    const qint32 version = qFromLittleEndian<qint32>(bytes.constData());
    return version > 0 && version < 256 && bytes.contains("TPF0");
}

// Reads a report file the way the preview component does; nothing (with the reason on stderr)
// when it does not exist or does not load.
std::optional<LoadedReport> loadReport(const QString &argument)
{
    LoadedReport loaded;
    QString fileName = argument;
    QString shownName = argument;
    if (argument == RenderOptions::Standard) {
        loaded.copyOfStdin = saveStdin();
        if (!loaded.copyOfStdin) {
            err() << "quill: "
                  << QCoreApplication::translate("quill", "standard input holds no report file")
                  << "\n";
            return std::nullopt;
        }
        fileName = loaded.copyOfStdin->file.fileName();
        shownName = QCoreApplication::translate("quill", "standard input");
    } else if (!QFileInfo::exists(fileName)) {
        err() << "quill: " << ErrorMessage(Errors::erNoFile) << ": " << fileName << "\n";
        return std::nullopt;
    }
    ReportFileResult result = ReportFile::LoadForPreview(fileName, &loaded.printer);
    loaded.report = std::move(result.report);
    if (result.failed()) {
        if (!loaded.report && !looksLikeReportFile(fileName))
            err() << "quill: "
                  << QCoreApplication::translate("quill", "%1 is not a report file (%2)")
                         .arg(shownName, result.detail)
                  << "\n";
        else
            err() << "quill: "
                  << QCoreApplication::translate("quill", "An error occured during loading: %1: %2")
                         .arg(shownName, result.detail)
                  << "\n";
        return std::nullopt;
    }
    TSession::instance().setReportDirectory(
        loaded.copyOfStdin ? QDir::currentPath() : QFileInfo(fileName).absolutePath());
    return loaded;
}

// The first query with parameters takes the date as its first parameter's value, as the
// preview asks for it before a run. Without --date the date is read from standard input: one
// line from a pipe or a file, asked for on a terminal.
bool answerQueryDate(TReportEditor &report, const RenderOptions &options)
{
    TQuery *query = nullptr;
    for (int i = 0; i < report.FTables.Count() && !query; ++i) {
        auto *candidate = dynamic_cast<TQuery *>(report.FTables.Objects(i));
        if (candidate && candidate->ParamCount() > 0)
            query = candidate;
    }
    if (!query)
        return true;
    std::optional<QDateTime> date = options.date;
    const auto noDate = [&] {
        err() << "quill: "
              << QCoreApplication::translate("quill",
                                             "the report's query %1 needs a date: give it with "
                                             "--date %2 or as a line on standard input")
                     .arg(query->Name(), AnswerDateForms())
              << "\n";
        return false;
    };
    if (!date && options.reportFromStdin())
        return noDate();
    QTextStream in(stdin);
    if (!date && !isatty(STDIN_FILENO)) {
        const QString line = in.readLine();
        if (line.isNull() || line.trimmed().isEmpty())
            return noDate();
        date = StrToAnswerDate(line);
        if (!date) {
            err() << "quill: "
                  << QCoreApplication::translate(
                         "quill", "the date read from standard input, \"%1\", is no date (%2)")
                         .arg(line.trimmed(), AnswerDateForms())
                  << "\n";
            return false;
        }
    }
    while (!date) {
        err() << QCoreApplication::translate("quill", "Todays Date? (%1) ").arg(AnswerDateForms())
              << Qt::flush;
        const QString line = in.readLine();
        if (line.isNull())
            return false;
        date = StrToAnswerDate(line);
        if (!date)
            err() << QCoreApplication::translate("quill", "Invalid Value") << "\n";
    }
    query->Params().Items(0).SetAsDateTime(*date);
    return true;
}

// Writes the selected pages to `fileName` in the chosen format; the names written (several
// for PNG) go to *written.
bool writeOutput(const QString &fileName, const RenderOptions &options, const LoadedReport &loaded,
                 const ReportRun &run, CliHost &host, QStringList *written, QString *error)
{
    const PageRange range{options.firstPage - 1, options.lastPage - 1};
    const QString what = formatName(options.format);
    const auto progress = [&host, &what](int done, int total) { host.writing(what, done, total); };
    host.writing(what, 0, 1);
    bool ok = false;
    switch (options.format) {
    case OutputFormat::Pdf:
        ok = PageExport::writePdf(fileName, *loaded.report, run.pages(), loaded.printer, range,
                                  error, progress);
        break;
    case OutputFormat::Png:
        return PageExport::writePngs(fileName, *loaded.report, run.pages(), range, options.dpi,
                                     written, error, progress);
    case OutputFormat::Text:
        ok = PageExport::writeText(fileName, run.pages(), range, error);
        break;
    case OutputFormat::Json:
        ok = OutputFile::write(
            fileName,
            PageExport::pagesJson(run.pages(), int(run.errorCode()), host.messages(), range),
            error);
        break;
    case OutputFormat::Xlsx:
        ok = ExcelExport::write(fileName, *loaded.report, run.pages(), range, error, progress);
        break;
    }
    if (ok) {
        host.writing(what, 1, 1);
        written->append(fileName);
    }
    return ok;
}

// Whether the pages go to the output while the run builds them. Not for the workbook, which
// is shaped from all pages at once, nor for a page range on standard output: a range past the
// last page must leave the output untouched, which only a file can promise.
bool streams(const RenderOptions &options)
{
    return options.format != OutputFormat::Xlsx
        && !(options.outputToStdout() && !options.pages.isEmpty());
}

// The writer of a streamed output: into the output file (its temporary file until complete),
// or, with `standardOutput`, straight onto it.
std::unique_ptr<PageWriter> streamWriter(const RenderOptions &options, const LoadedReport &loaded,
                                         QFile *standardOutput)
{
    const auto output = [&] {
        if (standardOutput)
            return std::make_unique<OutputFile>(
                standardOutput, QCoreApplication::translate("quill", "standard output"));
        return std::make_unique<OutputFile>(options.output);
    };
    const PageRange range{options.firstPage - 1, options.lastPage - 1};
    switch (options.format) {
    case OutputFormat::Pdf: {
        // The title is the one the file would get under its name ("output" on standard output).
        const QString title = options.outputToStdout()
            ? QStringLiteral("output")
            : QFileInfo(options.output).completeBaseName();
        return std::make_unique<PdfPageWriter>(output(), *loaded.report, loaded.printer, range,
                                               title);
    }
    case OutputFormat::Png:
        return std::make_unique<PngPageWriter>(options.output, *loaded.report, range, options.dpi);
    case OutputFormat::Text:
        return std::make_unique<TextPageWriter>(output(), range);
    case OutputFormat::Json:
        return std::make_unique<JsonPageWriter>(output(), range);
    case OutputFormat::Xlsx:
        break;
    }
    return nullptr;
}

// Copies a finished output file to standard output.
bool copyToStdout(const QString &fileName, QString *error)
{
    QFile in(fileName);
    QFile out;
    if (!in.open(QIODevice::ReadOnly) || !out.open(stdout, QIODevice::WriteOnly)) {
        *error = QCoreApplication::translate("quill", "standard output: %1").arg(in.errorString());
        return false;
    }
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        if (out.write(chunk) != chunk.size()) {
            *error = QCoreApplication::translate("quill", "standard output: %1")
                         .arg(out.errorString());
            return false;
        }
    }
    return out.flush();
}

// "wrote 11 pages to orders.pdf", "wrote 11 pages to out-01.png ... out-11.png".
QString wroteLine(int pages, const QStringList &files, bool toStdout)
{
    QString target = QCoreApplication::translate("quill", "standard output");
    if (!toStdout && files.size() == 1)
        target = files.first();
    else if (!toStdout && files.size() > 1)
        target = QStringLiteral("%1 ... %2").arg(files.first(), files.last());
    else if (!toStdout)
        target = QCoreApplication::translate("quill", "no file");
    if (pages == 1)
        return QCoreApplication::translate("quill", "wrote 1 page to %1").arg(target);
    return QCoreApplication::translate("quill", "wrote %1 pages to %2").arg(pages).arg(target);
}

int render(const QStringList &arguments)
{
    QString problem;
    const std::optional<RenderOptions> options = RenderOptions::parse(arguments, &problem);
    if (!options)
        return unusable(problem);
    if (options->help) {
        QTextStream(stdout) << QCoreApplication::translate("quill", RenderUsage) << "\n";
        return printToStdout(RenderHelp);
    }
    for (const AliasDefinition &alias : options->aliases) {
        try {
            TSession::instance().defineAlias(alias.name, alias.location);
        } catch (const std::exception &error) {
            err() << "quill: --alias " << alias.name << ": " << error.what() << "\n";
            return ExitUnusable;
        }
    }
    std::optional<LoadedReport> loaded = loadReport(options->reportFile);
    if (!loaded)
        return ExitUnusable;
    if (!answerQueryDate(*loaded->report, *options))
        return ExitUnusable;

    CliHost host(options->progress);
    ReportRun run;
    QFile standardOutput;
    std::unique_ptr<PageWriter> writer;
    std::optional<PageStream> stream;
    if (streams(*options)) {
        if (options->outputToStdout() && !standardOutput.open(stdout, QIODevice::WriteOnly)) {
            err() << "quill: "
                  << QCoreApplication::translate("quill", "standard output: %1")
                         .arg(standardOutput.errorString())
                  << "\n";
            return ExitRunFailed;
        }
        writer = streamWriter(*options, *loaded,
                              options->outputToStdout() ? &standardOutput : nullptr);
        stream.emplace(*writer);
        run.setPageSink(&*stream);
    }
    const RunResult result = run.RunPrint(loaded->report->FMasterTable, *loaded->report, host);

    // Pages that do not exist are refused before anything is written.
    const int pageCount = run.pages().pageCount();
    if (!options->pages.isEmpty()
        && (options->firstPage > pageCount || options->lastPage > pageCount)) {
        if (stream)
            stream->abandon();
        host.endProgress();
        err() << "quill: --pages " << options->pages << ": "
              << (pageCount == 1
                      ? QCoreApplication::translate("quill", "report has 1 page")
                      : QCoreApplication::translate("quill", "report has %1 pages").arg(pageCount))
              << "\n";
        return ExitUnusable;
    }

    // Pages built before a connection went away hold part of the data only: a scheduled job
    // must not find them under the output's name as if they were the report.
    if (run.errorCode() == Errors::erConnectionLost) {
        if (stream)
            stream->abandon();
        host.endProgress();
        err() << "quill: "
              << QCoreApplication::translate("quill", "nothing written: %1")
                     .arg(ErrorMessage(Errors::erConnectionLost))
              << "\n";
        return ExitRunFailed;
    }

    if (stream) {
        // The build is over; the last few pages are still being written.
        const QString what = formatName(options->format);
        const bool ok
            = stream->finish({pageCount, int(run.errorCode()), host.messages()},
                             [&](int written) { host.writing(what, written, pageCount); });
        if (ok)
            host.writing(what, 1, 1);
        host.endProgress();
        if (!ok) {
            err() << "quill: " << writer->error() << "\n";
            return ExitRunFailed;
        }
        if (!options->quiet)
            err() << wroteLine(writer->pagesWritten(), writer->filesWritten(),
                               options->outputToStdout())
                  << "\n";
        const bool clean = result == RunResult::Built && run.errorCode() == Errors::erNone
            && host.messages().isEmpty();
        return clean ? ExitOk : ExitRunFailed;
    }

    std::optional<QTemporaryDir> stdoutDir;
    SignalCleanup stdoutDirCleanup;
    SignalCleanup stdoutFileCleanup; // held after the folder: removed before it
    QString fileName = options->output;
    if (options->outputToStdout()) {
        stdoutDir.emplace(QDir::tempPath() + QStringLiteral("/quill-stdout-XXXXXX"));
        fileName = stdoutDir->filePath(QStringLiteral("output"));
        stdoutDirCleanup.setPath(stdoutDir->path());
        stdoutFileCleanup.setPath(fileName);
    }
    QStringList written;
    QString error;
    bool ok = writeOutput(fileName, *options, *loaded, run, host, &written, &error);
    if (ok && stdoutDir)
        ok = copyToStdout(fileName, &error);
    host.endProgress();
    if (!ok) {
        err() << "quill: " << error << "\n";
        return ExitRunFailed;
    }
    if (!options->quiet) {
        const PageRange range{options->firstPage - 1, options->lastPage - 1};
        const int pages = int(PageExport::pagesIn(run.pages(), range).size());
        err() << wroteLine(pages, written, options->outputToStdout()) << "\n";
    }
    const bool clean = result == RunResult::Built && run.errorCode() == Errors::erNone
        && host.messages().isEmpty();
    return clean ? ExitOk : ExitRunFailed;
}

// Prints the report's objects in text form, then its datasets and band records.
int info(const QString &fileName)
{
    std::optional<LoadedReport> loaded = loadReport(fileName);
    if (!loaded)
        return ExitUnusable;
    const TReportEditor &report = *loaded->report;
    QTextStream out(stdout);
    out << ComponentStreamer::toText(report);
    out << "Master table: " << report.FMasterTable << "\n";
    for (int i = 0; i < report.FTables.Count(); ++i)
        out << ComponentStreamer::toText(*report.FTables.Objects(i));
    for (const TRepEdit *band : report.Bands()) {
        const TBandSettings &s = band->FSettings;
        out << band->Name() << ": type " << int(s.BandType) << ", borders " << int(s.Borders)
            << ", page break " << (s.PageBreak ? "yes" : "no") << ", colour 0x"
            << QString::number(quint32(s.BandColor), 16) << "\n";
    }
    return ExitOk;
}

} // namespace

int main(int argc, char *argv[])
{
    // The PDF engine builds each page in a buffer that grows to a few hundred kilobytes and is
    // freed when the page is written. With the C library's defaults that memory is mapped
    // afresh and given back to the system for every page, and the page faults cost as much as
    // the writing. Keeping freed memory (bounded by the largest page) halves the time.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
    // Over a file size limit a write fails with its reason (and the output is left unwritten)
    // instead of the signal ending the process with a temporary file behind.
    std::signal(SIGXFSZ, SIG_IGN);
    // A signal (Ctrl+C, a scheduler's SIGTERM, `| head` closing the pipe) still ends the
    // process as it would any other tool, but without leaving temporary files behind.
    SignalCleanup::installHandlers();
    // Headless: the report's objects are widgets, but nothing is ever shown.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt warns on stderr when there is no runtime directory (cron jobs, containers); a clean
    // run prints nothing there but what it wrote, so such a process gets a private one for its
    // lifetime.
    std::optional<QTemporaryDir> runtimeDirectory;
    SignalCleanup runtimeDirectoryCleanup;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtimeDirectory.emplace(QDir::tempPath() + QStringLiteral("/quill-runtime-XXXXXX"));
        if (runtimeDirectory->isValid()) {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDirectory->path()));
            runtimeDirectoryCleanup.setPath(runtimeDirectory->path());
        }
    }
    QApplication app(argc, argv);
    registerReportClasses();
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty())
        return usage();
    const QString command = arguments.first();
    if (command == u"--help" || command == u"-h")
        return printToStdout(GeneralHelp);
    if (command == u"--version") {
        QTextStream(stdout) << "quill (Quill Reports) " << QUILL_VERSION << "\n";
        return ExitOk;
    }
    if (command == u"help") {
        const QString topic = arguments.value(1);
        if (arguments.size() > 2)
            return unusable(QCoreApplication::translate("quill", "help takes one command"));
        if (topic.isEmpty())
            return printToStdout(GeneralHelp);
        if (topic == u"render") {
            QTextStream(stdout) << QCoreApplication::translate("quill", RenderUsage) << "\n";
            return printToStdout(RenderHelp);
        }
        if (topic == u"info")
            return printToStdout(InfoHelp);
        return unusable(QCoreApplication::translate("quill", "unknown command %1").arg(topic));
    }
    try {
        if (command == u"render")
            return render(arguments.mid(1));
        if (command == u"info") {
            const QStringList rest = arguments.mid(1);
            if (rest.contains(QStringLiteral("--help")) || rest.contains(QStringLiteral("-h")))
                return printToStdout(InfoHelp);
            if (rest.size() != 1)
                return unusable(QCoreApplication::translate("quill", "info takes one report file"));
            if (rest.first().startsWith(u'-'))
                return unusable(
                    QCoreApplication::translate("quill", "unknown option %1").arg(rest.first()));
            return info(rest.first());
        }
    } catch (const std::exception &error) {
        err() << "quill: " << error.what() << "\n";
        return ExitRunFailed;
    }
    if (command.startsWith(u'-'))
        return unusable(QCoreApplication::translate("quill", "unknown option %1").arg(command));
    return unusable(QCoreApplication::translate("quill", "unknown command %1").arg(command));
}
