// The spreadsheet export: the report's patterns as Excel number formats, and the sheet a run's
// pages make (columns from the detail labels, rows per band line, header and footer once,
// typed cells).
#include "runfixture.h"

#include "excelexport.h"
#include "formatsettings.h"
#include "pstore.h"
#include "store.h"
#include "xlsxpagewriter.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// The first sheet's worksheet XML.
QByteArray sheetXml(const QString &workbook)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"),
                {QStringLiteral("-p"), workbook, QStringLiteral("xl/worksheets/sheet1.xml")});
    unzip.waitForFinished(60000);
    return unzip.readAllStandardOutput();
}

// The frozen rows of a workbook's first sheet, as a spreadsheet program reads them ("" when
// nothing is frozen).
QString frozenRows(const QString &workbook)
{
    const QRegularExpressionMatch pane
        = QRegularExpression(QStringLiteral("<pane [^>]*ySplit=\"(\\d+)\"[^>]*state=\"frozen\""))
              .match(QString::fromUtf8(sheetXml(workbook)));
    return pane.hasMatch() ? pane.captured(1) : QString();
}

} // namespace

class TestExcelExport : public QObject {
    Q_OBJECT

private slots:
    void numberFormats_data();
    void numberFormats();
    void dateFormats_data();
    void dateFormats();
    void sheetShapedLikeTheData();
    void longWorkbookKeepsEveryRow();
};

void TestExcelExport::numberFormats_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::newRow("grouped, two decimals")
        << QStringLiteral("#,##0.00") << QStringLiteral("#,##0.00");
    QTest::newRow("exponent") << QStringLiteral("0.00E+00") << QStringLiteral("0.00E+00");
    QTest::newRow("negative section")
        << QStringLiteral("#,##0.00;-#,##0.00") << QStringLiteral("#,##0.00;-#,##0.00");
    QTest::newRow("percent sign is text, not a scaling")
        << QStringLiteral("##0.0%") << QStringLiteral("##0.0\\%");
    QTest::newRow("currency sign") << QStringLiteral("$#,##0") << QStringLiteral("\\$#,##0");
    QTest::newRow("quoted text") << QStringLiteral("0.00 'kg'") << QStringLiteral("0.00 \"kg\"");
}

void TestExcelExport::numberFormats()
{
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(ExcelExport::excelNumberFormat(pattern), expected);
}

void TestExcelExport::dateFormats_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::newRow("day first") << QStringLiteral("dd/mm/yyyy") << QStringLiteral("dd/mm/yyyy");
    QTest::newRow("ISO") << QStringLiteral("yyyy-mm-dd") << QStringLiteral("yyyy-mm-dd");
    QTest::newRow("dots are text") << QStringLiteral("dd.mm.yy") << QStringLiteral("dd\\.mm\\.yy");
    QTest::newRow("month names, minutes as n")
        << QStringLiteral("d mmm yyyy hh:nn") << QStringLiteral("d mmm yyyy hh:mm");
    QTest::newRow("upper case letters") << QStringLiteral("M/d/yyyy") << QStringLiteral("m/d/yyyy");
    QTest::newRow("short date format by name")
        << QStringLiteral("ddddd") << QStringLiteral("m/d/yyyy");
    QTest::newRow("date and time by name")
        << QStringLiteral("c") << QStringLiteral("m/d/yyyy h:mm:ss AM/PM");
    QTest::newRow("quoted text") << QStringLiteral("'week of' d mmm")
                                 << QStringLiteral("\"week of\" d mmm");
}

void TestExcelExport::dateFormats()
{
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(ExcelExport::excelDateFormat(pattern, FormatSettings()), expected);
}

