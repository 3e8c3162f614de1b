// quill: renders report files without a window, and describes them.
//
//   quill render REPORT.qlr -o OUT [--format pdf|png|txt|json] [--pages A-B] [--dpi N]
//                [--alias NAME=TARGET]... [--date YYYY-MM-DD] [--progress]
//   quill info REPORT.qlr
//
// Exit status: 0 when the run completed without an error code or message, 1 when it completed
// with one, 2 for unusable arguments or a report file that does not load.
#include "clihost.h"
#include "componentstreamer.h"
#include "datetimeformat.h"
#include "pageexport.h"
#include "query.h"
#include "registration.h"
#include "renderoptions.h"
#include "reportfile.h"
#include "reportrun.h"
#include "session.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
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

int usage()
{
    err() << "usage: quill render REPORT.qlr -o OUT [--format pdf|png|txt|json] [--pages A-B]\n"
             "                    [--dpi N] [--alias NAME=TARGET]... [--date YYYY-MM-DD] "
             "[--progress]\n"
             "       quill info REPORT.qlr\n";
    return ExitUnusable;
}

struct LoadedReport {
    std::unique_ptr<TReportEditor> report;
    PrinterSettingsRecord printer;
};

// Reads a report file the way the preview component does; nullptr (with the reason on stderr)
// when it does not exist or does not load.
std::optional<LoadedReport> loadReport(const QString &fileName)
{
    if (!QFileInfo::exists(fileName)) {
        err() << "quill: " << ErrorMessage(Errors::erNoFile) << ": " << fileName << "\n";
        return std::nullopt;
    }
    LoadedReport loaded;
    ReportFileResult result = ReportFile::LoadForPreview(fileName, &loaded.printer);
    loaded.report = std::move(result.report);
    if (result.failed()) {
        err() << "quill: An error occured during loading: " << fileName << ": " << result.detail
              << "\n";
        return std::nullopt;
    }
    TSession::instance().setReportDirectory(QFileInfo(fileName).absolutePath());
    return loaded;
}

// The first query with parameters takes the date as its first parameter's value, as the
// preview asks for it before a run. Without --date the date is asked for on a terminal.
bool answerQueryDate(TReportEditor &report, const std::optional<QDate> &given)
{
    TQuery *query = nullptr;
    for (int i = 0; i < report.FTables.Count() && !query; ++i) {
        auto *candidate = dynamic_cast<TQuery *>(report.FTables.Objects(i));
        if (candidate && candidate->ParamCount() > 0)
            query = candidate;
    }
    if (!query)
        return true;
    QDate date = given.value_or(QDate());
    if (!date.isValid()) {
        if (!isatty(STDIN_FILENO)) {
            err() << "quill: the report's query " << query->Name()
                  << " needs a date: give it with --date YYYY-MM-DD\n";
            return false;
        }
        QTextStream in(stdin);
        while (!date.isValid()) {
            err() << "Todays Date? (YYYY-MM-DD) " << Qt::flush;
            const QString line = in.readLine();
            if (line.isNull())
                return false;
            date = QDate::fromString(line.trimmed(), Qt::ISODate);
            if (!date.isValid())
                err() << "Invalid Value\n";
        }
    }
    query->Params().Items(0).SetAsDateTime(date.startOfDay());
    return true;
}

bool writeOutput(const RenderOptions &options, const LoadedReport &loaded, const ReportRun &run,
                 const CliHost &host)
{
    const PageRange range{options.firstPage - 1, options.lastPage - 1};
    QString error;
    bool written = false;
    switch (options.format) {
    case OutputFormat::Pdf:
        written = PageExport::writePdf(options.output, *loaded.report, run.Pages(), loaded.printer,
                                       range, &error);
        break;
    case OutputFormat::Png: {
        QStringList files;
        written = PageExport::writePngs(options.output, *loaded.report, run.Pages(), range,
                                        options.dpi, &files, &error);
        break;
    }
    case OutputFormat::Text:
        written = PageExport::writeText(options.output, run.Pages(), range, &error);
        break;
    case OutputFormat::Json: {
        QFile file(options.output);
        const QByteArray json
            = PageExport::pagesJson(run.Pages(), int(run.ErrorCode()), host.messages(), range);
        written = file.open(QIODevice::WriteOnly) && file.write(json) == json.size();
        if (!written)
            error = QStringLiteral("%1: %2").arg(options.output, file.errorString());
        break;
    }
    }
    if (!written)
        err() << "quill: " << error << "\n";
    return written;
}

int render(const QStringList &arguments)
{
    QString problem;
    const std::optional<RenderOptions> options = RenderOptions::parse(arguments, &problem);
    if (!options) {
        err() << "quill: " << problem << "\n";
        return usage();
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
    if (!answerQueryDate(*loaded->report, options->date))
        return ExitUnusable;

    CliHost host(options->progress);
    ReportRun run;
    const RunResult result = run.RunPrint(loaded->report->FMasterTable, *loaded->report, host);
    host.buildFinished();
    if (!writeOutput(*options, *loaded, run, host))
        return ExitRunFailed;
    const bool clean = result == RunResult::Built && run.ErrorCode() == Errors::erNone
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
    // Headless: the report's objects are widgets, but nothing is ever shown.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt warns on stderr when there is no runtime directory (cron jobs, containers); a clean
    // run prints nothing there, so such a process gets a private one for its lifetime.
    std::optional<QTemporaryDir> runtimeDirectory;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtimeDirectory.emplace(QDir::tempPath() + QStringLiteral("/quill-runtime-XXXXXX"));
        if (runtimeDirectory->isValid())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDirectory->path()));
    }
    QApplication app(argc, argv);
    registerReportClasses();
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty())
        return usage();
    const QString command = arguments.first();
    try {
        if (command == u"render")
            return render(arguments.mid(1));
        if (command == u"info" && arguments.size() == 2)
            return info(arguments.at(1));
    } catch (const std::exception &error) {
        err() << "quill: " << error.what() << "\n";
        return ExitRunFailed;
    }
    return usage();
}
