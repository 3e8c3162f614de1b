// The quill command-line tool as a user runs it: arguments, exit status, messages and the
// JSON page store.
#include "../engine/runfixture.h"
#include "registration.h"
#include "reportfile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

namespace {

struct CliResult {
    int exitCode = -1;
    QString errors;
};

// Runs quill as a scheduled job does: no terminal, no runtime directory in the environment.
CliResult runQuill(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral(QUILL_BINARY), arguments);
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

QJsonObject readJson(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                          : QJsonObject();
}

} // namespace

class TestCli : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void unusableArguments_data();
    void unusableArguments();
    void rendersJson();
    void runWithAnErrorCodeExitsWithOne();
    void databaseThatDoesNotOpenIsNamed_data();
    void databaseThatDoesNotOpenIsNamed();
    void walkErrorWithoutACodeExitsWithOne();
    void queryDateFromTheCommandLine();

private:
    QString saveReport(TestReportBuilder &builder, const QString &name);
    SqliteFixture m_data;
    QTemporaryDir m_dir;
};

void TestCli::initTestCase()
{
    registerReportClasses();
    m_data.createTable(QStringLiteral("T"), QStringLiteral("Id INTEGER, Name TEXT, Sold DATE"),
                       {QStringLiteral("1, 'alpha', '2024-03-01'"),
                        QStringLiteral("2, 'beta', '2024-03-05'"),
                        QStringLiteral("3, 'gamma', '2024-03-09'")});
    QVERIFY(m_dir.isValid());
}

QString TestCli::saveReport(TestReportBuilder &builder, const QString &name)
{
    const QString fileName = m_dir.filePath(name);
    if (ReportFile::Save(builder.report(), fileName, PrinterSettingsRecord()).failed())
        return {};
    return fileName;
}

void TestCli::unusableArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no command") << QStringList() << QStringLiteral("usage");
    QTest::newRow("no output") << QStringList{QStringLiteral("render"), QStringLiteral("x.qlr")}
                               << QStringLiteral("no output file");
    QTest::newRow("unknown format")
        << QStringList{QStringLiteral("render"), QStringLiteral("x.qlr"),    QStringLiteral("-o"),
                       QStringLiteral("x.out"),  QStringLiteral("--format"), QStringLiteral("doc")}
        << QStringLiteral("--format");
    QTest::newRow("bad page range")
        << QStringList{QStringLiteral("render"), QStringLiteral("x.qlr"),   QStringLiteral("-o"),
                       QStringLiteral("x.pdf"),  QStringLiteral("--pages"), QStringLiteral("5-2")}
        << QStringLiteral("--pages");
    QTest::newRow("missing report file")
        << QStringList{QStringLiteral("render"), QStringLiteral("/no/such.qlr"),
                       QStringLiteral("-o"), QStringLiteral("x.pdf")}
        << QStringLiteral("File does not exist");
}

void TestCli::unusableArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const CliResult result = runQuill(arguments);
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.errors.contains(message), qPrintable(result.errors));
}

void TestCli::rendersJson()
{
    TestReportBuilder builder(m_data.path());
    builder.addTable(QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("Id"));
    TRepEdit *detail = builder.addBand(DetailBand, 20);
    builder.field(detail, QStringLiteral("T"), QStringLiteral("Name"), 0, 10);
    const QString report = saveReport(builder, QStringLiteral("list.qlr"));
    const QString output = m_dir.filePath(QStringLiteral("list.json"));
    const CliResult result
        = runQuill({QStringLiteral("render"), report, QStringLiteral("-o"), output});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.errors, QString()); // a clean run says nothing
    const QJsonObject root = readJson(output);
    QCOMPARE(root.value(u"pageCount").toInt(), 1);
    QCOMPARE(root.value(u"errorCode").toInt(), 0);
    const QJsonArray items
        = root.value(u"pages").toArray().at(0).toObject().value(u"items").toArray();
    QCOMPARE(items.size(), 3);
    QCOMPARE(items.at(1).toObject().value(u"text").toString(), QStringLiteral("beta"));
    QCOMPARE(items.at(1).toObject().value(u"top").toInt(), 20);
}

void TestCli::runWithAnErrorCodeExitsWithOne()
{
    TestReportBuilder builder(m_data.path());
    builder.addTable(QStringLiteral("T"), QStringLiteral("T"));
    builder.caption(builder.addBand(Header, 30), QStringLiteral("Title"));
    const QString report = saveReport(builder, QStringLiteral("nodetail.qlr"));
    const QString output = m_dir.filePath(QStringLiteral("nodetail.json"));
    const CliResult result
        = runQuill({QStringLiteral("render"), report, QStringLiteral("-o"), output});
    QCOMPARE(result.exitCode, 1);
    QVERIFY(result.errors.contains(QStringLiteral("No detail band was found")));
    const QJsonObject root = readJson(output);
    QCOMPARE(root.value(u"errorCode").toInt(), 3);
    QCOMPARE(root.value(u"messages").toArray(),
             QJsonArray{QStringLiteral("No detail band was found")});
}

