// The print command of the preview window and its output targets: the print job to a PDF file
// against the headless PDF export, page ranges, cancelling, the text file and the Excel
// workbook read back.
#include "previewfixture.h"

#include "namedactions.h"
#include "pageexport.h"
#include "pdfwords.h"
#include "registration.h"
#include "scopedprompts.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>

#include <csignal>

#include <sys/resource.h>

// Each test builds a preview form over the fixture report of 120 items, three pages, and drives it
// through the click handlers named in trigger(). m_items is remade for every test function and
// data row. m_dir lasts as long as the test object, so files under path() stay from one test to
// the next; tests that list a folder make a QTemporaryDir of their own.
class TestPrinting : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first init(), so report classes are registered before any fixture
    // builds a form.
    void initTestCase() { registerReportClasses(); }
    void init();
    void cleanup();

    void printFileMatchesTheHeadlessPdf_data();
    void printFileMatchesTheHeadlessPdf();
    void pageRange_data();
    void pageRange();
    void cancelBetweenPagesAbortsTheJob_data();
    void cancelBetweenPagesAbortsTheJob();
    void printFileCutShortKeepsTheEarlierFile();
    void textFileReadsBack();
    void excelWorkbookReadsBack();
    void dataAndMarkupFilesFromTheSelector_data();
    void dataAndMarkupFilesFromTheSelector();
    void cancelledFileDialogKeepsTheWindowOpen();
    void exportsAreTitledAfterTheReport_data();
    void exportsAreTitledAfterTheReport();

private:
    // For example, path("range.pdf") is range.pdf inside m_dir; the folder and its files go only
    // with the test object.
    QString path(const QString &name) const { return m_dir.filePath(name); }

    std::unique_ptr<ItemReportFixture> m_items;
    QTemporaryDir m_dir;
};

// A new fixture for each test function and data row, dropped in cleanup(), so no form or run state
// carries over between rows.
void TestPrinting::init()
{
    m_items = std::make_unique<ItemReportFixture>();
}

void TestPrinting::cleanup()
{
    m_items.reset();
}

void TestPrinting::printFileMatchesTheHeadlessPdf_data()
{
    QTest::addColumn<int>("zoomButton"); // 0 none, 3 Page Fit, 4 100%
    QTest::newRow("at 100%") << 4;
    QTest::newRow("at page fit") << 3;
}

// The print job and `quill render` (PageExport::writePdf) paint the same pages onto the same
// paper: every word lands on the same spot (to a hundredth of a point: the printer's PDF comes
// from Qt's PDF engine, the rendered one from ours).
void TestPrinting::printFileMatchesTheHeadlessPdf()
{
    QFETCH(int, zoomButton);
    std::unique_ptr<TPrintForm> form = m_items->builtForm(120);
    // Page fit scales the page to the visible area, so the scroll box gets a fixed size first.
    control<QScrollArea>(*form, "ScrollBox1")->resize(600, 700);
    // Any value but 3 clicks Button4, the 100% button; the two rows check that the zoom on screen
    // does not change what is printed.
    if (zoomButton == 3)
        trigger(*form, "Button3Click");
    else
        trigger(*form, "Button4Click");

    const QString printed = path(QStringLiteral("printed.pdf"));
    // With a print file name set, the job goes to this PDF, and a finished job closes the form.
    form->setPrintFileName(printed);
    trigger(*form, "ToolButton1Click");
    QVERIFY(form->isClosed());

    const QString rendered = path(QStringLiteral("rendered.pdf"));
    QString error;
    // The same pages, taken from a fresh Run(), go through the headless writer with default
    // printer settings; on failure, error holds the reason shown in the message.
    QVERIFY2(PageExport::writePdf(rendered, m_items->report(), form->Run().pages(),
                                  PrinterSettingsRecord(), {}, &error),
             qPrintable(error));

    // Prices run at 1.5 per item number, so item 120 costs 180; the box dump has one "<page " tag
    // per page.
    const QString printedBoxes = pdfBoxes(printed);
    QVERIFY(printedBoxes.contains(QStringLiteral(">180<"))); // the price of item 120
    QCOMPARE(printedBoxes.count(QStringLiteral("<page ")), 3);
    compareWords(pdfWords(rendered), pdfWords(printed), 0.01);
}

