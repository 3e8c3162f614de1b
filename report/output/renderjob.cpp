/*
 * Turns a report into one output. The job loads or takes a report, runs it through ReportRun with
 * a host that keeps the run's messages, and writes the pages either streamed through PageStream as
 * they are built or, when streams() says no, afterwards from the stored pages. Streamed runs
 * create their writer before the run; kept runs create it in writeFile(), and onto a temporary
 * file first when the target is a device. A run that lost its connection, failed before its first
 * page or lacks the pages asked for is abandoned. Each failure leaves a reason in m_messages and
 * returns an Outcome.
 */
#include "renderjob.h"

#include "csvpagewriter.h"
#include "htmlpagewriter.h"
#include "jsonpagewriter.h"
#include "outputfile.h"
#include "pageexport.h"
#include "pagestream.h"
#include "pdfpagewriter.h"
#include "qtpdfpagewriter.h"
#include "pngpagewriter.h"
#include "query.h"
#include "reportfile.h"
#include "reportrun.h"
#include "runhost.h"
#include "session.h"
#include "signalcleanup.h"
#include "svgpagewriter.h"
#include "textpagewriter.h"
#include "xlsxpagewriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

// Hands every call on to the caller's host and keeps the messages the run shows: the JSON
// output lists them and they make the outcome. Messages shown before the first page is stored
// are held back until it is, and for good when the run failed before it: such a run writes
// nothing, and its cause is told once, in the "nothing written" line.
class MessageKeepingHost : public RunHost {
public:
    // The run is read in pageStored() to tell a run that failed early from a normal one.
    MessageKeepingHost(RunHost &host, const ReportRun &run) : m_host(host), m_run(run) { }

    // The messages held back, handed on now.
    void release()
    {
        // Held messages go out in the order they were shown; from then on, new messages pass
        // straight through.
        for (const QString &text : std::as_const(m_held))
            m_host.showMessage(text);
        m_held.clear();
        m_holding = false;
    }

    void buildStarted(bool printOnly) override { m_host.buildStarted(printOnly); }
    void tablesOpened() override { m_host.tablesOpened(); }
    void setStatusText(const QString &text) override { m_host.setStatusText(text); }
    bool showsProgress() const override { return m_host.showsProgress(); }
    void pageStored(int pageIndex) override
    {
        // A run that failed before its first page keeps its messages held, so its cause is told
        // only in run()'s "nothing written" line.
        if (!m_run.failedBeforeFirstPage())
            release();
        m_host.pageStored(pageIndex);
    }
    void firstPageReady() override { m_host.firstPageReady(); }
    void processEvents() override { m_host.processEvents(); }
    bool isCancelled() const override { return m_host.isCancelled(); }
    void buildFinished() override { m_host.buildFinished(); }
    void printAll() override { m_host.printAll(); }
    void showMessage(const QString &text) override
    {
        // Every message is recorded whether it is held or not, so `messages` is the complete list
        // that run() reads.
        messages.append(text);
        if (m_holding)
            m_held.append(text);
        else
            m_host.showMessage(text);
    }
    void beforePreview(TDataSet *&masterSet) override { m_host.beforePreview(masterSet); }
    void afterPreview(TDataSet *&masterSet) override { m_host.afterPreview(masterSet); }
    bool hasCalculationHandler() const override { return m_host.hasCalculationHandler(); }
    void calculate(TField *field, TDataSet *dataSet) override { m_host.calculate(field, dataSet); }
    QDateTime now() const override { return m_host.now(); }

    QStringList messages;

private:
    RunHost &m_host;
    const ReportRun &m_run;
    bool m_holding = true;
    QStringList m_held;
};

// A report file begins with a small version number and holds a component stream; a file that
// failed to load and lacks either is no report file at all (a README, a PDF, a database).
bool looksLikeReportFile(const QString &fileName)
{
    QFile file(fileName);
    // A file that cannot be read counts as no report file.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // Fewer than 8 bytes cannot hold a 4-byte version and the 4-byte marker.
    if (bytes.size() < 8)
        return false;
    // The first four bytes, read little-endian, are the version: only 1 to 255 passes, and the
    // bytes must also contain TPF0 somewhere.
    const qint32 version = qFromLittleEndian<qint32>(bytes.constData());
    return version > 0 && version < 256 && bytes.contains("TPF0");
}

} // namespace

