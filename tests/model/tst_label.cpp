// The label on the design surface: the origin, background and alignment arithmetic of its
// turned text, and what it paints (checked with pixel probes on images).
#include "editor.h"
#include "labelpainter.h"

#include "designfixture.h"

#include <QPainter>
#include <QTest>

namespace {

// Paints the whole label through its own Paint, control background included, onto a white image
// that is exactly the label's size.
QImage render(TRepLabel &label)
{
    QImage image(label.Width(), label.Height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    label.Paint(painter);
    return image;
}

// Only the label's content (no control background) on a green page, `offset` pixels into it.
QImage renderContent(const TRepLabel &label, const QSize &page, const QPoint &offset = {})
{
    QImage image(page, QImage::Format_RGB32);
    image.fill(Qt::green);
    QPainter painter(&image);
    painter.translate(offset);
    // The painter is given the label's caption and size explicitly. Any pixel it leaves alone
    // stays green, which the tests can tell apart from white, red or dark paint.
    LabelPainter::paint(painter, label, label.LCaption(), label.size());
    return image;
}

// Averages the positions of the dark pixels, so the heavier glyphs pull the result towards them.
// An image with no dark pixels gives (0, 0).
QPointF inkCentroid(const QImage &image)
{
    double x = 0;
    double y = 0;
    int count = 0;
    for (int row = 0; row < image.height(); ++row) {
        for (int column = 0; column < image.width(); ++column) {
            if (isDark(image.pixelColor(column, row))) {
                x += column;
                y += row;
                ++count;
            }
        }
    }
    return count ? QPointF(x / count, y / count) : QPointF();
}

// Counts paint events that reach the watched widget. The event is still passed on, so the widget
// paints as usual.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class TestLabel : public QObject {
    Q_OBJECT

private slots:
    void labelStartsOnItsOwner();
    void textGeometry_data();
    void textGeometry();
    void textLeft_data();
    void textLeft();
    void turnedTextIsCentredOnTheLabel_data();
    void turnedTextIsCentredOnTheLabel();
    void backgroundFillsThePolygon_data();
    void backgroundFillsThePolygon();
    void backgroundIsCutAtTheLastRow();
    void alignmentPlacesTheText_data();
    void alignmentPlacesTheText();
    void shadowIsDrawnAtTheOffsets();
    void pictureIsStretchedOverTheLabel();
    void controlBackgroundIsTheLabelColour();
    void sameAngleDoesNotRepaint();
    void propertiesDialogGoesThroughTheHook();
};

void TestLabel::labelStartsOnItsOwner()
{
    TReportEditor report;
    auto *label = new TRepLabel(&report);
    // A label made with the report as its owner is also parented to it. It starts transparent,
    // captioned "Caption", with CalcStore at zero.
    QCOMPARE(label->Owner(), &report);
    QCOMPARE(label->Parent(), &report);
    QCOMPARE(label->LCaption(), QStringLiteral("Caption"));
    QVERIFY(label->Transparent());
    QCOMPARE(label->CalcStore, 0.0);
}

void TestLabel::textGeometry_data()
{
    QTest::addColumn<int>("angle");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("text");
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<QPolygon>("polygon");

    // Level trace: the centre is (50, 20), and the origin backs off half the text, giving (50−15,
    // 20−5) = (35, 15). The polygon spans the centre ± (30+7)/2 = 18 across and ± (10+5)/2 = 7
    // down, which is x 32..68 and y 13..27.
    QTest::newRow("level text centred") << 0 << QSize(100, 40) << QSize(30, 10) << QPoint(35, 15)
                                        << QPolygon({{32, 13}, {68, 13}, {68, 27}, {32, 27}});
    // Every half is cut towards zero. The centre is (25, 10) and the origin is (25−15, 10−5). The
    // polygon spans 25 ± 38/2 = 19 across and 10 ± 16/2 = 8 down.
    QTest::newRow("odd sizes cut halves towards zero")
        << 0 << QSize(51, 21) << QSize(31, 11) << QPoint(10, 5)
        << QPolygon({{6, 2}, {44, 2}, {44, 18}, {6, 18}});
    // At 90 degrees the text runs upward, so it starts below the centre: the origin is (20−10/2,
    // 50+30/2) = (15, 65). The polygon's halves swap axes, giving 20 ± 7 across and 50 ± 18 down.
    QTest::newRow("turned 90 runs upward from below the middle")
        << 90 << QSize(40, 100) << QSize(30, 10) << QPoint(15, 65)
        << QPolygon({{13, 68}, {13, 32}, {27, 32}, {27, 68}});
    // At 180 degrees the origin is (50+15, 20+5). The polygon is the same rectangle as the level
    // case, listed from the opposite corner.
    QTest::newRow("turned 180 starts right of the middle")
        << 180 << QSize(100, 40) << QSize(30, 10) << QPoint(65, 25)
        << QPolygon({{68, 27}, {32, 27}, {32, 13}, {68, 13}});
    QTest::newRow("turned 45 cuts every term on its own")
        << 45 << QSize(100, 100) << QSize(40, 10) << QPoint(33, 61)
        << QPolygon({{29, 61}, {61, 29}, {71, 39}, {39, 71}});
    // The centre is (30, 6), so the origin row is 6−7 = −1. The polygon would reach row 6+9 = 15,
    // but its lower edge is held at row 11, the box's last row.
    QTest::newRow("taller text than box is cut at the last row")
        << 0 << QSize(60, 12) << QSize(40, 14) << QPoint(10, -1)
        << QPolygon({{7, -3}, {53, -3}, {53, 11}, {7, 11}});
}

void TestLabel::textGeometry()
{
    QFETCH(int, angle);
    QFETCH(QSize, box);
    QFETCH(QSize, text);
    QFETCH(QPoint, origin);
    QFETCH(QPolygon, polygon);
    TRepLabel label;
    label.SetAngle(angle);
    // SetAngle fills FCosAngle and FSinAngle, and the two static helpers read only these values
    // and the sizes, so the geometry is checked without painting.
    QCOMPARE(LabelPainter::textOrigin(box, text, label.FCosAngle, label.FSinAngle), origin);
    QCOMPARE(LabelPainter::backgroundPolygon(box, text, label.FCosAngle, label.FSinAngle), polygon);
}

void TestLabel::textLeft_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("textWidth");
    QTest::addColumn<int>("left");
    QTest::newRow("left starts at 0") << int(taLeftJustify) << 30 << 0;
    QTest::newRow("right ends at the right edge") << int(taRightJustify) << 30 << 20;
    QTest::newRow("right and wider than the label starts before it")
        << int(taRightJustify) << 80 << -30;
    QTest::newRow("centre keeps the turned origin") << int(taCenter) << 30 << 7;
}

