// bench_pdf_writer: what each way of writing a PDF costs, on the pages of one run.
//
// Usage: bench_pdf_writer REPORT.qlr [--alias NAME=TARGET]... [--runs N] [-o FOLDER]
//
// Builds the report's pages once, then writes them as PDF with QPdfWriter (`--pdf-engine qt`)
// and with our writer at several compression settings (threads beside the writing one,
// libdeflate's level), each N times (default 3). Prints one line per setting: the median wall
// time, the process's CPU time spent in that writing (all threads), and the file's size.
#include "outputfile.h"
#include "pageexport.h"
#include "pdfpagewriter.h"
#include "qtpdfpagewriter.h"
#include "registration.h"
#include "reportarguments.h"
#include "reportfile.h"
#include "reportrun.h"
#include "runhost.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Sums the user and system CPU time of the whole process (every thread, as RUSAGE_SELF counts
// them) in seconds. Only the difference between two readings is used, so the absolute value does
// not matter.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The run's host. Only its messages are overridden, each printed on stderr behind the program's
// name.
class QuietHost : public RunHost {
public:
    void showMessage(const QString &text) override
    {
        QTextStream(stderr) << "bench_pdf_writer: " << text << "\n";
    }
};

// Exit status 2 marks an unusable command line, the same status as a report that fails to load.
int usage()
{
    QTextStream(stderr) << "usage: bench_pdf_writer REPORT.qlr [--alias NAME=TARGET]... "
                           "[--runs N] [-o FOLDER]\n";
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerReportClasses();

    // "-o" and "--runs" each take one value. A null result means a message is already on stderr or
    // no report file was given, and either way the usage text follows.
    const std::optional<ReportArguments> parsed = parseReportArguments(
        app.arguments(), {QStringLiteral("-o"), QStringLiteral("--runs")}, "bench_pdf_writer");
    if (!parsed)
        return usage();
    const QString &reportFile = parsed->reportFile;
    const QString folder = parsed->values.value(QStringLiteral("-o"), QDir::tempPath());
    // A missing or non-numeric count (toInt gives 0) or a negative one becomes 1, so the median
    // index runs / 2 always exists.
    const int runs
        = std::max(1, parsed->values.value(QStringLiteral("--runs"), QStringLiteral("3")).toInt());

    PrinterSettingsRecord printer;
    ReportFileResult loaded = ReportFile::LoadForPreview(reportFile, &printer);
    if (loaded.failed()) {
        QTextStream(stderr) << "bench_pdf_writer: " << reportFile << ": " << loaded.detail << "\n";
        return 2;
    }
    const TReportEditor &report = *loaded.report;
    QuietHost host;
    ReportRun run;
    // The pages are built once here. Every setting below writes the same stored pages, so the
    // timings cover only the writing.
    if (run.RunPrint(loaded.report->FMasterTable, *loaded.report, host) != RunResult::Built)
        return 1;
    const PageStore &pages = run.pages();
    const RunOutcome outcome{pages.pageCount(), 0, {}};
    std::printf(
        "%d pages\n| writer | threads | level | wall s | cpu s | MB |\n|---|---|---|---|---|---|\n",
        pages.pageCount());

    // Every writing overwrites this one file, so the size printed for a setting is that of its
    // last writing.
    const QString target = QDir(folder).filePath(QStringLiteral("bench_pdf_writer.pdf"));
    const auto measure = [&](const char *name, int threads, int level,
                             const std::function<std::unique_ptr<PageWriter>()> &make) {
        QList<double> walls;
        QList<double> cpus;
        for (int i = 0; i < runs; ++i) {
            std::unique_ptr<PageWriter> writer = make();
            QString error;
            QElapsedTimer clock;
            clock.start();
            const double cpu = cpuSeconds();
            // A failed writing ends the whole program with status 1, without measuring the
            // remaining settings.
            if (!PageExport::writePages(*writer, pages, {}, outcome, &error)) {
                QTextStream(stderr) << "bench_pdf_writer: " << error << "\n";
                std::exit(1);
            }
            walls.append(clock.nsecsElapsed() / 1e9);
            cpus.append(cpuSeconds() - cpu);
        }
        // Wall and CPU times are sorted separately, so the two medians can come from different
        // runs. With 3 runs, index 1 is the middle value; with 4 runs, index 2 is the upper of the
        // two middle ones.
        std::sort(walls.begin(), walls.end());
        std::sort(cpus.begin(), cpus.end());
        // A threads or level value of -1 prints as "-", the case of QPdfWriter, which takes
        // neither setting.
        std::printf("| %s | %s | %s | %.2f | %.2f | %.1f |\n", name,
                    threads < 0 ? "-" : QByteArray::number(threads).constData(),
                    level < 0 ? "-" : QByteArray::number(level).constData(), walls.at(runs / 2),
                    cpus.at(runs / 2), QFileInfo(target).size() / 1e6);
        std::fflush(stdout);
    };
    measure("QPdfWriter", -1, -1, [&] {
        return std::make_unique<QtPdfPageWriter>(std::make_unique<OutputFile>(target), report,
                                                 printer, PageRange{}, QStringLiteral("bench"));
    });
    // Each pair is {threads beside the writing one, libdeflate level}.
    const int settings[][2]
        = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 6}, {0, 9}, {1, 1}, {1, 6}, {3, 6}};
    for (const auto &[threads, level] : settings) {
        // The init-captures copy the binding values, because structured bindings cannot be
        // captured by name before C++20.
        measure("quill", threads, level, [&, threads = threads, level = level] {
            auto writer
                = std::make_unique<PdfPageWriter>(std::make_unique<OutputFile>(target), report,
                                                  printer, PageRange{}, QStringLiteral("bench"));
            writer->setCompression(threads, level);
            return writer;
        });
    }
    // The last setting's file is the only one left, so removing it cleans up everything the
    // benchmark wrote.
    QFile::remove(target);
    return 0;
}
