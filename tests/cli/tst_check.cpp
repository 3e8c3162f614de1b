// quill check as a user runs it: one line per finding that names the band, the label and what
// to change, the exit status, and the example reports checking clean.
#include "componentstreamer.h"
#include "registration.h"
#include "reportcheck.h"
#include "reportfile.h"
#include "runfixture.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// Left at its defaults, exit -1 and empty text, when the run did not finish in time, so every
// exit-code comparison fails.
struct CheckResult {
    int exitCode = -1;
    QString output;
    QString errors;
};

CheckResult runCheck(const QStringList &arguments)
{
    QProcess process;
    // Standard input is the null device so that the check never waits for input.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral(QUILL_BINARY), QStringList{QStringLiteral("check")} + arguments);
    // A run still going after 60 seconds returns the defaults.
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Customers with their orders, as a user lays them out: Panel1 walks Customer, its child band
// Panel2 walks the orders of each customer, and Panel3, owned by Panel2, totals them.
struct OrdersReport {
    explicit OrdersReport(const QString &database) : builder(database)
    {
        // Customer is table 0 and Orders table 1: the group rules below use 0 for Customer, and @1
        // in the formula shows as Orders.
        builder.addTable(QStringLiteral("Customer"), QStringLiteral("Customer"),
                         QStringLiteral("CustNo"));
        // Orders follow Customer by CustNo; the two link mistakes below rename one side of this
        // link.
        orders = builder.addTable(QStringLiteral("Orders"), QStringLiteral("Orders"),
                                  QStringLiteral("CustNo"), QStringLiteral("Customer"),
                                  QStringLiteral("CustNo"));
        // The bands become Panel1, Panel2 and Panel3 in this order, and their labels 1 to 3, so a
        // label a mistake adds is label 4 and a band it adds is Panel4.
        customers = builder.addBand(DetailBand, 24);
        builder.field(customers, QStringLiteral("Customer"), QStringLiteral("Company"));
        ordersBand = builder.addBand(ChildBand, 20, customers);
        builder.field(ordersBand, QStringLiteral("Orders"), QStringLiteral("AmountPaid"));
        totals = builder.addBand(Calculation, 20, ordersBand);
        // The check shows this formula as SUM(Orders:AmountPaid).
        builder.calculation(totals, QStringLiteral("SUM(|AmountPaid@1|)"));
    }

    TestReportBuilder builder;
    TTable *orders = nullptr;
    TRepEdit *customers = nullptr;
    TRepEdit *ordersBand = nullptr;
    TRepEdit *totals = nullptr;
};

using Mistake = std::function<void(OrdersReport &)>;

// Turns UTF-8 literals into a list, for expected parts and for arguments alike.
QStringList parts(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

} // namespace

// Lets a Mistake travel as a column of test data.
Q_DECLARE_METATYPE(Mistake)

class TestCheck : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void findings_data();
    void findings();
    void unreadableReportsAndArguments_data();
    void unreadableReportsAndArguments();
    void examplesCheckClean_data();
    void examplesCheckClean();
    void theCheckLeavesTheReportAsItWas();

private:
    QString save(OrdersReport &report);

    SqliteFixture m_data;
    QTemporaryDir m_dir;
    int m_saved = 0;
};

void TestCheck::initTestCase()
{
    registerReportClasses();
    // Customer 1 has orders of 5.5 and 4.5, customer 2 one of 7, so each Customer record has its
    // own Orders to total.
    m_data.createTable(QStringLiteral("Customer"), QStringLiteral("CustNo INTEGER, Company TEXT"),
                       {QStringLiteral("1, 'Kauai Dive'"), QStringLiteral("2, 'Unisco'")});
    m_data.createTable(
        QStringLiteral("Orders"),
        QStringLiteral("OrderNo INTEGER, CustNo INTEGER, AmountPaid REAL"),
        {QStringLiteral("10, 1, 5.5"), QStringLiteral("11, 1, 4.5"), QStringLiteral("12, 2, 7")});
    QVERIFY(m_dir.isValid());
}

QString TestCheck::save(OrdersReport &report)
{
    // report1.qlr, report2.qlr and so on: each row saves its own file in the shared folder.
    const QString fileName = m_dir.filePath(QStringLiteral("report%1.qlr").arg(++m_saved));
    // An empty name on a failed save, which findings turns into a failure.
    if (ReportFile::Save(report.builder.report(), fileName, PrinterSettingsRecord()).failed())
        return {};
    return fileName;
}

