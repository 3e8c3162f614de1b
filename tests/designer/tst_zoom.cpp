// The zoom of the design surface: Ctrl with the wheel and Ctrl+plus, Ctrl+minus and Ctrl+0
// change what the screen shows between 25 % and 400 %; the rulers, the grid, the mouse and the
// status bar follow; the report and its file never change.
#include "componentstreamer.h"
#include "designerfixture.h"
#include "modalexec.h"
#include "rulers.h"

#include <QLabel>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace {

QString reportText(const TReportEditor &report)
{
    QString text = ComponentStreamer::toText(report);
    for (const TRepEdit *band : report.Bands())
        text += u"%1 %2\n"_s.arg(band->Name(),
                                 QString::fromLatin1(band->FSettings.toBytes().toHex()));
    return text;
}

void ctrlWheel(QWidget *widget, int notches)
{
    const QPointF at(widget->rect().center());
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// Drags `label` with the left button from `from` to `to`, points of its band's widget. The
// events go to the label, which holds the mouse while the button is down, at the pointer's
// place on the label as the label moves along.
void drag(TRepLabel *label, QPoint from, QPoint to)
{
    const auto onLabel = [label](QPoint onBand) { return onBand - label->pos(); };
    QTest::mouseMove(label, onLabel(from));
    QTest::mousePress(label, Qt::LeftButton, {}, onLabel(from));
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(label, onLabel(from + (to - from) * step / 4));
    QTest::mouseRelease(label, Qt::LeftButton, {}, onLabel(to));
    QCoreApplication::processEvents();
}

QString zoomShown(const TRepForm &form)
{
    return control<QLabel>(form, "ZoomLabel")->text();
}

// The designer on the small report, shown and active so that its shortcuts work.
TRepForm &openSmallReport(DesignerFixture &fixture)
{
    TRepForm &form = fixture.open();
    form.loadReport(saveSmallReport(fixture.path(u"small.QLR"_s)));
    form.show();
    form.activateWindow();
    return form;
}

} // namespace

class TestZoom : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerDesignerClasses(); }

    void keysAndWheelStepWithinTheLimits_data();
    void keysAndWheelStepWithinTheLimits();
    void zoomChangesTheScreenNotTheReport();
    void dragMovesByScreenPixelsOverZoom_data();
    void dragMovesByScreenPixelsOverZoom();
    void pointerAndNewLabelsInReportUnits();
    void gridAndRulersFollowTheZoom();
};

void TestZoom::keysAndWheelStepWithinTheLimits_data()
{
    QTest::addColumn<std::function<void(TRepForm &)>>("gesture");
    QTest::addColumn<QStringList>("shown"); // after each of five gestures

    const auto key = [](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        return std::function<void(TRepForm &)>(
            [=](TRepForm &form) { QTest::keyClick(&form, key, modifiers); });
    };
    QTest::newRow("Ctrl+plus") << key(Qt::Key_Plus, Qt::ControlModifier)
                               << QStringList{u"125 %"_s, u"150 %"_s, u"200 %"_s, u"300 %"_s,
                                              u"400 %"_s};
    QTest::newRow("Ctrl+= (plus without Shift)")
        << key(Qt::Key_Equal, Qt::ControlModifier)
        << QStringList{u"125 %"_s, u"150 %"_s, u"200 %"_s, u"300 %"_s, u"400 %"_s};
    QTest::newRow("Ctrl+minus") << key(Qt::Key_Minus, Qt::ControlModifier)
                                << QStringList{u"75 %"_s, u"67 %"_s, u"50 %"_s, u"33 %"_s,
                                               u"25 %"_s};
    QTest::newRow("Ctrl+wheel up") << std::function<void(TRepForm &)>([](TRepForm &form) {
        ctrlWheel(surface(form)->Bands().first(), 1);
    }) << QStringList{u"125 %"_s, u"150 %"_s, u"200 %"_s, u"300 %"_s, u"400 %"_s};
    QTest::newRow("Ctrl+wheel down, two notches")
        << std::function<void(TRepForm &)>([](TRepForm &form) { ctrlWheel(surface(form), -2); })
        << QStringList{u"67 %"_s, u"33 %"_s, u"25 %"_s, u"25 %"_s, u"25 %"_s};
}