QString formatName(OutputFormat format)
{
    switch (format) {
    case OutputFormat::Pdf:
        return QStringLiteral("PDF");
    case OutputFormat::Png:
        return QStringLiteral("PNG");
    case OutputFormat::Text:
        return QCoreApplication::translate("RenderJob", "text");
    case OutputFormat::Json:
        return QStringLiteral("JSON");
    case OutputFormat::Xlsx:
        return QStringLiteral("XLSX");
    case OutputFormat::Csv:
        return QStringLiteral("CSV");
    case OutputFormat::Html:
        return QStringLiteral("HTML");
    case OutputFormat::Svg:
        return QStringLiteral("SVG");
    }
    // Reached only for a value outside the enum, which gives an empty name.
    return {};
}

RenderJob::RenderJob(OutputFormat format) : m_format(format) { }

RenderJob::~RenderJob() = default;

bool RenderJob::setAliases(const QList<AliasDefinition> &aliases)
{
    // Aliases are defined in order; the first one that throws stops the loop, and the aliases
    // before it stay defined.
    for (const AliasDefinition &alias : aliases) {
        try {
            TSession::instance().defineAlias(alias.name, alias.location);
        } catch (const std::exception &error) {
            m_messages.append(
                QStringLiteral("%1: %2").arg(alias.name, QString::fromUtf8(error.what())));
            return false;
        }
    }
    return true;
}

bool RenderJob::loadReport(const QString &fileName, const QString &shownName,
                           const QString &databaseDirectory)
{
    const QString shown = shownName.isEmpty() ? fileName : shownName;
    if (!QFileInfo::exists(fileName)) {
        m_messages.append(QStringLiteral("%1: %2").arg(ErrorMessage(Errors::erNoFile), shown));
        return false;
    }
    ReportFileResult result = ReportFile::LoadForPreview(fileName, &m_printer);
    if (result.failed()) {
        // A load that failed with no report and without the version and marker is reported as a
        // non-report file; any other failure as a loading error.
        if (!result.report && !looksLikeReportFile(fileName))
            m_messages.append(tr("%1 is not a report file (%2)").arg(shown, result.detail));
        else
            m_messages.append(
                tr("An error occured during loading: %1: %2").arg(shown, result.detail));
        return false;
    }
    m_ownReport = std::move(result.report);
    m_report = m_ownReport.get();
    // Databases are resolved against databaseDirectory when it is given, else against the report
    // file's folder.
    TSession::instance().setReportDirectory(
        databaseDirectory.isEmpty() ? QFileInfo(fileName).absolutePath() : databaseDirectory);
    return true;
}

void RenderJob::setReport(TReportEditor &report, const PrinterSettingsRecord &printer)
{
    // Drops any report loaded before; the caller's report is not owned.
    m_ownReport.reset();
    m_report = &report;
    m_printer = printer;
}

TQuery *RenderJob::datedQuery() const
{
    if (!m_report)
        return nullptr;
    // Tables are searched in order, and only the first query with parameters is returned.
    for (int i = 0; i < m_report->FTables.Count(); ++i) {
        auto *query = dynamic_cast<TQuery *>(m_report->FTables.Objects(i));
        if (query && query->ParamCount() > 0)
            return query;
    }
    return nullptr;
}

void RenderJob::setOutputFile(const QString &fileName)
{
    // A file and a device exclude each other: setting one clears the other.
    m_outputFile = fileName;
    m_device = nullptr;
}

void RenderJob::setOutputDevice(QIODevice *device, const QString &shownName)
{
    m_device = device;
    m_deviceName = shownName;
    m_outputFile.clear();
}

void RenderJob::setPages(PageRange range)
{
    // m_rangeGiven makes run() check the range against the page count, and on a device it stops
    // streaming.
    m_range = range;
    m_rangeGiven = true;
}

