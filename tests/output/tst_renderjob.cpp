// A render job turns a report into one output and says how it went: every outcome with what it
// leaves behind, the pages it streams agreeing with the pages it keeps, and a dated query that
// is run only with its date.
#include "pagestore.h"
#include "registration.h"
#include "renderjob.h"
#include "reportrun.h"
#include "runfixture.h"

#include <QBuffer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Reads a whole output file and gives an empty array when the file cannot be opened, so a target
// that was never created compares equal to QByteArray() in the failure checks of outcomes().
QByteArray contents(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Written into each file target before a run, so the checks can tell an untouched file from one
// the job replaced or truncated.
const QByteArray EarlierOutput("what was there before");

} // namespace

class TestRenderJob : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void outcomes_data();
    void outcomes();
    void streamedAndKeptPagesAgree();
    void datedQueryRunsOnlyWithItsDate();
    void loadFailuresSayWhy();

private:
    // Shared by all test functions: initTestCase fills the database behind m_data and builds
    // m_builder's report once, and every output file lands under m_dir.
    SqliteFixture m_data;
    std::unique_ptr<TestReportBuilder> m_builder;
    QTemporaryDir m_dir;
};

void TestRenderJob::initTestCase()
{
    // Registration comes before any report is built from the fixture.
    registerReportClasses();
    QVERIFY(m_dir.isValid());
    // 120 rows whose Sold day cycles through 1 + i % 28, padded to two digits: i = 1 gives
    // '2024-01-02', i = 27 gives '2024-01-28' and i = 28 wraps to '2024-01-01'.
    QStringList rows;
    for (int i = 1; i <= 120; ++i)
        rows.append(QStringLiteral("%1, 'name %1', '2024-01-%2'")
                        .arg(i)
                        .arg(1 + i % 28, 2, 10, QLatin1Char('0')));
    m_data.createTable(QStringLiteral("T"), QStringLiteral("Id INTEGER, Name TEXT, Sold TEXT"),
                       rows);
    m_builder = std::make_unique<TestReportBuilder>(m_data.path());
    m_builder->addTable(QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("Id"));
    TRepEdit *detail = m_builder->addBand(DetailBand, 20);
    m_builder->field(detail, QStringLiteral("T"), QStringLiteral("Id"), 2, 10);
    m_builder->field(detail, QStringLiteral("T"), QStringLiteral("Name"), 2, 80);
    // The footer carries a page-number system field; with the 120 detail rows the report spans
    // several pages, which outcomes() checks with pageCount() > 2.
    TRepEdit *footer = m_builder->addBand(Footer, 30);
    m_builder->system(footer, QStringLiteral("Page No"), QString(), 5, 600);
}

void TestRenderJob::outcomes_data()
{
    QTest::addColumn<OutputFormat>("format");
    QTest::addColumn<bool>("toDevice");
    QTest::addColumn<int>("firstPage"); // -1: no range
    QTest::addColumn<bool>("intoMissingFolder");
    QTest::addColumn<RenderJob::Outcome>("outcome");
    QTest::addColumn<int>("pagesWritten"); // -1: all of the run's
    QTest::addColumn<QString>("message");

    using O = RenderJob::Outcome;
    // Each row gives the format, whether to write to the QBuffer instead of a file, a zero-based
    // first page, whether the file sits in a folder that does not exist, the expected outcome, the
    // pages written and a piece of the expected message.
    QTest::newRow("json file") << OutputFormat::Json << false << -1 << false << O::Written << -1
                               << QString();
    // firstPage 1 selects the second page only, so exactly one page is written.
    QTest::newRow("json file, page 2")
        << OutputFormat::Json << false << 1 << false << O::Written << 1 << QString();
    QTest::newRow("text onto a device")
        << OutputFormat::Text << true << -1 << false << O::Written << -1 << QString();
    // A range on a device is kept and written once the run is over.
    QTest::newRow("json page 1 onto a device")
        << OutputFormat::Json << true << 0 << false << O::Written << 1 << QString();
    QTest::newRow("workbook") << OutputFormat::Xlsx << false << -1 << false << O::Written << -1
                              << QString();
    // Page index 40 lies beyond the report's pages, so the job refuses before writing anything and
    // names the page count in its message.
    QTest::newRow("pages past the end") << OutputFormat::Json << false << 40 << false
                                        << O::PagesOutOfRange << 0 << QStringLiteral("report has");
    QTest::newRow("pages past the end onto a device")
        << OutputFormat::Text << true << 40 << false << O::PagesOutOfRange << 0
        << QStringLiteral("report has");
    // The target path runs through the missing folder, so the message is expected to contain a
    // path separator; a streamed format and a kept one must both fail this way.
    QTest::newRow("streamed into a missing folder")
        << OutputFormat::Pdf << false << -1 << true << O::OutputFailed << 0 << QStringLiteral("/");
    QTest::newRow("kept into a missing folder")
        << OutputFormat::Xlsx << false << -1 << true << O::OutputFailed << 0 << QStringLiteral("/");
}