void TestLabel::textLeft()
{
    QFETCH(int, alignment);
    QFETCH(int, textWidth);
    QFETCH(int, left);
    // The label is 50 wide and the turned origin is 7. Left alignment gives 0, right alignment
    // gives 50 minus the text width (20 for 30, −30 for 80), and centre alignment returns the
    // origin unchanged.
    QCOMPARE(LabelPainter::textLeft(TAlignment(alignment), 50, textWidth, 7), left);
}

void TestLabel::turnedTextIsCentredOnTheLabel_data()
{
    QTest::addColumn<int>("angle");
    QTest::addColumn<bool>("upright");
    // The heavy "HH" comes before the light ".", so the ink leans to where the text starts.
    QTest::addColumn<QPointF>("startDirection");
    QTest::newRow("level, starts at the left") << 0 << false << QPointF(-1, 0);
    // Image rows grow downward, so text that runs upward starts lower, in the direction (0, 1).
    QTest::newRow("turned 90, runs upward") << 90 << true << QPointF(0, 1);
    QTest::newRow("turned 270, runs downward") << 270 << true << QPointF(0, -1);
}

void TestLabel::turnedTextIsCentredOnTheLabel()
{
    QFETCH(int, angle);
    QFETCH(bool, upright);
    QFETCH(QPointF, startDirection);
    TRepLabel label;
    label.SetBounds(0, 0, 160, 160);
    label.SetLCaption(QStringLiteral("HH."));
    TFont font = label.Font();
    font.SetHeight(-32);
    label.SetFont(font);
    label.SetAngle(angle);
    label.SetAlignMent(taCenter);

    const QImage image = render(label);
    const QRect ink = inkBounds(image, isDark);
    QVERIFY(!ink.isEmpty());
    // The label is 160 square, so its middle is (80, 80). The ink box may sit up to 3 pixels off
    // it.
    const QPointF centre = QRectF(ink).center();
    QVERIFY2(qAbs(centre.x() - 80) <= 3 && qAbs(centre.y() - 80) <= 3,
             qPrintable(QStringLiteral("ink centred at %1, %2").arg(centre.x()).arg(centre.y())));
    QCOMPARE(ink.height() > ink.width(), upright);
    // The centroid's offset from the ink box's centre must point along the start direction by more
    // than one pixel.
    const QPointF lean = inkCentroid(image) - centre;
    QVERIFY2(QPointF::dotProduct(lean, startDirection) > 1,
             qPrintable(QStringLiteral("ink leans %1, %2").arg(lean.x()).arg(lean.y())));
}