// Each mistake gives one finding (a line of its own) holding every expected part; the report
// without a mistake gives none.
void TestCheck::findings_data()
{
    QTest::addColumn<Mistake>("mistake");
    QTest::addColumn<QStringList>("expected"); // parts of the one finding; none: a clean report

    // No mistake: no output and exit 0.
    QTest::newRow("clean") << Mistake([](OrdersReport &) {}) << QStringList();
    // Panel3 now hangs under Panel1, which walks Customer, so the Orders it sums never move.
    QTest::newRow("total owned by the master's detail band")
        << Mistake([](OrdersReport &r) { r.totals->SetMaster(r.customers); })
        << parts({"Panel3 (Calculation), label 3 SUM(Orders:AmountPaid):",
                  "it totals Orders, which the walk of its owner band Panel1 (over "
                  "Customer) never moves: the total stays 0",
                  "make Panel2, which walks Orders, its owner band: it would total Orders "
                  "per Customer record"});
    QTest::newRow("field of a table the band's walk does not reach")
        << Mistake([](OrdersReport &r) {
               // Panel1 walks Customer only, so an Orders field on it is out of reach.
               r.builder.field(r.customers, QStringLiteral("Orders"), QStringLiteral("OrderNo"), 0,
                               200);
           })
        << parts({"Panel1 (DetailBand), label 4 Orders:OrderNo:",
                  "it shows Orders, which this band's walk does not reach",
                  "move it to Panel2, which walks Orders"});
    QTest::newRow("group rule naming a missing field")
        << Mistake([](OrdersReport &r) {
               TRepEdit *group = r.builder.addBand(GroupHeader, 20);
               // 0 is Customer, which has no Region column.
               group->Table = 0;
               group->Field = QStringLiteral("Region");
           })
        << parts({"Panel4 (GroupHeader):",
                  "its group rule names Region, which is not a field of Customer", "Group Rules"});
    QTest::newRow("group rule naming a missing table")
        << Mistake([](OrdersReport &r) {
               TRepEdit *group = r.builder.addBand(GroupHeader, 20);
               // Only tables 0 and 1 exist.
               group->Table = 5;
               group->Field = QStringLiteral("CustNo");
           })
        << parts({"Panel4 (GroupHeader):",
                  "its group rule names table number 5, which the report does not have"});
    QTest::newRow("formula that does not read")
        << Mistake([](OrdersReport &r) {
               // A trailing operator without an operand does not parse.
               r.builder.calculation(r.ordersBand, QStringLiteral("|AmountPaid@1|*"), 0, 200);
           })
        << parts({"Panel2 (ChildBand), label 4 Orders:AmountPaid*:", "its formula does not read",
                  "correct the formula in Build Formula"});
    QTest::newRow("formula naming an unknown function")
        << Mistake([](OrdersReport &r) {
               // The finding must name the unknown function.
               r.builder.calculation(r.ordersBand, QStringLiteral("AVG(|AmountPaid@1|)"), 0, 200);
           })
        << parts({"Panel2 (ChildBand), label 4 AVG(Orders:AmountPaid):",
                  "its formula does not read", "AVG"});
    QTest::newRow("label outside its band")
        << Mistake([](OrdersReport &r) {
               // Top 15 plus height 17 reaches 32, past the band's height of 24.
               r.builder.caption(r.customers, QStringLiteral("Company"), 15, 10);
           })
        << parts({"Panel1 (DetailBand), label 4 Company:",
                  "it lies outside its band (left 10, top 15, width 100, height 17 on a band "
                  "701 by 24)",
                  "move it inside the band or make the band taller"});
    QTest::newRow("table missing from the database")
        << Mistake([](OrdersReport &r) {
               // initTestCase never creates Invoices.
               r.builder.addTable(QStringLiteral("Invoices"), QStringLiteral("Invoices"));
           })
        << parts({"table Invoices:", "Table 'Invoices' does not exist",
                  "correct the table in Options > Tables"});
    QTest::newRow("field missing from the database")
        << Mistake([](OrdersReport &r) {
               // Customer has only CustNo and Company.
               r.builder.field(r.customers, QStringLiteral("Customer"), QStringLiteral("Phone"), 0,
                               200);
           })
        << parts({"Panel1 (DetailBand), label 4 Customer:Phone:",
                  "Phone is not a field of Customer", "pick a field of Customer"});
    QTest::newRow("link whose master field does not exist")
        << Mistake([](OrdersReport &r) { r.orders->SetMasterFields(QStringLiteral("CustId")); })
        << parts({"table Orders:", "it is linked by CustId, which is not a field of Customer",
                  "Link Tables"});
    QTest::newRow("link whose detail field does not exist")
        << Mistake([](OrdersReport &r) { r.orders->SetIndexFieldNames(QStringLiteral("Cust")); })
        << parts({"table Orders:", "its order or link field Cust is not a field of Orders"});
    QTest::newRow("second detail band")
        << Mistake([](OrdersReport &r) {
               // Panel4, a second detail band after Panel1.
               r.builder.caption(r.builder.addBand(DetailBand, 20), QStringLiteral("More"));
           })
        << parts({"Panel4 (DetailBand):", "the run never prints this band",
                  "the run walks only the first detail band"});
}

