// The preview window driven through its handlers: paging, zoom, keys, cancelling a build in
// the middle, and print-only mode.
#include "previewfixture.h"

#include "canvaspanel.h"
#include "registration.h"
#include "scopedprompts.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

class TestPrintForm : public QObject {
    Q_OBJECT

private slots:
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

private:
    std::unique_ptr<ItemReportFixture> m_items;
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

void TestPrintForm::zoomButtons_data()
{
    QTest::addColumn<int>("button"); // 2 Page Width, 3 Page Fit, 4 100%
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QSize>("canvas");
    // 701 / (600 - 34) x 100 = 123.9; the canvas is the page at 100/124.
    QTest::newRow("page width on a 600 wide box") << 2 << 124 << QSize(565, 789);
    // 978 / (700 - 20) x 100 = 143.8
    QTest::newRow("page fit in a 700 high box") << 3 << 144 << QSize(487, 679);
    QTest::newRow("100% after page width") << 4 << 100 << QSize(701, 978);
}

void TestPrintForm::zoomButtons()
{
    QFETCH(int, button);
    QFETCH(int, zoom);
    QFETCH(QSize, canvas);
    std::unique_ptr<TPrintForm> form = m_items->builtForm(10);
    form->ScrollBox1->resize(600, 700);
    form->Button2Click();
    if (button == 3)
        form->Button3Click();
    else if (button == 4)
        form->Button4Click();
    QCOMPARE(form->Zoom(), zoom);
    QCOMPARE(form->PreviewPanel->size(), canvas);
    // The canvas paints the page at its own size: crisp at any zoom.
    QCOMPARE(form->PreviewPanel->scale(), canvas.width() / 701.0);
}

void TestPrintForm::pagingClampsAtBothEnds()
{
    std::unique_ptr<TPrintForm> form = m_items->builtForm(120);
    QCOMPARE(form->PageCount(), 3);
    QCOMPARE(form->PreviewPanel->shownPage(), 0);

    form->ToolButton4Click(); // Prior on the first page
    QCOMPARE(form->ShowPage(), 0);
    QCOMPARE(form->SpinEdit1->value(), 1);

    form->ToolButton6Click(); // Last
    QCOMPARE(form->ShowPage(), 2);
    QCOMPARE(form->SpinEdit1->value(), 3);
    QCOMPARE(form->PreviewPanel->shownPage(), 2);

    form->ToolButton5Click(); // Next on the last page
    QCOMPARE(form->ShowPage(), 2);
    QCOMPARE(form->PreviewPanel->shownPage(), 2);

    form->ToolButton4Click();
    QCOMPARE(form->PreviewPanel->shownPage(), 1);
    form->ToolButton3Click(); // First
    QCOMPARE(form->ShowPage(), 0);
    QCOMPARE(form->SpinEdit1->value(), 1);
    QCOMPARE(form->PreviewPanel->shownPage(), 0);
}

void TestPrintForm::typedPageNumberIsClamped()
{
    std::unique_ptr<TPrintForm> form = m_items->builtForm(120);
    form->SpinEdit1->setValue(99);
    QCOMPARE(form->ShowPage(), 2);
    QCOMPARE(form->SpinEdit1->value(), 3);
    QCOMPARE(form->PreviewPanel->shownPage(), 2);

    form->SpinEdit1->clear(); // an empty box shows nothing new
    QCOMPARE(form->PreviewPanel->shownPage(), 2);
    QCOMPARE(form->ShowPage(), 2);

    form->SpinEdit1->setValue(-5);
    QCOMPARE(form->SpinEdit1->value(), 1);
    QCOMPARE(form->PreviewPanel->shownPage(), 0);
}

void TestPrintForm::pagingAfterPageFitKeepsTheZoom()
{
    std::unique_ptr<TPrintForm> form = m_items->builtForm(120);
    form->ScrollBox1->resize(600, 700);
    form->Button3Click();
    const QSize fitted = form->PreviewPanel->size();
    form->ToolButton5Click();
    form->ToolButton6Click();
    QCOMPARE(form->Zoom(), 144);
    QCOMPARE(form->PreviewPanel->size(), fitted);
    QCOMPARE(form->PreviewPanel->shownPage(), 2);
}

void TestPrintForm::keysPageForwardAndBack()
{
    std::unique_ptr<TPrintForm> form = m_items->builtForm(120);
    QVERIFY(form->FormKeyPress(u'.'));
    QVERIFY(form->FormKeyPress(u'.'));
    QVERIFY(form->FormKeyPress(u'.')); // stays on the last page
    QCOMPARE(form->PreviewPanel->shownPage(), 2);
    QCOMPARE(form->SpinEdit1->value(), 3);
    QVERIFY(form->FormKeyPress(u','));
    QCOMPARE(form->PreviewPanel->shownPage(), 1);
    QVERIFY(!form->FormKeyPress(u'x'));

    // Keys reach the form before the page number box.
    QTest::keyClick(form->SpinEdit1, Qt::Key_Comma, Qt::NoModifier);
    QCOMPARE(form->PreviewPanel->shownPage(), 0);
    QCOMPARE(form->SpinEdit1->value(), 1);
}

void TestPrintForm::ctrlF2ShowsTheSizes()
{
    ScopedPrompts prompts;
    std::unique_ptr<TPrintForm> form = m_items->builtForm(10);
    QVERIFY(!form->FormKeyDown(Qt::Key_F2, Qt::NoModifier));
    QVERIFY(form->FormKeyDown(Qt::Key_F2, Qt::ControlModifier));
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
    QTimer probe;
    probe.setInterval(0);
    connect(&probe, &QTimer::timeout, &form, [&] {
        if (form.isBuilding() && form.PageCount() == 2 && shownDuringBuild < 0) {
            shownDuringBuild = form.PreviewPanel->shownPage();
            form.ToolButton6Click(); // paging works while the build goes on
            pagesThen = form.ShowPage() + 1;
            printEnabledThen = form.BitBtn1->isEnabled();
        }
    });
    probe.start();
    form.startBuild();
    QCOMPARE(shownDuringBuild, 0);
    QCOMPARE(pagesThen, 2);
    QVERIFY(!printEnabledThen);
    QCOMPARE(form.PageCount(), 8);
    QVERIFY(form.BitBtn1->isEnabled());
}

void TestPrintForm::cancelMidBuildKeepsTheBuiltPages()
{
    buildItemReport(m_items->builder());
    TPrintForm form(m_items->report(), QStringLiteral("Items"), nullptr, false);
    QTimer probe;
    probe.setInterval(0);
    connect(&probe, &QTimer::timeout, &form, [&] {
        if (form.isBuilding() && form.PageCount() == 3)
            form.ToolButton7Click();
    });
    probe.start();
    form.startBuild();
    probe.stop();

    QVERIFY(form.Cancelled());
    QVERIFY(!form.isClosed()); // a close request during the build only stops it
    // The walk stopped after the record in hand; the footer closed the last page.
    QCOMPARE(form.PageCount(), 4);
    QVERIFY(!m_items->report().FTables.Objects(0)->Active());
    form.ToolButton6Click();
    QCOMPARE(form.PreviewPanel->shownPage(), 3);
    QVERIFY(form.BitBtn1->isEnabled());

    form.ToolButton7Click(); // after the build: closes
    QVERIFY(form.isClosed());
}

void TestPrintForm::printOnlyClosesByItself()
{
    buildItemReport(m_items->builder());
    TPrintForm form(m_items->report(), QStringLiteral("Items"), nullptr, true);
    const QString pdf = m_dir.filePath(QStringLiteral("printonly.pdf"));
    form.PrintDialog1.outputFileName = pdf;
    form.show(); // the build starts once the window is on screen
    QTRY_VERIFY_WITH_TIMEOUT(form.isClosed(), 20000);
    QVERIFY(!form.isVisible());
    QCOMPARE(form.PageCount(), 8);
    QCOMPARE(pdfPageCount(pdf), 8);
}

QTEST_MAIN(TestPrintForm)
#include "tst_printform.moc"
