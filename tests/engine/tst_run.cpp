// The run driver: what a whole run prints and tells its host, over small SQLite data.
#include "runfixture.h"

#include "databaseerror.h"
#include "pagedump.h"
#include "registration.h"
#include "reportfile.h"

#include <QTemporaryDir>

namespace {

// A table whose Close fails while `failClose` is set, as a broken connection would.
class FailingCloseTable : public TTable {
public:
    using TTable::TTable;
    // Stays false while the report is built, so only closes made during the run throw; the test
    // clears it again once its checks are done, so later closes reach TTable::Close.
    bool failClose = false;
    void Close() override
    {
        // The throw comes before TTable::Close, so the base class's close is never reached while
        // the flag is set.
        if (failClose)
            throw EDatabaseError(QStringLiteral("the connection went away"));
        TTable::Close();
    }
};

// Builds one VALUES tuple per row: Id i, Name "Item i", Price i * 1.5. For example, rows(2) gives
// "1, 'Item 1', 1.5" and "2, 'Item 2', 3". A count of 0 or less gives an empty list.
QStringList rows(int count)
{
    QStringList values;
    for (int i = 1; i <= count; ++i)
        values << QStringLiteral("%1, 'Item %1', %2").arg(i).arg(i * 1.5);
    return values;
}

} // namespace

// Each test gets its own SQLite file from init() and gives it up in cleanup(), so tables that one
// test adds, such as "few" or "three", are not seen by the next test.
class TestRun : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test; every test below builds or loads reports after this
    // registration.
    void initTestCase() { registerReportClasses(); }
    void init();
    void cleanup();

    void bandSetPrintsAroundTheWalk_data();
    void bandSetPrintsAroundTheWalk();
    void noMasterNameRunsNothing();
    void unknownMasterNameEndsTheBuild();
    void beforeCallbackSubstitutesTheMaster();
    void summaryAndFooterPlacement_data();
    void summaryAndFooterPlacement();
    void masterThatDoesNotOpenIsReported();
    void twoRunsStartWithAClearedErrorCode();
    void closeFailureIsShownOnce();
    void walkErrorWithoutCodeShowsTheError();
    void errorOutsideTheWalkEndsTheBuild();
    void cancelKeepsBuiltPagesAndFinishesTheReport();
    void progressTextInTenthsOfAPercent();
    void hostWithoutProgressIsSparedTheCount();
    void hostHearsOfPagesInOrder();
    void printOnlyPrintsOnce();
    void reportFileRunsLikeTheReportInMemory();

private:
    // Recreated for every test by init(), holding the tables "items" and "empty" plus whatever the
    // test itself creates.
    std::unique_ptr<SqliteFixture> m_db;
    // Created before the database and released after it, so the guard spans the whole of each
    // test.
    std::unique_ptr<FormatSettingsGuard> m_formats;
};

// With rows(40), "items" holds Ids 1 to 40 with prices 1.5 to 60. "empty" has the same columns and
// no rows.
void TestRun::init()
{
    m_formats = std::make_unique<FormatSettingsGuard>();
    m_db = std::make_unique<SqliteFixture>();
    m_db->createTable(QStringLiteral("items"),
                      QStringLiteral("Id INTEGER PRIMARY KEY, Name TEXT, Price REAL"), rows(40));
    m_db->createTable(QStringLiteral("empty"),
                      QStringLiteral("Id INTEGER PRIMARY KEY, Name TEXT, Price REAL"), {});
}

// Releases in the reverse order of init(): the database first, then the format guard.
void TestRun::cleanup()
{
    m_db.reset();
    m_formats.reset();
}