void TestLabel::backgroundFillsThePolygon_data()
{
    QTest::addColumn<bool>("transparent");
    QTest::newRow("opaque label fills its polygon") << false;
    QTest::newRow("transparent label fills nothing") << true;
}

void TestLabel::backgroundFillsThePolygon()
{
    QFETCH(bool, transparent);
    TRepLabel label;
    label.SetBounds(0, 0, 120, 40);
    label.SetLCaption(QStringLiteral("Hi there"));
    label.SetColor(clRed);
    label.SetTransparent(transparent);
    label.SetAlignMent(taCenter); // left-aligned text would start at 0, outside the polygon
    const QImage image = renderContent(label, label.size());
    const QRect red = inkBounds(image, isReddish);
    if (transparent) {
        QVERIFY(red.isEmpty());
        return;
    }
    // 7 wider and 5 higher than the text (plus the outline's last pixel when the halves are
    // whole), centred on the label.
    const QSize text = LabelPainter::textSize(label.Font().toQFont(), label.LCaption());
    QVERIFY2(red.width() == text.width() + 7 || red.width() == text.width() + 8,
             qPrintable(QStringLiteral("%1 wide for text %2").arg(red.width()).arg(text.width())));
    QVERIFY(red.height() == text.height() + 5 || red.height() == text.height() + 6);
    // The label is 120 by 40, so a centred polygon has its centre at (60, 20).
    QCOMPARE(red.center(), QPoint(60, 20));
    // Filled, not only outlined: the polygon's corners and the middle of its left edge.
    for (const QPoint &probe :
         {red.topLeft(), red.bottomRight(), QPoint(red.left() + 1, red.center().y())})
        QCOMPARE(image.pixelColor(probe), QColor(Qt::red));
    // One pixel left of the polygon is still green, so the fill stops at the polygon and does not
    // cover the whole label.
    QCOMPARE(image.pixelColor(red.left() - 1, red.center().y()), QColor(Qt::green));
}

void TestLabel::backgroundIsCutAtTheLastRow()
{
    TRepLabel label;
    label.SetBounds(0, 0, 80, 12);
    label.SetLCaption(QStringLiteral("Tall"));
    TFont font = label.Font();
    font.SetHeight(-20);
    label.SetFont(font);
    label.SetColor(clRed);
    label.SetTransparent(false);
    // The page is taller than the label: nothing of the background may land below row 11.
    const QImage image = renderContent(label, QSize(80, 30));
    // The label's last row is still red, so the cut falls exactly at row 11 and not above it.
    QCOMPARE(image.pixelColor(40, 11), QColor(Qt::red));
    QCOMPARE(inkBounds(image, isReddish).bottom(), 11);
}

void TestLabel::alignmentPlacesTheText_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("startsBeforeTheLabel");
    QTest::addColumn<bool>("startsAtTheLeftEdge");
    QTest::addColumn<bool>("endsAtTheRightEdge");
    QTest::newRow("left") << int(taLeftJustify) << QStringLiteral("Short") << false << true
                          << false;
    QTest::newRow("right") << int(taRightJustify) << QStringLiteral("Short") << false << false
                           << true;
    QTest::newRow("right, wider than the label")
        << int(taRightJustify) << QStringLiteral("A much longer caption") << true << false << true;
}

