// `quill serve` as its clients see it: a real server on a free port, a real HTTP client, the
// reports of a temporary folder (copies of the examples and reports made here).
#include "registration.h"
#include "reportfile.h"
#include "runfixture.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryFile>
#include <QTest>

#include <csignal>
#include <memory>

namespace {

// The bearer token of the shared server, written to its token file in initTestCase; request()
// sends it unless given another.
constexpr char Token[] = "s3cret-token";

// A Response left at its defaults, status 0 among them, is what a reply that never finishes gives,
// so a timeout fails the status comparisons.
struct Response {
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    QByteArray disposition;
    QByteArray retryAfter;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
};

// A `quill serve` process on 127.0.0.1 and a port of its choosing, its temporary files kept
// in a folder of its own. Killed, if still running, when it goes.
class ServerProcess {
public:
    ServerProcess(const QStringList &arguments, const QString &temporaryFolder)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), temporaryFolder);
        m_process.setProcessEnvironment(environment);
        m_process.setReadChannel(QProcess::StandardError); // the server's log
        m_process.start(QStringLiteral(QUILL_BINARY),
                        QStringList{QStringLiteral("serve"), QStringLiteral("--listen"),
                                    QStringLiteral("127.0.0.1:0")}
                            + arguments);
        const QRegularExpression serving(QStringLiteral("serving .* on 127\\.0\\.0\\.1:(\\d+)"));
        QRegularExpressionMatch match;
        while (!(match = serving.match(QString::fromUtf8(m_log))).hasMatch()) {
            if (!m_process.waitForReadyRead(30000))
                return;
            m_log += m_process.readAllStandardError();
        }
        m_port = match.captured(1).toUShort();
    }
    // Waits after the kill, so the process has ended before the QProcess goes.
    ~ServerProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    quint16 port() const { return m_port; }
    qint64 pid() const { return m_process.processId(); }
    QProcess &process() { return m_process; }
    // Adds what has come since the last read to the kept log, so the result is all of standard
    // error since the start, startup lines included.
    QByteArray log()
    {
        m_log += m_process.readAllStandardError();
        return m_log;
    }
    QUrl url(const QString &target) const
    {
        return QUrl::fromEncoded(
            QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(target).toUtf8());
    }

private:
    QProcess m_process;
    QByteArray m_log;
    quint16 m_port = 0;
};

// An empty token leaves the Authorization header out, for the rows that expect 401.
QNetworkRequest request(const QUrl &url, const QByteArray &token = Token)
{
    QNetworkRequest request(url);
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token);
    return request;
}

// Status is 0 when no HTTP answer came, as with a refused connection; missing headers come back
// empty.
Response responseOf(QNetworkReply *reply)
{
    Response response;
    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.body = reply->readAll();
    response.contentType = reply->rawHeader("Content-Type");
    response.disposition = reply->rawHeader("Content-Disposition");
    response.retryAfter = reply->rawHeader("Retry-After");
    response.error = reply->error();
    return response;
}

// Checks isFinished() first: a reply that finished before the spy was made would never emit
// finished again, and the wait would run its full time.
bool waitFor(QNetworkReply *reply, int milliseconds = 120000)
{
    if (reply->isFinished())
        return true;
    QSignalSpy finished(reply, &QNetworkReply::finished);
    return finished.wait(milliseconds);
}

// Uses a new manager per call; the reply is declared after it and so is deleted before it.
// sendCustomRequest lets the rows send POST as well as GET.
Response get(const QNetworkRequest &request, const QByteArray &verb = "GET")
{
    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply(manager.sendCustomRequest(request, verb));
    if (!waitFor(reply.get()))
        return {};
    return responseOf(reply.get());
}

// Sends `target` exactly as written, where an HTTP client would first resolve "..": the
// status of the answer.
int rawStatus(quint16 port, const QByteArray &target)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(10000))
        return -1;
    socket.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + Token
                 + "\r\nConnection: close\r\n\r\n");
    QByteArray answer;
    // Only the status line matters, so reading stops at the first line end.
    while (!answer.contains("\r\n") && socket.waitForReadyRead(30000))
        answer += socket.readAll();
    // A status line such as "HTTP/1.1 400 Bad Request" splits on blanks into the version, 400 and
    // the reason. The result is -1 when no connection or no status line came.
    const QList<QByteArray> statusLine = answer.left(answer.indexOf("\r\n")).split(' ');
    return statusLine.size() >= 2 ? statusLine.at(1).toInt() : -1;
}

