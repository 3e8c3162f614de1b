// Drawing stored pages: band geometry with fixed rounding at any scale, text items
// painted like their labels, pictures, and the widgets that show pages in a window.
#include "bandgeometry.h"
#include "editor.h"
#include "golden.h"
#include "labelappearance.h"
#include "pagefixture.h"
#include "pagepainter.h"
#include "pagestore.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool isInk(QRgb pixel)
{
    // Pixels darker than mid-grey count as ink, so light anti-aliased fringes are left out. Pure
    // red has a grey value of 87 and counts too, which is why the shadow test filters red out
    // itself.
    return qGray(pixel) < 128;
}

// Bounds of the pixels for which `ink` holds within `area`; empty when none.
template <class Predicate> QRect inkBounds(const QImage &image, const QRect &area, Predicate ink)
{
    // Starts as a null rectangle. Uniting a null QRect with a pixel gives that pixel, so the first
    // hit sets the bounds, and with no hit the result stays empty.
    QRect bounds;
    // Clipping to the image keeps `pixel()` inside the image even when a caller's area reaches
    // past it.
    const QRect clipped = area & image.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            if (ink(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

QRect darkBounds(const QImage &image, const QRect &area)
{
    return inkBounds(image, area, isInk);
}

QImage solidImage(int width, int height, QRgb color)
{
    // Solid pictures make each pixel of a stretched picture item the same colour, so tests can
    // match colours exactly.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

} // namespace

class TestPagePainter : public QObject {
    Q_OBJECT

private slots:
    void emptyPageIsWhite_data();
    void emptyPageIsWhite();
    void unknownTagsAreNotDrawn();
    void itemKindDecidesTextOrPicture();
    void laterPictureLiesBehind();
    void pagesDrawnInAnyOrder();
    void nonTransparentEmptyLabelShowsRectangle();
    void doubleTopBorder_data();
    void doubleTopBorder();
    void borderTableAtScale();
    void rasterise_data();
    void rasterise();
    void backgroundRoundsHalfToEven();
    void alignment_data();
    void alignment();
    void angle90WritesUpwardsAboutCentre();
    void shadowAtOffsets();
    void textClippedToLabel();
    void fitsWidthAgreesWithMeasuring();
    void labelsKeepTheirColoursAcrossStateChanges();
    void sameOutputAtScaleTwo();
    void pdfKeepsTextAsText();
    void showcaseGoldenImage();
};

void TestPagePainter::emptyPageIsWhite_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("actual size") << 1.0;
    QTest::newRow("zoomed out") << 0.5;
    QTest::newRow("printer enlargement") << 2.5;
}

// Two page breaks in a row store a page without items or bands: it draws nothing but paper.
void TestPagePainter::emptyPageIsWhite()
{
    QFETCH(double, scale);
    PageFixture page;
    // The band is defined but no band entry is stored, so nothing of it may appear.
    page.addBand(1, 40, clYellow);
    const QImage image = page.render(TStore(), TPStore(), scale);
    // The drawn page is the fixture's 200 x 150 page scaled and rounded: for example, 2.5 gives
    // 500 x 375 and 0.5 gives 100 x 75.
    QCOMPARE(image.size(), QSize(qRound(200 * scale), qRound(150 * scale)));
    QVERIFY(allPixels(image, image.rect(), White));
}

void TestPagePainter::unknownTagsAreNotDrawn()
{
    PageFixture page;
    TRepEdit *band = page.addBand(1, 40, clYellow);
    TRepLabel *label = page.addLabel(band, 10, QRect(0, 0, 100, 20));
    // A non-transparent red label would leave a red rectangle if any item were matched to it by
    // mistake.
    label->SetTransparent(false);
    label->SetColor(clRed);

    TStore items;
    // Tags 99 and 98 belong to no label, and the band entry below names band 77, which does not
    // exist. All three must be skipped, leaving the page white.
    items.addText(u"WWWW", 99, 0, 0, 100, 20);
    items.addPicture(solidImage(4, 4, Black), 98, 30, 0, 10, 10);
    TPStore bands;
    bands.add(50, 77);
    const QImage image = page.render(items, bands);
    QVERIFY(allPixels(image, image.rect(), White));
}

// The pictures entry decides the kind: a text "Bob" is written, a picture item is stretched
// over its label's Width x Height (not the item's) at the item's position.
void TestPagePainter::itemKindDecidesTextOrPicture()
{
    PageFixture page;
    TRepEdit *band = page.addBand(1, 100);
    page.addLabel(band, 10, QRect(0, 0, 60, 20));
    page.addLabel(band, 11, QRect(0, 0, 30, 16));

    TStore items;
    // Item arguments are tag, top, left, width, height. The picture sits at top 50 and left 40 and
    // is stretched to its label's 30 x 16, giving QRect(40, 50, 30, 16); the item's own 5 x 5 is
    // ignored.
    items.addPicture(solidImage(3, 2, qRgb(0, 0, 255)), 11, 50, 40, 5, 5); // the page's first item
    items.addText(u"Bob", 10, 10, 10, 60, 20);
    const QImage image = page.render(items, TPStore());

    const QRect text = darkBounds(image, QRect(10, 10, 60, 20));
    QVERIFY2(text.width() > 15 && text.height() > 6, "the text Bob is written");
    // An exact colour match: every pixel of the stretched solid picture must stay pure blue, with
    // none outside its rectangle.
    const QRect blue = inkBounds(image, image.rect(), [](QRgb p) { return p == qRgb(0, 0, 255); });
    QCOMPARE(blue, QRect(40, 50, 30, 16));
}

// Each picture control went behind all others when created, so the first picture is on top;
// texts are in front of every picture.
void TestPagePainter::laterPictureLiesBehind()
{
    PageFixture page;
    TRepEdit *band = page.addBand(1, 100);
    page.addLabel(band, 10, QRect(0, 0, 40, 40));
    page.addLabel(band, 11, QRect(0, 0, 40, 40));
    page.addLabel(band, 12, QRect(0, 0, 40, 20));

    TStore items;
    // The text is stored before both pictures.
    items.addText(u"WWW", 12, 10, 10, 40, 20);
    // Red covers 10..49 in both directions and green covers 20..59. They overlap from 20 to 49, so
    // pixel 45,45 shows which picture lies on top and 55,55 is green only.
    items.addPicture(solidImage(2, 2, qRgb(255, 0, 0)), 10, 10, 10, 40, 40);
    items.addPicture(solidImage(2, 2, qRgb(0, 255, 0)), 11, 20, 20, 40, 40);
    const QImage image = page.render(items, TPStore());

    QCOMPARE(image.pixel(45, 45), qRgb(255, 0, 0)); // overlap: the first picture
    QCOMPARE(image.pixel(55, 55), qRgb(0, 255, 0));
    QVERIFY(!darkBounds(image, QRect(10, 10, 40, 20)).isEmpty()); // text over the pictures
}

void TestPagePainter::pagesDrawnInAnyOrder()
{
    PageFixture page;
    TRepEdit *header = page.addBand(1, 30, clAqua);
    header->FSettings.Borders = borderBit(pbBottom) | borderBit(pbLeft);
    TRepEdit *detail = page.addBand(2, 20, clYellow);
    detail->FSettings.Borders = borderBit(pbTop);
    page.addLabel(header, 10, QRect(5, 5, 100, 20));
    TRepLabel *filled = page.addLabel(detail, 11, QRect(5, 2, 80, 16));
    filled->SetTransparent(false);
    filled->SetColor(clLime);

    PageStore pages;
    // Page n holds the header plus n detail rows, so the three pages differ in how much they draw.
    for (int number = 1; number <= 3; ++number) {
        TStore items;
        TPStore bands;
        bands.add(0, 1);
        items.addText(QStringLiteral("Page %1").arg(number), 10, 5, 5, 100, 20);
        for (int row = 0; row < number; ++row) {
            // Detail rows at 30, 50 and 70, right under the 30-high header. Each row's text is 2
            // lower, matching its label's offset.
            bands.add(30 + 20 * row, 2);
            items.addText(QString::number(row), 11, 32 + 20 * row, 5, 80, 16);
        }
        pages.StorePage(std::move(items), std::move(bands));
    }

    const PagePainter painter(page.report);
    // `again` shares `first`'s data until the fills detach it. Both start grey, so any pixel a
    // paint leaves untouched compares equal.
    QImage first(painter.scaledPageSize(1.0), QImage::Format_RGB32);
    QImage again = first;
    first.fill(Gray);
    again.fill(Gray);
    {
        QPainter device(&first);
        painter.paintPage(device, pages.items(0), pages.bands(0), 1.0);
    }
    {
        QPainter device(&again);
        // Page 2 is drawn first and page 0 over it. Matching page 0 drawn alone requires
        // `paintPage` to cover the whole page and carry nothing over from an earlier call.
        painter.paintPage(device, pages.items(2), pages.bands(2), 1.0);
        painter.paintPage(device, pages.items(0), pages.bands(0), 1.0);
    }
    QCOMPARE(again, first);
}

void TestPagePainter::nonTransparentEmptyLabelShowsRectangle()
{
    PageFixture page;
    TRepEdit *band = page.addBand(1, 60);
    TRepLabel *label = page.addLabel(band, 10, QRect(0, 0, 50, 12));
    label->SetTransparent(false);
    label->SetColor(clRed);

    TStore items;
    // An empty text at top 30, left 20 still fills its non-transparent label, giving the red
    // QRect(20, 30, 50, 12).
    items.addText(u"", 10, 30, 20, 50, 12);
    TPStore bands;
    bands.add(0, 1);
    const QImage image = page.render(items, bands);
    const QRect red = inkBounds(image, image.rect(), [](QRgb p) { return p == qRgb(255, 0, 0); });
    QCOMPARE(red, QRect(20, 30, 50, 12));
    // The whole rectangle must be red, not just its bounds.
    QVERIFY(allPixels(image, red, qRgb(255, 0, 0)));
}

void TestPagePainter::doubleTopBorder_data()
{
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<QList<int>>("blackRows");
    QTest::addColumn<QList<int>>("bandRows");

    // The band starts at 40: the first line is centred on row 40, the second on row
    // 40 + width + 1, so one band-coloured row lies between them.
    QTest::newRow("width 1") << 1 << QList<int>{40, 42} << QList<int>{41, 43};
    // Width 2: the line centred on 40 covers 39..40 and the one centred on 43 covers 42..43,
    // leaving rows 41 and 44 yellow. The pen reaches above the band's first row.
    QTest::newRow("width 2") << 2 << QList<int>{39, 40, 42, 43} << QList<int>{41, 44};
    // Width 3: the lines cover 39..41 and 43..45 (centres 40 and 44), leaving rows 42 and 46
    // yellow.
    QTest::newRow("width 3") << 3 << QList<int>{39, 40, 41, 43, 44, 45} << QList<int>{42, 46};
}

void TestPagePainter::doubleTopBorder()
{
    QFETCH(int, penWidth);
    QFETCH(QList<int>, blackRows);
    QFETCH(QList<int>, bandRows);

    PageFixture page;
    TRepEdit *band = page.addBand(1, 30, clYellow);
    band->FSettings.Borders = borderBit(pbTop);
    // Style 1 is the double line that this test expects.
    band->FSettings.TopStyle = 1;
    band->FSettings.TopWidth = penWidth;
    TPStore bands;
    bands.add(40, 1);
    const QImage image = page.render(TStore(), bands);

    const QRgb yellow = qRgb(255, 255, 0);
    for (int row : blackRows)
        QVERIFY2(allPixels(image, QRect(0, row, 200, 1), Black), qPrintable(QString::number(row)));
    for (int row : bandRows)
        QVERIFY2(allPixels(image, QRect(0, row, 200, 1), yellow), qPrintable(QString::number(row)));
    // A 30-high band stored at 40 ends on row 69, and row 70 is paper again.
    QCOMPARE(image.pixel(100, 69), yellow); // the band's last row
    QCOMPARE(image.pixel(100, 70), White);
}

// Every side, both line styles, at a scale where halves occur: the rectangles exactly as the
// band layout defines them (second Left line: left edge unscaled), sides Top, Bottom, Left,
// Right.
void TestPagePainter::borderTableAtScale()
{
    TBandSettings settings;
    settings.Borders
        = borderBit(pbTop) | borderBit(pbBottom) | borderBit(pbLeft) | borderBit(pbRight);
    // Every side double, so each side below yields two rectangles.
    settings.TopStyle = settings.BottomStyle = settings.LeftStyle = settings.RightStyle = 1;
    settings.TopWidth = 2;
    settings.BottomWidth = 3;
    settings.LeftWidth = 1;
    settings.RightWidth = 2;

    // y 35, W 203, H 40 at 1.5: y 52.5 -> 52, y + H 112.5 -> 112, W 304.5 -> 304.
    const QList<BorderRectangle> expected{
        {0, 52, 304, 53, 2},    {0, 57, 304, 58, 2}, // (35 + 2) * 1.5 = 55.5 -> 56
        {0, 112, 304, 111, 3},  {0, 107, 304, 106, 3}, // (75 - 3) * 1.5 = 108
        {0, 52, 1, 112, 1},     {2, 52, 4, 112, 1}, // 1 * 1.5 = 1.5 -> 2
        {303, 52, 304, 112, 2}, {301, 52, 300, 112, 2}, // (203 - 2) * 1.5 = 301.5 -> 302
    };
    // Arguments: top 35, width 203, height 40, then the horizontal and vertical scale. The
    // expected list is ordered side by side, each side's two lines together.
    QCOMPARE(BandGeometry::borders(settings, 35, 203, 40, 1.5, 1.5), expected);
    // The background's corners are inclusive, so its right and bottom are one less than the device
    // edges 304 and 112.
    QCOMPARE(BandGeometry::background(35, 203, 40, 1.5, 1.5),
             QRect(QPoint(0, 52), QPoint(303, 111)));

    // Top single, Right still double. Top still comes before Right however the bits are combined,
    // and the single top gives one rectangle.
    settings.Borders = borderBit(pbRight) | borderBit(pbTop);
    settings.TopStyle = 0;
    const QList<BorderRectangle> singleTopThenRight{
        {0, 52, 304, 53, 2}, {303, 52, 304, 112, 2}, {301, 52, 300, 112, 2}};
    QCOMPARE(BandGeometry::borders(settings, 35, 203, 40, 1.5, 1.5), singleTopThenRight);
}

void TestPagePainter::rasterise_data()
{
    // A rectangle's corners plus its pen width go in. The covered pixels come out as an inclusive
    // rectangle, plus the inner pixels left in the band colour.
    QTest::addColumn<BorderRectangle>("rectangle");
    QTest::addColumn<QRect>("outline");
    QTest::addColumn<QRect>("inside");

    // A null rectangle marks rows where nothing may be left inside.
    const QRect none;
    QTest::newRow("one pixel high, pen 1")
        << BorderRectangle{0, 52, 304, 53, 1} << QRect(QPoint(0, 52), QPoint(303, 52)) << none;
    QTest::newRow("pen 2 grows up and left")
        << BorderRectangle{0, 52, 304, 53, 2} << QRect(QPoint(-1, 51), QPoint(303, 52)) << none;
    // A pen of 3 adds one pixel on each side: -1,51 to 304,53.
    QTest::newRow("pen 3 grows both ways")
        << BorderRectangle{0, 52, 304, 53, 3} << QRect(QPoint(-1, 51), QPoint(304, 53)) << none;
    // Corners given with y 112 before 111 cover the same single row 111 as when given in order.
    QTest::newRow("corners given bottom first")
        << BorderRectangle{0, 112, 304, 111, 1} << QRect(QPoint(0, 111), QPoint(303, 111)) << none;
    QTest::newRow("two columns wide")
        << BorderRectangle{2, 52, 4, 112, 1} << QRect(QPoint(2, 52), QPoint(3, 111)) << none;
    // Equal left and right corners still give the one column x 5, rows 0..9.
    QTest::newRow("no width still one column")
        << BorderRectangle{5, 0, 5, 10, 1} << QRect(QPoint(5, 0), QPoint(5, 9)) << none;
    QTest::newRow("pen 0 draws as 1")
        << BorderRectangle{0, 5, 10, 6, 0} << QRect(QPoint(0, 5), QPoint(9, 5)) << none;
    // The outline spans -1..10. Pixels 2..7 are inside the three-pixel ring and keep the band
    // colour.
    QTest::newRow("wide rectangle keeps a band-coloured inside")
        << BorderRectangle{0, 0, 10, 10, 3} << QRect(QPoint(-1, -1), QPoint(10, 10))
        << QRect(QPoint(2, 2), QPoint(7, 7));
}

void TestPagePainter::rasterise()
{
    QFETCH(BorderRectangle, rectangle);
    QFETCH(QRect, outline);
    QFETCH(QRect, inside);
    const BorderPixels pixels = BandGeometry::rasterise(rectangle);
    QCOMPARE(pixels.outline, outline);
    if (inside.isNull())
        QVERIFY(pixels.inside.isEmpty());
    else
        QCOMPARE(pixels.inside, inside);
}

// The band rectangle drawn at a scale: edges at Round(y * s) with halves to the even side.
void TestPagePainter::backgroundRoundsHalfToEven()
{
    // Page 203 wide and 300 high. At 1.5, 304.5 rounds to 304 and 450 is exact.
    PageFixture page(203, 300);
    page.addBand(1, 40, clYellow);
    TPStore bands;
    bands.add(35, 1);
    const QImage image = page.render(TStore(), bands, 1.5);
    const QRgb yellow = qRgb(255, 255, 0);

    QCOMPARE(image.size(), QSize(304, 450));
    QCOMPARE(image.pixel(100, 51), White); // 52.5 rounds to 52, not 53
    QCOMPARE(image.pixel(100, 52), yellow);
    QCOMPARE(image.pixel(100, 111), yellow); // 112.5 rounds to 112
    QCOMPARE(image.pixel(100, 112), White);
    // Column 303 is the last one of the 304-wide page and still yellow.
    QCOMPARE(image.pixel(303, 80), yellow); // 304.5 rounds to 304
}

void TestPagePainter::alignment_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("expectedLeftMax");
    QTest::addColumn<int>("expectedRightMin");

    // Label 20..140 on the page; the ink of "WWW" is about 37 pixels wide.
    QTest::newRow("left starts at the label's left") << int(taLeftJustify) << 22 << 0;
    QTest::newRow("right ends at the label's right") << int(taRightJustify) << 200 << 137;
    QTest::newRow("centred about the label's middle") << int(taCenter) << 200 << 0;
}

void TestPagePainter::alignment()
{
    QFETCH(int, alignment);
    QFETCH(int, expectedLeftMax);
    QFETCH(int, expectedRightMin);

    PageFixture page;
    TRepEdit *band = page.addBand(1, 60);
    TRepLabel *label = page.addLabel(band, 10, QRect(0, 0, 120, 24));
    label->SetAlignMent(TAlignment(alignment));
    TStore items;
    items.addText(u"WWW", 10, 10, 20, 120, 24);
    const QImage image = page.render(items, TPStore());
    const QRect ink = darkBounds(image, image.rect());
    QVERIFY(!ink.isEmpty());
    QVERIFY2(ink.left() <= expectedLeftMax, qPrintable(QString::number(ink.left())));
    QVERIFY2(ink.right() >= expectedRightMin, qPrintable(QString::number(ink.right())));
    // Centred ink must have its middle within 2 pixels of 80 = 20 + 120 / 2.
    if (alignment == taCenter)
        QVERIFY2(std::abs((ink.left() + ink.right()) / 2 - 80) <= 2,
                 qPrintable(QString::number(ink.center().x())));
    // Vertically centred on the label in every case.
    QVERIFY2(std::abs((ink.top() + ink.bottom()) / 2 - 22) <= 3,
             qPrintable(QString::number(ink.center().y())));
}

void TestPagePainter::angle90WritesUpwardsAboutCentre()
{
    PageFixture page;
    TRepEdit *band = page.addBand(1, 120);
    TRepLabel *label = page.addLabel(band, 10, QRect(0, 0, 80, 80));
    label->SetAngle(90);
    label->SetAlignMent(taCenter);
    TStore items;
    // An 80 x 80 label at top 20, left 30 has its middle at 70,60. The heavy "MMMM" and light dots
    // make the reading direction measurable.
    items.addText(u"MMMM....", 10, 20, 30, 80, 80);
    const QImage image = page.render(items, TPStore());

    const QRect ink = darkBounds(image, image.rect());
    QVERIFY2(ink.height() > 2 * ink.width(), "the text runs vertically");
    const QPoint middle(30 + 40, 20 + 40);
    QVERIFY2(std::abs((ink.top() + ink.bottom()) / 2 - middle.y()) <= 2, "centred vertically");
    QVERIFY2(std::abs((ink.left() + ink.right()) / 2 - middle.x()) <= 3, "centred horizontally");

    // The heavy start "MMMM" lies below the middle: the text is read upwards.
    double weightedY = 0;
    double weight = 0;
    for (int y = ink.top(); y <= ink.bottom(); ++y) {
        for (int x = ink.left(); x <= ink.right(); ++x) {
            const double darkness = 255 - qGray(image.pixel(x, y));
            weightedY += darkness * y;
            weight += darkness;
        }
    }
    QVERIFY(weightedY / weight > middle.y() + 5);
}

void TestPagePainter::shadowAtOffsets()
{
    PageFixture page;
    TRepEdit *band = page.addBand(1, 60);
    TRepLabel *label = page.addLabel(band, 10, QRect(0, 0, 120, 30));
    label->Text3D = true;
    label->XOffs = 4;
    label->YOffs = 3;
    label->ShadowColor = clRed;
    TStore items;
    items.addText(u"IIII", 10, 10, 10, 120, 30);
    const QImage image = page.render(items, TPStore());

    // Text pixels are dark but not red, because pure red also passes `isInk`.
    const QRect text
        = inkBounds(image, image.rect(), [](QRgb p) { return isInk(p) && qRed(p) < 100; });
    // Shadow pixels are strongly red with little green and blue.
    const QRect shadow = inkBounds(image, image.rect(), [](QRgb p) {
        return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
    });
    QVERIFY(!text.isEmpty() && !shadow.isEmpty());
    // The text is drawn over its shadow, so only the shadow's right and bottom edges show.
    QCOMPARE(shadow.right() - text.right(), 4);
    QCOMPARE(shadow.bottom() - text.bottom(), 3);
}

// A label is a control: what does not fit its rectangle is cut off.
void TestPagePainter::textClippedToLabel()
{
    PageFixture page;
    TRepEdit *band = page.addBand(1, 60);
    page.addLabel(band, 10, QRect(0, 0, 30, 20));
    TStore items;
    items.addText(u"WWWWWWWWWW", 10, 10, 10, 30, 20);
    const QImage image = page.render(items, TPStore());
    const QRect ink = darkBounds(image, image.rect());
    QVERIFY(!ink.isEmpty());
    // All ink must lie within the label's rectangle at left 10, top 10, though ten W's are wider
    // than 30.
    QVERIFY(QRect(10, 10, 30, 20).contains(ink));
}

// Whether a text needs clipping is decided without shaping where the characters' advances
// leave no doubt; the answer must be the measured one for every width around the text's.
void TestPagePainter::fitsWidthAgreesWithMeasuring()
{
    PageFixture page;
    TRepEdit *band = page.addBand(1, 60);
    TRepLabel *plain = page.addLabel(band, 10, QRect(0, 0, 100, 20));
    TRepLabel *bold = page.addLabel(band, 11, QRect(0, 0, 100, 20));
    TFont font = bold->Font();
    font.SetStyle(TFontStyles{fsBold, fsItalic});
    // A larger bold italic font on the second label changes the advances and overhangs that
    // `fitsWidth` must handle.
    font.SetHeight(-21);
    bold->SetFont(font);

    // The texts include an empty one, kerning pairs, ligature candidates, accents, arrows,
    // currency and Cyrillic.
    const QStringList texts{QStringLiteral(""),
                            QStringLiteral("W"),
                            QStringLiteral("1,212.64"),
                            QStringLiteral("AVAVAV To Ty"),
                            QStringLiteral("ffi fl Caf\u00e9 \u00bd"),
                            QStringLiteral("Zo\u00eb \u2192 \u20ac5 \u0436"),
                            QStringLiteral("Selkorus Boat Works GmbH")};
    for (const TRepLabel *label : {plain, bold}) {
        const LabelAppearance look = LabelAppearance::fromLabel(*label);
        for (const QString &text : texts) {
            const int measured = look.textWidth(text);
            // Widths from 4 below the measured width (never below 0) to 40 above. For a measured
            // 37, `fitsWidth` must be false at 33..36 and true from 37 to 77.
            for (int width = std::max(0, measured - 4); width <= measured + 40; ++width)
                QVERIFY2(look.fitsWidth(text, width) == (measured <= width),
                         qPrintable(QStringLiteral("\"%1\" (%2 wide) in %3")
                                        .arg(text)
                                        .arg(measured)
                                        .arg(width)));
        }
    }
}

// One painter draws all labels of a page and changes the pen only when a label needs another
// colour; a filled label changes it for its background inside its own saved state. The next
// label must still get its own colour.
void TestPagePainter::labelsKeepTheirColoursAcrossStateChanges()
{
    PageFixture page;
    TRepEdit *band = page.addBand(1, 90);
    page.addLabel(band, 10, QRect(0, 0, 60, 20)); // black
    TRepLabel *filled = page.addLabel(band, 11, QRect(0, 0, 60, 20));
    filled->SetTransparent(false);
    filled->SetColor(clYellow);
    TRepLabel *red = page.addLabel(band, 12, QRect(0, 0, 60, 20));
    // Labels 11 and 12 get red text, and 11 is also filled yellow. Label 10 keeps the default
    // colour.
    for (TRepLabel *label : {filled, red}) {
        TFont font = label->Font();
        font.SetColor(clRed);
        label->SetFont(font);
    }

    TStore items;
    // The order black, filled red, red, clipped red, black makes the painter switch back to black
    // after red.
    items.addText(u"WWW", 10, 0, 0, 60, 20);
    items.addText(u"WWW", 11, 30, 0, 60, 20);
    items.addText(u"WWW", 12, 60, 0, 60, 20);
    items.addText(u"WWWWWWWWWWWW", 12, 60, 100, 60, 20); // wider than its label: clipped
    items.addText(u"WWW", 10, 30, 100, 60, 20);
    const QImage image = page.render(items, TPStore());

    auto redInk
        = [](QRgb pixel) { return qRed(pixel) > 160 && qGreen(pixel) < 100 && qBlue(pixel) < 100; };
    QVERIFY(darkBounds(image, QRect(0, 0, 60, 20)).isValid());
    QVERIFY(inkBounds(image, QRect(0, 0, 60, 20), redInk).isEmpty());
    QVERIFY(inkBounds(image, QRect(0, 30, 60, 20), redInk).isValid());
    // At x 58, y 32 the filled label's yellow background shows beside its text.
    QCOMPARE(image.pixel(58, 32), qRgb(255, 255, 0));
    QVERIFY(inkBounds(image, QRect(0, 60, 60, 20), redInk).isValid());
    const QRect clipped = inkBounds(image, QRect(100, 60, 100, 20), redInk);
    QVERIFY(clipped.isValid());
    // The clipped text's red ink must stay within its label, 100..159 across.
    QVERIFY(QRect(100, 60, 60, 20).contains(clipped));
    QVERIFY(darkBounds(image, QRect(100, 30, 60, 20)).isValid());
    QVERIFY(inkBounds(image, QRect(100, 30, 60, 20), redInk).isEmpty());
}

// The printer and the zoom draw the same page larger: solid areas land on the scaled pixels and
// the text grows with them.
void TestPagePainter::sameOutputAtScaleTwo()
{
    PageFixture page;
    TRepEdit *header = page.addBand(1, 40, clAqua);
    header->FSettings.Borders = borderBit(pbBottom);
    page.addBand(2, 50, clYellow);
    TRepLabel *title = page.addLabel(header, 10, QRect(0, 0, 100, 20));
    title->SetAlignMent(taCenter);
    TRepLabel *boxed = page.addLabel(header, 11, QRect(0, 0, 30, 10));
    boxed->SetTransparent(false);
    boxed->SetColor(clRed);

    TStore items;
    items.addText(u"Heading", 10, 5, 10, 100, 20);
    items.addText(u"", 11, 25, 150, 30, 10);
    TPStore bands;
    bands.add(0, 1);
    bands.add(40, 2);
    const QImage one = page.render(items, bands, 1.0);
    const QImage two = page.render(items, bands, 2.0);
    // Every dimension doubles: 400 x 300.
    QCOMPARE(two.size(), one.size() * 2);

    // The probes are the header, its lower part, the inside and both corners of the red box
    // (150..179 by 25..34), the detail band and the paper below.
    const QList<QPoint> probes{{190, 2},  {5, 38},   {160, 30}, {100, 60},
                               {150, 25}, {179, 34}, {100, 120}};
    for (const QPoint &probe : probes) {
        QVERIFY2(one.pixel(probe) == two.pixel(probe * 2),
                 qPrintable(QStringLiteral("%1,%2").arg(probe.x()).arg(probe.y())));
    }
    QCOMPARE(one.pixel(100, 39), Black); // the bottom border line
    // One line drawn with a 1-pixel pen at any scale, on the band's last device row.
    QCOMPARE(two.pixel(200, 79), Black);
    // One row above the line the header's aqua shows, so the line stays one pixel thick at scale
    // 2.
    QCOMPARE(two.pixel(200, 78), qRgb(0, 255, 255));

    const QRect inkOne = darkBounds(one, QRect(0, 0, 200, 38));
    const QRect inkTwo = darkBounds(two, QRect(0, 0, 400, 76));
    QVERIFY(!inkOne.isEmpty());
    // The text is drawn again in a larger font rather than pixel-scaled, so its ink bounds may
    // differ from double by up to 2 or 3 pixels.
    QVERIFY2(std::abs(inkTwo.left() - 2 * inkOne.left()) <= 2
                 && std::abs(inkTwo.right() - 2 * inkOne.right()) <= 3
                 && std::abs(inkTwo.top() - 2 * inkOne.top()) <= 2
                 && std::abs(inkTwo.bottom() - 2 * inkOne.bottom()) <= 3,
             qPrintable(QStringLiteral("%1 vs %2")
                            .arg(QVariant(inkOne).toString(), QVariant(inkTwo).toString())));
}

// Through a painter transform, not as pixels: a PDF keeps the texts searchable.
void TestPagePainter::pdfKeepsTextAsText()
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Without `pdftotext` the PDF cannot be read back, so the test is skipped.
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");

    PageFixture page;
    TRepEdit *band = page.addBand(1, 60, clYellow);
    page.addLabel(band, 10, QRect(0, 0, 150, 20));
    TRepLabel *turned = page.addLabel(band, 11, QRect(0, 0, 40, 100));
    turned->SetAngle(90);
    TStore items;
    items.addText(u"Quarterly total 12.5", 10, 10, 10, 150, 20);
    items.addText(u"Upwards", 11, 30, 150, 40, 100);
    TPStore bands;
    bands.add(0, 1);

    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("page.pdf"));
    {
        QPdfWriter writer(path);
        // At 300 dpi the painter scale is 300 / 96, so a 150-unit label becomes 468.75 device
        // units wide.
        writer.setResolution(300);
        const PagePainter painter(page.report);
        QPainter device(&writer);
        // The painter and the writer end with this block, which finishes the PDF before
        // `pdftotext` reads it.
        painter.paintPage(device, items, bands, 300.0 / 96.0);
    }
    QProcess process;
    // The "-" argument makes `pdftotext` write the extracted text to standard output.
    process.start(pdftotext, {path, QStringLiteral("-")});
    QVERIFY(process.waitForFinished());
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    QVERIFY2(text.contains(QStringLiteral("Quarterly total 12.5")), qPrintable(text));
    // The text turned by 90 degrees must be extractable too, so it is drawn through a transform
    // rather than as an image.
    QVERIFY2(text.contains(QStringLiteral("Upwards")), qPrintable(text));
}