void TestPrinting::pageRange_data()
{
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // "Item 1 " ends with a space so it does not also match Item 10 to Item 120; page 2 starts at
    // Item 51, so page 2 alone holds neither end of the list.
    QTest::newRow("pages 2 to 2") << int(prPageNums) << 2 << 2
                                  << QStringList{QStringLiteral("Item 51")}
                                  << QStringList{QStringLiteral("Item 1 "),
                                                 QStringLiteral("Item 120")};
    // A last page of 0 means no upper bound: all three pages print, and even page 1, below the
    // from value of 2, is kept.
    QTest::newRow("last page 0 means all")
        << int(prPageNums) << 2 << 0
        << QStringList{QStringLiteral("Item 1 "), QStringLiteral("Item 120")} << QStringList{};
    QTest::newRow("all pages") << int(prAllPages) << 3 << 3
                               << QStringList{QStringLiteral("Item 1 "), QStringLiteral("Item 120")}
                               << QStringList{};
}

void TestPrinting::pageRange()
{
    QFETCH(int, range);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    std::unique_ptr<TPrintForm> form = m_items->builtForm(120);
    QCOMPARE(form->PageCount(), 3);

    // The range is chosen in Print Setup, which offers pages 0 to PageCount.
    ScopedPrompts prompts;
    // offered copies the options as the form passes them in, before the lambda changes them, so
    // the bounds that were offered can be checked.
    PrintDialogOptions offered;
    prompts->queuePrint([&](PrintDialogOptions &options) {
        offered = options;
        options.printRange = TPrintRange(range);
        options.fromPage = from;
        options.toPage = to;
        options.outputFileName = path(QStringLiteral("range.pdf"));
        return true;
    });
    // Print Setup takes the queued answer now; the print button comes after, so the job uses the
    // range chosen.
    trigger(*form, "SpeedButton1Click");
    QCOMPARE(offered.minPage, 0);
    QCOMPARE(offered.maxPage, 3);
    trigger(*form, "ToolButton1Click");
    QVERIFY(form->isClosed());

    const QString text = pdfText(path(QStringLiteral("range.pdf")));
    // Pages 2 to 2 give 2 - 2 + 1 = 1 page; a last page of 0, or all pages, gives 3.
    const int expectedPages = range == prPageNums && to != 0 ? to - from + 1 : 3;
    QCOMPARE(pdfPageCount(path(QStringLiteral("range.pdf"))), expectedPages);
    for (const QString &word : present)
        QVERIFY2(text.contains(word), qPrintable(word));
    for (const QString &word : absent)
        QVERIFY2(!text.contains(word), qPrintable(word));
}

