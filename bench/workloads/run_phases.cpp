// bench_run_phases: where the time of one `quill render --format pdf` goes.
//
// Usage: bench_run_phases REPORT.qlr [--alias NAME=TARGET]... [-o OUT.pdf]
//
// Loads the report, runs it through the engine as the command-line tool does and writes the
// PDF, with a clock read at every step the run reports to its host. Prints one line of
// key=value figures:
//   load_ms         reading the report file
//   open_ms         from the build's start until its datasets are open
//   first_page_ms   from the datasets being open (the walk's start) until page 1 is stored
//   build_ms        the whole build (walk, bands, page store)
//   pdf_ms          painting every stored page into the PDF
//   pages, store_kb (the page store's encoded items and bands), build_rss_kb (peak resident set
//   after the build), peak_rss_kb (at the end)
#include "pageexport.h"
#include "peakmemory.h"
#include "registration.h"
#include "reportarguments.h"
#include "reportfile.h"
#include "reportrun.h"
#include "runhost.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

// Reads the clock at the steps of the build; messages go to stderr.
class TimingHost : public RunHost {
public:
    explicit TimingHost(const QElapsedTimer &clock) : m_clock(clock) { }

    void buildStarted(bool) override { m_startedNs = m_clock.nsecsElapsed(); }
    void tablesOpened() override { m_openedNs = m_clock.nsecsElapsed(); }
    void firstPageReady() override
    {
        if (m_firstPageNs < 0)
            m_firstPageNs = m_clock.nsecsElapsed();
    }
    void showMessage(const QString &text) override
    {
        QTextStream(stderr) << "bench_run_phases: " << text << "\n";
    }

    qint64 startedNs() const { return m_startedNs; }
    qint64 openedNs() const { return m_openedNs; }
    qint64 firstPageNs() const { return m_firstPageNs; }

private:
    const QElapsedTimer &m_clock;
    qint64 m_startedNs = -1;
    qint64 m_openedNs = -1;
    qint64 m_firstPageNs = -1;
};

double ms(qint64 ns)
{
    return ns / 1e6;
}

int usage()
{
    QTextStream(stderr) << "usage: bench_run_phases REPORT.qlr [--alias NAME=TARGET]... "
                           "[-o OUT.pdf]\n";
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerReportClasses();

    const std::optional<ReportArguments> parsed
        = parseReportArguments(app.arguments(), {QStringLiteral("-o")}, "bench_run_phases");
    if (!parsed)
        return usage();
    const QString &reportFile = parsed->reportFile;
    const QString output
        = parsed->values.value(QStringLiteral("-o"), QStringLiteral("run_phases.pdf"));

    QElapsedTimer clock;
    clock.start();
    PrinterSettingsRecord printer;
    ReportFileResult loaded = ReportFile::LoadForPreview(reportFile, &printer);
    std::unique_ptr<TReportEditor> report = std::move(loaded.report);
    if (loaded.failed()) {
        QTextStream(stderr) << "bench_run_phases: " << reportFile << ": " << loaded.detail << "\n";
        return 2;
    }
    const qint64 loadedNs = clock.nsecsElapsed();

    TimingHost host(clock);
    ReportRun run;
    const RunResult result = run.RunPrint(report->FMasterTable, *report, host);
    const qint64 builtNs = clock.nsecsElapsed();
    const long buildRss = peakResidentKilobytes();
    if (result != RunResult::Built || run.errorCode() != Errors::erNone) {
        QTextStream(stderr) << "bench_run_phases: the run failed (code " << int(run.errorCode())
                            << ")\n";
        return 1;
    }

    qsizetype storeBytes = 0;
    for (int page = 0; page < run.pages().pageCount(); ++page) {
        storeBytes += run.pages().items(page).encodedSize()
            + run.pages().bands(page).count() * qsizetype(2 * sizeof(qint32));
    }

    QString error;
    if (!PageExport::writePdf(output, *report, run.pages(), printer, PageRange{}, &error)) {
        QTextStream(stderr) << "bench_run_phases: " << error << "\n";
        return 1;
    }
    const qint64 doneNs = clock.nsecsElapsed();

    const qint64 walkStartNs = host.openedNs() >= 0 ? host.openedNs() : host.startedNs();
    std::printf("load_ms=%.1f open_ms=%.1f first_page_ms=%.1f build_ms=%.1f pdf_ms=%.1f "
                "pages=%d store_kb=%lld build_rss_kb=%ld peak_rss_kb=%ld\n",
                ms(loadedNs), ms(walkStartNs - host.startedNs()),
                host.firstPageNs() >= 0 ? ms(host.firstPageNs() - walkStartNs) : -1.0,
                ms(builtNs - loadedNs), ms(doneNs - builtNs), run.pageCount(),
                static_cast<long long>(storeBytes / 1024), buildRss, peakResidentKilobytes());
    return 0;
}