// The processes whose parent is `pid`.
QList<qint64> childrenOf(qint64 pid)
{
    QList<qint64> children;
    // Entries without a readable stat file are skipped.
    QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        QFile stat(it.next() + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // pid (name) state ppid ...: the name may hold blanks, so count from its ')'.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        // For "812 (my prog) S 77 ...", the text after ") " is "S 77 ...", so field 1 is the
        // parent's pid, 77.
        if (fields.size() > 1 && fields.at(1).toLongLong() == pid)
            children.append(it.fileName().toLongLong());
    }
    return children;
}

// Polls until pid has no children; false if some remain after the given milliseconds.
bool noChildrenWithin(qint64 pid, int milliseconds)
{
    return QTest::qWaitFor([&] { return childrenOf(pid).isEmpty(); }, milliseconds);
}

// The temporary folders of the renders in `folder` (each holds whatever its child wrote).
QStringList renderFoldersIn(const QString &folder)
{
    // Hidden entries count too, so any leftover whose name matches the prefix shows up.
    return QDir(folder).entryList({QStringLiteral("quill-serve-*")},
                                  QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

struct CliOutput {
    int exitCode = -1;
    QByteArray output;
};

// Standard input is the null device, so the command cannot sit waiting for input; an exit code of
// -1 means it did not finish within 120 s.
CliOutput runQuill(const QStringList &arguments)
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral(QUILL_BINARY), arguments);
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitCode(), process.readAllStandardOutput()};
}

// What can be compared byte for byte: PDF and XLSX carry the time they were written, so a PDF
// is compared by its text and a workbook by its sheet.
QByteArray comparable(const QString &format, const QByteArray &bytes, const QString &folder)
{
    if (format != u"pdf" && format != u"xlsx")
        return bytes;
    QTemporaryFile file(folder + QStringLiteral("/compare-XXXXXX.") + format);
    if (!file.open())
        return {};
    file.write(bytes);
    file.close();
    QProcess process;
    if (format == u"pdf")
        process.start(QStringLiteral("pdftotext"),
                      QStringList{QStringLiteral("-layout"), file.fileName(), QStringLiteral("-")});
    else
        process.start(QStringLiteral("unzip"),
                      QStringList{QStringLiteral("-p"), file.fileName(),
                                  QStringLiteral("xl/worksheets/sheet1.xml")});
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

} // namespace

// Tests run in their declared order against one shared server, m_server, started in initTestCase
// with the token file. Tests that need other options (a timeout, one worker, a short queue) start
// a server of their own, killed when its pointer goes. metricsAndRequestLog comes last and reads
// counters and log lines that earlier tests left on the shared server.
class TestServe : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void unusableArguments_data();
    void unusableArguments();
    void routes_data();
    void routes();
    void namesLeadingOutOfTheFolderAreRefused_data();
    void namesLeadingOutOfTheFolderAreRefused();
    void listsTheReports();
    void concurrentRendersMatchTheCommandLine();
    void datedReportReadsTheServersAliases();
    void clientGoingAwayEndsTheRender();
    void renderPastTheTimeoutIsEnded();
    void fullQueueIsRefused();
    void sigtermLetsTheRenderInFlightFinish();
    void metricsAndRequestLog();

private:
    std::unique_ptr<ServerProcess> startServer(const QStringList &extra = {});
    QString saveReport(TestReportBuilder &builder, const QString &name);

    SqliteFixture m_data;
    QTemporaryDir m_dir;
    QString m_reports; // the folder served
    QString m_aliases; // the aliases file the server is given
    QString m_tokenFile;
    QString m_serverTemp; // the server's TMPDIR
    std::unique_ptr<ServerProcess> m_server; // with a token, shared by the short tests
};

// Every server serves m_reports with m_aliases and keeps its temporary files in m_serverTemp; a
// server that never printed its port gives null, which callers check with QVERIFY.
std::unique_ptr<ServerProcess> TestServe::startServer(const QStringList &extra)
{
    auto server = std::make_unique<ServerProcess>(
        QStringList{QStringLiteral("--reports"), m_reports, QStringLiteral("--aliases"), m_aliases}
            + extra,
        m_serverTemp);
    return server->port() ? std::move(server) : nullptr;
}

