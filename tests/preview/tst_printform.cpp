// The preview window driven through its commands, controls and keys: paging, zoom, keys,
// cancelling a build in the middle, and print-only mode.
#include "previewfixture.h"

#include "canvaspanel.h"
#include "findbar.h"
#include "namedactions.h"
#include "previewkeys.h"
#include "registration.h"
#include "scopedprompts.h"
#include "thumbnailpanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

using PreviewKeys::Focus;

namespace {

// Presses `key` in `control` of the window as the user does, and tells whether the window takes
// it for a command of its own, `control` standing for the place `focus`.
bool pressKey(QWidget *control, Focus focus, int key,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Only printable ASCII keys get text, lowered: Qt::Key_Period (0x2e) gives ".", Qt::Key_A
    // (0x41) gives "a", Qt::Key_Space gives " ", while Qt::Key_F2 or Qt::Key_PageDown get an empty
    // string, so the key map must judge them by key code alone.
    const QString text = key >= 0x20 && key < 0x7f ? QString(QChar(key)).toLower() : QString();
    // The answer comes from the key map, asked before the click, so it tells whether the key is
    // one of the window's commands; what the window then does is checked by the caller against the
    // shown page.
    const bool used
        = PreviewKeys::commandFor(key, modifiers, text, focus) != PreviewKeys::Command::None;
    // The click goes to `control` itself, so the key takes the same route through the widget tree
    // as a real key press.
    QTest::keyClick(control, Qt::Key(key), modifiers);
    return used;
}

// Finds `text` as the user does: typed in the find bar, then Enter.
void find(TPrintForm &form, const QString &text)
{
    // Controls are looked up by object name, so renaming "findText" in the window breaks every
    // find test.
    auto *findText = control<QLineEdit>(form, "findText");
    findText->setText(text);
    // Enter in the line edit is what starts the search; setting the text alone searches nothing.
    QTest::keyClick(findText, Qt::Key_Return);
}

} // namespace

// Each slot builds its own window from the item report fixture; most use builtForm, some build in
// the test with a probe timer to act while the build runs.
class TestPrintForm : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every test function, so the report classes are known when any fixture or
    // form is made.
    void initTestCase() { registerReportClasses(); }
    void init();
    void cleanup();

    void zoomButtons_data();
    void zoomButtons();
    void pagingClampsAtBothEnds();
    void typedPageNumberIsClamped();
    void pagingAfterPageFitKeepsTheZoom();
    void keysPageForwardAndBack();
    void ctrlF2ShowsTheSizes();
    void firstPageShowsWhileTheRestIsBuilt();
    void cancelMidBuildKeepsTheBuiltPages();
    void printOnlyClosesByItself();

    void titleNamesTheReport_data();
    void titleNamesTheReport();
    void pageBoxShowsThePageCount();
    void viewerKeys_data();
    void viewerKeys();
    void arrowsScrollThenPage();
    void zoomSteps_data();
    void zoomSteps();
    void pageIsCentred_data();
    void pageIsCentred();
    void cancelledBuildSaysSo();
    void exportNamesFollowTheReport_data();
    void exportNamesFollowTheReport();
    void findShowsAndMarksMatches();
    void findWrapsAndReportsNothingFound();
    void thumbnailsListThePagesAndShowOne();

private:
    // Made anew for each test function and each data row by init and cleanup, so a name set with
    // SetName in one row never reaches the next.
    std::unique_ptr<ItemReportFixture> m_items;
    // One temporary folder for the whole test object; only the print-only test writes into it, and
    // it is removed when the object goes.
    QTemporaryDir m_dir;
};

void TestPrintForm::init()
{
    m_items = std::make_unique<ItemReportFixture>();
}

void TestPrintForm::cleanup()
{
    m_items.reset();
}

// The zoom value is a divisor: the page is shown at 100/zoom of its 701 x 978 pixel size, so a
// larger zoom means a smaller page.
void TestPrintForm::zoomButtons_data()
{
    QTest::addColumn<int>("button"); // 2 Page Width, 3 Page Fit, 4 100%
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QSize>("canvas");
    // 701 / (600 - 34) x 100 = 123.9; the canvas is the page at 100/124.
    QTest::newRow("page width on a 600 wide box") << 2 << 124 << QSize(565, 789);
    // 978 / (700 - 20) x 100 = 143.8
    QTest::newRow("page fit in a 700 high box") << 3 << 144 << QSize(487, 679);
    // 100 gives the page at its own size; the row also proves Button4Click undoes the Page Width
    // zoom that zoomButtons always applies first.
    QTest::newRow("100% after page width") << 4 << 100 << QSize(701, 978);
}

