// The example reports: the files kept in examples/ are what the generator writes, and each
// one runs over the demo database without an error.
#include "examplereports.h"
#include "pageexport.h"
#include "registration.h"
#include "reportfile.h"
#include "reportrun.h"
#include "runhost.h"
#include "session.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

class RecordingHost : public RunHost {
public:
    void showMessage(const QString &text) override { messages.append(text); }
    QStringList messages;
};

QByteArray readAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestExamples : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void keptFilesAreUpToDate_data();
    void keptFilesAreUpToDate();
    void runsOverTheDemoDatabase_data() { keptFilesAreUpToDate_data(); }
    void runsOverTheDemoDatabase();

private:
    QTemporaryDir m_dir;
};

void TestExamples::initTestCase()
{
    registerReportClasses();
    QVERIFY(m_dir.isValid());
    QProcess generator;
    generator.start(QStringLiteral("python3"),
                    {QStringLiteral(EXAMPLES_DIR "/make_demo_db.py"),
                     m_dir.filePath(QStringLiteral("demo.sqlite"))});
    QVERIFY(generator.waitForFinished(120000));
    QVERIFY2(generator.exitCode() == 0, generator.readAllStandardError().constData());
}

void TestExamples::keptFilesAreUpToDate_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : ExampleReports::names())
        QTest::newRow(qPrintable(name)) << name;
}

void TestExamples::keptFilesAreUpToDate()
{
    QFETCH(QString, name);
    std::unique_ptr<TReportEditor> report = ExampleReports::build(name);
    const QString written = m_dir.filePath(name + QStringLiteral(".qlr"));
    QCOMPARE(ReportFile::Save(*report, written, PrinterSettingsRecord()).code, Errors::erNone);
    const QString kept = QStringLiteral(EXAMPLES_DIR "/") + name + QStringLiteral(".qlr");
    QVERIFY2(readAll(written) == readAll(kept),
             "examples/ is out of date: run build/bin/make_examples examples");
}

void TestExamples::runsOverTheDemoDatabase()
{
    QFETCH(QString, name);
    const QString fileName = QStringLiteral(EXAMPLES_DIR "/") + name + QStringLiteral(".qlr");
    ReportFileResult loaded = ReportFile::LoadForPreview(fileName, nullptr);
    std::unique_ptr<TReportEditor> report = std::move(loaded.report);
    QCOMPARE(loaded.code, Errors::erNone);
    // The report names "demo.sqlite": resolve it in the temporary folder.
    TSession::instance().setReportDirectory(m_dir.path());
    RecordingHost host;
    ReportRun run;
    QCOMPARE(run.RunPrint(report->FMasterTable, *report, host), RunResult::Built);
    QCOMPARE(run.ErrorCode(), Errors::erNone);
    QCOMPARE(host.messages, QStringList());
    QVERIFY(run.PageCount() >= 1);
    const QString text = PageExport::pagesText(run.Pages());
    QVERIFY(text.contains(QStringLiteral("Page")));
}

QTEST_MAIN(TestExamples)
#include "tst_examples.moc"