// Saves into the served folder; an empty name means the save failed.
QString TestServe::saveReport(TestReportBuilder &builder, const QString &name)
{
    const QString fileName = QDir(m_reports).filePath(name);
    if (ReportFile::Save(builder.report(), fileName, PrinterSettingsRecord()).failed())
        return {};
    return fileName;
}

void TestServe::initTestCase()
{
    registerReportClasses();
    QVERIFY(m_dir.isValid());
    m_reports = m_dir.filePath(QStringLiteral("reports"));
    m_serverTemp = m_dir.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(m_reports));
    QVERIFY(QDir().mkpath(m_serverTemp));
    // The three examples are served as copies; the script then writes demo.sqlite beside them.
    for (const char *example : {"orders", "invoices", "showcase"}) {
        const QString name = QLatin1String(example) + QStringLiteral(".qlr");
        QVERIFY(
            QFile::copy(QStringLiteral(EXAMPLES_DIR "/") + name, QDir(m_reports).filePath(name)));
    }
    QCOMPARE(QProcess::execute(QStringLiteral("python3"),
                               {QStringLiteral(EXAMPLES_DIR "/make_demo_db.py"),
                                QDir(m_reports).filePath(QStringLiteral("demo.sqlite"))}),
             0);

    m_data.createTable(QStringLiteral("T"), QStringLiteral("Id INTEGER, Name TEXT, Sold DATE"),
                       {QStringLiteral("1, 'alpha', '2024-03-01'"),
                        QStringLiteral("2, 'beta', '2024-03-05'"),
                        QStringLiteral("3, 'gamma', '2024-03-09'")});
    // A million rows, counted by the recursive query from 1 to 1000000. Each Line is the Id
    // zero-padded to 60 digits, so row 7 is 59 zeros and then 7.
    m_data.exec(QStringLiteral("CREATE TABLE Big AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                               "SELECT i + 1 FROM n WHERE i < 1000000) "
                               "SELECT i AS Id, printf('%060d', i) AS Line FROM n"));
    // The reports made here read their data through an alias of the server's aliases file.
    m_aliases = m_dir.filePath(QStringLiteral("aliases.ini"));
    QFile aliases(m_aliases);
    QVERIFY(aliases.open(QIODevice::WriteOnly));
    // The section name is the alias the reports below are built with; its database is m_data's
    // file.
    aliases.write("[TESTDATA]\ndriver = sqlite\ndatabase = " + m_data.path().toUtf8() + "\n");
    aliases.close();

    TestReportBuilder dated(QStringLiteral("TESTDATA"));
    // :DATE is a parameter, so this report needs a date from the client; without one the
    // missing-date row gets 400.
    dated.addQuery(QStringLiteral("Q"), QStringLiteral("SELECT Name FROM T WHERE Sold >= :DATE"));
    dated.field(dated.addBand(DetailBand, 20), QStringLiteral("Q"), QStringLiteral("Name"));
    QVERIFY(!saveReport(dated, QStringLiteral("dated.qlr")).isEmpty());
    // A million rows: a render of some seconds.
    TestReportBuilder big(QStringLiteral("TESTDATA"));
    big.addTable(QStringLiteral("Big"), QStringLiteral("Big"), QStringLiteral("Id"));
    big.field(big.addBand(DetailBand, 20), QStringLiteral("Big"), QStringLiteral("Line"));
    QVERIFY(!saveReport(big, QStringLiteral("big.qlr")).isEmpty());
    // A table the database does not have: the run fails before its first page.
    TestReportBuilder broken(QStringLiteral("TESTDATA"));
    broken.addTable(QStringLiteral("Missing"), QStringLiteral("Missing"), QStringLiteral("Id"));
    broken.field(broken.addBand(DetailBand, 20), QStringLiteral("Missing"), QStringLiteral("Name"));
    QVERIFY(!saveReport(broken, QStringLiteral("broken.qlr")).isEmpty());

    // Outside the folder: a report, and a link in the folder leading to it.
    const QString outside = m_dir.filePath(QStringLiteral("outside.qlr"));
    QVERIFY(QFile::copy(QStringLiteral(EXAMPLES_DIR "/orders.qlr"), outside));
    // escape.qlr is a link inside the folder to a report outside it: the server answers 404 for it
    // and leaves it out of the listing.
    QVERIFY(QFile::link(outside, QDir(m_reports).filePath(QStringLiteral("escape.qlr"))));

    m_tokenFile = m_dir.filePath(QStringLiteral("token"));
    QFile token(m_tokenFile);
    QVERIFY(token.open(QIODevice::WriteOnly));
    // The file holds the token followed by a line end.
    token.write(QByteArray(Token) + "\n");
    token.close();
    m_server = startServer({QStringLiteral("--token-file"), m_tokenFile});
    QVERIFY(m_server);
}