void TestPrintForm::zoomButtons()
{
    QFETCH(int, button);
    QFETCH(int, zoom);
    QFETCH(QSize, canvas);
    std::unique_ptr<TPrintForm> form = m_items->builtForm(10);
    // The box size sets the room Page Width and Page Fit work from: 600 wide less 34 and 700 high
    // less 20.
    control<QScrollArea>(*form, "ScrollBox1")->resize(600, 700);
    // Page Width is always pressed first, so the other rows start from 124 rather than from the
    // window's first zoom.
    trigger(*form, "Button2Click");
    if (button == 3)
        trigger(*form, "Button3Click");
    else if (button == 4)
        trigger(*form, "Button4Click");
    // Page Fit: 978 x 100 / 680 = 143.8, kept as 144; the page is then 701 x 100 / 144 = 486.8
    // wide, shown as 487, and 978 x 100 / 144 = 679.2 high, shown as 679.
    QCOMPARE(form->Zoom(), zoom);
    QCOMPARE(control<TCanvasPanel>(*form, "PreviewPanel")->size(), canvas);
    // The canvas paints the page at its own size: crisp at any zoom.
    QCOMPARE(control<TCanvasPanel>(*form, "PreviewPanel")->scale(), canvas.width() / 701.0);
}

void TestPrintForm::pagingClampsAtBothEnds()
{
    // With 120 items the report makes three pages, as the next line checks.
    std::unique_ptr<TPrintForm> form = m_items->builtForm(120);
    QCOMPARE(form->PageCount(), 3);
    // Page numbers are counted from 0 in ShowPage and shownPage, from 1 in the spin box.
    QCOMPARE(control<TCanvasPanel>(*form, "PreviewPanel")->shownPage(), 0);

    // ToolButton3 to ToolButton6 are First, Prior, Next and Last; Prior on page 0 leaves both the
    // page and the box where they were.
    trigger(*form, "ToolButton4Click"); // Prior on the first page
    QCOMPARE(form->ShowPage(), 0);
    QCOMPARE(control<QSpinBox>(*form, "SpinEdit1")->value(), 1);

    trigger(*form, "ToolButton6Click"); // Last
    QCOMPARE(form->ShowPage(), 2);
    QCOMPARE(control<QSpinBox>(*form, "SpinEdit1")->value(), 3);
    QCOMPARE(control<TCanvasPanel>(*form, "PreviewPanel")->shownPage(), 2);

    trigger(*form, "ToolButton5Click"); // Next on the last page
    QCOMPARE(form->ShowPage(), 2);
    QCOMPARE(control<TCanvasPanel>(*form, "PreviewPanel")->shownPage(), 2);

    // Prior from the last page steps back one, to the middle page, before First is tried.
    trigger(*form, "ToolButton4Click");
    QCOMPARE(control<TCanvasPanel>(*form, "PreviewPanel")->shownPage(), 1);
    trigger(*form, "ToolButton3Click"); // First
    QCOMPARE(form->ShowPage(), 0);
    QCOMPARE(control<QSpinBox>(*form, "SpinEdit1")->value(), 1);
    QCOMPARE(control<TCanvasPanel>(*form, "PreviewPanel")->shownPage(), 0);
}

void TestPrintForm::typedPageNumberIsClamped()
{
    std::unique_ptr<TPrintForm> form = m_items->builtForm(120);
    // A number past the end shows the last page and the box is set back to 3, not left at 99.
    control<QSpinBox>(*form, "SpinEdit1")->setValue(99);
    QCOMPARE(form->ShowPage(), 2);
    QCOMPARE(control<QSpinBox>(*form, "SpinEdit1")->value(), 3);
    QCOMPARE(control<TCanvasPanel>(*form, "PreviewPanel")->shownPage(), 2);

    // An empty box leaves both the canvas and ShowPage on the page already shown.
    control<QSpinBox>(*form, "SpinEdit1")->clear(); // an empty box shows nothing new
    QCOMPARE(control<TCanvasPanel>(*form, "PreviewPanel")->shownPage(), 2);
    QCOMPARE(form->ShowPage(), 2);

    // Below the start the box goes to its minimum of 1 and page 0 is shown.
    control<QSpinBox>(*form, "SpinEdit1")->setValue(-5);
    QCOMPARE(control<QSpinBox>(*form, "SpinEdit1")->value(), 1);
    QCOMPARE(control<TCanvasPanel>(*form, "PreviewPanel")->shownPage(), 0);
}

void TestPrintForm::pagingAfterPageFitKeepsTheZoom()
{
    std::unique_ptr<TPrintForm> form = m_items->builtForm(120);
    control<QScrollArea>(*form, "ScrollBox1")->resize(600, 700);
    // Page Fit gives 144, as in zoomButtons; all three pages share one size, so the canvas size
    // must not change when paging.
    trigger(*form, "Button3Click");
    const QSize fitted = control<TCanvasPanel>(*form, "PreviewPanel")->size();
    // Next and then Last: both kinds of page change must keep the fitted zoom.
    trigger(*form, "ToolButton5Click");
    trigger(*form, "ToolButton6Click");
    QCOMPARE(form->Zoom(), 144);
    QCOMPARE(control<TCanvasPanel>(*form, "PreviewPanel")->size(), fitted);
    QCOMPARE(control<TCanvasPanel>(*form, "PreviewPanel")->shownPage(), 2);
}