// Every band of the set is printed once whether the walk has records or no detail band to
// print them with; a missing detail band is reported and the rest still printed.
void TestRun::bandSetPrintsAroundTheWalk_data()
{
    QTest::addColumn<QString>("tableName");
    // False leaves the report without a detail band; that is the row that expects erNoDetail.
    QTest::addColumn<bool>("withDetail");
    // "tag@top" on the only page: header 40, group header 20, detail 18 (not printed without
    // records), group footer 20, summary 30, footer 50 at the page's foot.
    QTest::addColumn<QStringList>("bands");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("errorCode");
    QTest::addColumn<QStringList>("statusTexts");

    // With a detail band, addBand gives it tag 3, so the tags that print are 1, 2, 4, 5 and 6. The
    // tops stack as 0, then 0 + 40, then 40 + 20, then 60 + 20.
    QTest::newRow("empty master") << QStringLiteral("empty") << true
                                  << QStringList{QStringLiteral("1@0"), QStringLiteral("2@40"),
                                                 QStringLiteral("4@60"), QStringLiteral("5@80"),
                                                 QStringLiteral("6@927")}
                                  << QStringList() << int(Errors::erNone)
                                  << QStringList{QStringLiteral("Pages : 1")};
    // With no detail band, the group footer takes tag 3 and every tag follows on. The run still
    // builds one page and also reports the missing band.
    QTest::newRow("no detail band")
        << QStringLiteral("items") << false
        << QStringList{QStringLiteral("1@0"), QStringLiteral("2@40"), QStringLiteral("3@60"),
                       QStringLiteral("4@80"), QStringLiteral("5@927")}
        << QStringList{QStringLiteral("No detail band was found")} << int(Errors::erNoDetail)
        << QStringList{QStringLiteral("Pages : 1")};
}

void TestRun::bandSetPrintsAroundTheWalk()
{
    QFETCH(QString, tableName);
    QFETCH(bool, withDetail);
    QFETCH(QStringList, bands);
    QFETCH(QStringList, messages);
    QFETCH(int, errorCode);
    QFETCH(QStringList, statusTexts);

    TestReportBuilder b(m_db->path());
    b.addTable(QStringLiteral("Master"), tableName);
    // Only the bands expected on the page are collected. The detail band stays out of the list
    // because in both rows it prints nothing.
    QList<TRepEdit *> printed{b.addBand(Header, 40)};
    printed << b.addBand(GroupHeader, 20);
    // Groups on the Name column, so the group header and group footer frame the walk.
    printed.last()->Field = QStringLiteral("Name");
    if (withDetail)
        b.caption(b.addBand(DetailBand, 18), QStringLiteral("detail"));
    printed << b.addBand(GroupFooter, 20) << b.addBand(Summary, 30) << b.addBand(Footer, 50);
    QStringList names;
    // Each printed band shows its own name as its caption. That makes the page's texts, in print
    // order, equal to names.
    for (TRepEdit *band : std::as_const(printed)) {
        b.caption(band, band->Name());
        names << band->Name();
    }

    RecordingHost host;
    // Built is expected even when the run records erNoDetail: the error shows as a message and a
    // code, not as a failed build.
    QCOMPARE(host.runReport(b.report()), RunResult::Built);

    QCOMPARE(host.run.pageCount(), 1);
    QCOMPARE(pageTexts(host.run.pages(), 0), names);
    QCOMPARE(pageBands(host.run.pages(), 0), bands);
    QCOMPARE(host.statusTexts, statusTexts);
    QCOMPARE(host.messages, messages);
    QCOMPARE(host.firstPageReadyCalls, 1);
    QCOMPARE(int(host.run.errorCode()), errorCode);
    // Objects(0) is the table added first. It must be closed again after the run.
    QVERIFY(!b.report().FTables.Objects(0)->Active());
}

void TestRun::noMasterNameRunsNothing()
{
    TestReportBuilder b(m_db->path());
    b.addTable(QStringLiteral("Items"), QStringLiteral("items"));
    b.addBand(DetailBand, 18);
    RecordingHost host;
    ReportRun run;
    // An empty master name is reported before anything is built: no pages exist, and nothing
    // reaches the host's page store.
    QCOMPARE(run.RunPrint(QString(), b.report(), host), RunResult::NoTables);
    QCOMPARE(host.messages, QStringList(QStringLiteral("No Tables have been selected!")));
    QCOMPARE(run.pageCount(), 0);
    QVERIFY(host.storedPages.isEmpty());
    QVERIFY(!b.report().FTables.Objects(0)->Active());
}

