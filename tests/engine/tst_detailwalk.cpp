// The detail walk: groups, master and detail tables with child and calculation bands, page
// breaks, over small SQLite data.
#include "runfixture.h"

namespace {

// The run as one entry per printed band: the texts of the band's labels joined by blanks (the
// labels of a band share the band's top, every band's top differs on a page).
QStringList listing(const PageStore &pages)
{
    // Items on each page are grouped into one entry per band by their top: for example, the GF
    // band's items "GF", "Avocado", "3" and "2" become "GF Avocado 3 2".
    QStringList entries;
    for (int page = 0; page < pages.pageCount(); ++page) {
        const TStore &items = pages.items(page);
        for (int i = 0; i < items.count(); ++i) {
            const QString text = items.text(i);
            // The i > 0 test works within each page, so the first item on a page always starts a
            // new entry.
            if (i > 0 && items.top(i) == items.top(i - 1))
                entries.last() += u' ' + text;
            else
                entries.append(text);
        }
    }
    return entries;
}

// The listing of each page on its own.
QStringList pageListings(const PageStore &pages)
{
    // Joins every text on a page into one entry, whatever band it came from; for example, page 1
    // gives "H Alpha F".
    QStringList result;
    for (int page = 0; page < pages.pageCount(); ++page) {
        QStringList entries;
        const TStore &items = pages.items(page);
        for (int i = 0; i < items.count(); ++i)
            entries << items.text(i);
        result << entries.join(u' ');
    }
    return result;
}

} // namespace

class TestDetailWalk : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void groups_data();
    void groups();
    void masterDetailToDepthTwo();
    void detailMustBeATable_data();
    void detailMustBeATable();
    void pageBreakFlagGivesEveryRecordItsPage();
    void detailBandWithoutLabelsTakesNoRoom();
    void pageFooterTotalsStartAgainOnEveryPage();

private:
    // Fills three linked tables to exercise edge cases: customer 1003 (Gamma) has no orders, and
    // order 4 has no items.
    void createShop();

    std::unique_ptr<SqliteFixture> m_db;
    std::unique_ptr<FormatSettingsGuard> m_formats;
};

void TestDetailWalk::init()
{
    m_formats = std::make_unique<FormatSettingsGuard>();
    m_db = std::make_unique<SqliteFixture>();
}

void TestDetailWalk::cleanup()
{
    m_db.reset();
    m_formats.reset();
}

void TestDetailWalk::createShop()
{
    m_db->createTable(QStringLiteral("customer"),
                      QStringLiteral("CustNo INTEGER PRIMARY KEY, Name TEXT"),
                      {QStringLiteral("1001, 'Alpha'"), QStringLiteral("1002, 'Beta'"),
                       QStringLiteral("1003, 'Gamma'")});
    m_db->createTable(QStringLiteral("orders"),
                      QStringLiteral("OrderNo INTEGER PRIMARY KEY, CustNo INTEGER, Amount REAL"),
                      {QStringLiteral("1, 1001, 10.5"), QStringLiteral("2, 1001, 20"),
                       QStringLiteral("3, 1002, 5"), QStringLiteral("4, 1002, 7")});
    m_db->createTable(QStringLiteral("items"),
                      QStringLiteral("ItemNo INTEGER PRIMARY KEY, OrderNo INTEGER, Part TEXT"),
                      {QStringLiteral("1, 1, 'Mask'"), QStringLiteral("2, 1, 'Fins'"),
                       QStringLiteral("3, 2, 'Tank'"), QStringLiteral("4, 3, 'Knife'")});
}