void TestPrintForm::keysPageForwardAndBack()
{
    std::unique_ptr<TPrintForm> form = m_items->builtForm(120);
    auto *view = control<QScrollArea>(*form, "ScrollBox1");
    // "." pages forward and "," back; the third press, already on the last page, is still a
    // command but the page stays at 2.
    QVERIFY(pressKey(view, Focus::Page, Qt::Key_Period));
    QVERIFY(pressKey(view, Focus::Page, Qt::Key_Period));
    QVERIFY(pressKey(view, Focus::Page, Qt::Key_Period)); // stays on the last page
    QCOMPARE(control<TCanvasPanel>(*form, "PreviewPanel")->shownPage(), 2);
    QCOMPARE(control<QSpinBox>(*form, "SpinEdit1")->value(), 3);
    QVERIFY(pressKey(view, Focus::Page, Qt::Key_Comma));
    QCOMPARE(control<TCanvasPanel>(*form, "PreviewPanel")->shownPage(), 1);
    // Plain X is no command, so the page stays where "," left it.
    QVERIFY(!pressKey(view, Focus::Page, Qt::Key_X));
    QCOMPARE(control<TCanvasPanel>(*form, "PreviewPanel")->shownPage(), 1);

    // Keys reach the form before the page number box.
    QTest::keyClick(control<QSpinBox>(*form, "SpinEdit1"), Qt::Key_Comma, Qt::NoModifier);
    QCOMPARE(control<TCanvasPanel>(*form, "PreviewPanel")->shownPage(), 0);
    QCOMPARE(control<QSpinBox>(*form, "SpinEdit1")->value(), 1);
}

void TestPrintForm::ctrlF2ShowsTheSizes()
{
    // The prompts are caught for this scope, so the message is recorded instead of shown in a
    // dialog.
    ScopedPrompts prompts;
    std::unique_ptr<TPrintForm> form = m_items->builtForm(10);
    auto *view = control<QScrollArea>(*form, "ScrollBox1");
    // F2 alone is not a command; only Ctrl+F2 is, and it gives exactly one message.
    QVERIFY(!pressKey(view, Focus::Page, Qt::Key_F2));
    QVERIFY(pressKey(view, Focus::Page, Qt::Key_F2, Qt::ControlModifier));
    // The expected text is built from the two sizeof values, so the test holds whatever sizes the
    // build gives those classes.
    QCOMPARE(prompts->messages(),
             QStringList(QStringLiteral("Report Editor Size : %1\nPrint Form : %2")
                             .arg(sizeof(TReportEditor))
                             .arg(sizeof(TPrintForm))));
}

void TestPrintForm::firstPageShowsWhileTheRestIsBuilt()
{
    buildItemReport(m_items->builder());
    TPrintForm form(m_items->report(), QStringLiteral("Items"), nullptr, false);
    int shownDuringBuild = -1;
    int pagesThen = 0;
    bool printEnabledThen = true;
    // With interval 0 the timer fires each time the build yields to the event loop, so the lambda
    // runs between records while startBuild is still on the stack.
    QTimer probe;
    probe.setInterval(0);
    connect(&probe, &QTimer::timeout, &form, [&] {
        // The check on shownDuringBuild < 0 makes the lambda act only the first time two pages are
        // stored.
        if (form.isBuilding() && form.PageCount() == 2 && shownDuringBuild < 0) {
            shownDuringBuild = control<TCanvasPanel>(form, "PreviewPanel")->shownPage();
            // Last while two pages exist goes to page index 1, so ShowPage() + 1 gives 2: paging
            // can only reach pages already stored.
            trigger(form, "ToolButton6Click"); // paging works while the build goes on
            pagesThen = form.ShowPage() + 1;
            // Printing stays off while the build runs; the last lines show it is on once all 8
            // pages are built.
            printEnabledThen = control<QToolButton>(form, "BitBtn1")->isEnabled();
        }
    });
    probe.start();
    // startBuild returns only when the build is over, so every check below sees the finished
    // state.
    form.startBuild();
    QCOMPARE(shownDuringBuild, 0);
    QCOMPARE(pagesThen, 2);
    QVERIFY(!printEnabledThen);
    QCOMPARE(form.PageCount(), 8);
    QVERIFY(control<QToolButton>(form, "BitBtn1")->isEnabled());
}

void TestPrintForm::cancelMidBuildKeepsTheBuiltPages()
{
    buildItemReport(m_items->builder());
    TPrintForm form(m_items->report(), QStringLiteral("Items"), nullptr, false);
    QTimer probe;
    probe.setInterval(0);
    connect(&probe, &QTimer::timeout, &form, [&] {
        // The close button is pressed each time the probe fires with three pages stored; what
        // counts is that the build stops with 4 pages.
        if (form.isBuilding() && form.PageCount() == 3)
            trigger(form, "ToolButton7Click");
    });
    probe.start();
    form.startBuild();
    probe.stop();

    QVERIFY(form.Cancelled());
    QVERIFY(!form.isClosed()); // a close request during the build only stops it
    // The walk stopped after the record in hand; the footer closed the last page.
    QCOMPARE(form.PageCount(), 4);
    // Cancelling leaves the report's first table closed.
    QVERIFY(!m_items->report().FTables.Objects(0)->Active());
    trigger(form, "ToolButton6Click");
    QCOMPARE(control<TCanvasPanel>(form, "PreviewPanel")->shownPage(), 3);
    QVERIFY(control<QToolButton>(form, "BitBtn1")->isEnabled());

    // The same button that only stopped the build now closes the window, as the build is over.
    trigger(form, "ToolButton7Click"); // after the build: closes
    QVERIFY(form.isClosed());
}

