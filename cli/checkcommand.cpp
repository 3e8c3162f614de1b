/*
 * Parses the arguments after check into one report file and any number of --alias definitions,
 * loads the report through a RenderJob and passes it to ReportCheck, printing each finding's text
 * on stdout. Argument errors print their problem and the check usage on stderr, while alias and
 * load failures print the job's own messages instead.
 */
#include "checkcommand.h"

#include "helptexts.h"
#include "renderjob.h"
#include "reportcheck.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

constexpr int ExitClean = 0;
constexpr int ExitFindings = 1;
constexpr int ExitUnusable = 2;

// Prints the problem and the check usage on stderr, then yields status 2 for the caller to return.
int unusable(const QString &problem)
{
    QTextStream err(stderr);
    err << "quill: " << problem << "\n"
        << QCoreApplication::translate("quill", HelpTexts::CheckUsage);
    return ExitUnusable;
}

int failedMessages(const RenderJob &job)
{
    QTextStream err(stderr);
    for (const QString &message : job.messages())
        err << "quill: " << message << "\n";
    return ExitUnusable;
}

} // namespace

int checkCommand(const QStringList &arguments)
{
    QString reportFile;
    QList<AliasDefinition> aliases;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == u"--help" || argument == u"-h") {
            QTextStream(stdout) << QCoreApplication::translate("quill", HelpTexts::CheckUsage)
                                << "\n"
                                << QCoreApplication::translate("quill", HelpTexts::CheckHelp);
            return ExitClean;
        }
        if (argument == u"--alias") {
            const QString definition = arguments.value(i + 1);
            const qsizetype equals = definition.indexOf(u'=');
            // value(i + 1) answers an empty string past the end, so a trailing --alias fails, as
            // does a definition with no name such as "=sqlite:x". The split is at the first '=',
            // so "db=postgres:host=h;dbname=d" gives the name db and everything after it as the
            // target.
            if (++i >= arguments.size() || equals <= 0)
                return unusable(QCoreApplication::translate(
                    "quill",
                    "--alias takes NAME=sqlite:PATH, NAME=postgres:... or NAME=mysql:..."));
            aliases.append({definition.left(equals), definition.mid(equals + 1)});
        } else if (argument.startsWith(u'-')) {
            return unusable(
                QCoreApplication::translate("quill", "unknown option %1").arg(argument));
        } else if (!reportFile.isEmpty()) {
            return unusable(QCoreApplication::translate("quill", "check takes one report file"));
        } else {
            reportFile = argument;
        }
    }
    if (reportFile.isEmpty())
        return unusable(QCoreApplication::translate("quill", "check takes one report file"));

    // The job only loads the report, as a run would find it and its databases.
    RenderJob job(OutputFormat::Text);
    if (!job.setAliases(aliases))
        return failedMessages(job);
    if (!job.loadReport(reportFile))
        return failedMessages(job);
    const QList<ReportFinding> findings = ReportCheck(*job.report()).run();
    QTextStream out(stdout);
    for (const ReportFinding &finding : findings)
        out << finding.text() << "\n";
    // An empty findings list is the only way to status 0.
    return findings.isEmpty() ? ExitClean : ExitFindings;
}