namespace {

// Hidden entries are listed too, so a temporary or partial file left by a job shows up beside the
// expected names.
QStringList entriesOf(const QTemporaryDir &folder)
{
    return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// An unreadable file gives empty bytes, which then fail the comparison with the expected content.
QByteArray contentsOf(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

void TestPrinting::cancelBetweenPagesAbortsTheJob_data()
{
    QTest::addColumn<bool>("earlierFile");
    QTest::newRow("new file") << false;
    QTest::newRow("file chosen to be replaced") << true;
}

// A cancelled job leaves the print file's name as it was: no file, or the earlier one.
void TestPrinting::cancelBetweenPagesAbortsTheJob()
{
    QFETCH(bool, earlierFile);
    std::unique_ptr<TPrintForm> form = m_items->builtForm(120);
    // A folder of its own, so entriesOf() sees only what this job leaves, not the files in m_dir.
    QTemporaryDir folder;
    const QString printed = folder.filePath(QStringLiteral("cancelled.pdf"));
    if (earlierFile)
        QVERIFY(writeFile(printed, "earlier"));
    form->setPrintFileName(printed);
    // Cancel is pressed while the first page is being printed.
    QTimer::singleShot(0, form.get(), [&] {
        QVERIFY(control<QPushButton>(*form, "Button1")->isVisibleTo(form.get()));
        QCOMPARE(control<QLabel>(*form, "Panel1")->text(), QStringLiteral("1 of 3"));
        trigger(*form, "Button1Click");
    });
    trigger(*form, "ToolButton1Click");
    QVERIFY(!form->isClosed());
    QCOMPARE(entriesOf(folder),
             earlierFile ? QStringList{QStringLiteral("cancelled.pdf")} : QStringList());
    if (earlierFile)
        QCOMPARE(contentsOf(printed), QByteArray("earlier"));
    QVERIFY(!control<QPushButton>(*form, "Button1")->isVisibleTo(form.get()));
}

// The PDF engine does not report failed writes. A print file cut short (here by a file size
// limit, as by a full disk) is refused with a message, and the earlier file keeps its name.
void TestPrinting::printFileCutShortKeepsTheEarlierFile()
{
    std::unique_ptr<TPrintForm> form = m_items->builtForm(120);
    QTemporaryDir folder;
    const QString printed = folder.filePath(QStringLiteral("job.pdf"));
    QVERIFY(writeFile(printed, "earlier"));
    form->setPrintFileName(printed);
    ScopedPrompts prompts;

    // A write past the file size limit raises SIGXFSZ, which ends the process by default; with the
    // signal ignored, the write only fails and the test runs on.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = {};
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &limit) == 0);
    // The soft limit drops to 4096 bytes and the hard limit stays unchanged, so the old limit can
    // be restored, and the three-page PDF cannot be written whole.
    const rlimit small = {4096, limit.rlim_max};
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
    trigger(*form, "ToolButton1Click");
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!form->isClosed());
    QCOMPARE(prompts->messages().size(), 1);
    QVERIFY2(prompts->messages().first().startsWith(printed + QStringLiteral(": "))
                 && prompts->messages().first().contains(QStringLiteral("cut short")),
             qPrintable(prompts->messages().first()));
    QCOMPARE(entriesOf(folder), QStringList{QStringLiteral("job.pdf")});
    QCOMPARE(contentsOf(printed), QByteArray("earlier"));
}

void TestPrinting::textFileReadsBack()
{
    std::unique_ptr<TPrintForm> form = m_items->builtForm(120);
    ScopedPrompts prompts;
    const QString fileName = path(QStringLiteral("pages.txt"));
    prompts->queueFileName(fileName);
    // ComboBox1 picks the output target by its label and must be enabled for the choice to take.
    control<QComboBox>(*form, "ComboBox1")->setCurrentText(QStringLiteral("Text File"));
    QVERIFY(control<QComboBox>(*form, "ComboBox1")->isEnabled());
    trigger(*form, "ToolButton1Click");
    QVERIFY(form->isClosed());

    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Form feeds separate the pages. Three parts means one form feed between each pair and none
    // after the last page, which would leave an empty fourth part.
    const QStringList pages = text.split(u'\f');
    QCOMPARE(pages.size(), 3);
    // Each line is the name, a tab, then the price at 1.5 per item: Item 2 costs 3.
    QVERIFY(pages.at(0).startsWith(QStringLiteral("Item list\nItem 1\t1.5\nItem 2\t3\n")));
    QVERIFY(pages.at(2).contains(QStringLiteral("Item 120\t180\n")));
    QCOMPARE(text, PageExport::pagesText(form->Run().pages()));
}

namespace {

// unzip -p writes one archive entry to standard output. A missing entry, a non-zero exit or 30 s
// without finishing each give an empty string, which fails the checks that follow.
QString unzipEntry(const QString &archive, const QString &entry)
{
    QProcess process;
    process.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, entry});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