void TestRun::unknownMasterNameEndsTheBuild()
{
    TestReportBuilder b(m_db->path());
    b.addTable(QStringLiteral("Items"), QStringLiteral("items"));
    b.caption(b.addBand(Header, 40), QStringLiteral("title"));
    RecordingHost host;
    ReportRun run;
    // A master name that matches no table gives the lookup's index of -1 as the message. The build
    // fails, and the host is never told it finished.
    QCOMPARE(run.RunPrint(QStringLiteral("Nowhere"), b.report(), host), RunResult::BuildFailed);
    QCOMPARE(host.messages, QStringList(QStringLiteral("List index out of bounds (-1)")));
    QCOMPARE(run.pageCount(), 0);
    QCOMPARE(host.buildFinishedCalls, 0);
    QVERIFY(!b.report().FTables.Objects(0)->Active());
}

void TestRun::beforeCallbackSubstitutesTheMaster()
{
    TestReportBuilder b(m_db->path());
    b.addTable(QStringLiteral("Items"), QStringLiteral("items"));
    TQuery *cheap = b.addQuery(QStringLiteral("Cheap"),
                               QStringLiteral("SELECT * FROM items WHERE Price < 5 ORDER BY Id"));
    TRepEdit *detail = b.addBand(DetailBand, 18);
    // The detail's field reads the query, not the table, so its texts show which dataset the walk
    // went through.
    const int name = b.field(detail, QStringLiteral("Cheap"), QStringLiteral("Name"))->Tag();

    RecordingHost host;
    TDataSet *walked = nullptr;
    // The before callback replaces the master through the reference. With prices i * 1.5, only Ids
    // 1 to 3 (1.5, 3, 4.5) are under 5, so the walk prints three names.
    host.before = [&](TDataSet *&master) { master = cheap; };
    // Records the dataset the after callback is handed, which must be the substituted query.
    host.after = [&](TDataSet *&master) { walked = master; };
    const PageStore &pages = host.runPages(b.report());

    QCOMPARE(textsOf(pages, name),
             QStringList(
                 {QStringLiteral("Item 1"), QStringLiteral("Item 2"), QStringLiteral("Item 3")}));
    QCOMPARE(walked, cheap);
    QCOMPARE(host.messages, QStringList());
}

// Where the summary and the page footer go when the page is nearly full. Header 40, footer 50
// on a 978 page: the footer's top is always 927.
void TestRun::summaryAndFooterPlacement_data()
{
    QTest::addColumn<int>("detailRecords");
    QTest::addColumn<int>("summaryHeight");
    // Per page, "tag@top" of its bands: 1 header, 2 detail, 3 summary, 4 footer.
    QTest::addColumn<QStringList>("pages");

    // The summary's top is 40 + 2 * 100 = 240 and its bottom is 240 + 30 = 270, well above the
    // footer.
    QTest::newRow("summary fits above the footer")
        << 2 << 30 << QStringList{QStringLiteral("1@0 2@40 2@140 3@240 4@927")};
    // Here the summary's bottom is 240 + 688 = 928, which still fits on the first page.
    QTest::newRow("summary exactly fills the room above the footer")
        << 2 << 688 << QStringList{QStringLiteral("1@0 2@40 2@140 3@240 4@927")};
    // With a bottom of 240 + 689 = 929, the summary moves to the top of page 2. That page prints
    // no header but repeats the footer.
    QTest::newRow("summary one pixel too high goes to a page without header")
        << 2 << 689
        << QStringList{QStringLiteral("1@0 2@40 2@140 4@927"), QStringLiteral("3@0 4@927")};
    // With no records, the summary starts at 0 on page 2 and ends at 940, past the footer's top of
    // 927. The footer then takes a third page of its own.
    QTest::newRow("footer that no longer fits below the summary gets its own page")
        << 0 << 940
        << QStringList{QStringLiteral("1@0 4@927"), QStringLiteral("3@0"), QStringLiteral("4@927")};
}