void TestPrintForm::printOnlyClosesByItself()
{
    buildItemReport(m_items->builder());
    // The last argument true starts the window in print-only mode: it prints to the file given
    // below and closes without the user.
    TPrintForm form(m_items->report(), QStringLiteral("Items"), nullptr, true);
    const QString pdf = m_dir.filePath(QStringLiteral("printonly.pdf"));
    form.setPrintFileName(pdf);
    // Showing the window is what starts the build in this mode; no startBuild call is made.
    form.show(); // the build starts once the window is on screen
    // Building and printing eight pages may take a while, so the wait goes on for up to 20
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(form.isClosed(), 20000);
    QVERIFY(!form.isVisible());
    QCOMPARE(form.PageCount(), 8);
    // The PDF must hold every built page, 8, the same as PageCount.
    QCOMPARE(pdfPageCount(pdf), 8);
}

void TestPrintForm::titleNamesTheReport_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("reportName");
    QTest::addColumn<QString>("title");
    // The title takes the file's base name: the folder goes, and the extension goes whatever its
    // case, as "Sales 2024.QLR" shows.
    QTest::newRow("report file") << QStringLiteral("/data/reports/orders.qlr") << QString()
                                 << QStringLiteral("Preview - orders");
    QTest::newRow("file wins over the report's name")
        << QStringLiteral("/data/reports/Sales 2024.QLR") << QStringLiteral("ReportEditor1")
        << QStringLiteral("Preview - Sales 2024");
    QTest::newRow("unsaved report with a name")
        << QString() << QStringLiteral("Invoices") << QStringLiteral("Preview - Invoices");
    // With neither a file nor a name the title is just "Preview", with no dash.
    QTest::newRow("nothing to name it by") << QString() << QString() << QStringLiteral("Preview");
}

void TestPrintForm::titleNamesTheReport()
{
    QFETCH(QString, fileName);
    QFETCH(QString, reportName);
    QFETCH(QString, title);
    // The name is set before the form is built; the file name only afterwards, so the title must
    // follow the later call.
    m_items->report().SetName(reportName);
    std::unique_ptr<TPrintForm> form = m_items->builtForm(10);
    form->setReportFileName(fileName);
    QCOMPARE(form->windowTitle(), title);
}

void TestPrintForm::pageBoxShowsThePageCount()
{
    buildItemReport(m_items->builder());
    TPrintForm form(m_items->report(), QStringLiteral("Items"), nullptr, false);
    // Before the build the label says "of 0".
    QCOMPARE(control<QLabel>(form, "pageCountLabel")->text(), QStringLiteral("of 0"));
    QStringList seenDuringBuild;
    QTimer probe;
    probe.setInterval(0);
    connect(&probe, &QTimer::timeout, &form, [&] {
        // Each distinct pair of label text and box maximum seen during the build is kept once, so
        // the list records every step the count went through.
        const QString seen = QStringLiteral("%1 %2")
                                 .arg(control<QLabel>(form, "pageCountLabel")->text())
                                 .arg(control<QSpinBox>(form, "SpinEdit1")->maximum());
        if (form.isBuilding() && !seenDuringBuild.contains(seen))
            seenDuringBuild << seen;
    });
    probe.start();
    form.startBuild();
    // The box's maximum grows with the pages while the build runs.
    QVERIFY2(seenDuringBuild.contains(QStringLiteral("of 2 2")),
             qPrintable(seenDuringBuild.join(u',')));
    QVERIFY(seenDuringBuild.contains(QStringLiteral("of 5 5")));
    QCOMPARE(control<QLabel>(form, "pageCountLabel")->text(), QStringLiteral("of 8"));
    QCOMPARE(control<QSpinBox>(form, "SpinEdit1")->maximum(), 8);
    // The box keeps 1 as its lowest value however many pages there are.
    QCOMPARE(control<QSpinBox>(form, "SpinEdit1")->minimum(), 1);
}