// Each gesture takes one step of the zoom (the wheel one per notch) and stops at 25 % and
// 400 %; Ctrl+0 is 100 % again. The surface's widgets follow the zoom.
void TestZoom::keysAndWheelStepWithinTheLimits()
{
    QFETCH(std::function<void(TRepForm &)>, gesture);
    QFETCH(QStringList, shown);
    DesignerFixture fixture;
    TRepForm &form = openSmallReport(fixture);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(zoomShown(form), u"100 %"_s);

    QStringList seen;
    for (int i = 0; i < 5; ++i) {
        gesture(form);
        seen << zoomShown(form);
    }
    QCOMPARE(seen, shown);
    TReportEditor *report = surface(form);
    const double zoom = form.zoomPercent() / 100.0;
    QCOMPARE(report->zoom(), zoom);
    QCOMPARE(report->width(), qRound(TReportEditor::DefaultWidth * zoom));
    QCOMPARE(report->Width(), TReportEditor::DefaultWidth);

    QTest::keyClick(&form, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(zoomShown(form), u"100 %"_s);
    QCOMPARE(report->width(), TReportEditor::DefaultWidth);
}

// Zooming in and out leaves the report as it was: its text form, every stored position and
// the file a Save writes at 200 % are those at 100 %, while the labels show twice as large. No
// undo step is made.
void TestZoom::zoomChangesTheScreenNotTheReport()
{
    DesignerFixture fixture;
    TRepForm &form = openSmallReport(fixture);
    TReportEditor *report = surface(form);
    const QString text = reportText(*report);
    trigger(form, "Save1Click");
    const QByteArray saved = fileBytes(form.reportFileName());
    TRepLabel *title = report->Bands().first()->Labels().first(); // 10, 10, 80 x 18

    trigger(form, "ZoomIn1Click");
    trigger(form, "ZoomIn1Click");
    trigger(form, "ZoomIn1Click");
    QCOMPARE(form.zoomPercent(), 200);
    QCOMPARE(title->BoundsRect(), QRect(10, 10, 80, 18));
    QCOMPARE(title->geometry(), QRect(20, 20, 160, 36));
    QCOMPARE(reportText(*report), text);
    trigger(form, "Save1Click");
    QCOMPARE(fileBytes(form.reportFileName()), saved);

    for (int i = 0; i < 7; ++i)
        trigger(form, "ZoomOut1Click");
    QCOMPARE(form.zoomPercent(), 33);
    QCOMPARE(reportText(*report), text);
    trigger(form, "ActualSize1Click");
    QCOMPARE(title->geometry(), QRect(10, 10, 80, 18));
    QCOMPARE(reportText(*report), text);
    QVERIFY(!findCommand(form, "Undo1Click")->isEnabled());
    QVERIFY(!form.isReportChanged());
}

void TestZoom::dragMovesByScreenPixelsOverZoom_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<QPoint>("screenPixels");
    QTest::addColumn<QPoint>("moved"); // in the report's units
    QTest::newRow("200 %") << 200 << QPoint(20, 10) << QPoint(10, 5);
    QTest::newRow("400 %") << 400 << QPoint(40, 0) << QPoint(10, 0);
    QTest::newRow("50 %") << 50 << QPoint(15, 5) << QPoint(30, 10);
    QTest::newRow("100 %") << 100 << QPoint(17, 3) << QPoint(17, 3);
}

// A label dragged by so many screen pixels moves by those pixels over the zoom; its file
// then differs from the file at 100 % only in that label's place.
void TestZoom::dragMovesByScreenPixelsOverZoom()
{
    QFETCH(int, percent);
    QFETCH(QPoint, screenPixels);
    QFETCH(QPoint, moved);
    DesignerFixture fixture;
    TRepForm &form = openSmallReport(fixture);
    while (form.zoomPercent() < percent)
        trigger(form, "ZoomIn1Click");
    while (form.zoomPercent() > percent)
        trigger(form, "ZoomOut1Click");
    TRepLabel *subtitle = surface(form)->Bands().first()->Labels().at(1); // 10, 30, 80 x 18
    const QPoint middle = subtitle->geometry().center();

    drag(subtitle, middle, middle + screenPixels);

    QCOMPARE(subtitle->BoundsRect(), QRect(QPoint(10, 30) + moved, QSize(80, 18)));
    QCOMPARE(findCommand(form, "Undo1Click")->text(), u"&Undo Move"_s);
    trigger(form, "ActualSize1Click");
    QCOMPARE(subtitle->geometry(), QRect(QPoint(10, 30) + moved, QSize(80, 18)));
}