void TestServe::unusableArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const QString reports = QStringLiteral("--reports");
    QTest::newRow("no folder") << QStringList() << QStringLiteral("--reports DIR is needed");
    // Data functions run after initTestCase, so m_reports is already set here.
    QTest::newRow("missing folder") << QStringList{reports, QStringLiteral("/no/such/folder")}
                                    << QStringLiteral("no such folder");
    QTest::newRow("listen without a port")
        << QStringList{reports, m_reports, QStringLiteral("--listen"), QStringLiteral("host")}
        << QStringLiteral("--listen takes HOST:PORT");
    QTest::newRow("no workers") << QStringList{reports, m_reports, QStringLiteral("--workers"),
                                               QStringLiteral("0")}
                                << QStringLiteral("--workers takes a number from 1");
    QTest::newRow("missing token file")
        << QStringList{reports, m_reports, QStringLiteral("--token-file"),
                       QStringLiteral("/no/such/token")}
        << QStringLiteral("--token-file /no/such/token");
    // /dev/null opens but holds nothing.
    QTest::newRow("empty token file")
        << QStringList{reports, m_reports, QStringLiteral("--token-file"),
                       QStringLiteral("/dev/null")}
        << QStringLiteral("is empty");
    QTest::newRow("missing aliases file")
        << QStringList{reports, m_reports, QStringLiteral("--aliases"),
                       QStringLiteral("/no/such/aliases.ini")}
        << QStringLiteral("no such file");
}

// Refused before anything listens: status 2, the reason and the usage.
void TestServe::unusableArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QProcess process;
    process.start(QStringLiteral(QUILL_BINARY), QStringList{QStringLiteral("serve")} + arguments);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 2);
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    // Only the first line is searched for the reason, so the message must come first.
    QVERIFY2(errors.section(u'\n', 0, 0).contains(message), qPrintable(errors));
    QVERIFY(errors.contains(QStringLiteral("usage: quill serve")));
}