void TestPrintForm::viewerKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("inTextField");
    // startPage and page are counted from 0; the box is checked against page + 1.
    QTest::addColumn<int>("startPage");
    QTest::addColumn<int>("page"); // shown afterwards
    QTest::addColumn<bool>("used");
    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    // PageDown and PageUp page even in the page box, while Home and Backspace there are left to
    // editing the number and do not page.
    QTest::newRow("PageDown") << int(Qt::Key_PageDown) << none << false << 0 << 1 << true;
    QTest::newRow("PageDown on the last page")
        << int(Qt::Key_PageDown) << none << false << 2 << 2 << true;
    QTest::newRow("PageUp") << int(Qt::Key_PageUp) << none << false << 2 << 1 << true;
    QTest::newRow("PageUp in the page box")
        << int(Qt::Key_PageUp) << none << true << 2 << 1 << true;
    QTest::newRow("Space") << int(Qt::Key_Space) << none << false << 0 << 1 << true;
    // Shift+Space and Backspace page back, Space forward.
    QTest::newRow("Shift+Space") << int(Qt::Key_Space) << shift << false << 1 << 0 << true;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << false << 1 << 0 << true;
    QTest::newRow("Home") << int(Qt::Key_Home) << none << false << 2 << 0 << true;
    QTest::newRow("End") << int(Qt::Key_End) << none << false << 0 << 2 << true;
    QTest::newRow("Home edits the page box")
        << int(Qt::Key_Home) << none << true << 2 << 2 << false;
    QTest::newRow("Backspace edits the page box")
        << int(Qt::Key_Backspace) << none << true << 1 << 1 << false;
    // A plain letter is no command and leaves the page as it was.
    QTest::newRow("other keys pass") << int(Qt::Key_A) << none << false << 1 << 1 << false;
}

void TestPrintForm::viewerKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, inTextField);
    QFETCH(int, startPage);
    QFETCH(int, page);
    QFETCH(bool, used);
    std::unique_ptr<TPrintForm> form = m_items->builtForm(120);
    // The start page is set through the box, the way the user types it.
    control<QSpinBox>(*form, "SpinEdit1")->setValue(startPage + 1);
    // The cast gives both arms of the conditional the same QWidget pointer type.
    QWidget *target = inTextField ? static_cast<QWidget *>(control<QSpinBox>(*form, "SpinEdit1"))
                                  : control<QScrollArea>(*form, "ScrollBox1");
    // The key map's verdict must match the row: keys that edit the box or pass through must not
    // count as commands.
    QCOMPARE(pressKey(target, inTextField ? Focus::TextField : Focus::Page, key,
                      Qt::KeyboardModifiers(modifiers)),
             used);
    QCOMPARE(control<TCanvasPanel>(*form, "PreviewPanel")->shownPage(), page);
    QCOMPARE(control<QSpinBox>(*form, "SpinEdit1")->value(), page + 1);
}

void TestPrintForm::arrowsScrollThenPage()
{
    std::unique_ptr<TPrintForm> form = m_items->builtForm(120);
    // 900 wide and 500 high: at 100% the 701 x 978 page fits across but not down, so only the
    // vertical bar scrolls.
    control<QScrollArea>(*form, "ScrollBox1")->resize(900, 500);
    trigger(*form, "Button4Click"); // 100%: the page is taller than the view
    auto *view = control<QScrollArea>(*form, "ScrollBox1");
    QScrollBar *bar = view->verticalScrollBar();
    // Down with room left scrolls within the page and keeps page 0.
    QVERIFY(pressKey(view, Focus::Page, Qt::Key_Down));
    QVERIFY(bar->value() > 0);
    QCOMPARE(form->ShowPage(), 0);
    // Down at the foot of the page goes on at the top of the next one.
    bar->setValue(bar->maximum());
    // Down with the bar at its foot moves to the next page and puts the bar back at the top.
    pressKey(view, Focus::Page, Qt::Key_Down);
    QCOMPARE(form->ShowPage(), 1);
    QCOMPARE(bar->value(), 0);
    // Up at its top goes back to the foot of the page before.
    pressKey(view, Focus::Page, Qt::Key_Up);
    QCOMPARE(form->ShowPage(), 0);
    QCOMPARE(bar->value(), bar->maximum());
    // The page fits across the view: left and right page.
    pressKey(view, Focus::Page, Qt::Key_Right);
    QCOMPARE(form->ShowPage(), 1);
    pressKey(view, Focus::Page, Qt::Key_Left);
    QCOMPARE(form->ShowPage(), 0);
}

void TestPrintForm::zoomSteps_data()
{
    // Each character of steps is one action, done in order; W presses Page Width.
    QTest::addColumn<QString>("steps"); // + zoom in, - out, 0 Ctrl+0, w / u wheel down / up
    QTest::addColumn<int>("percent");
    QTest::newRow("Ctrl+ from 100%") << QStringLiteral("+") << 110;
    QTest::newRow("Ctrl- from 100%") << QStringLiteral("-") << 90;
    QTest::newRow("three steps in") << QStringLiteral("+++") << 150;
    // Ten steps either way stop at 400% and 10%, the ends of the step list.
    QTest::newRow("stops at the largest step") << QStringLiteral("++++++++++") << 400;
    QTest::newRow("stops at the smallest step") << QStringLiteral("----------") << 10;
    // Two steps out and then Ctrl+0 come back to 100%.
    QTest::newRow("Ctrl+0 back to 100%") << QStringLiteral("--0") << 100;
    QTest::newRow("Ctrl + wheel up") << QStringLiteral("u") << 110;
    // Two wheel notches down from 100% give 90% and then 75%.
    QTest::newRow("Ctrl + wheel down twice") << QStringLiteral("ww") << 75;
    // Page Width gives 124 (80.6 %); the next step out is 75 %.
    QTest::newRow("from Page Width") << QStringLiteral("W-") << 75;
}