// A report whose database is missing or is no database says so, with the dataset and the file,
// before anything that goes wrong because of it (here the group header's field).
void TestCli::databaseThatDoesNotOpenIsNamed_data()
{
    QTest::addColumn<QByteArray>("fileContents"); // empty: no file at all
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing file") << QByteArray() << QStringLiteral("the file does not exist");
    QTest::newRow("not a database")
        << QByteArray("# Notes\n\nThis is a README, not an SQLite database.\n")
        << QStringLiteral("file is not a database");
}

void TestCli::databaseThatDoesNotOpenIsNamed()
{
    QFETCH(QByteArray, fileContents);
    QFETCH(QString, reason);
    const QString database = m_dir.filePath(
        QStringLiteral("orders-%1.sqlite")
            .arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-')));
    if (!fileContents.isEmpty()) {
        QFile file(database);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fileContents);
    }
    TestReportBuilder builder(database);
    builder.addTable(QStringLiteral("OrderList"), QStringLiteral("T"));
    TRepEdit *group = builder.addBand(GroupHeader, 20);
    group->Table = 0;
    group->Field = QStringLiteral("Name");
    builder.field(builder.addBand(DetailBand, 20), QStringLiteral("OrderList"),
                  QStringLiteral("Name"));
    const QString report = saveReport(builder, QStringLiteral("broken.qlr"));
    const QString output = m_dir.filePath(QStringLiteral("broken.json"));

    const CliResult result
        = runQuill({QStringLiteral("render"), report, QStringLiteral("-o"), output});
    QCOMPARE(result.exitCode, 1);
    const QString firstLine = result.errors.section(u'\n', 0, 0);
    QVERIFY2(firstLine.startsWith(QStringLiteral("quill: A table failed to open: OrderList: ")),
             qPrintable(result.errors));
    QVERIFY2(firstLine.contains(database) && firstLine.contains(reason), qPrintable(result.errors));
    const QJsonArray messages = readJson(output).value(u"messages").toArray();
    QVERIFY(!messages.isEmpty());
    QCOMPARE(QStringLiteral("quill: ") + messages.first().toString(), firstLine);
}

// An error that ends the walk with no run code (a field the table does not have) is still
// reported, and the output cut short does not pass for complete.
void TestCli::walkErrorWithoutACodeExitsWithOne()
{
    TestReportBuilder builder(m_data.path());
    builder.addTable(QStringLiteral("T"), QStringLiteral("T"));
    builder.field(builder.addBand(DetailBand, 20), QStringLiteral("T"), QStringLiteral("Nope"));
    const QString report = saveReport(builder, QStringLiteral("nofield.qlr"));
    const QString output = m_dir.filePath(QStringLiteral("nofield.json"));
    const CliResult result
        = runQuill({QStringLiteral("render"), report, QStringLiteral("-o"), output});
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.errors.contains(QStringLiteral("Field 'Nope' not found")),
             qPrintable(result.errors));
    QCOMPARE(readJson(output).value(u"errorCode").toInt(), 0);
}

void TestCli::queryDateFromTheCommandLine()
{
    TestReportBuilder builder(m_data.path());
    builder.addQuery(QStringLiteral("Q"), QStringLiteral("SELECT Name FROM T WHERE Sold >= :DATE"));
    builder.field(builder.addBand(DetailBand, 20), QStringLiteral("Q"), QStringLiteral("Name"));
    const QString report = saveReport(builder, QStringLiteral("dated.qlr"));
    const QString output = m_dir.filePath(QStringLiteral("dated.txt"));

    // Without a terminal and without --date the tool cannot ask: a clear message, status 2.
    CliResult result = runQuill({QStringLiteral("render"), report, QStringLiteral("-o"), output});
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.errors.contains(QStringLiteral("--date")), qPrintable(result.errors));

    result = runQuill({QStringLiteral("render"), report, QStringLiteral("-o"), output,
                       QStringLiteral("--date"), QStringLiteral("2024-03-04")});
    QCOMPARE(result.exitCode, 0);
    QFile file(output);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), QStringLiteral("beta\ngamma\n"));
}

QTEST_MAIN(TestCli)
#include "tst_cli.moc"