RenderJob::Outcome RenderJob::run(RunHost &host)
{
    if (!m_report)
        return fail(Outcome::ReportUnusable, tr("no report to run"));
    // A dated query without a date refuses the run before anything is built; otherwise the date
    // becomes the query's first parameter.
    if (TQuery *query = datedQuery()) {
        if (!m_date)
            return fail(Outcome::ReportUnusable,
                        tr("the report's query %1 needs a date").arg(query->Name()));
        query->Params().Items(0).SetAsDateTime(*m_date);
    }

    ReportRun run;
    MessageKeepingHost keeping(host, run);
    std::unique_ptr<PageWriter> writer;
    std::optional<PageStream> stream;
    // When streaming, the writer and PageStream exist before the run, so each page is written
    // while the next one is built.
    if (streams()) {
        writer = makeWriter(m_outputFile, m_device);
        stream.emplace(*writer);
        run.setPageSink(&*stream);
    }
    const RunResult result = run.RunPrint(m_report->FMasterTable, *m_report, keeping);
    m_pageCount = run.pages().pageCount();

    // Pages built before a connection went away hold part of the data only: a scheduled job
    // must not find them under the output's name as if they were the report.
    if (run.errorCode() == Errors::erConnectionLost) {
        // Abandoning the stream leaves the target as it was.
        if (stream)
            stream->abandon();
        // Held messages are shown here, and the failure itself is told in its own line.
        keeping.release();
        return fail(Outcome::DataIncomplete,
                    tr("nothing written: %1").arg(ErrorMessage(Errors::erConnectionLost)));
    }
    // Nor pages of a run that failed before its first page: they show none of the data (a
    // header and a footer around nothing), only an output that looks like a report.
    if (run.failedBeforeFirstPage()) {
        if (stream)
            stream->abandon();
        // The held messages, joined by "; ", become the cause; if there are none, the run's error
        // code is named instead.
        const QString cause = keeping.messages.isEmpty()
            ? ErrorMessage(run.errorCode())
            : keeping.messages.join(QStringLiteral("; "));
        return fail(Outcome::DataIncomplete, tr("nothing written: %1").arg(cause));
    }
    keeping.release();
    // Pages that do not exist are refused before anything is written.
    if (m_rangeGiven && (m_range.first >= m_pageCount || m_range.last >= m_pageCount)) {
        if (stream)
            stream->abandon();
        return fail(Outcome::PagesOutOfRange,
                    m_pageCount == 1 ? tr("report has 1 page")
                                     : tr("report has %1 pages").arg(m_pageCount));
    }

    // The writer gets the page count, the error code and every message, including those that were
    // held.
    const RunOutcome outcome{m_pageCount, int(run.errorCode()), keeping.messages};
    if (stream) {
        // The build is over; the last few pages are still being written.
        if (!stream->finish(outcome, [this](int written) { tell(written, m_pageCount); }))
            return fail(Outcome::OutputFailed, writer->error());
        // Marks the output complete once the writer has finished.
        tell(1, 1);
        m_pagesWritten = writer->pagesWritten();
        // No file names are reported for a device.
        if (!m_device)
            m_filesWritten = writer->filesWritten();
    } else if (!writeKept(run.pages(), outcome)) {
        return Outcome::OutputFailed;
    }
    // Written only when the run built, left no error code and showed no messages; anything else
    // gives WrittenWithErrors.
    const bool clean = result == RunResult::Built && run.errorCode() == Errors::erNone
        && keeping.messages.isEmpty();
    return clean ? Outcome::Written : Outcome::WrittenWithErrors;
}

RenderJob::Outcome RenderJob::write(const PageStore &pages, const RunOutcome &outcome)
{
    if (!m_report)
        return fail(Outcome::ReportUnusable, tr("no report to write"));
    // The page count comes from the caller's outcome, not from a run.
    m_pageCount = outcome.pageCount;
    return writeKept(pages, outcome) ? Outcome::Written : Outcome::OutputFailed;
}

bool RenderJob::streams() const
{
    // A file always streams; a device streams unless a page range was given or the format is XLSX.
    return !(m_device && (m_rangeGiven || m_format == OutputFormat::Xlsx));
}