void TestServe::routes_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("token");
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("detail"); // a part of the problem's detail, or of the body

    const QByteArray token = Token;
    const QByteArray problem = "application/problem+json";
    QTest::newRow("health without token") << "/healthz" << QByteArray() << QByteArray("GET") << 200
                                          << QByteArray("application/json") << "ok";
    QTest::newRow("reports without token")
        << "/reports" << QByteArray() << QByteArray("GET") << 401 << problem << "Bearer";
    // The wrong token differs only in its last character, and the longer one starts with the right
    // token. Both are refused, so the whole token is compared, not a prefix.
    QTest::newRow("render with a wrong token")
        << "/reports/orders.txt" << QByteArray("s3cret-tokem") << QByteArray("GET") << 401
        << problem << "Bearer";
    QTest::newRow("render with a longer token")
        << "/reports/orders.txt" << QByteArray("s3cret-token-and-more") << QByteArray("GET") << 401
        << problem << "Bearer";
    QTest::newRow("metrics without token")
        << "/metrics" << QByteArray() << QByteArray("GET") << 401 << problem << "Bearer";
    // An empty detail is found in any body, so these rows need only a non-empty answer of the
    // right type.
    QTest::newRow("text") << "/reports/orders.txt" << token << QByteArray("GET") << 200
                          << QByteArray("text/plain; charset=utf-8") << "";
    QTest::newRow("page range") << "/reports/orders.json?pages=1-1" << token << QByteArray("GET")
                                << 200 << QByteArray("application/json") << "";
    QTest::newRow("unknown route")
        << "/admin" << token << QByteArray("GET") << 404 << problem << "no such route";
    QTest::newRow("unknown report")
        << "/reports/nothing.pdf" << token << QByteArray("GET") << 404 << problem << "nothing";
    QTest::newRow("png") << "/reports/orders.png" << token << QByteArray("GET") << 400 << problem
                         << "pdf, txt, json, xlsx, csv or html";
    QTest::newRow("no format") << "/reports/orders" << token << QByteArray("GET") << 400 << problem
                               << "pdf, txt";
    // February has no 30th day, so a date of the right shape is still refused.
    QTest::newRow("bad date") << "/reports/dated.txt?date=2024-02-30" << token << QByteArray("GET")
                              << 400 << problem << "YYYY-MM-DD";
    // A value starting with dashes is refused as a date rather than taken as an option.
    QTest::newRow("date as an option") << "/reports/dated.txt?date=--pages" << token
                                       << QByteArray("GET") << 400 << problem << "YYYY-MM-DD";
    QTest::newRow("missing date") << "/reports/dated.txt" << token << QByteArray("GET") << 400
                                  << problem << "asks for a date";
    // Page ranges run from low to high: 3-1 is refused, and the detail shows the form 2-5.
    QTest::newRow("bad pages") << "/reports/orders.pdf?pages=3-1" << token << QByteArray("GET")
                               << 400 << problem << "2-5";
    QTest::newRow("pages past the end") << "/reports/orders.txt?pages=900" << token
                                        << QByteArray("GET") << 400 << problem << "pages";
    // Query parameters other than date and pages are refused, an alias among them.
    QTest::newRow("an alias from the client")
        << "/reports/orders.pdf?alias=demo.sqlite%3Dsqlite:/etc/passwd" << token
        << QByteArray("GET") << 400 << problem << "only date and pages";
    // broken.qlr reads a table the database lacks, so no page is made and the answer is 422.
    QTest::newRow("run fails before its first page")
        << "/reports/broken.txt" << token << QByteArray("GET") << 422 << problem
        << "nothing written";
    QTest::newRow("post") << "/reports/orders.pdf" << token << QByteArray("POST") << 405 << problem
                          << "GET";
}

void TestServe::routes()
{
    QFETCH(QString, target);
    QFETCH(QByteArray, token);
    QFETCH(QByteArray, verb);
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, detail);

    const Response response = get(request(m_server->url(target), token), verb);
    QCOMPARE(response.status, status);
    QCOMPARE(response.contentType, contentType);
    // A problem answer repeats its status in the JSON, carries a non-empty title and has the
    // expected words in detail.
    if (contentType == "application/problem+json") {
        const QJsonObject problem = QJsonDocument::fromJson(response.body).object();
        QCOMPARE(problem.value(QStringLiteral("status")).toInt(), status);
        QVERIFY(!problem.value(QStringLiteral("title")).toString().isEmpty());
        QVERIFY2(problem.value(QStringLiteral("detail")).toString().contains(detail),
                 response.body.constData());
    } else {
        QVERIFY(!response.body.isEmpty());
        QVERIFY(response.body.contains(detail.toUtf8()));
    }
}

void TestServe::namesLeadingOutOfTheFolderAreRefused_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("status");
    // %2e%2e is ".." and %2f is "/" in percent encoding. Every name here would reach outside the
    // folder or is hidden, and all get 400 except the link. Its name is plain but its file lies
    // outside, so it gets 404.
    QTest::newRow("../") << QByteArray("/reports/../outside.txt") << 400;
    QTest::newRow("../ inside the name") << QByteArray("/reports/x/../../outside.txt") << 400;
    QTest::newRow("%2e%2e/") << QByteArray("/reports/%2e%2e/outside.txt") << 400;
    QTest::newRow("%2e%2e%2f") << QByteArray("/reports/%2e%2e%2foutside.txt") << 400;
    QTest::newRow("absolute path") << QByteArray("/reports//etc/passwd.txt") << 400;
    QTest::newRow("encoded absolute path") << QByteArray("/reports/%2fetc%2fpasswd.txt") << 400;
    QTest::newRow("symbolic link out of the folder") << QByteArray("/reports/escape.txt") << 404;
    QTest::newRow("hidden file") << QByteArray("/reports/.orders.txt") << 400;
}