void TestPrintForm::zoomSteps()
{
    QFETCH(QString, steps);
    QFETCH(int, percent);
    std::unique_ptr<TPrintForm> form = m_items->builtForm(120);
    auto *view = control<QScrollArea>(*form, "ScrollBox1");
    // The box size makes Page Width give 124 for the W row, as in zoomButtons.
    view->resize(600, 700);
    for (const QChar step : steps) {
        if (step == u'+')
            QVERIFY(pressKey(view, Focus::Page, Qt::Key_Plus, Qt::ControlModifier));
        else if (step == u'-')
            QVERIFY(pressKey(view, Focus::Page, Qt::Key_Minus, Qt::ControlModifier));
        else if (step == u'0')
            QVERIFY(pressKey(view, Focus::Page, Qt::Key_0, Qt::ControlModifier));
        else if (step == u'W')
            trigger(*form, "Button2Click");
        else {
            // An angle delta of 120 is one wheel notch; the sign picks the direction, and the Ctrl
            // modifier makes the wheel zoom instead of scroll.
            QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(),
                              QPoint(0, step == u'u' ? 120 : -120), Qt::NoButton,
                              Qt::ControlModifier, Qt::NoScrollPhase, false);
            // The wheel event goes straight to the canvas, where the pointer would be over the
            // page.
            QApplication::sendEvent(control<TCanvasPanel>(*form, "PreviewPanel"), &wheel);
        }
    }
    QCOMPARE(form->displayPercent(), percent);
    // The canvas width follows the percent: at 75%, 701 x 0.75 = 525.75, shown as 526.
    QCOMPARE(control<TCanvasPanel>(*form, "PreviewPanel")->width(), qRound(701 * percent / 100.0));
    // Zoom stays the divisor form: 10000 / 75 = 133.3, kept as 133; 10000 / 110 = 90.9, kept as
    // 91.
    QCOMPARE(form->Zoom(), qRound(10000.0 / percent));
    // Paging keeps the zoom.
    pressKey(view, Focus::Page, Qt::Key_PageDown);
    QCOMPARE(form->displayPercent(), percent);
    QCOMPARE(control<TCanvasPanel>(*form, "PreviewPanel")->shownPage(), 1);
}

void TestPrintForm::pageIsCentred_data()
{
    QTest::addColumn<QSize>("box");
    QTest::addColumn<int>("button"); // 3 Page Fit, 4 100%
    QTest::addColumn<bool>("fitsAcross");
    QTest::addColumn<bool>("fitsDown");
    // The 100% page is 701 x 978: a 1000 wide box fits it across, 700 high does not fit it down,
    // 1200 does, and 600 x 700 fits it neither way.
    QTest::newRow("page fit") << QSize(600, 700) << 3 << true << true;
    QTest::newRow("page fit in a wide box") << QSize(1200, 700) << 3 << true << true;
    QTest::newRow("100% in a wide box") << QSize(1000, 700) << 4 << true << false;
    QTest::newRow("100% in a large box") << QSize(1000, 1200) << 4 << true << true;
    QTest::newRow("100% in a narrow box") << QSize(600, 700) << 4 << false << false;
}

void TestPrintForm::pageIsCentred()
{
    QFETCH(QSize, box);
    QFETCH(int, button);
    QFETCH(bool, fitsAcross);
    QFETCH(bool, fitsDown);
    std::unique_ptr<TPrintForm> form = m_items->builtForm(120);
    control<QScrollArea>(*form, "ScrollBox1")->resize(box);
    if (button == 3)
        trigger(*form, "Button3Click");
    else
        trigger(*form, "Button4Click");
    // The canvas geometry is taken in the coordinates of the scroll area's contents widget.
    const QRect page = control<TCanvasPanel>(*form, "PreviewPanel")->geometry();
    const QSize view = form->visibleViewSize();
    const QSize contents = control<QScrollArea>(*form, "ScrollBox1")->widget()->size();
    // Across: centred in the view, no scrolling; else 5 pixels from the edge, scrolling.
    if (fitsAcross) {
        // A centre within 2 pixels of the middle allows for rounding an odd leftover.
        QVERIFY(qAbs(page.center().x() * 2 - view.width()) <= 2);
        QCOMPARE(contents.width(), view.width());
    } else {
        // When the page does not fit, a 5 pixel margin is left at the edge and the contents grow
        // past the view so they can scroll.
        QCOMPARE(page.left(), 5);
        QVERIFY(contents.width() > view.width());
    }
    if (fitsDown) {
        QVERIFY(qAbs(page.center().y() * 2 - view.height()) <= 2);
        QCOMPARE(contents.height(), view.height());
    } else {
        QCOMPARE(page.top(), 5);
        QVERIFY(contents.height() > view.height());
    }
    // A scroll bar takes room from the view only when the page needs it.
    const QSize most = control<QScrollArea>(*form, "ScrollBox1")->maximumViewportSize();
    QCOMPARE(view.width() == most.width(), fitsDown);
    QCOMPARE(view.height() == most.height(), fitsAcross);
}