std::unique_ptr<PageWriter> RenderJob::makeWriter(const QString &fileName, QIODevice *device) const
{
    // A lambda, so that writers that take only a path never create an OutputFile.
    const auto output = [&] {
        if (device)
            return std::make_unique<OutputFile>(device, m_deviceName);
        return std::make_unique<OutputFile>(fileName);
    };
    // Without a title of its own a document is titled after its file ("output" on a device,
    // as the file written for it would be named).
    const auto title = [&] {
        if (!m_title.isEmpty())
            return m_title;
        // Without a title: "output" on a device, else the file name without its last extension, so
        // report.pdf gives report.
        return device ? QStringLiteral("output") : QFileInfo(fileName).completeBaseName();
    };
    switch (m_format) {
    case OutputFormat::Pdf:
        if (m_pdfEngine == PdfEngine::Qt)
            return std::make_unique<QtPdfPageWriter>(output(), *m_report, m_printer, m_range,
                                                     title());
        return std::make_unique<PdfPageWriter>(output(), *m_report, m_printer, m_range, title());
    case OutputFormat::Png:
        // The PNG, XLSX and SVG writers take the path and write their own files; XLSX gets m_title
        // as given.
        return std::make_unique<PngPageWriter>(fileName, *m_report, m_range, m_dpi);
    case OutputFormat::Text:
        return std::make_unique<TextPageWriter>(output(), m_range);
    case OutputFormat::Json:
        return std::make_unique<JsonPageWriter>(output(), m_range);
    case OutputFormat::Xlsx:
        return std::make_unique<XlsxPageWriter>(fileName, *m_report, m_range, m_title);
    case OutputFormat::Csv:
        return std::make_unique<CsvPageWriter>(output(), *m_report, m_range, m_csvSeparator);
    case OutputFormat::Html:
        return std::make_unique<HtmlPageWriter>(output(), *m_report, m_range, title());
    case OutputFormat::Svg:
        return std::make_unique<SvgPageWriter>(fileName, *m_report, m_range);
    }
    // Null only for a value outside the enum.
    return nullptr;
}

bool RenderJob::writeKept(const PageStore &pages, const RunOutcome &outcome)
{
    QString error;
    bool ok = false;
    if (m_device) {
        // A device takes the bytes only once they are complete: written to a private folder
        // first, then copied.
        QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/quill-stdout-XXXXXX"));
        // The writer always gets a path here (no device), so formats that need a path also work
        // for device output.
        const QString fileName = folder.filePath(QStringLiteral("output"));
        SignalCleanup folderCleanup(folder.path());
        SignalCleanup fileCleanup(fileName); // held after the folder: removed before it
        // The copy runs only after writeFile() has succeeded, so a failed output puts nothing on
        // the device.
        ok = writeFile(fileName, pages, outcome, &error) && copyToDevice(fileName, &error);
        // The temporary file is not the job's output, so no files are reported.
        m_filesWritten.clear();
    } else {
        ok = writeFile(m_outputFile, pages, outcome, &error);
    }
    if (!ok) {
        m_messages.append(error);
        return false;
    }
    // Counts the stored pages that fall in the range, not what the writer reports.
    m_pagesWritten = int(PageExport::pagesIn(pages, m_range).size());
    return true;
}

bool RenderJob::writeFile(const QString &fileName, const PageStore &pages,
                          const RunOutcome &outcome, QString *error)
{
    const auto progress = [this](int done, int total) { tell(done, total); };
    // 0 of 1 first; writePages() then reports progress per page, and 1 of 1 marks the end.
    tell(0, 1);
    const std::unique_ptr<PageWriter> writer = makeWriter(fileName, nullptr);
    if (!PageExport::writePages(*writer, pages, m_range, outcome, error, progress))
        return false;
    m_filesWritten = writer->filesWritten();
    tell(1, 1);
    return true;
}

bool RenderJob::copyToDevice(const QString &fileName, QString *error)
{
    QFile in(fileName);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(m_deviceName, in.errorString());
        return false;
    }
    while (!in.atEnd()) {
        // Copies 64 KiB at a time; a short write stops the copy with the device's error.
        const QByteArray chunk = in.read(1 << 16);
        if (m_device->write(chunk) != chunk.size()) {
            *error = QStringLiteral("%1: %2").arg(m_deviceName, m_device->errorString());
            return false;
        }
    }
    // Only a QFile device is flushed here, so its buffered bytes reach the system before success
    // is reported.
    if (auto *file = qobject_cast<QFile *>(m_device); file && !file->flush()) {
        *error = QStringLiteral("%1: %2").arg(m_deviceName, file->errorString());
        return false;
    }
    return true;
}

void RenderJob::tell(int done, int total) const
{
    if (m_progress)
        m_progress(done, total);
}

RenderJob::Outcome RenderJob::fail(Outcome outcome, const QString &message)
{
    // Each failure adds one line to messages().
    m_messages.append(message);
    return outcome;
}