void TestServe::namesLeadingOutOfTheFolderAreRefused()
{
    QFETCH(QByteArray, target);
    QFETCH(int, status);
    QCOMPARE(rawStatus(m_server->port(), target), status);
}

void TestServe::listsTheReports()
{
    const Response response = get(request(m_server->url(QStringLiteral("/reports"))));
    QCOMPARE(response.status, 200);
    const QJsonArray reports = QJsonDocument::fromJson(response.body)
                                   .object()
                                   .value(QStringLiteral("reports"))
                                   .toArray();
    // A QMap keeps its keys sorted, so the comparison does not depend on the order the server
    // lists them in.
    QMap<QString, QJsonObject> byName;
    for (const QJsonValue &report : reports)
        byName.insert(report.toObject().value(QStringLiteral("name")).toString(),
                      report.toObject());
    // Only the .qlr reports are listed: demo.sqlite is not, and neither is escape, whose file lies
    // outside the folder.
    QCOMPARE(byName.keys(),
             (QStringList{QStringLiteral("big"), QStringLiteral("broken"), QStringLiteral("dated"),
                          QStringLiteral("invoices"), QStringLiteral("orders"),
                          QStringLiteral("showcase")}));
    const QJsonObject dated = byName.value(QStringLiteral("dated"));
    // asksDate follows from the :DATE parameter; datasets lists the query names, Q for dated.
    QCOMPARE(dated.value(QStringLiteral("asksDate")).toBool(), true);
    QCOMPARE(dated.value(QStringLiteral("datasets")).toArray(), QJsonArray{QStringLiteral("Q")});
    const QJsonObject orders = byName.value(QStringLiteral("orders"));
    QCOMPARE(orders.value(QStringLiteral("asksDate")).toBool(), false);
    QVERIFY(!orders.value(QStringLiteral("title")).toString().isEmpty());
    QVERIFY(!orders.value(QStringLiteral("datasets")).toArray().isEmpty());
}

// Sixteen renders at once, the examples in every format, each the same as `quill render`
// writes on standard output. The showcase prints the time of its run and is left out.
void TestServe::concurrentRendersMatchTheCommandLine()
{
    struct Render {
        QString report;
        QString format;
    };
    QList<Render> renders;
    const QStringList reports{QStringLiteral("orders"), QStringLiteral("invoices")};
    const QStringList formats{QStringLiteral("pdf"),  QStringLiteral("txt"),
                              QStringLiteral("json"), QStringLiteral("xlsx"),
                              QStringLiteral("csv"),  QStringLiteral("html")};
    // Formats cycle every step and the report switches every six: i = 13 gives 13 / 6 = 2, 2 % 2 =
    // 0, orders, and 13 % 6 = 1, txt. So renders 0 to 5 are orders, 6 to 11 invoices, and 12 to 15
    // orders again in pdf, txt, json and xlsx.
    for (int i = 0; renders.size() < 16; ++i)
        renders.append(
            {reports.at(i / formats.size() % reports.size()), formats.at(i % formats.size())});
    // One client each: a client keeps few connections to one server.
    std::vector<std::unique_ptr<QNetworkAccessManager>> clients;
    std::vector<std::unique_ptr<QNetworkReply>> replies;
    // Every request is sent before any is waited on, so the server has all sixteen at once.
    for (const Render &render : renders) {
        clients.push_back(std::make_unique<QNetworkAccessManager>());
        replies.emplace_back(clients.back()->get(request(
            m_server->url(QStringLiteral("/reports/%1.%2").arg(render.report, render.format)))));
    }
    for (qsizetype i = 0; i < renders.size(); ++i) {
        const Render &render = renders.at(i);
        QVERIFY(waitFor(replies.at(i).get()));
        const Response response = responseOf(replies.at(i).get());
        QCOMPARE(response.status, 200);
        QCOMPARE(response.error, QNetworkReply::NoError);
        // For orders.pdf this is: attachment; filename="orders.pdf"; filename*=UTF-8''orders.pdf.
        QCOMPARE(response.disposition,
                 QStringLiteral("attachment; filename=\"%1.%2\"; filename*=UTF-8''%1.%2")
                     .arg(render.report, render.format)
                     .toUtf8());
        // The same report rendered by the command line, "-o -" sending it to standard output.
        const CliOutput cli = runQuill(
            {QStringLiteral("render"),
             QDir(m_reports).filePath(render.report + QStringLiteral(".qlr")),
             QStringLiteral("--format"), render.format, QStringLiteral("-o"), QStringLiteral("-")});
        QCOMPARE(cli.exitCode, 0);
        // Both sides go through comparable(), so the PDF and workbook timestamps play no part; an
        // empty result means the tool failed.
        const QByteArray served = comparable(render.format, response.body, m_dir.path());
        QVERIFY2(!served.isEmpty(), qPrintable(render.report + u'.' + render.format));
        QVERIFY2(served == comparable(render.format, cli.output, m_dir.path()),
                 qPrintable(render.report + u'.' + render.format));
    }
}

