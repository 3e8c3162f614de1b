// The example reports: the files kept in examples/ are what the generator writes, and each
// one runs over the demo database without an error.
#include "../dataaccess/postgresserver.h"
#include "dataset.h"
#include "examplereports.h"
#include "pageexport.h"
#include "registration.h"
#include "reportfile.h"
#include "reportrun.h"
#include "runhost.h"
#include "session.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace {

class RecordingHost : public RunHost {
public:
    void showMessage(const QString &text) override { messages.append(text); }
    // A fixed moment, so that two runs print the same date and time.
    QDateTime now() const override { return QDateTime(QDate(1995, 12, 1), QTime(9, 30)); }
    QStringList messages;
};

// The share of pixels of two images of one size that differ by more than a little in a channel.
double differingShare(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            if (qAbs(p.red() - q.red()) > 16 || qAbs(p.green() - q.green()) > 16
                || qAbs(p.blue() - q.blue()) > 16)
                ++differing;
        }
    }
    return double(differing) / (qint64(a.width()) * a.height());
}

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
    void showcasePicturesFromPostgres();

private:
    // Runs an example; its datasets read `database` (empty: demo.sqlite beside it). Page 1 as an
    // image; the picture items of database picture labels are counted in *pictures.
    QImage firstPage(const QString &name, const QString &database, int *pictures);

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

QImage TestExamples::firstPage(const QString &name, const QString &database, int *pictures)
{
    ReportFileResult loaded = ReportFile::LoadForPreview(
        QStringLiteral(EXAMPLES_DIR "/") + name + QStringLiteral(".qlr"), nullptr);
    std::unique_ptr<TReportEditor> report = std::move(loaded.report);
    if (!report)
        return {};
    TSession::instance().setReportDirectory(m_dir.path());
    if (!database.isEmpty()) {
        for (int i = 0; i < report->FTables.Count(); ++i)
            report->FTables.Objects(i)->SetDatabaseName(database);
    }
    RecordingHost host;
    ReportRun run;
    if (run.RunPrint(report->FMasterTable, *report, host) != RunResult::Built
        || !host.messages.isEmpty()) {
        qWarning() << host.messages;
        return {};
    }
    *pictures = 0;
    const TStore &items = run.Pages().Items(0);
    for (int i = 0; i < items.Count(); ++i) {
        if (items.IsPicture(i) && !items.Pictures(i).isNull())
            ++*pictures;
    }
    QStringList written;
    QString error;
    const QString base = m_dir.filePath(
        name + (database.isEmpty() ? QStringLiteral("-lite") : QStringLiteral("-pg")));
    if (!PageExport::writePngs(base, *report, run.Pages(), PageRange{0, 0}, 96, &written, &error))
        return {};
    return QImage(written.value(0));
}

// The showcase over PostgreSQL, its part pictures in a bytea column, prints what it prints over
// SQLite: the same pictures, the same page.
void TestExamples::showcasePicturesFromPostgres()
{
    PostgresServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    {
        QSqlDatabase admin
            = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("examples-admin"));
        admin.setHostName(server.socketDir());
        admin.setPort(server.port());
        admin.setDatabaseName(QStringLiteral("postgres"));
        admin.setUserName(PostgresServer::userName());
        admin.setPassword(PostgresServer::password());
        QVERIFY2(admin.open(), qPrintable(admin.lastError().text()));
        QSqlQuery create(admin);
        QVERIFY2(create.exec(QStringLiteral("CREATE DATABASE demo")),
                 qPrintable(create.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("examples-admin"));
    {
        QSqlDatabase lite
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("examples-lite"));
        lite.setDatabaseName(m_dir.filePath(QStringLiteral("demo.sqlite")));
        QVERIFY(lite.open());
        QSqlDatabase pg
            = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("examples-pg"));
        pg.setHostName(QStringLiteral("127.0.0.1"));
        pg.setPort(server.port());
        pg.setDatabaseName(QStringLiteral("demo"));
        pg.setUserName(PostgresServer::userName());
        pg.setPassword(PostgresServer::password());
        QVERIFY2(pg.open(), qPrintable(pg.lastError().text()));
        QSqlQuery create(pg);
        QVERIFY2(create.exec(QStringLiteral(
                     "CREATE TABLE PARTS(PartNo INTEGER PRIMARY KEY, VendorNo INTEGER, "
                     "Description VARCHAR(40), OnHand INTEGER, OnOrder INTEGER, "
                     "Cost NUMERIC(12,2), ListPrice NUMERIC(12,2), Picture BYTEA)")),
                 qPrintable(create.lastError().text()));
        QSqlQuery read(QStringLiteral("SELECT * FROM PARTS"), lite);
        QSqlQuery insert(pg);
        QVERIFY(
            insert.prepare(QStringLiteral("INSERT INTO PARTS VALUES (?, ?, ?, ?, ?, ?, ?, ?)")));
        while (read.next()) {
            for (int column = 0; column < 8; ++column)
                insert.addBindValue(read.value(column));
            QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("examples-lite"));
    QSqlDatabase::removeDatabase(QStringLiteral("examples-pg"));
    qputenv("QUILL_EXAMPLES_PGPASSWORD", PostgresServer::password().toUtf8());
    TSession::instance().defineAlias(
        QStringLiteral("DEMOPG"),
        QStringLiteral("postgres:host=127.0.0.1;port=%1;dbname=demo;user=%2;"
                       "passwordEnv=QUILL_EXAMPLES_PGPASSWORD")
            .arg(server.port())
            .arg(PostgresServer::userName()));

    int litePictures = 0;
    int pgPictures = 0;
    const QImage lite = firstPage(QStringLiteral("showcase"), QString(), &litePictures);
    const QImage pg = firstPage(QStringLiteral("showcase"), QStringLiteral("DEMOPG"), &pgPictures);
    TSession::instance().CloseDatabases();
    QVERIFY(!lite.isNull());
    QVERIFY(!pg.isNull());
    QVERIFY(litePictures > 5); // the header's own picture and the parts' pictures
    QCOMPARE(pgPictures, litePictures);
    // Money printed from NUMERIC(12,2) and from SQLite's MONEY may round a last digit
    // differently; pictures are a large share of the page.
    const double share = differingShare(lite, pg);
    QVERIFY2(share < 0.002, qPrintable(QString::number(share)));
}

QTEST_MAIN(TestExamples)
#include "tst_examples.moc"
