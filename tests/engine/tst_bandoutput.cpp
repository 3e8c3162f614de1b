// Band output: where bands go on the page, when a page breaks, and the text or picture each
// kind of label prints.
#include "runfixture.h"

#include "bandprinter.h"
#include "labelcalculator.h"
#include "typedfields.h"

#include <QBuffer>

namespace {

// Only ASCII hex digits come out of toHex, so Latin-1 turns the bytes into text without loss;
// pictureLabels puts this text inside an SQL blob literal X'…'.
QString hexOf(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

// Encodes a solid red image of the given size as PNG in memory. pictureLabels stores it in a
// GRAPHIC column and later expects the printed picture to have this same size, 3 x 2.
QByteArray pngBytes(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    // The buffer writes into `bytes`, and it must be open for writing before save, or nothing is
    // written.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file suffix from which save could choose one.
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// A Qt Test class: each private slot is a test function, and each `_data` slot gives the rows its
// partner runs once per row.
class TestBandOutput : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function, and before each of its data rows, so that every row starts
    // with a fresh database.
    void init();
    // Runs after each test function or row, and undoes init in reverse order.
    void cleanup();

    void bandsFillThePageToItsLastPixel_data();
    void bandsFillThePageToItsLastPixel();
    void placementRules_data();
    void placementRules();
    void fieldTexts_data();
    void fieldTexts();
    void labelsWithoutARuleHaveEmptyTexts();
    void systemLabels();
    void calculatedFields();
    void pictureLabels();
    void hiddenBandTakesRoomButPrintsNothing();

private:
    // Runs a report whose detail band holds one label for field "v" of table "t".
    QStringList printField(const QString &format, int printStart, int printStop, bool printZero);

    // A new SQLite database for each test; every TestReportBuilder reads its path.
    std::unique_ptr<SqliteFixture> m_db;
    std::unique_ptr<FormatSettingsGuard> m_formats;
};

void TestBandOutput::init()
{
    // The guard is made before the database and dropped after it, and each test gets its own;
    // systemLabels changes ShortDateFormat during its run.
    m_formats = std::make_unique<FormatSettingsGuard>();
    m_db = std::make_unique<SqliteFixture>();
}

void TestBandOutput::cleanup()
{
    // The database goes first, then the format guard, the reverse of the order in init.
    m_db.reset();
    m_formats.reset();
}

// Both overflow tests compare with "less than": a band that ends exactly at the page bottom (or
// at the footer's top) fits, one pixel more breaks. The footer always sits at 978 - 50 - 1.
void TestBandOutput::bandsFillThePageToItsLastPixel_data()
{
    QTest::addColumn<bool>("withFooter");
    QTest::addColumn<int>("detailHeight");
    // Per page, "tag@top" of its bands (1 detail, 2 footer).
    QTest::addColumn<QStringList>("pages");

    // Two records of 489: the second ends at 489 + 489 = 978, the page bottom, so it stays on page
    // 1.
    QTest::newRow("no footer, band ends at the page bottom")
        << false << 489 << QStringList{QStringLiteral("1@0 1@489")};
    // Two records of 490 would end at 980, past 978, so the second starts a new page at 0, with no
    // header.
    QTest::newRow("no footer, one pixel more breaks")
        << false << 490 << QStringList{QStringLiteral("1@0"), QStringLiteral("1@0")};
    // 464 + 464 = 928 = 978 - 50 fits, even though the footer is drawn at 927.
    QTest::newRow("footer, band ends at the footer's top")
        << true << 464 << QStringList{QStringLiteral("1@0 1@464 2@927")};
    // 465 + 465 = 930 passes 928, so each of the two pages holds one record and a footer.
    QTest::newRow("footer, one pixel more breaks")
        << true << 465 << QStringList{QStringLiteral("1@0 2@927"), QStringLiteral("1@0 2@927")};
    // The footer is placed at the foot of the page, not under the last band: the detail bands end
    // at 20, yet it stands at 927.
    QTest::newRow("footer after a short page is still at 927")
        << true << 10 << QStringList{QStringLiteral("1@0 1@10 2@927")};
}

void TestBandOutput::bandsFillThePageToItsLastPixel()
{
    QFETCH(bool, withFooter);
    QFETCH(int, detailHeight);
    QFETCH(QStringList, pages);

    // Two rows, so the detail band prints twice.
    m_db->createTable(QStringLiteral("t"), QStringLiteral("Id INTEGER PRIMARY KEY"),
                      {QStringLiteral("1"), QStringLiteral("2")});
    TestReportBuilder b(m_db->path());
    b.addTable(QStringLiteral("T"), QStringLiteral("t"));
    // The field label gives the detail band a control; a band with no controls takes no room (see
    // placementRules).
    b.field(b.addBand(DetailBand, detailHeight), QStringLiteral("T"), QStringLiteral("Id"));
    // The footer gets a caption so that it has a control to print.
    if (withFooter)
        b.caption(b.addBand(Footer, 50), QStringLiteral("footer"));

    RecordingHost host;
    host.runReport(b.report());
    QStringList actual;
    // pageBands gives "tag@top" for each band on a page, and the bands are joined with spaces to
    // compare with the row's text.
    for (int page = 0; page < host.run.pageCount(); ++page)
        actual << pageBands(host.run.pages(), page).join(u' ');
    QCOMPARE(actual, pages);
}

// One band placed by the rule of its role on a page that holds the header (1, 30 pixels) and
// has room down to `curY`; the band (3) is 100 pixels high, the footer (2) 50. Each row names
// the rule that makes its role differ from the others.
void TestBandOutput::placementRules_data()
{
    QTest::addColumn<BandRole>("role");
    QTest::addColumn<bool>("withFooter");
    QTest::addColumn<bool>("withLabel");
    QTest::addColumn<bool>("ownPageBreak");
    QTest::addColumn<bool>("detailPageBreak");
    QTest::addColumn<int>("curY");
    // Per page, "tag@top" of its bands; the last entry is the page still being built.
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<int>("curYAfter");
    QTest::addColumn<bool>("footerTotalsCleared");

    const QString headerOnly = QStringLiteral("1@0");
    const QString footerPage = QStringLiteral("1@0 2@927");
    const QString bandUnderHeader = QStringLiteral("1@0 3@30");

    // 828 + 100 = 928, the last end that fits above a 50-pixel footer, so CurY becomes 928.
    QTest::newRow("detail fits above the footer")
        << BandRole::Detail << true << true << false << false << 828
        << QStringList{QStringLiteral("1@0 3@828")} << 928 << false;
    // 829 + 100 = 929 passes 928: the full page gets its footer, and the band goes under the
    // header of a new page at 30, so CurY = 30 + 100 = 130.
    QTest::newRow("detail: a break for room clears the footer's totals")
        << BandRole::Detail << true << true << false << false << 829
        << QStringList{footerPage, bandUnderHeader} << 130 << true;
    // With no footer the limit is 978: 878 + 100 = 978 fits.
    QTest::newRow("detail without footer runs to the page bottom")
        << BandRole::Detail << false << true << false << false << 878
        << QStringList{QStringLiteral("1@0 3@878")} << 978 << false;
    // 879 + 100 = 979 passes 978; the first page has no footer to close it.
    QTest::newRow("detail without footer: a new page with the header")
        << BandRole::Detail << false << true << false << false << 879
        << QStringList{headerOnly, bandUnderHeader} << 130 << false;
    // CurY stays at 100 and no band item is stored, since the band holds no label.
    QTest::newRow("detail without controls takes no room")
        << BandRole::Detail << true << false << false << false << 100 << QStringList{headerOnly}
        << 100 << false;
    QTest::newRow("detail: its own page-break flag is the walk's, not the placement's")
        << BandRole::Detail << true << true << true << false << 100
        << QStringList{QStringLiteral("1@0 3@100")} << 200 << false;
    QTest::newRow("calculation: a break for room clears the footer's totals")
        << BandRole::Calculation << true << true << false << false << 829
        << QStringList{footerPage, bandUnderHeader} << 130 << true;
    // The band still goes at 100; then the footer closes the page, and the new page holds only the
    // header, so CurY is back at 30.
    QTest::newRow("calculation: the detail band's page-break flag ends the page")
        << BandRole::Calculation << true << true << false << true << 100
        << QStringList{QStringLiteral("1@0 3@100 2@927"), headerOnly} << 30 << false;
    QTest::newRow("calculation: its own page-break flag does not")
        << BandRole::Calculation << true << true << true << false << 100
        << QStringList{QStringLiteral("1@0 3@100")} << 200 << false;
    QTest::newRow("group footer: a break for room keeps the footer's totals")
        << BandRole::GroupFooter << true << true << false << false << 829
        << QStringList{footerPage, bandUnderHeader} << 130 << false;
    QTest::newRow("group footer: its page-break flag ends the page")
        << BandRole::GroupFooter << true << true << true << false << 100
        << QStringList{QStringLiteral("1@0 3@100 2@927"), headerOnly} << 30 << false;
    QTest::newRow("group header: its page-break flag ends the page")
        << BandRole::GroupHeader << false << true << true << false << 100
        << QStringList{QStringLiteral("1@0 3@100"), headerOnly} << 30 << false;
    QTest::newRow("group header: a break for room keeps the footer's totals")
        << BandRole::GroupHeader << true << true << false << false << 829
        << QStringList{footerPage, bandUnderHeader} << 130 << false;
    // 900 + 100 = 1000 lies past the page bottom, yet no break happens.
    QTest::newRow("first group header goes under the header unchecked")
        << BandRole::FirstGroupHeader << false << true << true << false << 900
        << QStringList{QStringLiteral("1@0 3@900")} << 1000 << false;
    QTest::newRow("last group footer: no page-break flag after the data")
        << BandRole::LastGroupFooter << true << true << true << false << 100
        << QStringList{QStringLiteral("1@0 3@100")} << 200 << false;
    QTest::newRow("last group footer: a break for room keeps the footer's totals")
        << BandRole::LastGroupFooter << true << true << false << false << 829
        << QStringList{footerPage, bandUnderHeader} << 130 << false;
    // The new page starts at 0 with the summary band alone, so CurY = 100.
    QTest::newRow("summary: the page after the footer has no header")
        << BandRole::Summary << true << true << false << false << 829
        << QStringList{footerPage, QStringLiteral("3@0")} << 100 << false;
    QTest::newRow("summary without footer: a new page with the header")
        << BandRole::Summary << false << true << false << false << 879
        << QStringList{headerOnly, bandUnderHeader} << 130 << false;
}

void TestBandOutput::placementRules()
{
    QFETCH(BandRole, role);
    QFETCH(bool, withFooter);
    QFETCH(bool, withLabel);
    QFETCH(bool, ownPageBreak);
    QFETCH(bool, detailPageBreak);
    QFETCH(int, curY);
    QFETCH(QStringList, pages);
    QFETCH(int, curYAfter);
    QFETCH(bool, footerTotalsCleared);

    TestReportBuilder b(m_db->path());
    TRepEdit *header = b.addBand(Header, 30);
    b.caption(header, QStringLiteral("header"));
    // When there is no footer, a Summary band of the same height is added in its place, so that
    // the band under test is still the third band added and carries tag 3, and the calculation
    // label still has a home.
    TRepEdit *footer = withFooter ? b.addBand(Footer, 50) : b.addBand(Summary, 50);
    TRepLabel *total = b.calculation(footer, QStringLiteral("1"));
    // A nonzero start value lets the final check tell whether the placement reset the footer's
    // totals to 0.
    total->CalcStore = 5;
    TRepEdit *band = b.addBand(Summary, 100);
    if (withLabel)
        b.caption(band, QStringLiteral("band"));
    // The flag of the band being placed; the rows show it ends the page only for the group header
    // and group footer roles.
    band->FSettings.PageBreak = ownPageBreak;
    TRepEdit *detail = b.addBand(DetailBand, 10);
    // The detail band's flag, passed to placeBand as its last argument; only the Calculation role
    // acts on it in these rows.
    detail->FSettings.PageBreak = detailPageBreak;

    RecordingHost host;
    // The run state is built by hand so that placeBand can be called alone, on a page filled to a
    // chosen depth, with no record walk.
    TRunState state;
    state.RunReport = &b.report();
    state.Caller = &host;
    state.HeaderBand = header;
    // Left null without a footer, so the Summary band added in its place is not treated as the
    // page footer.
    state.FooterBand = withFooter ? footer : nullptr;
    LabelCalculator calculator(state);
    BandPrinter printer(state, calculator);
    // Puts the header at 0 on the first page; CurY is then overwritten to stand for a page already
    // filled down to `curY`.
    printer.printHeaderIfAny();
    state.CurY = curY;

    printer.placeBand(band, role, nullptr, detail);
    QCOMPARE(state.CurY, curYAfter);
    // The page being built is in Pages only once it is stored, which is why the last entry of each
    // row is that page.
    printer.StorePage();
    QStringList actual;
    for (int page = 0; page < state.Pages.pageCount(); ++page)
        actual << pageBands(state.Pages, page).join(u' ');
    QCOMPARE(actual, pages);
    // True exactly when the placement set the footer's calculation store from 5 back to 0.
    QCOMPARE(total->CalcStore == 0, footerTotalsCleared);
}

void TestBandOutput::fieldTexts_data()
{
    QTest::addColumn<QString>("declaredType");
    QTest::addColumn<QString>("value"); // SQL literal
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("printStart");
    QTest::addColumn<int>("printStop");
    QTest::addColumn<bool>("printZero");
    QTest::addColumn<QString>("expected");

    const QString text = QStringLiteral("TEXT");
    const QString abc = QStringLiteral("'ABCDEFG'");
    QTest::newRow("text as it is") << text << abc << QString() << 0 << 0 << false << "ABCDEFG";
    // Start and stop count from 1 and both ends are included: characters 2 to 4 of ABCDEFG are
    // BCD.
    QTest::newRow("text from 2 to 4") << text << abc << QString() << 2 << 4 << false << "BCD";
    // Stop 0 with start 0 prints the whole text, but with start 2 it prints nothing.
    QTest::newRow("text from 2, stop 0 prints nothing")
        << text << abc << QString() << 2 << 0 << false << "";
    QTest::newRow("text start 0 counts as 1")
        << text << abc << QString() << 0 << 3 << false << "ABC";
    // A stop past the end is cut to the text's length: 5 to 99 gives EFG.
    QTest::newRow("text stop beyond its end")
        << text << abc << QString() << 5 << 99 << false << "EFG";
    // The text is read as a number before printing, so its leading zeros are lost.
    QTest::newRow("text of digits is read as a number")
        << text << QStringLiteral("'007'") << QString() << 0 << 0 << false << "7";
    QTest::newRow("text number takes the format")
        << text << QStringLiteral("'1234.5'") << QStringLiteral("#,##0.00") << 0 << 0 << false
        << "1,234.50";
    QTest::newRow("null text") << text << QStringLiteral("NULL") << QString() << 0 << 0 << false
                               << "";
    QTest::newRow("integer with a format")
        << QStringLiteral("INTEGER") << QStringLiteral("1234") << QStringLiteral("#,##0.00") << 0
        << 0 << false << "1,234.00";
    // 1.0/3 prints with 15 significant digits.
    QTest::newRow("float in 15 digits") << QStringLiteral("REAL") << QStringLiteral("1.0/3")
                                        << QString() << 0 << 0 << false << "0.333333333333333";
    QTest::newRow("currency") << QStringLiteral("NUMERIC") << QStringLiteral("12.5") << QString()
                              << 0 << 0 << false << "12.5";
    QTest::newRow("boolean true whatever the format")
        << QStringLiteral("BOOLEAN") << QStringLiteral("1") << QStringLiteral("0.00") << 0 << 0
        << false << "True";
    QTest::newRow("boolean false") << QStringLiteral("BOOLEAN") << QStringLiteral("0") << QString()
                                   << 0 << 0 << false << "False";
    QTest::newRow("date") << QStringLiteral("DATE") << QStringLiteral("'2024-03-05'") << QString()
                          << 0 << 0 << false << "3/5/2024";
    QTest::newRow("date and time")
        << QStringLiteral("DATETIME") << QStringLiteral("'2024-03-05 14:07:09'") << QString() << 0
        << 0 << false << "3/5/2024 2:07:09 PM";
    QTest::newRow("null date prints nothing")
        << QStringLiteral("DATE") << QStringLiteral("NULL") << QString() << 0 << 0 << false << "";
    // With PrintZero set, a number equal to zero prints as empty text even though a format is
    // given.
    QTest::newRow("print zero blanks a formatted zero")
        << QStringLiteral("REAL") << QStringLiteral("0") << QStringLiteral("0.00") << 0 << 0 << true
        << "";
    QTest::newRow("print zero keeps other numbers")
        << QStringLiteral("REAL") << QStringLiteral("2") << QString() << 0 << 0 << true << "2";
    QTest::newRow("print zero keeps text")
        << text << QStringLiteral("'x0'") << QString() << 0 << 0 << true << "x0";
    QTest::newRow("memo is not shown") << QStringLiteral("MEMO") << QStringLiteral("'notes'")
                                       << QString() << 0 << 0 << false << "UnSupported Field Type";
}

void TestBandOutput::fieldTexts()
{
    QFETCH(QString, declaredType);
    QFETCH(QString, value);
    QFETCH(QString, format);
    QFETCH(int, printStart);
    QFETCH(int, printStop);
    QFETCH(bool, printZero);
    QFETCH(QString, expected);

    // The column is declared with the row's type name and holds one row with the row's literal;
    // SQLite keeps the declared type name as written.
    m_db->createTable(QStringLiteral("t"), QStringLiteral("v ") + declaredType, {value});
    QCOMPARE(printField(format, printStart, printStop, printZero), QStringList(expected));
}

// Builds a fresh one-band report over table "t" each time it is called; it returns one text for
// each item the label printed.
QStringList TestBandOutput::printField(const QString &format, int printStart, int printStop,
                                       bool printZero)
{
    TestReportBuilder b(m_db->path());
    b.addTable(QStringLiteral("T"), QStringLiteral("t"));
    TRepLabel *label = b.field(b.addBand(DetailBand, 20), QStringLiteral("T"), QStringLiteral("v"));
    label->Format = format;
    label->PrintStart = printStart;
    label->PrintStop = printStop;
    label->PrintZero = printZero;
    RecordingHost host;
    const PageStore &pages = host.runPages(b.report());
    // Messages from the run are logged as warnings rather than failures, so that a mismatched text
    // shows its cause in the log.
    if (!host.messages.isEmpty())
        qWarning() << host.messages;
    return textsOf(pages, label->Tag());
}

void TestBandOutput::labelsWithoutARuleHaveEmptyTexts()
{
    m_db->createTable(QStringLiteral("t"), QStringLiteral("v TEXT"), {QStringLiteral("'x'")});
    TestReportBuilder b(m_db->path());
    b.addTable(QStringLiteral("T"), QStringLiteral("t"));
    TRepEdit *detail = b.addBand(DetailBand, 20);
    // Each of these five labels lacks something its kind needs: a caption text, a known table, a
    // field name, a kind, or a known system name.
    const int emptyCaption = b.caption(detail, QString())->Tag();
    const int unknownTable
        = b.field(detail, QStringLiteral("Elsewhere"), QStringLiteral("v"))->Tag();
    const int noFieldName = b.field(detail, QStringLiteral("T"), QString())->Tag();
    TRepLabel *noKind = b.addLabel(detail, tyCaption);
    // Overrides the kind that addLabel set, leaving the label with no kind.
    noKind->FieldType = 0;
    const int otherSystem = b.system(detail, QStringLiteral("Weather"))->Tag();

    RecordingHost host;
    host.runReport(b.report());
    // None of these labels raises a message during the run.
    QCOMPARE(host.messages, QStringList());
    // Every label still stores its item, so that a coloured label is drawn.
    for (int tag : {emptyCaption, unknownTable, noFieldName, noKind->Tag(), otherSystem})
        QCOMPARE(textsOf(host.run.pages(), tag), QStringList(QString()));
}

// The page number counts pages; the time is the build's start on every page; a "Date" label's
// Format becomes the short date format of everything printed after it.
void TestBandOutput::systemLabels()
{
    m_db->createTable(QStringLiteral("t"), QStringLiteral("d DATE"),
                      {QStringLiteral("'2001-02-03'"), QStringLiteral("'2001-02-04'")});
    TestReportBuilder b(m_db->path());
    b.addTable(QStringLiteral("T"), QStringLiteral("t"));
    TRepEdit *header = b.addBand(Header, 60);
    // The format's quoted part is printed as it stands, followed by the page number: "Page 1".
    const int page = b.system(header, QStringLiteral("Page No"), QStringLiteral("'Page '0"))->Tag();
    const int dateTime = b.system(header, QStringLiteral("Date/Time"))->Tag();
    const int time = b.system(header, QStringLiteral("Time"))->Tag();
    const int date = b.system(header, QStringLiteral("Date"), QStringLiteral("dd/mm/yyyy"))->Tag();
    // Header 60 plus detail 900 ends at 960, which fits; a second record would end at 1860, so
    // each record gets its own page, which gives two pages.
    TRepEdit *detail = b.addBand(DetailBand, 900);
    const int field = b.field(detail, QStringLiteral("T"), QStringLiteral("d"))->Tag();

    // The clock moves on while the walk runs; the time printed stays the start time.
    struct : RecordingHost {
        // Each time the walk lets events run, the host's clock moves on one hour, so a time read
        // after the start would show a later hour.
        void processEvents() override
        {
            RecordingHost::processEvents();
            clock = clock.addSecs(3600);
        }
    } movingHost;
    const PageStore &pages = movingHost.runPages(b.report());

    QCOMPARE(movingHost.run.pageCount(), 2);
    QCOMPARE(textsOf(pages, page),
             QStringList({QStringLiteral("Page 1"), QStringLiteral("Page 2")}));
    QCOMPARE(textsOf(pages, time),
             QStringList({QStringLiteral("2:07:09 PM"), QStringLiteral("2:07:09 PM")}));
    // On page 1 the Date/Time label prints with the default short date, as it comes before the
    // Date label; on page 2 it uses the Date label's dd/mm/yyyy.
    QCOMPARE(textsOf(pages, dateTime),
             QStringList(
                 {QStringLiteral("3/5/2024 2:07:09 PM"), QStringLiteral("05/03/2024 2:07:09 PM")}));
    // The Date label prints in its own format already on page 1.
    QCOMPARE(textsOf(pages, date),
             QStringList({QStringLiteral("05/03/2024"), QStringLiteral("05/03/2024")}));
    // The detail fields print after the header's Date label, so both use dd/mm/yyyy.
    QCOMPARE(textsOf(pages, field),
             QStringList({QStringLiteral("03/02/2001"), QStringLiteral("04/02/2001")}));
    // The changed format is still in place after the run has ended.
    QCOMPARE(FormatSettings::current().ShortDateFormat, QStringLiteral("dd/mm/yyyy"));
}

void TestBandOutput::calculatedFields()
{
    m_db->createTable(QStringLiteral("t"), QStringLiteral("Id INTEGER PRIMARY KEY, Price REAL"),
                      {QStringLiteral("1, 2.5"), QStringLiteral("2, 0")});
    TestReportBuilder b(m_db->path());
    TTable *table = b.addTable(QStringLiteral("T"), QStringLiteral("t"));
    auto addField = [&](TField *field, const QString &name, TFieldKind kind) {
        field->SetFieldName(name);
        field->SetFieldKind(kind);
        field->SetDataSet(table);
    };
    // Two data fields and two calculated fields are added to the table by hand; the calculated
    // ones get their values only from the host's handler.
    addField(new TIntegerField(table), QStringLiteral("Id"), fkData);
    addField(new TFloatField(table), QStringLiteral("Price"), fkData);
    addField(new TFloatField(table), QStringLiteral("Twice"), fkCalculated);
    addField(new TMemoField(table), QStringLiteral("Notes"), fkCalculated);
    TRepEdit *detail = b.addBand(DetailBand, 20);
    TRepLabel *twice = b.field(detail, QStringLiteral("T"), QStringLiteral("Twice"));
    // Price 0 gives Twice = 0, which still prints as "0".
    twice->PrintZero = true; // does not apply to calculated fields
    TRepLabel *notes = b.field(detail, QStringLiteral("T"), QStringLiteral("Notes"));

    RecordingHost withHandler;
    QList<TDataSetState> states;
    withHandler.calculation = [&](TField *field, TDataSet *dataSet) {
        states.append(dataSet->State());
        if (field->FieldName() == u"Twice")
            field->SetAsFloat(dataSet->FieldByName(QStringLiteral("Price"))->AsFloat() * 2);
    };
    const PageStore &pages = withHandler.runPages(b.report());
    QCOMPARE(withHandler.messages, QStringList());
    // Price 2.5 gives 5 and Price 0 gives 0, one text per record.
    QCOMPARE(textsOf(pages, twice->Tag()), QStringList({QStringLiteral("5"), QStringLiteral("0")}));
    QCOMPARE(textsOf(pages, notes->Tag()),
             QStringList({QStringLiteral("Unsupported Type"), QStringLiteral("Unsupported Type")}));
    for (const PageItem &item : pageItems(pages)) {
        if (item.tag == notes->Tag())
            QCOMPARE(item.width, 200);
    }
    // The handler runs once per calculated field per record, 2 x 2 = 4 calls, each with the data
    // set in edit state.
    QCOMPARE(states, QList<TDataSetState>(4, dsEdit));

    RecordingHost withoutHandler;
    // With no handler set, Twice gets no value and prints empty text for both records.
    QCOMPARE(textsOf(withoutHandler.runPages(b.report()), twice->Tag()),
             QStringList({QString(), QString()}));
}

// Pictures become picture items after the page's texts, at the label's place and size.
void TestBandOutput::pictureLabels()
{
    m_db->exec(
        QStringLiteral("CREATE TABLE pics (Id INTEGER PRIMARY KEY, Photo GRAPHIC, Name TEXT)"));
    // The PNG goes into the GRAPHIC column as a hex blob literal.
    m_db->exec(QStringLiteral("INSERT INTO pics VALUES (1, X'%1', 'one')")
                   .arg(hexOf(pngBytes(QSize(3, 2)))));
    // The second record has no photo, so its picture label has an empty image.
    m_db->exec(QStringLiteral("INSERT INTO pics VALUES (2, NULL, 'two')"));
    TestReportBuilder b(m_db->path());
    b.addTable(QStringLiteral("P"), QStringLiteral("pics"));
    TRepEdit *detail = b.addBand(DetailBand, 100);
    TRepLabel *logo = b.addLabel(detail, tyPicture, 5, 10, 40, 30);
    QImage logoImage(8, 8, QImage::Format_RGB32);
    logoImage.fill(Qt::blue);
    logo->Pic().setImage(logoImage);
    TRepLabel *photo = b.addLabel(detail, tyDBPicture, 5, 60, 50, 50);
    photo->Table = QStringLiteral("P");
    photo->FieldName = QStringLiteral("Photo");
    TRepLabel *notAPicture = b.addLabel(detail, tyDBPicture, 5, 120, 50, 50);
    notAPicture->Table = QStringLiteral("P");
    notAPicture->FieldName = QStringLiteral("Name");
    // A text label, so that the page holds texts before its pictures.
    const int name = b.field(detail, QStringLiteral("P"), QStringLiteral("Name"), 60)->Tag();

    RecordingHost host;
    const PageStore &pages = host.runPages(b.report());
    QCOMPARE(host.messages, QStringList());

    const TStore &items = pages.items(0);
    QStringList kinds;
    for (int i = 0; i < items.count(); ++i)
        kinds << QStringLiteral("%1:%2@%3,%4 %5x%6")
                     .arg(items.isPicture(i) ? QStringLiteral("picture") : QStringLiteral("text"))
                     .arg(items.tag(i))
                     .arg(items.top(i))
                     .arg(items.left(i))
                     .arg(items.width(i))
                     .arg(items.height(i));
    const auto expected = [&](bool picture, int tag, int top, int left, int width, int height) {
        return QStringLiteral("%1:%2@%3,%4 %5x%6")
            .arg(picture ? QStringLiteral("picture") : QStringLiteral("text"))
            .arg(tag)
            .arg(top)
            .arg(left)
            .arg(width)
            .arg(height);
    };
    // The texts come first, the second at 160 = 100 + 60 in the second record's band; then come
    // all three picture items for each record in turn, the second record's at 105 = 100 + 5. Every
    // picture label stores an item for each record, even with no image.
    QCOMPARE(
        kinds,
        QStringList({expected(false, name, 60, 0, 100, 17), expected(false, name, 160, 0, 100, 17),
                     expected(true, logo->Tag(), 5, 10, 40, 30),
                     expected(true, photo->Tag(), 5, 60, 50, 50),
                     expected(true, notAPicture->Tag(), 5, 120, 50, 50),
                     expected(true, logo->Tag(), 105, 10, 40, 30),
                     expected(true, photo->Tag(), 105, 60, 50, 50),
                     expected(true, notAPicture->Tag(), 105, 120, 50, 50)}));
    // Index 2 is the logo's item on the first record.
    QCOMPARE(items.picture(2).pixelColor(0, 0), QColor(Qt::blue));
    // The stored picture is the decoded PNG from the first record, 3 x 2 as it was encoded.
    QCOMPARE(items.picture(3).size(), QSize(3, 2));
    QVERIFY(items.picture(4).isNull()); // a text field holds no picture
    QVERIFY(items.picture(6).isNull()); // no photo in the second record
    QCOMPARE(textsOf(pages, name), QStringList({QStringLiteral("one"), QStringLiteral("two")}));
}

void TestBandOutput::hiddenBandTakesRoomButPrintsNothing()
{
    m_db->createTable(QStringLiteral("t"), QStringLiteral("Id INTEGER"), {QStringLiteral("1")});
    TestReportBuilder b(m_db->path());
    b.addTable(QStringLiteral("T"), QStringLiteral("t"));
    TRepEdit *header = b.addBand(Header, 40);
    b.caption(header, QStringLiteral("hidden"));
    // The header keeps its 40 pixels of room but is not printed.
    header->setVisible(false);
    b.field(b.addBand(DetailBand, 20), QStringLiteral("T"), QStringLiteral("Id"));

    RecordingHost host;
    const PageStore &pages = host.runPages(b.report());
    // Only the detail band (tag 2) is on the page, at 40, under the hidden header's room.
    QCOMPARE(pageBands(pages, 0), QStringList(QStringLiteral("2@40")));
    // The hidden header's caption prints no text; only the field's value does.
    QCOMPARE(pageTexts(pages, 0), QStringList(QStringLiteral("1")));
}

// QTEST_MAIN supplies main, and the moc file is included because this .cpp declares a Q_OBJECT
// class.
QTEST_MAIN(TestBandOutput)
#include "tst_bandoutput.moc"