void TestRenderJob::outcomes()
{
    QFETCH(OutputFormat, format);
    QFETCH(bool, toDevice);
    QFETCH(int, firstPage);
    QFETCH(bool, intoMissingFolder);
    QFETCH(RenderJob::Outcome, outcome);
    QFETCH(int, pagesWritten);
    QFETCH(QString, message);

    // Each row writes to its own file named after its data tag, so one row's output never meets
    // another's.
    const QString fileName = intoMissingFolder
        ? m_dir.filePath(QStringLiteral("missing/out"))
        : m_dir.filePath(QStringLiteral("out-%1").arg(QString::fromUtf8(QTest::currentDataTag())));
    if (!intoMissingFolder) {
        QFile earlier(fileName);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write(EarlierOutput);
    }
    QBuffer device;
    device.open(QIODevice::WriteOnly);

    RenderJob job(format);
    job.setReport(m_builder->report(), PrinterSettingsRecord());
    if (toDevice)
        job.setOutputDevice(&device, QStringLiteral("the device"));
    else
        job.setOutputFile(fileName);
    // A range is given as first and last page, here the same page.
    if (firstPage >= 0)
        job.setPages({firstPage, firstPage});
    QList<int> progress;
    // Progress is kept as percentages; a total of zero records 0 instead of dividing by zero.
    job.setProgress(
        [&](int done, int total) { progress.append(total > 0 ? done * 100 / total : 0); });
    RecordingHost host;
    QCOMPARE(job.run(host), outcome);
    // Checked for every row, refused ones included: the range rows need pages 0 and 1 to exist and
    // page 40 to lie past the end.
    QVERIFY(job.pageCount() > 2);

    // For device rows the QBuffer is inspected, otherwise the file, which still holds
    // EarlierOutput if the job left it alone.
    const QByteArray written = toDevice ? device.data() : contents(fileName);
    if (outcome == RenderJob::Outcome::Written) {
        QVERIFY(job.messages().isEmpty());
        QCOMPARE(job.pagesWritten(), pagesWritten < 0 ? job.pageCount() : pagesWritten);
        // Writing to a device records no file name.
        QCOMPARE(job.filesWritten(), toDevice ? QStringList() : QStringList{fileName});
        QVERIFY(written != EarlierOutput && !written.isEmpty());
        QCOMPARE(progress.last(), 100);
        // The JSON output reports the report's full page count even when a range limits the pages
        // it contains.
        if (format == OutputFormat::Json) {
            const QJsonObject json = QJsonDocument::fromJson(written).object();
            QCOMPARE(json.value(QStringLiteral("pageCount")).toInt(), job.pageCount());
        }
        return;
    }
    // Nothing of a refused or failed output reaches its target.
    QVERIFY2(job.messages().join(u' ').contains(message), qPrintable(job.messages().join(u' ')));
    // A refused or failed job leaves the QBuffer empty and a pre-written file still holding
    // EarlierOutput; a target in the missing folder reads as empty because it was never created.
    QCOMPARE(written, toDevice || intoMissingFolder ? QByteArray() : EarlierOutput);
    // Failing jobs do not create the missing folder either.
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("missing"))));
}