void TestRun::summaryAndFooterPlacement()
{
    QFETCH(int, detailRecords);
    QFETCH(int, summaryHeight);
    QFETCH(QStringList, pages);

    // "few" is created for each data row and filled with one insert per record, so detailRecords
    // decides how far down the summary starts.
    m_db->createTable(QStringLiteral("few"), QStringLiteral("Id INTEGER PRIMARY KEY"), {});
    for (int i = 1; i <= detailRecords; ++i)
        m_db->exec(QStringLiteral("INSERT INTO few VALUES (%1)").arg(i));
    TestReportBuilder b(m_db->path());
    b.addTable(QStringLiteral("Few"), QStringLiteral("few"));
    const QList<TRepEdit *> bands{b.addBand(Header, 40), b.addBand(DetailBand, 100),
                                  b.addBand(Summary, summaryHeight), b.addBand(Footer, 50)};
    for (TRepEdit *band : bands)
        b.caption(band, band->Name());

    RecordingHost host;
    host.runReport(b.report());

    QStringList actual;
    for (int page = 0; page < host.run.pageCount(); ++page)
        actual << pageBands(host.run.pages(), page).join(u' ');
    QCOMPARE(actual, pages);
    // The last status text gives the page count, for example "Pages : 2" for the 689 row.
    QCOMPARE(host.statusTexts.last(), QStringLiteral("Pages : %1").arg(pages.size()));
}

// The open failure is recorded with its cause; the walk then fails on the closed master and
// shows both.
void TestRun::masterThatDoesNotOpenIsReported()
{
    TestReportBuilder b(m_db->path());
    // The name refers to a table the SQLite file does not have, so opening this master fails.
    b.addTable(QStringLiteral("Missing"), QStringLiteral("no_such_table"));
    b.caption(b.addBand(DetailBand, 18), QStringLiteral("row"));
    b.caption(b.addBand(Summary, 30), QStringLiteral("summary"));

    RecordingHost host;
    // The build still succeeds, and the message quotes the database file's path. The detail prints
    // nothing, so the summary's caption is the page's only text.
    QCOMPARE(host.runReport(b.report()), RunResult::Built);
    QCOMPARE(host.messages,
             QStringList(QStringLiteral("A table failed to open: Missing: Table 'no_such_table' "
                                        "does not exist in SQLite file %1")
                             .arg(m_db->path())));
    QCOMPARE(host.run.errorCode(), Errors::erOpenTable);
    QCOMPARE(pageTexts(host.run.pages(), 0), QStringList(QStringLiteral("summary")));
}

void TestRun::twoRunsStartWithAClearedErrorCode()
{
    TestReportBuilder b(m_db->path());
    b.addTable(QStringLiteral("Items"), QStringLiteral("items"));
    TTable *broken = b.addTable(QStringLiteral("Broken"), QStringLiteral("no_such_table"));
    TRepEdit *detail = b.addBand(DetailBand, 18);
    b.field(detail, QStringLiteral("Items"), QStringLiteral("Name"));

    // One run, two hosts: the second run starts from the first one's state.
    RecordingHost first;
    ReportRun run;
    // Both runs share one ReportRun object, which is why the error code has to be reset at the
    // start of a run.
    run.RunPrint(b.report().FMasterTable, b.report(), first);
    // The walk does not need the table, but the run still says once that it did not open.
    QCOMPARE(run.errorCode(), Errors::erOpenTable);
    QCOMPARE(first.messages.size(), 1);
    QVERIFY2(first.messages.first().startsWith(
                 QStringLiteral("A table failed to open: Broken: Table 'no_such_table'")),
             qPrintable(first.messages.first()));

    // The table is mended and the walk now fails for a reason of its own: its own message is
    // shown, not the first run's code.
    broken->SetTableName(QStringLiteral("items"));
    b.field(detail, QStringLiteral("Items"), QStringLiteral("NoSuchField"));
    RecordingHost second;
    run.RunPrint(b.report().FMasterTable, b.report(), second);
    // The code left by the first run (erOpenTable) is gone. The second run's only message is the
    // walk error naming the bad field.
    QCOMPARE(run.errorCode(), Errors::erNone);
    QCOMPARE(second.messages.size(), 1);
    QVERIFY2(second.messages.first().contains(QStringLiteral("NoSuchField")),
             qPrintable(second.messages.first()));
}