void TestPrintForm::cancelledBuildSaysSo()
{
    // Cancelling at three stored pages leaves four, as in cancelMidBuildKeepsTheBuiltPages, and
    // both texts give that count.
    std::unique_ptr<TPrintForm> form = m_items->cancelledForm(3);
    form->setReportFileName(QStringLiteral("/data/items.qlr"));
    QVERIFY(form->buildWasCancelled());
    QCOMPARE(control<QLabel>(*form, "StatusPanel1")->text(),
             QStringLiteral("Cancelled after 4 pages"));
    // The document title adds the cancelled note to the file's base name; a complete build gives
    // the base name alone.
    QCOMPARE(form->documentTitle(), QStringLiteral("items (cancelled after 4 pages)"));

    // A fresh fixture is used so the complete build does not share the report of the cancelled
    // one.
    ItemReportFixture other;
    std::unique_ptr<TPrintForm> complete = other.builtForm(120);
    complete->setReportFileName(QStringLiteral("/data/items.qlr"));
    QVERIFY(!complete->buildWasCancelled());
    QCOMPARE(control<QLabel>(*complete, "StatusPanel1")->text(), QStringLiteral("Pages : 3"));
    QCOMPARE(complete->documentTitle(), QStringLiteral("items"));
}

void TestPrintForm::exportNamesFollowTheReport_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("suggested");
    QTest::newRow("text beside the report")
        << QStringLiteral("/data/reports/orders.qlr") << QStringLiteral("txt")
        << QStringLiteral("/data/reports/orders.txt");
    QTest::newRow("pdf") << QStringLiteral("/data/reports/orders.qlr") << QStringLiteral("pdf")
                         << QStringLiteral("/data/reports/orders.pdf");
    // Only the extension after the last dot is changed, whatever its case; the dot in the folder
    // name "a.b" stays.
    QTest::newRow("workbook") << QStringLiteral("/data/a.b/Sales.QLR") << QStringLiteral("xlsx")
                              << QStringLiteral("/data/a.b/Sales.xlsx");
    // With no file the report's name, set to "Invoices" in the test, is used, and no folder is put
    // in front.
    QTest::newRow("unsaved report: its name, no folder")
        << QString() << QStringLiteral("pdf") << QStringLiteral("Invoices.pdf");
}

void TestPrintForm::exportNamesFollowTheReport()
{
    QFETCH(QString, fileName);
    QFETCH(QString, extension);
    QFETCH(QString, suggested);
    m_items->report().SetName(QStringLiteral("Invoices"));
    std::unique_ptr<TPrintForm> form = m_items->builtForm(10);
    form->setReportFileName(fileName);
    QCOMPARE(form->suggestedFileName(extension), suggested);
}

void TestPrintForm::findShowsAndMarksMatches()
{
    std::unique_ptr<TPrintForm> form = m_items->builtForm(120);
    auto *bar = control<FindBar>(*form, "findBar");
    auto *canvas = control<TCanvasPanel>(*form, "PreviewPanel");
    QVERIFY(bar->isHidden());
    // Ctrl+F in the canvas opens the find bar; before that it is hidden.
    QVERIFY(pressKey(canvas, Focus::Page, Qt::Key_F, Qt::ControlModifier));
    QVERIFY(!bar->isHidden());

    // "item 7" (any case): Item 7 and Item 70 .. 79, the latter on page 2.
    find(*form, QStringLiteral("item 7"));
    // The search ignores case: "item 7" matches Item 7 and Item 70 to 79, eleven in all; only Item
    // 7 is on page 0, so one mark is shown there.
    QCOMPARE(form->pageSearch().count(), 11);
    QCOMPARE(bar->countText(), QStringLiteral("Match 1 of 11"));
    QCOMPARE(canvas->shownPage(), 0);
    QCOMPARE(canvas->highlights().size(), 1);

    // F3 moves to the second match, the first on page index 1, and the canvas and box follow it
    // there.
    QVERIFY(pressKey(canvas, Focus::Page, Qt::Key_F3));
    QCOMPARE(bar->countText(), QStringLiteral("Match 2 of 11"));
    QCOMPARE(canvas->shownPage(), form->pageSearch().current().page);
    QCOMPARE(canvas->shownPage(), 1);
    QCOMPARE(control<QSpinBox>(*form, "SpinEdit1")->value(), 2);
    // Every match on the page is marked; the current one is the first of them.
    const QList<QRect> marked = canvas->highlights();
    // All ten matches on that page are marked, in the order the search keeps them, with the
    // current one first.
    QCOMPARE(marked, form->pageSearch().boxesOnPage(1));
    QCOMPARE(marked.first(), form->pageSearch().current().box);

    // The search starts on the page shown.
    trigger(*form, "ToolButton6Click");
    find(*form, QStringLiteral("Item 11"));
    QCOMPARE(canvas->shownPage(), 2);
    QCOMPARE(form->pageSearch().current().page, 2);

    // Closing the bar takes the marks away.
    trigger(*form, "hideFindBar");
    QVERIFY(canvas->highlights().isEmpty());
}