void TestPrinting::excelWorkbookReadsBack()
{
    std::unique_ptr<TPrintForm> form = m_items->builtForm(120);
    ScopedPrompts prompts;
    // Pages 2 to 3 only, chosen in Print Setup.
    prompts->queuePrint([](PrintDialogOptions &options) {
        options.printRange = prPageNums;
        options.fromPage = 2;
        options.toPage = 3;
        return true;
    });
    // The range is set first; the file name is queued after it, for the save dialog that the print
    // button opens.
    trigger(*form, "SpeedButton1Click");
    const QString fileName = path(QStringLiteral("pages.xlsx"));
    prompts->queueFileName(fileName);
    control<QComboBox>(*form, "ComboBox1")->setCurrentText(QStringLiteral("Excel"));
    trigger(*form, "ToolButton1Click");
    QVERIFY(form->isClosed());

    // One sheet for the pages chosen: the page header once at the top, the item lines of both
    // pages, the footer of the last page once at the bottom.
    const QString workbook = unzipEntry(fileName, QStringLiteral("xl/workbook.xml"));
    QCOMPARE(workbook.count(QStringLiteral("<sheet ")), 1);
    // The sheet is written row by row, its strings inline in their cells.
    const QString sheet = unzipEntry(fileName, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QString &strings = sheet;
    // "Item list" heads both pages but is written once.
    QCOMPARE(strings.count(QStringLiteral("<t>Item list</t>")), 1);
    QVERIFY(strings.contains(QStringLiteral("<t>Item 51</t>")));
    // Page 1 is left out; whole cells are matched, so Item 10 and up do not count.
    QVERIFY(!strings.contains(QStringLiteral("<t>Item 1</t>")));
    // Row 2 (the first item of page 2): a string in A2 and the number 76.5 in B2.
    QVERIFY(sheet.contains(QStringLiteral("<c r=\"A2\" t=\"inlineStr\">")));
    // 76.5 is item 51 at 1.5 each, written as a number cell rather than a string.
    QVERIFY2(sheet.contains(QStringLiteral("<c r=\"B2\"><v>76.5</v></c>")), qPrintable(sheet));
    QVERIFY(sheet.contains(QStringLiteral("state=\"frozen\"")));
    // The page number of page 3, once, in the last row.
    const qsizetype lastRow = sheet.lastIndexOf(QStringLiteral("<row "));
    QVERIFY2(sheet.indexOf(QStringLiteral("<v>3</v>"), lastRow) > 0,
             qPrintable(sheet.mid(lastRow)));
    // No row ends in a number cell of 2, so page 2's footer is not written.
    QCOMPARE(sheet.count(QStringLiteral("<v>2</v></c></row>")), 0);
}

// The selector's CSV, web page and SVG targets write the pages chosen through the writers of
// `quill render`.
void TestPrinting::dataAndMarkupFilesFromTheSelector_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written"); // the first file written
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("CSV") << QStringLiteral("CSV File") << QStringLiteral("pages.csv")
                         << QStringLiteral("pages.csv") << QByteArray("Item list");
    QTest::newRow("web page") << QStringLiteral("Web Page") << QStringLiteral("pages.html")
                              << QStringLiteral("pages.html") << QByteArray("<!DOCTYPE html>");
    // SVG writes one file per page, named after the page, so with pages 2 to 3 the first file is
    // pages-2.svg, not the name chosen.
    QTest::newRow("SVG pages, numbered")
        << QStringLiteral("SVG Pages") << QStringLiteral("pages.svg")
        << QStringLiteral("pages-2.svg") << QByteArray("<?xml");
}

void TestPrinting::dataAndMarkupFilesFromTheSelector()
{
    QFETCH(QString, target);
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(QByteArray, start);
    std::unique_ptr<TPrintForm> form = m_items->builtForm(120);
    ScopedPrompts prompts;
    prompts->queuePrint([](PrintDialogOptions &options) {
        options.printRange = prPageNums;
        options.fromPage = 2;
        options.toPage = 3;
        return true;
    });
    trigger(*form, "SpeedButton1Click");
    prompts->queueFileName(path(chosen));
    control<QComboBox>(*form, "ComboBox1")->setCurrentText(target);
    trigger(*form, "ToolButton1Click");
    QVERIFY(form->isClosed());
    QCOMPARE(prompts->messages(),
             QStringList{QStringLiteral("The report was saved to ") + path(written)});
    QFile file(path(written));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY2(bytes.startsWith(start), bytes.left(80).constData());
    QVERIFY(bytes.contains("Item 51"));
    // Item 1 followed by '<', as in markup, or by '\r', as at a CSV line end, would mean page 1
    // was written; a bare "Item 1" would also match Item 10 onward.
    QVERIFY(!bytes.contains("Item 1<") && !bytes.contains("Item 1\r"));
}