// The group footer shows the last record of its group with totals that include it; the next
// group header shows the first record of the new group.
void TestDetailWalk::groups_data()
{
    // Each row is a list of fruit names, the group header's StartSize and StopSize, and the
    // expected listing.
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("startSize");
    QTest::addColumn<int>("stopSize");
    QTest::addColumn<QStringList>("expected");

    // Comparing the first letter groups Apple with Avocado, while banana and Berry differ by case.
    // Qty equals Id, so the first footer shows 1 + 2 = 3 over 2 records.
    QTest::newRow("first letter, case matters")
        << QStringList{QStringLiteral("Apple"), QStringLiteral("Avocado"), QStringLiteral("banana"),
                       QStringLiteral("Berry"), QStringLiteral("Cherry")}
        << 1 << 1 << QStringList{QStringLiteral("GH Apple"),      QStringLiteral("D Apple"),
                                 QStringLiteral("D Avocado"),     QStringLiteral("GF Avocado 3 2"),
                                 QStringLiteral("GH banana"),     QStringLiteral("D banana"),
                                 QStringLiteral("GF banana 3 1"), QStringLiteral("GH Berry"),
                                 QStringLiteral("D Berry"),       QStringLiteral("GF Berry 4 1"),
                                 QStringLiteral("GH Cherry"),     QStringLiteral("D Cherry"),
                                 QStringLiteral("GF Cherry 5 1")};
    // abc and abc form one group with Qty 1 + 2 = 3; ABC (Id 3) and abd (Id 4) each stand alone.
    QTest::newRow("whole value, exact text")
        << QStringList{QStringLiteral("abc"), QStringLiteral("abc"), QStringLiteral("ABC"),
                       QStringLiteral("abd")}
        << 0 << 0 << QStringList{QStringLiteral("GH abc"),     QStringLiteral("D abc"),
                                 QStringLiteral("D abc"),      QStringLiteral("GF abc 3 2"),
                                 QStringLiteral("GH ABC"),     QStringLiteral("D ABC"),
                                 QStringLiteral("GF ABC 3 1"), QStringLiteral("GH abd"),
                                 QStringLiteral("D abd"),      QStringLiteral("GF abd 4 1")};
    // xab, yab and the short a fall into one group with Qty 1 + 2 + 3 = 6 over 3 records; zcd
    // starts a new group.
    QTest::newRow("values no longer than the stop are compared whole")
        << QStringList{QStringLiteral("xab"), QStringLiteral("yab"), QStringLiteral("a"),
                       QStringLiteral("zcd")}
        << 2 << 2 << QStringList{QStringLiteral("GH xab"),   QStringLiteral("D xab"),
                                 QStringLiteral("D yab"),    QStringLiteral("D a"),
                                 QStringLiteral("GF a 6 3"), QStringLiteral("GH zcd"),
                                 QStringLiteral("D zcd"),    QStringLiteral("GF zcd 4 1")};
}

void TestDetailWalk::groups()
{
    QFETCH(QStringList, names);
    QFETCH(int, startSize);
    QFETCH(int, stopSize);
    QFETCH(QStringList, expected);

    QStringList rows;
    // The %1 placeholder fills both Id and Qty, so SUM(|Qty@0|) adds the group's Ids.
    for (int i = 0; i < names.size(); ++i)
        rows << QStringLiteral("%1, '%2', %1").arg(i + 1).arg(names.at(i));
    m_db->createTable(QStringLiteral("fruit"),
                      QStringLiteral("Id INTEGER PRIMARY KEY, Name TEXT, Qty INTEGER"), rows);
    TestReportBuilder b(m_db->path());
    b.addTable(QStringLiteral("Fruit"), QStringLiteral("fruit"));
    TRepEdit *groupHeader = b.addBand(GroupHeader, 20);
    groupHeader->Field = QStringLiteral("Name");
    groupHeader->StartSize = startSize;
    groupHeader->StopSize = stopSize;
    b.caption(groupHeader, QStringLiteral("GH"));
    b.field(groupHeader, QStringLiteral("Fruit"), QStringLiteral("Name"));
    TRepEdit *detail = b.addBand(DetailBand, 18);
    b.caption(detail, QStringLiteral("D"));
    b.field(detail, QStringLiteral("Fruit"), QStringLiteral("Name"));
    TRepEdit *groupFooter = b.addBand(GroupFooter, 20);
    b.caption(groupFooter, QStringLiteral("GF"));
    b.field(groupFooter, QStringLiteral("Fruit"), QStringLiteral("Name"));
    // These two calculations print the group's total and record count after its name in each
    // footer entry.
    b.calculation(groupFooter, QStringLiteral("SUM(|Qty@0|)"));
    b.calculation(groupFooter, QStringLiteral("COUNT(|Name@0|)"));

    RecordingHost host;
    const PageStore &pages = host.runPages(b.report());
    QCOMPARE(host.messages, QStringList());
    QCOMPARE(listing(pages), expected);
}