void TestServe::datedReportReadsTheServersAliases()
{
    // 2024-03-04 comes after alpha's 1 March and before beta's 5th and gamma's 9th, so only alpha
    // is left out. The data comes through TESTDATA in the server's aliases file.
    const Response response
        = get(request(m_server->url(QStringLiteral("/reports/dated.txt?date=2024-03-04"))));
    QCOMPARE(response.status, 200);
    QVERIFY(!response.body.contains("alpha"));
    QVERIFY(response.body.contains("beta"));
    QVERIFY(response.body.contains("gamma"));
}

// The client reads the start of a long PDF and goes away: the render ends with it, and its
// files with it.
void TestServe::clientGoingAwayEndsTheRender()
{
    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply(
        manager.get(request(m_server->url(QStringLiteral("/reports/big.pdf")))));
    QSignalSpy readyRead(reply.get(), &QNetworkReply::readyRead);
    // The first bytes have arrived and, as the next check shows, the render's child process is
    // still there.
    QVERIFY(readyRead.wait(120000));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    QCOMPARE(childrenOf(m_server->pid()).size(), 1);
    // Aborting closes the connection: within 10 s the child must be gone and its temporary folder
    // removed.
    reply->abort();
    QVERIFY(noChildrenWithin(m_server->pid(), 10000));
    QVERIFY2(QTest::qWaitFor([&] { return renderFoldersIn(m_serverTemp).isEmpty(); }, 10000),
             qPrintable(renderFoldersIn(m_serverTemp).join(u' ')));
    // The server goes on.
    QCOMPARE(get(request(m_server->url(QStringLiteral("/healthz")))).status, 200);
}

void TestServe::renderPastTheTimeoutIsEnded()
{
    // A timeout of one second, well under the run of the million-row report.
    const std::unique_ptr<ServerProcess> server
        = startServer({QStringLiteral("--timeout"), QStringLiteral("1")});
    QVERIFY(server);
    // A workbook on standard output comes at the end of the run: nothing is sent before.
    const Response response = get(request(server->url(QStringLiteral("/reports/big.xlsx"))));
    // The 504 comes as a problem answer, which can still be sent because no byte had gone out; the
    // child and its folder then go, as when a client leaves.
    QCOMPARE(response.status, 504);
    QCOMPARE(response.contentType, QByteArray("application/problem+json"));
    QVERIFY(noChildrenWithin(server->pid(), 10000));
    QVERIFY(QTest::qWaitFor([&] { return renderFoldersIn(m_serverTemp).isEmpty(); }, 10000));
}

void TestServe::fullQueueIsRefused()
{
    const std::unique_ptr<ServerProcess> server
        = startServer({QStringLiteral("--workers"), QStringLiteral("1"), QStringLiteral("--queue"),
                       QStringLiteral("1")});
    QVERIFY(server);
    QNetworkAccessManager running;
    QNetworkAccessManager waiting;
    const QNetworkRequest big = request(server->url(QStringLiteral("/reports/big.xlsx")));
    std::unique_ptr<QNetworkReply> first(running.get(big));
    // A single child process shows the first render holds the worker before the second request is
    // sent.
    QVERIFY(QTest::qWaitFor([&] { return childrenOf(server->pid()).size() == 1; }, 30000));
    std::unique_ptr<QNetworkReply> second(waiting.get(big));
    // The queue shows only in the metrics, which are polled until the second request is counted
    // there.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return get(request(server->url(QStringLiteral("/metrics"))))
                .body.contains("quill_render_queue_depth 1");
        },
        30000));
    // The third request, on a fresh manager, is refused with 429 and a Retry-After of 5 seconds.
    const Response refused = get(big);
    QCOMPARE(refused.status, 429);
    QCOMPARE(refused.retryAfter, QByteArray("5"));
    // Aborting both ends the running render and the waiting one, leaving no child behind.
    first->abort();
    second->abort();
    QVERIFY(noChildrenWithin(server->pid(), 10000));
}