void TestCheck::findings()
{
    QFETCH(Mistake, mistake);
    QFETCH(QStringList, expected);
    OrdersReport report(m_data.path());
    mistake(report);
    const QString fileName = save(report);
    QVERIFY(!fileName.isEmpty());

    const CheckResult result = runCheck({fileName});
    // Findings go to standard output; standard error stays empty either way.
    QCOMPARE(result.errors, QString());
    if (expected.isEmpty()) {
        QCOMPARE(result.output, QString());
        QCOMPARE(result.exitCode, 0);
        return;
    }
    // Exit 1 means findings.
    QCOMPARE(result.exitCode, 1);
    // SkipEmptyParts drops the trailing newline, so one finding counts as exactly one line.
    const QStringList lines = result.output.split(u'\n', Qt::SkipEmptyParts);
    QVERIFY2(lines.size() == 1, qPrintable(result.output));
    for (const QString &part : expected)
        QVERIFY2(lines.first().contains(part),
                 qPrintable(lines.first() + QStringLiteral("\n  lacks ") + part));
}

void TestCheck::unreadableReportsAndArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("says"); // on stderr, or on stdout for the help

    // Written while the data is set up, so the file exists before either row using it runs.
    const QString notAReport = m_dir.filePath(QStringLiteral("not-a-report.qlr"));
    QFile file(notAReport);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("this is no report file");
    file.close();

    // A missing file exits 2 and names the file.
    QTest::newRow("missing file") << QStringList{m_dir.filePath(QStringLiteral("none.qlr"))} << 2
                                  << QStringLiteral("none.qlr");
    // Only the program's message prefix is required here.
    QTest::newRow("not a report") << QStringList{notAReport} << 2 << QStringLiteral("quill: ");
    QTest::newRow("no file") << QStringList() << 2 << QStringLiteral("check takes one report file");
    QTest::newRow("two files") << QStringList{notAReport, notAReport} << 2
                               << QStringLiteral("check takes one report file");
    QTest::newRow("unknown option")
        << parts({"--fast"}) << 2 << QStringLiteral("unknown option --fast");
    // Help is the one case with exit 0, and it prints on standard output.
    QTest::newRow("help") << parts({"--help"}) << 0 << QStringLiteral("Exit status: 0 no findings");
}

void TestCheck::unreadableReportsAndArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, says);
    const CheckResult result = runCheck(arguments);
    QCOMPARE(result.exitCode, exitCode);
    // Exit 0 means the help, so its text is looked for on standard output; every other row looks
    // on standard error.
    QVERIFY2((exitCode == 0 ? result.output : result.errors).contains(says),
             qPrintable(result.output + result.errors));
}

void TestCheck::examplesCheckClean_data()
{
    QTest::addColumn<QString>("report");
    // EXAMPLES_DIR is a preprocessor macro naming the examples folder.
    for (const char *name : {"orders.qlr", "invoices.qlr", "showcase.qlr"})
        QTest::newRow(name) << QStringLiteral(EXAMPLES_DIR "/") + QLatin1String(name);
}

void TestCheck::examplesCheckClean()
{
    QFETCH(QString, report);
    QTemporaryDir dir;
    // Each row builds a fresh database in its own temporary folder, removed when the row ends.
    const QString database = dir.filePath(QStringLiteral("demo.sqlite"));
    // A script that fails stops the row before the check runs.
    QCOMPARE(QProcess::execute(QStringLiteral("python3"),
                               {QStringLiteral(EXAMPLES_DIR "/make_demo_db.py"), database}),
             0);
    const CheckResult result = runCheck(
        {report, QStringLiteral("--alias"), QStringLiteral("demo.sqlite=sqlite:") + database});
    // Nothing on either stream: the examples raise no finding and no error.
    QCOMPARE(result.output + result.errors, QString());
    QCOMPARE(result.exitCode, 0);
}

// The check reads the report and its databases; the report's text form is the same after it.
void TestCheck::theCheckLeavesTheReportAsItWas()
{
    OrdersReport report(m_data.path());
    // The same mistake as the first findings row, so the check has something to find.
    report.totals->SetMaster(report.customers);
    const QString before = ComponentStreamer::toText(report.builder.report());
    // Runs the check in this process on the report object, not through the binary, and requires it
    // to find something; the text form must then match the one taken before.
    QVERIFY(!ReportCheck(report.builder.report()).run().isEmpty());
    QCOMPARE(ComponentStreamer::toText(report.builder.report()), before);
}

QTEST_MAIN(TestCheck)
#include "tst_check.moc"