// Customers, their orders (child band), the orders' items (the child band's child band); each
// child band's calculation band totals the records of one master record.
void TestDetailWalk::masterDetailToDepthTwo()
{
    createShop();
    TestReportBuilder b(m_db->path());
    // Orders follow Customer by CustNo, and Items follow Orders by OrderNo, giving tables 0, 1 and
    // 2 in the formulas.
    b.addTable(QStringLiteral("Customer"), QStringLiteral("customer"), QStringLiteral("CustNo"));
    b.addTable(QStringLiteral("Orders"), QStringLiteral("orders"), QStringLiteral("CustNo;OrderNo"),
               QStringLiteral("Customer"), QStringLiteral("CustNo"));
    b.addTable(QStringLiteral("Items"), QStringLiteral("items"), QStringLiteral("OrderNo;ItemNo"),
               QStringLiteral("Orders"), QStringLiteral("OrderNo"));
    TRepEdit *customers = b.addBand(DetailBand, 20);
    b.field(customers, QStringLiteral("Customer"), QStringLiteral("Name"));
    TRepEdit *orders = b.addBand(ChildBand, 18, customers);
    b.caption(orders, QStringLiteral("O"));
    b.field(orders, QStringLiteral("Orders"), QStringLiteral("OrderNo"));
    TRepEdit *items = b.addBand(ChildBand, 16, orders);
    b.caption(items, QStringLiteral("I"));
    b.field(items, QStringLiteral("Items"), QStringLiteral("Part"));
    // This calculation band belongs to the items band and counts the items of one order; order 4
    // has no items, so no IC line follows it.
    TRepEdit *itemTotals = b.addBand(Calculation, 16, items);
    b.caption(itemTotals, QStringLiteral("IC"));
    b.calculation(itemTotals, QStringLiteral("COUNT(|Part@2|)"));
    // Orders' totals: Alpha's 10.5 + 20 = 30.5 over 2 orders, Beta's 5 + 7 = 12 over 2; Gamma has
    // no orders, so no OC line is printed.
    TRepEdit *orderTotals = b.addBand(Calculation, 16, orders);
    b.caption(orderTotals, QStringLiteral("OC"));
    b.calculation(orderTotals, QStringLiteral("SUM(|Amount@1|)"));
    b.calculation(orderTotals, QStringLiteral("COUNT(|OrderNo@1|)"));
    TRepEdit *summary = b.addBand(Summary, 20);
    b.caption(summary, QStringLiteral("S"));
    // The summary adds every order, 30.5 + 12 = 42.5, and counts all 3 customers.
    b.calculation(summary, QStringLiteral("SUM(|Amount@1|)"));
    b.calculation(summary, QStringLiteral("COUNT(|Name@0|)"));

    RecordingHost host;
    const PageStore &pages = host.runPages(b.report());
    QCOMPARE(host.messages, QStringList());
    QCOMPARE(host.run.errorCode(), Errors::erNone);
    QCOMPARE(
        listing(pages),
        QStringList({QStringLiteral("Alpha"), QStringLiteral("O 1"), QStringLiteral("I Mask"),
                     QStringLiteral("I Fins"), QStringLiteral("IC 2"), QStringLiteral("O 2"),
                     QStringLiteral("I Tank"), QStringLiteral("IC 1"), QStringLiteral("OC 30.5 2"),
                     QStringLiteral("Beta"), QStringLiteral("O 3"), QStringLiteral("I Knife"),
                     QStringLiteral("IC 1"), QStringLiteral("O 4"), QStringLiteral("OC 12 2"),
                     QStringLiteral("Gamma"), QStringLiteral("S 42.5 3")}));
    // Only the master's walk reports progress.
    QCOMPARE(host.statusTexts,
             QStringList({QStringLiteral("33.3%"), QStringLiteral("66.6%"),
                          QStringLiteral("100.0%"), QStringLiteral("Pages : 1")}));
    // Every record walked, at every level, hands control to the host.
    QCOMPARE(host.processEventsCalls, 3 + 4 + 4);
}