// For each of two formats, streams the report straight to a file, then runs the same report with
// ReportRun to keep its pages and writes them with RenderJob::write; both paths must report the
// same page count and give byte-identical files.
void TestRenderJob::streamedAndKeptPagesAgree()
{
    for (const OutputFormat format : {OutputFormat::Text, OutputFormat::Json}) {
        // The same two file names serve both formats; each job writes its file anew.
        const QString streamed = m_dir.filePath(QStringLiteral("streamed"));
        RenderJob streaming(format);
        streaming.setReport(m_builder->report(), PrinterSettingsRecord());
        streaming.setOutputFile(streamed);
        RecordingHost host;
        QCOMPARE(streaming.run(host), RenderJob::Outcome::Written);

        ReportRun run;
        RecordingHost keptHost;
        run.RunPrint(m_builder->report().FMasterTable, m_builder->report(), keptHost);
        const QString kept = m_dir.filePath(QStringLiteral("kept"));
        RenderJob writing(format);
        writing.setReport(m_builder->report(), PrinterSettingsRecord());
        writing.setOutputFile(kept);
        // The kept pages are written with the run's own page count.
        QCOMPARE(writing.write(run.pages(), {run.pageCount(), 0, {}}), RenderJob::Outcome::Written);
        QCOMPARE(writing.pagesWritten(), streaming.pagesWritten());
        QCOMPARE(contents(kept), contents(streamed));
    }
}

void TestRenderJob::datedQueryRunsOnlyWithItsDate()
{
    // Added to the same database the builder reads from, so the dated report below finds table D.
    m_data.createTable(QStringLiteral("D"), QStringLiteral("Id INTEGER, Name TEXT, Sold DATE"),
                       {QStringLiteral("1, 'early', '2024-01-10'"),
                        QStringLiteral("2, 'late', '2024-01-28'"),
                        QStringLiteral("3, 'later', '2024-02-03'"),
                        QStringLiteral("4, 'earliest', '2023-12-01'")});
    TestReportBuilder dated(m_data.path());
    // :DATE is the parameter that makes datedQuery() true and that setDate() has to supply.
    dated.addQuery(QStringLiteral("Q"),
                   QStringLiteral("SELECT Name FROM D WHERE Sold >= :DATE ORDER BY Id"));
    dated.field(dated.addBand(DetailBand, 20), QStringLiteral("Q"), QStringLiteral("Name"));
    const QString fileName = m_dir.filePath(QStringLiteral("dated.txt"));

    RenderJob withoutDate(OutputFormat::Text);
    withoutDate.setReport(dated.report(), PrinterSettingsRecord());
    withoutDate.setOutputFile(fileName);
    QVERIFY(withoutDate.datedQuery());
    RecordingHost host;
    // Without a date the run is refused as ReportUnusable with a reason, and no output file is
    // created.
    QCOMPARE(withoutDate.run(host), RenderJob::Outcome::ReportUnusable);
    QVERIFY(withoutDate.messages().join(u' ').contains(QStringLiteral("needs a date")));
    QVERIFY(!QFile::exists(fileName));

    RenderJob withDate(OutputFormat::Text);
    withDate.setReport(dated.report(), PrinterSettingsRecord());
    withDate.setOutputFile(fileName);
    // With 2024-01-20 the filter keeps the rows sold on 2024-01-28 and 2024-02-03, so the Text
    // output holds 'late' then 'later' in Id order, while 'early' and 'earliest' fall before the
    // date.
    withDate.setDate(QDateTime(QDate(2024, 1, 20), QTime()));
    QCOMPARE(withDate.run(host), RenderJob::Outcome::Written);
    // Blank lines are dropped so only the printed names are compared.
    QCOMPARE(QString::fromUtf8(contents(fileName)).split(u'\n', Qt::SkipEmptyParts),
             QStringList({QStringLiteral("late"), QStringLiteral("later")}));
}

// Two load failures, a file that is not a report and a file that does not exist, must each leave
// no report, give a message naming the file and make run() return ReportUnusable.
void TestRenderJob::loadFailuresSayWhy()
{
    const QString notAReport = m_dir.filePath(QStringLiteral("notes.qlr"));
    QFile file(notAReport);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("just some notes, no report");
    file.close();

    const struct {
        QString fileName;
        QString reason;
    } cases[] = {
        {notAReport, QStringLiteral("notes.qlr is not a report file")},
        {m_dir.filePath(QStringLiteral("absent.qlr")), QStringLiteral("absent.qlr")},
    };
    for (const auto &failure : cases) {
        RenderJob job(OutputFormat::Pdf);
        QVERIFY(!job.loadReport(failure.fileName));
        QVERIFY(!job.report());
        QVERIFY2(job.messages().join(u' ').contains(failure.reason),
                 qPrintable(job.messages().join(u' ')));
        RecordingHost host;
        QCOMPARE(job.run(host), RenderJob::Outcome::ReportUnusable);
    }
}

QTEST_MAIN(TestRenderJob)
#include "tst_renderjob.moc"