// Closing happens twice (after the build and after the after-callback); a failure is told once.
void TestRun::closeFailureIsShownOnce()
{
    TestReportBuilder b(m_db->path());
    b.addTable(QStringLiteral("Items"), QStringLiteral("items"));
    // A second dataset reads "items" through the failing subclass. The detail band has only a
    // caption, so neither table supplies values to the page.
    auto *failing = b.addDataSet<FailingCloseTable>(QStringLiteral("Failing"));
    failing->SetTableName(QStringLiteral("items"));
    b.caption(b.addBand(DetailBand, 18), QStringLiteral("row"));
    // Set only after the report is built, so just the run's closes throw.
    failing->failClose = true;

    RecordingHost host;
    QCOMPARE(host.runReport(b.report()), RunResult::Built);
    QCOMPARE(host.messages, QStringList(QStringLiteral("A table failed to close")));
    // The close failure sets its own code, erCloseTable, and the build still counts as Built.
    QCOMPARE(host.run.errorCode(), Errors::erCloseTable);
    QVERIFY(!b.report().FTables.Objects(0)->Active()); // the others are still closed
    failing->failClose = false;
}

// The walk ends at a formula or field in error. Without a run code the error's own message is
// shown (the run would otherwise end silently with a short report); the bands after the walk
// are still printed.
void TestRun::walkErrorWithoutCodeShowsTheError()
{
    TestReportBuilder b(m_db->path());
    b.addTable(QStringLiteral("Items"), QStringLiteral("items"));
    TRepEdit *detail = b.addBand(DetailBand, 18);
    // The tag of the Price field; textsOf collects that item's texts on every page.
    const int price = b.field(detail, QStringLiteral("Items"), QStringLiteral("Price"))->Tag();
    b.calculation(detail, QStringLiteral("|Price@0|+|Oops@x|"));
    TRepEdit *summary = b.addBand(Summary, 30);
    const int total = b.caption(summary, QStringLiteral("end"))->Tag();

    RecordingHost host;
    QCOMPARE(host.runReport(b.report()), RunResult::Built);
    QCOMPARE(host.messages, QStringList(QStringLiteral("'x' is not a valid integer value")));
    // Only the first record's price, 1.5, is printed: the walk stops at the calculation error on
    // the first record.
    QCOMPARE(textsOf(host.run.pages(), price), QStringList(QStringLiteral("1.5")));
    QCOMPARE(textsOf(host.run.pages(), total), QStringList(QStringLiteral("end")));
    QVERIFY(!b.report().FTables.Objects(0)->Active());
}

void TestRun::errorOutsideTheWalkEndsTheBuild()
{
    TestReportBuilder b(m_db->path());
    b.addTable(QStringLiteral("Items"), QStringLiteral("items"));
    // The faulty field sits in the header, outside the walk. The build fails with one message
    // naming the field, and the finish callback is not called.
    b.field(b.addBand(Header, 40), QStringLiteral("Items"), QStringLiteral("NoSuchField"));
    b.caption(b.addBand(DetailBand, 18), QStringLiteral("row"));

    RecordingHost host;
    QCOMPARE(host.runReport(b.report()), RunResult::BuildFailed);
    QCOMPARE(host.messages.size(), 1);
    QVERIFY(host.messages.first().contains(QStringLiteral("NoSuchField")));
    QCOMPARE(host.buildFinishedCalls, 0);
}

