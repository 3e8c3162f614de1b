// quill: renders report files without a window, and describes them.
//
//   quill render REPORT.qlr|- -o OUT|- [--format F] [--pages A-B] [--dpi N] [--csv-separator C]
//                [--pdf-engine quill|qt]
//                [--alias NAME=TARGET]... [--aliases FILE] [--date DATE] [--progress] [--quiet]
//   quill info REPORT.qlr
//   quill check REPORT.qlr [--alias NAME=TARGET]...
//   quill serve --reports DIR [--listen HOST:PORT] [--aliases FILE] [--workers N] [--queue N]
//               [--timeout S] [--token-file F]
//   quill help [COMMAND], quill --help, quill --version
//
// Exit status: 0 when the run completed without an error code or message, 1 when it completed
// with one or the output could not be written, 2 for unusable arguments, a report file that
// does not load or pages the report does not have. The work itself is a RenderJob's.
#include "checkcommand.h"
#include "clihost.h"
#include "componentstreamer.h"
#include "helptexts.h"
#include "processsetup.h"
#include "query.h"
#include "registration.h"
#include "renderjob.h"
#include "renderoptions.h"
#include "reportfile.h"
#include "servecommand.h"
#include "session.h"
#include "standardinput.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <memory>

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
    err() << QCoreApplication::translate("quill", HelpTexts::Usage) << Qt::flush;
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

int printRenderHelp()
{
    QTextStream(stdout) << QCoreApplication::translate("quill", HelpTexts::RenderUsage) << "\n";
    return printToStdout(HelpTexts::RenderHelp);
}

int printMessages(const RenderJob &job, const QString &prefix = {})
{
    for (const QString &message : job.messages())
        err() << "quill: " << prefix << message << "\n";
    return ExitUnusable;
}

// Loads the report named on the command line into `job`; "-" reads it from standard input,
// whose copy `stdinCopy` keeps while the job needs it.
bool loadReport(RenderJob &job, const QString &argument,
                std::unique_ptr<StandardInputCopy> &stdinCopy)
{
    if (argument != RenderOptions::Standard)
        return job.loadReport(argument);
    stdinCopy = StandardInputCopy::save();
    if (!stdinCopy) {
        err() << "quill: "
              << QCoreApplication::translate("quill", "standard input holds no report file")
              << "\n";
        return false;
    }
    // Its databases are then found relative to the working directory.
    return job.loadReport(stdinCopy->fileName(),
                          QCoreApplication::translate("quill", "standard input"),
                          QDir::currentPath());
}

int render(const QStringList &arguments)
{
    QString problem;
    const std::optional<RenderOptions> options = RenderOptions::parse(arguments, &problem);
    if (!options)
        return unusable(problem);
    if (options->help)
        return printRenderHelp();
    RenderJob job(options->format);
    if (!job.setAliases(options->aliases))
        return printMessages(job, QStringLiteral("--alias "));
    if (!options->aliasFile.isEmpty()) {
        // A missing file would silently leave its aliases undefined.
        if (!QFileInfo(options->aliasFile).isReadable())
            return unusable(QCoreApplication::translate("quill", "--aliases %1: no such file")
                                .arg(options->aliasFile));
        TSession::instance().setAliasFile(options->aliasFile);
    }
    std::unique_ptr<StandardInputCopy> stdinCopy;
    if (!loadReport(job, options->reportFile, stdinCopy))
        return printMessages(job);
    if (const TQuery *query = job.datedQuery()) {
        const std::optional<QDateTime> date = queryDate(query->Name(), *options);
        if (!date)
            return ExitUnusable;
        job.setDate(*date);
    }

    QFile standardOutput;
    if (options->outputToStdout()) {
        if (!standardOutput.open(stdout, QIODevice::WriteOnly)) {
            err() << "quill: "
                  << QCoreApplication::translate("quill", "standard output: %1")
                         .arg(standardOutput.errorString())
                  << "\n";
            return ExitRunFailed;
        }
        job.setOutputDevice(&standardOutput,
                            QCoreApplication::translate("quill", "standard output"));
    } else {
        job.setOutputFile(options->output);
    }
    if (!options->pages.isEmpty())
        job.setPages({options->firstPage - 1, options->lastPage - 1});
    job.setDpi(options->dpi);
    job.setCsvSeparator(options->csvSeparator);
    job.setPdfEngine(options->pdfEngine);
    // A web page is titled after its report (the PDF after its file, as before).
    if (options->format == OutputFormat::Html && !options->reportFromStdin())
        job.setTitle(QFileInfo(options->reportFile).completeBaseName());
    CliHost host(options->progress);
    const QString what = formatName(options->format);
    job.setProgress([&](int done, int total) { host.writing(what, done, total); });

    const RenderJob::Outcome outcome = job.run(host);
    host.endProgress();
    switch (outcome) {
    case RenderJob::Outcome::PagesOutOfRange:
        return printMessages(job, QStringLiteral("--pages %1: ").arg(options->pages));
    case RenderJob::Outcome::ReportUnusable:
        return printMessages(job);
    case RenderJob::Outcome::DataIncomplete:
    case RenderJob::Outcome::OutputFailed:
        printMessages(job);
        return ExitRunFailed;
    case RenderJob::Outcome::Written:
    case RenderJob::Outcome::WrittenWithErrors:
        break;
    }
    if (!options->quiet)
        err() << wroteLine(job.pagesWritten(), job.filesWritten(), options->outputToStdout())
              << "\n";
    return outcome == RenderJob::Outcome::Written ? ExitOk : ExitRunFailed;
}