void TestPrintForm::findWrapsAndReportsNothingFound()
{
    std::unique_ptr<TPrintForm> form = m_items->builtForm(120);
    auto *bar = control<FindBar>(*form, "findBar");
    auto *canvas = control<TCanvasPanel>(*form, "PreviewPanel");
    trigger(*form, "showFindBar");
    find(*form, QStringLiteral("Item 120"));
    QCOMPARE(bar->countText(), QStringLiteral("Match 1 of 1"));
    QCOMPARE(canvas->shownPage(), 2);
    // With one match, Find Next comes round to that same match, index 0.
    trigger(*form, "findNext"); // wraps onto itself
    QCOMPARE(form->pageSearch().currentIndex(), 0);

    trigger(*form, "ToolButton3Click");
    find(*form, QStringLiteral("Item 11")); // Item 11, 110 .. 119
    QCOMPARE(form->pageSearch().count(), 11);
    // Shift+F3 goes from the first match back to the last, F3 on round to the first.
    QTest::keyClick(canvas, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(bar->countText(), QStringLiteral("Match 11 of 11"));
    QCOMPARE(canvas->shownPage(), 2);
    QTest::keyClick(canvas, Qt::Key_F3);
    QCOMPARE(bar->countText(), QStringLiteral("Match 1 of 11"));
    QCOMPARE(canvas->shownPage(), 0);

    // A search with no match clears the marks and leaves the page shown; Find Next then moves
    // nothing.
    find(*form, QStringLiteral("Madrid"));
    QCOMPARE(bar->countText(), QStringLiteral("No matches"));
    QVERIFY(canvas->highlights().isEmpty());
    QCOMPARE(canvas->shownPage(), 0);
    trigger(*form, "findNext");
    QCOMPARE(canvas->shownPage(), 0);

    // "." and "," are typed in the find bar, not paged with.
    auto *findText = control<QLineEdit>(*form, "findText");
    findText->clear();
    // Typed into the find text, "." and "," stay in the text and do not page, though in the page
    // box "," does.
    QTest::keyClicks(findText, QStringLiteral("1.5,"));
    QCOMPARE(bar->text(), QStringLiteral("1.5,"));
    QCOMPARE(canvas->shownPage(), 0);
}

void TestPrintForm::thumbnailsListThePagesAndShowOne()
{
    std::unique_ptr<TPrintForm> form = m_items->builtForm(120);
    auto *canvas = control<TCanvasPanel>(*form, "PreviewPanel");
    auto *view = control<QScrollArea>(*form, "ScrollBox1");
    auto *thumbnailsButton = control<QToolButton>(*form, "thumbnailsButton");
    // The window is shown and made active so the thumbnail list can take focus later.
    form->resize(1000, 700);
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QVERIFY(!form->thumbnailsVisible()); // the window starts as it always looked
    trigger(*form, "ToolButton5Click"); // page 2 is shown when the thumbnails open
    // F4 opens the thumbnail list; the list picks the row of the page already shown, index 1, and
    // the page view moves right by the list's width.
    QTest::keyClick(canvas, Qt::Key_F4);
    QVERIFY(form->thumbnailsVisible());
    QVERIFY(thumbnailsButton->isChecked());
    auto *thumbnails = control<ThumbnailPanel>(*form, "thumbnailPanel");
    QCOMPARE(thumbnails->pageRows(), 3);
    QCOMPARE(thumbnails->currentIndex().row(), 1);
    QCOMPARE(view->x(), thumbnails->width());

    // Emitting the click signal shows that page and updates the box; First then moves the list's
    // current row back to 0.
    emit thumbnails->pageClicked(2);
    QCOMPARE(canvas->shownPage(), 2);
    QCOMPARE(control<QSpinBox>(*form, "SpinEdit1")->value(), 3);
    trigger(*form, "ToolButton3Click");
    QCOMPARE(thumbnails->currentIndex().row(), 0);

    // The keys in the list go to the page they mark, as in other viewers.
    thumbnails->setFocus(Qt::TabFocusReason);
    // Focus may arrive later, so the check retries until the list has it.
    QTRY_VERIFY(thumbnails->hasFocus());
    // Keys in the list move its current row and show the page of that row: End gives row 2 and
    // page 2, Up gives page 1.
    QTest::keyClick(thumbnails, Qt::Key_End);
    QCOMPARE(thumbnails->currentIndex().row(), 2);
    QCOMPARE(canvas->shownPage(), 2);
    QCOMPARE(control<QSpinBox>(*form, "SpinEdit1")->value(), 3);
    QTest::keyClick(thumbnails, Qt::Key_Up);
    QCOMPARE(canvas->shownPage(), 1);

    // Unchecking the button hides the list and the page view goes back to the left edge.
    thumbnailsButton->click();
    QVERIFY(!form->thumbnailsVisible());
    QCOMPARE(view->x(), 0);
}

QTEST_MAIN(TestPrintForm)
#include "tst_printform.moc"