void TestRun::cancelKeepsBuiltPagesAndFinishesTheReport()
{
    TestReportBuilder b(m_db->path());
    b.addTable(QStringLiteral("Items"), QStringLiteral("items"));
    // A detail band 100 high fits 9 records on a page.
    TRepEdit *detail = b.addBand(DetailBand, 100);
    const int id = b.field(detail, QStringLiteral("Items"), QStringLiteral("Id"))->Tag();
    TRepEdit *summary = b.addBand(Summary, 30);
    const int count = b.calculation(summary, QStringLiteral("COUNT(|Id@0|)"))->Tag();
    b.caption(b.addBand(Footer, 50), QStringLiteral("footer"));

    RecordingHost host;
    // The host asks to cancel once it has processed 12 events.
    host.cancelAfterEvents = 12;
    QCOMPARE(host.runReport(b.report()), RunResult::Built);

    // The request made while record 12 was handed over ends the walk after record 13.
    QCOMPARE(textsOf(host.run.pages(), id).size(), 13);
    QCOMPARE(textsOf(host.run.pages(), id).last(), QStringLiteral("13"));
    // The summary's COUNT covers only the records actually printed, 13 rather than 40.
    QCOMPARE(textsOf(host.run.pages(), count), QStringList(QStringLiteral("13")));
    // 13 records at 9 per page take 2 pages: 9 on the first and 4 on the second.
    QCOMPARE(host.run.pageCount(), 2);
    QVERIFY(host.run.state().Cancelled);
    QCOMPARE(host.messages, QStringList());
    QVERIFY(!b.report().FTables.Objects(0)->Active());
}