// The status bar shows where the pointer is on the report, and a click with a label tool
// places the label there, in the report's units at any zoom.
void TestZoom::pointerAndNewLabelsInReportUnits()
{
    DesignerFixture fixture;
    TRepForm &form = openSmallReport(fixture);
    for (int i = 0; i < 3; ++i)
        trigger(form, "ZoomIn1Click");
    TRepEdit *header = surface(form)->Bands().first();

    QTest::mouseMove(header, QPoint(132, 66));
    QCOMPARE(control<QLabel>(form, "PointerLabel")->text(), u"x 2.00  y 1.00"_s);

    trigger(form, "ToolButton5Click");
    const ScopedModalDriver driver([](QDialog &) { return int(QDialog::Rejected); });
    QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(400, 81));
    QCoreApplication::processEvents();
    const TRepLabel *added = header->Labels().last();
    QCOMPARE(added->BoundsRect().topLeft(), QPoint(200, 40));
    QCOMPARE(added->pos(), QPoint(400, 80));
}

// The grid stays one pixel wide and as far apart as the zoom makes it, thinned where its lines
// would run together; the rulers' numbers stand 33 report pixels apart at every zoom.
void TestZoom::gridAndRulersFollowTheZoom()
{
    DesignerFixture fixture;
    TRepForm &form = openSmallReport(fixture);
    TReportEditor *report = surface(form);
    report->ResizeGrid(10, 10);
    const auto gridColumns = [report] {
        QList<int> columns;
        const QImage &grid = report->FGridBitmap;
        // A row of the picture between two horizontal lines.
        const int y = 3;
        for (int x = 0; x < 60 && x < grid.width(); ++x) {
            if (grid.pixelColor(x, y) == QColor(0xC0, 0xC0, 0xC0))
                columns << x + grid.offset().x();
        }
        return columns;
    };
    QCOMPARE(gridColumns(), (QList<int>{10, 20, 30, 40, 50}));
    for (int i = 0; i < 3; ++i)
        trigger(form, "ZoomIn1Click");
    QCOMPARE(gridColumns(), (QList<int>{20, 40}));
    while (form.zoomPercent() > 25)
        trigger(form, "ZoomOut1Click");
    // 2.5 pixels apart would be a grey page: every second line, 5 pixels apart.
    QCOMPARE(gridColumns(), (QList<int>{5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55}));

    const auto numbered = [](double zoom) {
        QList<QPair<int, int>> shown;
        for (const Rulers::Tick &tick : Rulers::ticks(140, zoom)) {
            if (tick.numbered && tick.labelled)
                shown << qMakePair(tick.number, tick.position);
        }
        return shown;
    };
    QCOMPARE(numbered(1.0), (QList<QPair<int, int>>{{0, 1}, {1, 34}, {2, 67}, {3, 100}, {4, 133}}));
    QCOMPARE(numbered(2.0), (QList<QPair<int, int>>{{0, 1}, {1, 67}, {2, 133}}));
    // At 25 % the numbers would touch: every second one.
    QCOMPARE(numbered(0.25),
             (QList<QPair<int, int>>{{0, 1},
                                     {2, 18},
                                     {4, 34},
                                     {6, 51},
                                     {8, 67},
                                     {10, 84},
                                     {12, 100},
                                     {14, 117},
                                     {16, 133}}));
    QCOMPARE(Rulers::ticks(34, 0.25).size(), 4); // long marks only: 1, 9, 18, 26
}

QTEST_MAIN(TestZoom)
#include "tst_zoom.moc"