// Three pages of items: the page header once at the top, every item line in order, the footer
// of the last page once at the bottom; columns from the detail labels' left edges and widths.
void TestExcelExport::sheetShapedLikeTheData()
{
    FormatSettingsGuard formats;
    SqliteFixture db;
    QStringList rows;
    for (int i = 1; i <= 30; ++i)
        rows.append(QStringLiteral("%1, 'item %1', %2, '2024-03-%3', '00%1'")
                        .arg(i)
                        .arg(i * 1000.5)
                        .arg(i, 2, 10, QChar(u'0')));
    db.createTable(QStringLiteral("items"),
                   QStringLiteral("Id INTEGER, Name TEXT, Price REAL, Sold DATE, Code TEXT"), rows);
    TestReportBuilder b(db.path());
    b.report().SetBounds(0, 0, 701, 300);
    b.addTable(QStringLiteral("I"), QStringLiteral("items"), QStringLiteral("Id"));
    TRepEdit *header = b.addBand(Header, 40);
    b.caption(header, QStringLiteral("Items"), 0, 0);
    b.caption(header, QStringLiteral("Price"), 20, 220)->Font().SetStyle(fsBold);
    TRepEdit *detail = b.addBand(DetailBand, 20);
    TRepLabel *name = b.field(detail, QStringLiteral("I"), QStringLiteral("Name"), 0, 10);
    name->SetWidth(150);
    name->Font().SetStyle(TFontStyles(fsItalic));
    TRepLabel *price = b.field(detail, QStringLiteral("I"), QStringLiteral("Price"), 0, 200);
    price->Format = QStringLiteral("#,##0.00");
    price->SetWidth(90);
    b.field(detail, QStringLiteral("I"), QStringLiteral("Sold"), 0, 320);
    b.field(detail, QStringLiteral("I"), QStringLiteral("Code"), 0, 450);
    TRepEdit *footer = b.addBand(Footer, 30);
    b.caption(footer, QStringLiteral("Page"), 5, 0);
    b.system(footer, QStringLiteral("Page No"), {}, 5, 240);

    RecordingHost host;
    const PageStore &pages = host.runPages(b.report());
    QCOMPARE(host.messages, QStringList());
    QVERIFY(pages.pageCount() >= 3);

    const ExcelExport::Sheet sheet = ExcelExport::sheetOf(b.report(), pages);
    QCOMPARE(sheet.columnWidths, (QList<int>{150, 90, 100, 100}));
    QCOMPARE(sheet.headerRows, 2);
    QCOMPARE(sheet.rows.size(), 2 + 30 + 1);
    // The header's lines: the title, then the column title within the price column.
    QCOMPARE(sheet.rows.at(0).size(), 1);
    QCOMPARE(sheet.rows.at(0).at(0).value, QVariant(QStringLiteral("Items")));
    QCOMPARE(sheet.rows.at(1).size(), 2);
    QVERIFY(sheet.rows.at(1).at(0).value.isNull());
    QCOMPARE(sheet.rows.at(1).at(1).value, QVariant(QStringLiteral("Price")));

    for (int i = 1; i <= 30; ++i) {
        const QList<ExcelExport::Cell> &row = sheet.rows.at(1 + i);
        QCOMPARE(row.size(), 4);
        QCOMPARE(row.at(0).value, QVariant(QStringLiteral("item %1").arg(i)));
        QCOMPARE(row.at(0).label, name);
        QCOMPARE(row.at(1).value.typeId(), QMetaType::Double);
        QCOMPARE(row.at(1).value.toDouble(), i * 1000.5);
        QCOMPARE(row.at(1).numberFormat, QStringLiteral("#,##0.00"));
        QCOMPARE(row.at(2).value, QVariant(QDateTime(QDate(2024, 3, i), QTime(0, 0))));
        QCOMPARE(row.at(2).numberFormat, QStringLiteral("m/d/yyyy"));
        // Codes with leading zeros stay text.
        QCOMPARE(row.at(3).value, QVariant(QStringLiteral("00%1").arg(i)));
    }
    // The last page's footer: its caption in the first column, the page number (a number) in
    // the price column, where its left edge lies.
    const QList<ExcelExport::Cell> &last = sheet.rows.last();
    QCOMPARE(last.size(), 2);
    QCOMPARE(last.at(0).value, QVariant(QStringLiteral("Page")));
    QCOMPARE(last.at(1).value, QVariant(double(pages.pageCount())));

    // The header's rows stay in view while the items scroll.
    QTemporaryDir folder;
    const QString workbook = folder.filePath(QStringLiteral("items.xlsx"));
    QString error;
    QVERIFY2(ExcelExport::write(workbook, b.report(), pages, PageRange{}, &error),
             qPrintable(error));
    QCOMPARE(frozenRows(workbook), QStringLiteral("2"));
}

// Pages written one after another take no memory of their own once written: thousands of pages
// of distinct texts and numbers (a sheet that, held whole, takes far more than the bound) leave
// the peak memory where a few pages put it. The speed and the memory of a real run are
// measured by bench/run_outputs.sh.
void TestExcelExport::longWorkbookKeepsEveryRow()
{
    TestReportBuilder b;
    TRepEdit *detail = b.addBand(DetailBand, 20);
    b.caption(detail, QStringLiteral("name"), 0, 10)->SetTag(1);
    b.system(detail, QStringLiteral("Page No"), {}, 0, 200)->SetTag(2);
    b.caption(detail, QStringLiteral("note"), 0, 300)->SetTag(3);
    detail->SetTag(100);
    constexpr int Lines = 50;
    const auto page = [&](int number, TStore *items, TPStore *bands) {
        for (int line = 0; line < Lines; ++line) {
            const int top = line * 20;
            const int row = number * Lines + line;
            items->addText(QStringLiteral("customer %1 of a long listing").arg(row), 1, top, 10,
                           150, 16);
            items->addText(QString::number(row * 3.25), 2, top, 200, 90, 16);
            items->addText(QStringLiteral("note %1").arg(row * 7), 3, top, 300, 90, 16);
            bands->add(top, 100);
        }
    };
    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("long.xlsx"));
    XlsxPageWriter writer(fileName, b.report(), PageRange{}, QString());
    QVERIFY(writer.begin());
    // Enough rows that the writer's constant-memory mode flushes many times over; its memory is
    // measured by bench/run_outputs.sh.
    constexpr int Pages = 1000;
    for (int number = 0; number < Pages; ++number) {
        TStore items;
        TPStore bands;
        page(number, &items, &bands);
        QVERIFY2(writer.writePage(number, items, bands), qPrintable(writer.error()));
    }
    QVERIFY2(writer.finish({Pages, 0, {}}), qPrintable(writer.error()));
    QCOMPARE(frozenRows(fileName), QString());
    const QByteArray sheet = sheetXml(fileName);
    QCOMPARE(sheet.count("<row "), qsizetype(Pages * Lines));
    const QByteArray lastRow = sheet.mid(sheet.lastIndexOf("<row "));
    QVERIFY2(lastRow.contains("customer 49999 of a long listing"), lastRow.left(400).constData());
    QVERIFY(lastRow.contains("note 349993"));
}

QTEST_MAIN(TestExcelExport)
#include "tst_excelexport.moc"