void TestRun::progressTextInTenthsOfAPercent()
{
    // Three rows make each record's progress step 1/3.
    m_db->createTable(QStringLiteral("three"), QStringLiteral("Id INTEGER PRIMARY KEY"),
                      {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    TestReportBuilder b(m_db->path());
    b.addTable(QStringLiteral("Three"), QStringLiteral("three"));
    b.caption(b.addBand(DetailBand, 18), QStringLiteral("row"));

    RecordingHost host;
    host.runReport(b.report());
    // The tenths are cut, not rounded: 2/3 gives 66.6%, not 66.7%. The last text gives the page
    // count.
    QCOMPARE(host.statusTexts,
             QStringList({QStringLiteral("33.3%"), QStringLiteral("66.6%"),
                          QStringLiteral("100.0%"), QStringLiteral("Pages : 1")}));
    // The host's event processing runs once per record, three times here.
    QCOMPARE(host.processEventsCalls, 3);
    QCOMPARE(host.run.state().MasterCount, 3);
    QCOMPARE(host.run.state().MasterDone, 3);
}

// A host that shows no progress gets the same pages without the count query and its texts.
void TestRun::hostWithoutProgressIsSparedTheCount()
{
    m_db->createTable(QStringLiteral("three"), QStringLiteral("Id INTEGER PRIMARY KEY"),
                      {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    TestReportBuilder b(m_db->path());
    b.addTable(QStringLiteral("Three"), QStringLiteral("three"));
    b.caption(b.addBand(DetailBand, 18), QStringLiteral("row"));

    // With showsProgress false, the record count is not queried, so MasterCount stays 0. Records
    // are still counted as done, and events are still processed for each one.
    struct QuietHost : RecordingHost {
        bool showsProgress() const override { return false; }
    } quiet;
    RecordingHost shown;
    const PageStore &quietPages = quiet.runPages(b.report());
    const PageStore &shownPages = shown.runPages(b.report());
    QCOMPARE(quiet.statusTexts, QStringList{QStringLiteral("Pages : 1")});
    QCOMPARE(quiet.run.state().MasterCount, 0);
    QCOMPARE(quiet.run.state().MasterDone, 3);
    QCOMPARE(quiet.processEventsCalls, 3);
    // The pages must come out the same whether or not the count was taken.
    QCOMPARE(dumpPages(quietPages), dumpPages(shownPages));
}

void TestRun::hostHearsOfPagesInOrder()
{
    TestReportBuilder b(m_db->path());
    b.addTable(QStringLiteral("Items"), QStringLiteral("items"));
    b.caption(b.addBand(DetailBand, 100), QStringLiteral("row"));

    RecordingHost host;
    host.runReport(b.report());
    QCOMPARE(host.run.pageCount(), 5); // 9 rows of 100 per page, 40 rows
    QCOMPARE(host.storedPages, QList<int>({0, 1, 2, 3, 4}));
    // Page 0 is shown as soon as it is complete, once.
    QCOMPARE(host.firstPageReadyCalls, 1);
    // When page 0 is shown, exactly one page has been stored, so the host sees it before the rest
    // are built.
    QCOMPARE(host.pagesStoredAtFirstPageReady, 1);
    QCOMPARE(host.buildFinishedCalls, 1);
    // This run did not ask for printing, so printAll is never called.
    QCOMPARE(host.printAllCalls, 0);
}

void TestRun::printOnlyPrintsOnce()
{
    TestReportBuilder b(m_db->path());
    b.addTable(QStringLiteral("Items"), QStringLiteral("items"));
    b.caption(b.addBand(DetailBand, 18), QStringLiteral("row"));
    RecordingHost host;
    // The second argument asks for printing only; the host's printAll is then called exactly once
    // and the run's state records PrintOnly.
    host.runReport(b.report(), true);
    QCOMPARE(host.printAllCalls, 1);
    QVERIFY(host.run.state().PrintOnly);
}

// A report saved to a file and read back as the preview component reads it builds the same
// pages as the report it was saved from.
void TestRun::reportFileRunsLikeTheReportInMemory()
{
    TestReportBuilder b(m_db->path());
    b.addTable(QStringLiteral("Items"), QStringLiteral("items"));
    TRepEdit *header = b.addBand(Header, 40);
    b.system(header, QStringLiteral("Page No"), QStringLiteral("'Page '0"));
    TRepEdit *detail = b.addBand(DetailBand, 30);
    b.field(detail, QStringLiteral("Items"), QStringLiteral("Name"), 2, 10);
    b.field(detail, QStringLiteral("Items"), QStringLiteral("Price"), 2, 200)->Format
        = QStringLiteral("#,##0.00");
    TRepEdit *summary = b.addBand(Summary, 30);
    b.calculation(summary, QStringLiteral("SUM(|Price@0|)"), 5, 200)->Format
        = QStringLiteral("0.00");
    b.caption(b.addBand(Footer, 50), QStringLiteral("footer"));

    RecordingHost inMemoryHost;
    const PageStore &inMemory = inMemoryHost.runPages(b.report());

    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("items.qlr"));
    // Saved with default printer settings; the code must be erNone before the file is read back.
    QCOMPARE(ReportFile::Save(b.report(), fileName, PrinterSettingsRecord()).code, Errors::erNone);
    const ReportFileResult loaded = ReportFile::LoadForPreview(fileName, nullptr);
    QCOMPARE(loaded.code, Errors::erNone);
    RecordingHost fromFileHost;
    QCOMPARE(fromFileHost.runReport(*loaded.report), RunResult::Built);
    const PageStore &fromFile = fromFileHost.run.pages();

    // At 30 per detail band, the 40 records span two pages.
    QCOMPARE(fromFileHost.run.pageCount(), 2);
    QCOMPARE(pageItems(fromFile).size(), pageItems(inMemory).size());
    for (int page = 0; page < fromFileHost.run.pageCount(); ++page) {
        QCOMPARE(pageTexts(fromFile, page), pageTexts(inMemory, page));
        QCOMPARE(pageBands(fromFile, page), pageBands(inMemory, page));
    }
    // The header's system item on the second page reads "Page 2".
    QCOMPARE(pageTexts(fromFile, 1).first(), QStringLiteral("Page 2"));
    // The summary is the second-to-last text on page 2, because the footer caption comes last.
    QCOMPARE(pageTexts(fromFile, 1).at(pageTexts(fromFile, 1).size() - 2),
             QStringLiteral("1230.00")); // 1.5 * (1 + ... + 40)
}

QTEST_MAIN(TestRun)
#include "tst_run.moc"