// A query never follows a master, so it cannot be a detail dataset; it can be a master.
void TestDetailWalk::detailMustBeATable_data()
{
    QTest::addColumn<bool>("ordersAsQuery");
    QTest::addColumn<bool>("customersAsQuery");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("errorCode");

    // A query cannot follow a master, so no orders are printed and the run records
    // erDetailNoTable.
    QTest::newRow("query as the detail: nothing printed, code 6")
        << true << false
        << QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")}
        << int(Errors::erDetailNoTable);
    QTest::newRow("query as the master of a linked table")
        << false << true
        << QStringList{QStringLiteral("Alpha"), QStringLiteral("O 1"), QStringLiteral("O 2"),
                       QStringLiteral("Beta"),  QStringLiteral("O 3"), QStringLiteral("O 4"),
                       QStringLiteral("Gamma")}
        << int(Errors::erNone);
}

void TestDetailWalk::detailMustBeATable()
{
    QFETCH(bool, ordersAsQuery);
    QFETCH(bool, customersAsQuery);
    QFETCH(QStringList, expected);
    QFETCH(int, errorCode);

    createShop();
    TestReportBuilder b(m_db->path());
    // The query sorts by CustNo so that customers come in the same order as the table in the other
    // case.
    if (customersAsQuery)
        b.addQuery(QStringLiteral("Customer"),
                   QStringLiteral("SELECT * FROM customer ORDER BY CustNo"));
    else
        b.addTable(QStringLiteral("Customer"), QStringLiteral("customer"));
    if (ordersAsQuery)
        b.addQuery(QStringLiteral("Orders"), QStringLiteral("SELECT * FROM orders"));
    else
        b.addTable(QStringLiteral("Orders"), QStringLiteral("orders"),
                   QStringLiteral("CustNo;OrderNo"), QStringLiteral("Customer"),
                   QStringLiteral("CustNo"));
    TRepEdit *customers = b.addBand(DetailBand, 20);
    b.field(customers, QStringLiteral("Customer"), QStringLiteral("Name"));
    TRepEdit *orders = b.addBand(ChildBand, 18, customers);
    b.caption(orders, QStringLiteral("O"));
    b.field(orders, QStringLiteral("Orders"), QStringLiteral("OrderNo"));

    RecordingHost host;
    const PageStore &pages = host.runPages(b.report());
    QCOMPARE(listing(pages), expected);
    QCOMPARE(int(host.run.errorCode()), errorCode);
    QCOMPARE(host.messages, QStringList()); // recorded; the walk itself did not fail
}