// SIGTERM while a render runs and another waits: no new connection is taken, the waiting
// render is answered 503, the running one completes, then the server exits with status 0.
void TestServe::sigtermLetsTheRenderInFlightFinish()
{
    const std::unique_ptr<ServerProcess> server
        = startServer({QStringLiteral("--workers"), QStringLiteral("1")});
    QVERIFY(server);
    const QNetworkRequest big = request(server->url(QStringLiteral("/reports/big.txt")));
    QNetworkAccessManager running;
    QNetworkAccessManager waiting;
    std::unique_ptr<QNetworkReply> inFlight(running.get(big));
    QVERIFY(QTest::qWaitFor([&] { return childrenOf(server->pid()).size() == 1; }, 30000));
    std::unique_ptr<QNetworkReply> queued(waiting.get(big));
    QVERIFY(QTest::qWaitFor(
        [&] {
            return get(request(server->url(QStringLiteral("/metrics"))))
                .body.contains("quill_render_queue_depth 1");
        },
        30000));
    QCOMPARE(::kill(pid_t(server->pid()), SIGTERM), 0);

    // The queued request is answered first, with 503, while the one in flight keeps running.
    QVERIFY(waitFor(queued.get()));
    QCOMPARE(responseOf(queued.get()).status, 503);
    // After SIGTERM no new connection is taken, so even a health check is refused outright.
    QCOMPARE(get(request(server->url(QStringLiteral("/healthz")))).error,
             QNetworkReply::ConnectionRefusedError);
    QVERIFY(inFlight->isRunning());
    QVERIFY(waitFor(inFlight.get()));
    const Response response = responseOf(inFlight.get());
    QCOMPARE(response.status, 200);
    QCOMPARE(response.error, QNetworkReply::NoError);
    // The last Line ends in 1000000; finding it shows the render ran to its end after the signal.
    QVERIFY(response.body.contains("1000000")); // the last row
    // The server then exits by itself, normally, with status 0.
    QVERIFY(server->process().waitForFinished(30000));
    QCOMPARE(server->process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(server->process().exitCode(), 0);
}

void TestServe::metricsAndRequestLog()
{
    const Response metrics = get(request(m_server->url(QStringLiteral("/metrics"))));
    QCOMPARE(metrics.status, 200);
    // The counters for 200 and 401 exist because earlier tests sent both to the shared server; the
    // queue and in-flight gauges read 0 once those renders ended.
    for (const char *line :
         {"quill_http_requests_total{status=\"200\"} ",
          "quill_http_requests_total{status=\"401\"} ", "quill_render_seconds_bucket{le=\"+Inf\"} ",
          "quill_render_seconds_count ", "quill_render_queue_depth 0", "quill_renders_in_flight 0"})
        QVERIFY2(metrics.body.contains(line), line);

    // One line per request; the token is never written.
    const QByteArray log = m_server->log();
    QVERIFY(!log.contains(Token));
    bool sawRender = false;
    // The log holds one JSON object per line. Lines that are not JSON, such as the startup line,
    // parse to an empty object and are passed over. The orders.txt render with status 200 comes
    // from the routes test.
    for (const QByteArray &line : log.split('\n')) {
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        if (entry.value(QStringLiteral("route")).toString() == u"/reports/orders.txt"
            && entry.value(QStringLiteral("status")).toInt() == 200) {
            sawRender = true;
            // That render's entry gives the bytes sent, its duration in ms and its time.
            QVERIFY(entry.value(QStringLiteral("bytes")).toInteger() > 0);
            QVERIFY(entry.contains(QStringLiteral("ms")));
            QVERIFY(!entry.value(QStringLiteral("time")).toString().isEmpty());
        }
    }
    QVERIFY(sawRender);
}

QTEST_MAIN(TestServe)
#include "tst_serve.moc"