// Prints the report's objects in text form, then its datasets and band records.
int info(const QString &fileName)
{
    RenderJob job(OutputFormat::Text);
    if (!job.loadReport(fileName))
        return printMessages(job);
    const TReportEditor &report = *job.report();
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

// The arguments after "info".
int infoCommand(const QStringList &arguments)
{
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h")))
        return printToStdout(HelpTexts::InfoHelp);
    if (arguments.size() != 1)
        return unusable(QCoreApplication::translate("quill", "info takes one report file"));
    if (arguments.first().startsWith(u'-'))
        return unusable(
            QCoreApplication::translate("quill", "unknown option %1").arg(arguments.first()));
    return info(arguments.first());
}

// The arguments after "help".
int helpCommand(const QStringList &arguments)
{
    if (arguments.size() > 1)
        return unusable(QCoreApplication::translate("quill", "help takes one command"));
    const QString topic = arguments.value(0);
    if (topic.isEmpty())
        return printToStdout(HelpTexts::GeneralHelp);
    if (topic == u"render")
        return printRenderHelp();
    if (topic == u"info")
        return printToStdout(HelpTexts::InfoHelp);
    if (topic == u"check")
        return checkCommand({QStringLiteral("--help")});
    if (topic == u"serve")
        return printToStdout(HelpTexts::ServeHelp);
    return unusable(QCoreApplication::translate("quill", "unknown command %1").arg(topic));
}

} // namespace

int main(int argc, char *argv[])
{
    const ProcessSetup process;
    QApplication app(argc, argv);
    registerReportClasses();
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty())
        return usage();
    const QString command = arguments.first();
    if (command == u"--help" || command == u"-h")
        return printToStdout(HelpTexts::GeneralHelp);
    if (command == u"--version") {
        QTextStream(stdout) << "quill (Quill Reports) " << QUILL_VERSION << "\n";
        return ExitOk;
    }
    if (command == u"help")
        return helpCommand(arguments.mid(1));
    try {
        if (command == u"render")
            return render(arguments.mid(1));
        if (command == u"info")
            return infoCommand(arguments.mid(1));
        if (command == u"check")
            return checkCommand(arguments.mid(1));
        if (command == u"serve")
            return serveCommand(arguments.mid(1));
    } catch (const std::exception &error) {
        err() << "quill: " << error.what() << "\n";
        return ExitRunFailed;
    }
    if (command.startsWith(u'-'))
        return unusable(QCoreApplication::translate("quill", "unknown option %1").arg(command));
    return unusable(QCoreApplication::translate("quill", "unknown command %1").arg(command));
}