void TestLabel::alignmentPlacesTheText()
{
    QFETCH(int, alignment);
    QFETCH(QString, caption);
    QFETCH(bool, startsBeforeTheLabel);
    QFETCH(bool, startsAtTheLeftEdge);
    QFETCH(bool, endsAtTheRightEdge);
    TRepLabel label;
    label.SetBounds(0, 0, 60, 20);
    label.SetLCaption(caption);
    label.SetAlignMent(TAlignment(alignment));
    // The label sits 100 pixels into a wide page, so text left of it stays visible.
    const QImage image = renderContent(label, QSize(300, 20), QPoint(100, 0));
    const QRect ink = inkBounds(image, isDark);
    QVERIFY(!ink.isEmpty());
    // Text that starts left of column 100 has begun before the label. A left edge within 3 pixels
    // of 100 counts as the label's left edge, and a right edge in columns 155..159 counts as
    // ending at the label's right edge, 159.
    QCOMPARE(ink.left() < 100, startsBeforeTheLabel);
    QCOMPARE(ink.left() >= 100 && ink.left() <= 103, startsAtTheLeftEdge);
    QCOMPARE(ink.right() >= 155 && ink.right() < 160, endsAtTheRightEdge);
}

void TestLabel::shadowIsDrawnAtTheOffsets()
{
    TRepLabel label;
    label.SetBounds(0, 0, 120, 40);
    label.SetLCaption(QStringLiteral("Shade"));
    TFont font = label.Font();
    font.SetHeight(-24);
    font.SetColor(clBlack);
    label.SetFont(font);
    // The shadow is drawn in red, shifted by XOffs and YOffs, and the black text is drawn over it.
    label.Text3D = true;
    label.XOffs = 2;
    label.YOffs = 2;
    label.ShadowColor = clRed;
    const QImage image = renderContent(label, label.size());
    const QRect text = inkBounds(image, isDark);
    const QRect shadow = inkBounds(image, isReddish);
    QVERIFY(!text.isEmpty() && !shadow.isEmpty());
    // The text covers the shadow's top-left; its bottom-right sticks out by the offsets.
    QVERIFY(qAbs(shadow.right() - (text.right() + 2)) <= 1);
    QVERIFY(qAbs(shadow.bottom() - (text.bottom() + 2)) <= 1);
}

void TestLabel::pictureIsStretchedOverTheLabel()
{
    TRepLabel label;
    label.SetBounds(0, 0, 40, 20);
    // An empty caption leaves no text ink, so only the picture is probed.
    label.SetLCaption(QString());
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    label.Pic().setImage(picture);
    const QImage image = render(label);
    // A 2 by 2 picture reaches both far corners of the 40 by 20 label, so it is scaled to the
    // label, not drawn at its own size.
    QCOMPARE(image.pixelColor(1, 1), QColor(Qt::blue));
    QCOMPARE(image.pixelColor(38, 18), QColor(Qt::blue));
}

void TestLabel::controlBackgroundIsTheLabelColour()
{
    // Pressing a label shows it black: the control's background is its Color.
    TRepLabel label;
    label.SetColor(clBlack);
    label.SetLCaption(QString());
    const QImage image = render(label);
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::black));
    // Both corner probes rely on a label of at least 50 by 20 pixels, since no bounds are set.
    QCOMPARE(image.pixelColor(49, 19), QColor(Qt::black));
}

void TestLabel::sameAngleDoesNotRepaint()
{
    TRepLabel label;
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    PaintCounter counter;
    // The filter is installed after the window is exposed, so the first paint on show is not
    // counted.
    label.installEventFilter(&counter);
    label.SetAngle(45);
    QTRY_COMPARE(counter.paints, 1);
    // Setting the same angle again must schedule no paint. After a 50 ms wait the count is still
    // the single paint caused by the first change.
    label.SetAngle(45);
    QTest::qWait(50);
    QCOMPARE(counter.paints, 1);
}

void TestLabel::propertiesDialogGoesThroughTheHook()
{
    TRepLabel label;
    // With no hook bound, DoRepLabelProps does nothing. Once a hook is bound, it receives the
    // label being edited.
    label.DoRepLabelProps(); // unbound: nothing happens
    QList<TRepLabel *> opened;
    TRepLabel::repLabelPropsHook() = [&opened](TRepLabel &edited) { opened.append(&edited); };
    label.DoRepLabelProps();
    // The hook is cleared so that no later code can call a lambda holding a reference to this
    // test's local list.
    TRepLabel::repLabelPropsHook() = nullptr;
    QCOMPARE(opened, QList<TRepLabel *>{&label});
}

QTEST_MAIN(TestLabel)
#include "tst_label.moc"