// One small reference picture of what probes cannot describe well: turned text on a coloured
// label, a shadow, double borders on every side, a picture.
void TestPagePainter::showcaseGoldenImage()
{
    PageFixture page(240, 160);
    TRepEdit *header = page.addBand(1, 60, clSkyBlue);
    header->FSettings.Borders
        = borderBit(pbTop) | borderBit(pbBottom) | borderBit(pbLeft) | borderBit(pbRight);
    // The header gets double lines on all four sides; only the top one is 2 wide.
    header->FSettings.TopStyle = header->FSettings.BottomStyle = 1;
    header->FSettings.LeftStyle = header->FSettings.RightStyle = 1;
    header->FSettings.TopWidth = 2;
    TRepEdit *detail = page.addBand(2, 70, clCream);
    detail->FSettings.Borders = borderBit(pbBottom);

    TRepLabel *title = page.addLabel(header, 10, QRect(0, 0, 150, 24));
    title->SetAlignMent(taCenter);
    title->Text3D = true;
    title->XOffs = title->YOffs = 2;
    title->ShadowColor = clSilver;
    TFont big = title->Font();
    big.SetHeight(-18);
    big.SetStyle(fsBold);
    big.SetColor(clNavy);
    title->SetFont(big);
    TRepLabel *turned = page.addLabel(detail, 11, QRect(0, 0, 50, 60));
    turned->SetAngle(45);
    turned->SetTransparent(false);
    turned->SetColor(clYellow);
    turned->SetAlignMent(taCenter);
    page.addLabel(detail, 12, QRect(0, 0, 40, 30)); // the picture label
    TRepLabel *amount = page.addLabel(detail, 13, QRect(0, 0, 80, 18));
    amount->SetAlignMent(taRightJustify);

    // A 2 x 2 checker of red and green, stretched over the 40 x 30 picture label, shows how the
    // picture is scaled.
    QImage checker(2, 2, QImage::Format_RGB32);
    checker.setPixel(0, 0, qRgb(200, 0, 0));
    checker.setPixel(1, 1, qRgb(200, 0, 0));
    checker.setPixel(1, 0, qRgb(0, 120, 0));
    checker.setPixel(0, 1, qRgb(0, 120, 0));

    TStore items;
    // The title sits at top 16, left 45 in the header band placed at 0. The detail items below
    // fall in the band placed at 60.
    items.addText(u"Quill Reports", 10, 16, 45, 150, 24);
    items.addText(u"45\u00b0 turn", 11, 65, 10, 50, 60);
    items.addText(u"1,234.50", 13, 100, 140, 80, 18);
    items.addPicture(checker, 12, 70, 80, 40, 30);
    TPStore bands;
    bands.add(0, 1);
    bands.add(60, 2);

    QString failure;
    // The rendered page is compared with the reference image stored under engine/showcase. On a
    // mismatch `failure` explains it.
    QVERIFY2(Golden::matchesImage(QStringLiteral("engine/showcase"), page.render(items, bands),
                                  &failure),
             qPrintable(failure));
}

QTEST_MAIN(TestPagePainter)
#include "tst_pagepainter.moc"