// Every record on a page of its own; after the last one a fresh page takes the summary.
void TestDetailWalk::pageBreakFlagGivesEveryRecordItsPage()
{
    createShop();
    TestReportBuilder b(m_db->path());
    b.addTable(QStringLiteral("Customer"), QStringLiteral("customer"));
    b.caption(b.addBand(Header, 30), QStringLiteral("H"));
    TRepEdit *detail = b.addBand(DetailBand, 20);
    // PageBreak puts each customer on a page of its own, with the header and footer repeated on
    // every page.
    detail->FSettings.PageBreak = true;
    b.field(detail, QStringLiteral("Customer"), QStringLiteral("Name"));
    b.caption(b.addBand(Summary, 20), QStringLiteral("S"));
    b.caption(b.addBand(Footer, 50), QStringLiteral("F"));

    RecordingHost host;
    const PageStore &pages = host.runPages(b.report());
    QCOMPARE(pageListings(pages),
             QStringList({QStringLiteral("H Alpha F"), QStringLiteral("H Beta F"),
                          QStringLiteral("H Gamma F"), QStringLiteral("H S F")}));
    // Four pages are stored: three for the customers and a fourth that holds the summary.
    QCOMPARE(host.storedPages, QList<int>({0, 1, 2, 3}));
}

// A detail band without labels is never printed, yet its child band and the totals run for
// every record.
void TestDetailWalk::detailBandWithoutLabelsTakesNoRoom()
{
    createShop();
    TestReportBuilder b(m_db->path());
    b.addTable(QStringLiteral("Customer"), QStringLiteral("customer"), QStringLiteral("CustNo"));
    b.addTable(QStringLiteral("Orders"), QStringLiteral("orders"), QStringLiteral("CustNo;OrderNo"),
               QStringLiteral("Customer"), QStringLiteral("CustNo"));
    // A 50-high detail band without labels prints nothing, yet order numbers 1 to 4 still print
    // through its child band, and the summary counts 3 customers.
    TRepEdit *customers = b.addBand(DetailBand, 50);
    TRepEdit *orders = b.addBand(ChildBand, 18, customers);
    b.field(orders, QStringLiteral("Orders"), QStringLiteral("OrderNo"));
    b.calculation(b.addBand(Summary, 20), QStringLiteral("COUNT(|Name@0|)"));

    RecordingHost host;
    const PageStore &pages = host.runPages(b.report());
    QCOMPARE(listing(pages),
             QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                          QStringLiteral("4"), QStringLiteral("3")}));
    QCOMPARE(pageBands(pages, 0).first(), QStringLiteral("2@0"));
}

// The page footer's totals are cleared when it is printed at a page break; a running summary
// keeps adding up.
void TestDetailWalk::pageFooterTotalsStartAgainOnEveryPage()
{
    // Four records with Qty 1 to 4; each detail band is 450 high.
    m_db->createTable(QStringLiteral("t"), QStringLiteral("Id INTEGER PRIMARY KEY, Qty INTEGER"),
                      {QStringLiteral("1, 1"), QStringLiteral("2, 2"), QStringLiteral("3, 3"),
                       QStringLiteral("4, 4")});
    TestReportBuilder b(m_db->path());
    b.addTable(QStringLiteral("T"), QStringLiteral("t"));
    b.field(b.addBand(DetailBand, 450), QStringLiteral("T"), QStringLiteral("Qty"));
    TRepLabel *running = b.calculation(b.addBand(Summary, 20), QStringLiteral("|Qty@0|"));
    running->Running = true;
    // The builder returns the label, so its tag is kept for reading its texts after the run.
    const int pageTotal
        = b.calculation(b.addBand(Footer, 50), QStringLiteral("SUM(|Qty@0|)"))->Tag();

    RecordingHost host;
    const PageStore &pages = host.runPages(b.report());
    // The footer totals show two records per page, 1 + 2 = 3 and then 3 + 4 = 7, because the total
    // is cleared each time the footer prints.
    QCOMPARE(textsOf(pages, pageTotal), QStringList({QStringLiteral("3"), QStringLiteral("7")}));
    // The running summary never clears and adds all four records: 1 + 2 + 3 + 4 = 10.
    QCOMPARE(textsOf(pages, running->Tag()), QStringList(QStringLiteral("10")));
}

QTEST_MAIN(TestDetailWalk)
#include "tst_detailwalk.moc"