void TestPrinting::cancelledFileDialogKeepsTheWindowOpen()
{
    std::unique_ptr<TPrintForm> form = m_items->builtForm(120);
    ScopedPrompts prompts;
    // std::nullopt answers the file dialog as cancelled; the form must stay open.
    prompts->queueFileName(std::nullopt);
    control<QComboBox>(*form, "ComboBox1")->setCurrentText(QStringLiteral("Windows Print File"));
    trigger(*form, "ToolButton1Click");
    QVERIFY(!form->isClosed());

    // A second press, now with a name, prints all three pages: the cancelled dialog left nothing
    // in the way.
    const QString fileName = path(QStringLiteral("job.pdf"));
    prompts->queueFileName(fileName);
    trigger(*form, "ToolButton1Click");
    QVERIFY(form->isClosed());
    QCOMPARE(pdfPageCount(fileName), 3);
}

namespace {

// The "Title:" and "Creator:" lines pdfinfo prints.
QString pdfInfoLine(const QString &fileName, const QString &key)
{
    // Returns the text after "key:", trimmed, so "Title:   items" gives "items". The result is
    // empty when pdfinfo fails, takes over 30 s or prints no such line.
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {fileName});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n')) {
        if (line.startsWith(key + u':'))
            return line.mid(key.size() + 1).trimmed();
    }
    return {};
}

} // namespace

void TestPrinting::exportsAreTitledAfterTheReport_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QString>("title");
    QTest::newRow("print file") << QStringLiteral("Windows Print File") << false
                                << QStringLiteral("items");
    QTest::newRow("print file of a cancelled build")
        << QStringLiteral("Windows Print File") << true
        << QStringLiteral("items (cancelled after 3 pages)");
    QTest::newRow("workbook") << QStringLiteral("Excel") << false << QStringLiteral("items");
    QTest::newRow("workbook of a cancelled build")
        << QStringLiteral("Excel") << true << QStringLiteral("items (cancelled after 3 pages)");
}

void TestPrinting::exportsAreTitledAfterTheReport()
{
    QFETCH(QString, target);
    QFETCH(bool, cancelled);
    QFETCH(QString, title);
    std::unique_ptr<TPrintForm> form
        = cancelled ? m_items->cancelledForm(2) : m_items->builtForm(120);
    // Export names follow the report file: items.qlr becomes items.pdf or items.xlsx in the same
    // folder.
    form->setReportFileName(path(QStringLiteral("items.qlr")));
    ScopedPrompts prompts;
    const QString fileName = form->suggestedFileName(
        target == QStringLiteral("Excel") ? QStringLiteral("xlsx") : QStringLiteral("pdf"));
    QCOMPARE(fileName,
             path(target == QStringLiteral("Excel") ? QStringLiteral("items.xlsx")
                                                    : QStringLiteral("items.pdf")));
    prompts->queueFileName(fileName);
    control<QComboBox>(*form, "ComboBox1")->setCurrentText(target);
    // Clicked on the button itself, so its wiring to the handler is covered as well.
    control<QToolButton>(*form, "BitBtn1")->click(); // "Print"
    QVERIFY(form->isClosed());
    // The window closes: the user is told where the pages went.
    QCOMPARE(prompts->messages(),
             QStringList{QStringLiteral("The report was saved to ") + fileName});
    // A workbook keeps its title in docProps/core.xml; a PDF's title and creator are read through
    // pdfinfo.
    if (target == QStringLiteral("Excel")) {
        const QString core = unzipEntry(fileName, QStringLiteral("docProps/core.xml"));
        QVERIFY2(core.contains(QStringLiteral("<dc:title>%1</dc:title>").arg(title)),
                 qPrintable(core));
    } else {
        QCOMPARE(pdfInfoLine(fileName, QStringLiteral("Title")), title);
        QCOMPARE(pdfInfoLine(fileName, QStringLiteral("Creator")), QStringLiteral("Quill Reports"));
    }
}

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
