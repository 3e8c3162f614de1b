// The band: what it paints (grid, grey last row, borders, name, "Active", handles) and the
// operations on its selection (arranging, copy and paste through the component stream).
#include "componentstream.h"
#include "componentstreamer.h"

#include "designfixture.h"

#include <QBuffer>
#include <QPainter>
#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;
#include <QtEndian>

namespace {

// Fills with magenta first, so any pixel that Paint leaves untouched stays magenta and fails the
// colour checks below.
QImage paintBand(TRepEdit &band)
{
    QImage image(band.Width(), band.Height(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    band.Paint(painter);
    return image;
}

// Returns the geometries in list order, so they compare directly against the expected rectangles
// of a data row.
QList<QRect> boundsOf(const QList<TRepLabel *> &labels)
{
    QList<QRect> bounds;
    for (const TRepLabel *label : labels)
        bounds.append(label->geometry());
    return bounds;
}

// The grid line colour and the colour of the band's last row, as the paint tests expect them.
const QColor silver(0xC0, 0xC0, 0xC0);
const QColor grey(0x80, 0x80, 0x80);

} // namespace

class TestBand : public QObject {
    Q_OBJECT

private slots:
    void borders_data();
    void borders();
    void gridColourAndLastRow();
    void captionAtTheBottomLeft();
    void activeWhileFocused();
    void selectedLabelShowsEightHandles();

    void spaceEqually_data();
    void spaceEqually();
    void snapToGrid_data();
    void snapToGrid();
    void paddRight_data();
    void paddRight();
    void findFurthest_data();
    void findFurthest();
    void alignAndCentre_data();
    void alignAndCentre();
    void moveAllSelCompsStaysInside();
    void findRepComponent();

    void copyAndPasteThroughTheStream();
    void cutFreesTheLabels();
    void pasteOfNothingPastesNothing();
    void damagedClipboardKeepsWhatWasPasted();
    void freedLabelLeavesTheSelection();
};

// Reading the patterns: a double line of width w shows two black stripes of w pixels with one
// white pixel between them. For example, width 2 gives BB W BB and then the band's white.
void TestBand::borders_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("bordered");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("width");
    // Pixels from the edge inwards: B black, W white (the band's colour).
    QTest::addColumn<QString>("pattern");
    QTest::newRow("single top line") << int(pbTop) << true << 0 << 1 << "BWWW";
    QTest::newRow("double top line shows two stripes") << int(pbTop) << true << 1 << 2 << "BBWBBWW";
    QTest::newRow("double bottom line") << int(pbBottom) << true << 1 << 1 << "BWBWW";
    QTest::newRow("double left line of width 3") << int(pbLeft) << true << 1 << 3 << "BBBWBBBW";
    QTest::newRow("double right line") << int(pbRight) << true << 1 << 1 << "BWBW";
    QTest::newRow("width 0 draws nothing") << int(pbTop) << true << 1 << 0 << "WWWW";
    QTest::newRow("side not in Borders draws nothing") << int(pbLeft) << false << 1 << 2 << "WWWW";
}

// Turns the grid off so that only the borders and the band colour reach the image. It then samples
// pixels inward from the middle of the chosen side.
void TestBand::borders()
{
    QFETCH(int, side);
    QFETCH(bool, bordered);
    QFETCH(int, style);
    QFETCH(int, width);
    QFETCH(QString, pattern);
    TRepEdit band;
    band.SetBounds(0, 0, 200, 60);
    band.FShowGrid = false;
    TBandSettings &settings = band.FSettings;
    // Borders is a bit mask. Leaving it 0 turns off every side, even though the style and width
    // below are set.
    settings.Borders = bordered ? borderBit(TBorders(side)) : 0;
    // All four sides get the same style and width, so only the bit for `side` decides what is
    // drawn.
    settings.TopStyle = settings.BottomStyle = settings.LeftStyle = settings.RightStyle = style;
    settings.TopWidth = settings.BottomWidth = settings.LeftWidth = settings.RightWidth = width;
    const QImage image = paintBand(band);

    QString seen;
    for (int k = 0; k < pattern.size(); ++k) {
        QPoint at;
        switch (TBorders(side)) {
        case pbTop:
            at = QPoint(100, k);
            break;
        case pbBottom:
            at = QPoint(100, 59 - k);
            break;
        case pbLeft:
            at = QPoint(k, 30);
            break;
        case pbRight:
            at = QPoint(199 - k, 30);
            break;
        }
        // Any other colour, including unpainted magenta, becomes '?', so the comparison fails.
        const QColor color = image.pixelColor(at);
        // The last row is grey where no bottom border covers it.
        seen += color == QColor(Qt::black)
            ? u'B'
            : (color == QColor(Qt::white) || color == grey ? u'W' : u'?');
    }
    QCOMPARE(seen, pattern);
}

// The header of 75 rows puts the detail band at page row 75. The grid is then measured from the
// page, not from the band.
void TestBand::gridColourAndLastRow()
{
    DesignFixture fixture;
    TRepEdit *header = fixture.addBand(1, Header, 75);
    TRepEdit *detail = fixture.addBand(2, DetailBand, 100);
    detail->FSettings.BandColor = 0x00FFFF; // yellow
    fixture.report->EditResized();
    Q_UNUSED(header);

    // With grid lines every 10 page rows, page row 80 is band row 5, so (15, 5) lies on a
    // horizontal line. x = 10 lies on a vertical line. (15, 2) lies on neither and shows the band
    // colour, and row 99 is the grey last row.
    const QImage image = paintBand(*detail);
    // The band starts at page row 75: horizontal grid lines fall on its rows 5, 15, ...
    QCOMPARE(image.pixelColor(15, 5), silver);
    QCOMPARE(image.pixelColor(10, 2), silver);
    QCOMPARE(image.pixelColor(15, 2), QColor(Qt::yellow));
    QCOMPARE(image.pixelColor(300, 99), grey);
    QCOMPARE(detail->Color(), TColor(0x00FFFF));

    detail->FShowGrid = false;
    // Without the grid, the pixel on the former vertical line shows the plain band colour.
    QCOMPARE(paintBand(*detail).pixelColor(10, 2), QColor(Qt::yellow));
}

// On a band 60 high, the name is expected in the 40 x 12 box starting at (5, 40). The ink test
// keeps dark, neutral pixels and skips the silver grid.
void TestBand::captionAtTheBottomLeft()
{
    DesignFixture fixture;
    TRepEdit *band = fixture.addBand(3, DetailBand, 60);
    QCOMPARE(band->Caption(), QStringLiteral("Panel3"));
    const QImage image = paintBand(*band);
    const QRect captionBox(5, 40, 40, 12);
    const QRect ink = inkBounds(image.copy(captionBox), [](const QColor &c) {
        return c.red() < 200 && qAbs(c.red() - c.blue()) < 8 && c != silver;
    });
    QVERIFY(!ink.isEmpty());
    // On white: the vertical grid line at x = 10 is covered where the name is written.
    QCOMPARE(image.pixelColor(10, 40), QColor(Qt::white));
    QCOMPARE(image.pixelColor(10, 30), silver);
}

// Focus needs a real, active window, so the test is skipped where the platform refuses activation.
// QTRY_VERIFY waits until the focus change has been delivered.
void TestBand::activeWhileFocused()
{
    DesignFixture fixture;
    TRepEdit *first = fixture.addBand(1, Header, 60);
    TRepEdit *second = fixture.addBand(2, DetailBand, 60);
    if (!fixture.show())
        QSKIP("The platform does not activate windows");
    second->setFocus();
    QTRY_VERIFY(second->hasFocus());
    // Looks for reddish pixels only in the top-left 60 x 20 corner of a band's own rendering.
    const auto redInCorner = [](TRepEdit *band) {
        return !inkBounds(band->grab().toImage().copy(0, 0, 60, 20), isReddish).isEmpty();
    };
    QVERIFY(redInCorner(second));
    QVERIFY(!redInCorner(first));
}

// The label is 60 x 30 and the handles are 4 x 4 squares. Offsets 0, 28 and 56 are the left edge,
// (60 - 4) / 2 and 60 - 4, and 0, 13 and 26 are the same steps down 30 rows, which gives the
// corners and the midpoints of the sides.
void TestBand::selectedLabelShowsEightHandles()
{
    DesignFixture fixture;
    TRepEdit *band = fixture.addBand(1, DetailBand, 80);
    TRepLabel *selected = fixture.addLabel(band, QRect(40, 10, 60, 30), 1);
    TRepLabel *other = fixture.addLabel(band, QRect(200, 10, 60, 30), 2);
    DesignFixture::select(band, {selected});
    if (!fixture.show())
        QSKIP("The platform does not activate windows");
    const QImage image = band->grab().toImage();

    const QPoint corners[]
        = {{0, 0}, {28, 0}, {56, 0}, {56, 13}, {56, 26}, {28, 26}, {0, 26}, {0, 13}};
    for (const QPoint &corner : corners) {
        const QPoint at = selected->pos() + corner;
        for (int dy = 0; dy < 4; ++dy) {
            for (int dx = 0; dx < 4; ++dx)
                QCOMPARE(image.pixelColor(at + QPoint(dx, dy)), QColor(Qt::red));
        }
    }
    // Between the handles the label is not red, and an unselected label has none.
    QVERIFY(!isReddish(image.pixelColor(selected->pos() + QPoint(14, 1))));
    QVERIFY(!isReddish(image.pixelColor(other->pos() + QPoint(1, 1))));
    // The reddish bounding box inside the label spans the whole label, so the handles reach its
    // outer edges.
    QCOMPARE(inkBounds(image.copy(selected->geometry()), isReddish), QRect(0, 0, 60, 30));
}

// Labels are moved by position, not by selection order. In the third row the labels at 0 and 40
// stay as the ends, and the one at 13 goes to 20. In the fourth row the step is (60 - 0) / 3 = 20.
void TestBand::spaceEqually_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<QList<int>>("positions"); // in selection order
    QTest::addColumn<QList<int>>("extents");
    QTest::addColumn<QList<int>>("expected");
    const QList<int> tens{10, 10, 10, 10};
    QTest::newRow("three labels at 0, 13 and 40")
        << true << QList<int>{0, 13, 40} << tens << QList<int>{0, 20, 40};
    QTest::newRow("two labels are left alone")
        << true << QList<int>{0, 13} << tens << QList<int>{0, 13};
    QTest::newRow("selection order is not position order")
        << true << QList<int>{40, 0, 13} << tens << QList<int>{40, 0, 20};
    QTest::newRow("four labels") << true << QList<int>{0, 5, 10, 60} << tens
                                 << QList<int>{0, 20, 40, 60};
    // Of the two labels at 13, only the one selected first moves.
    QTest::newRow("labels sharing a position share its step")
        << true << QList<int>{0, 13, 13, 40} << tens << QList<int>{0, 20, 13, 40};
    QTest::newRow("a step of 0 leaves the labels where they are")
        << true << QList<int>{0, 1, 5} << QList<int>{10, 40, 10} << QList<int>{0, 1, 5};
    QTest::newRow("all at one position leaves them")
        << true << QList<int>{7, 7, 7} << tens << QList<int>{7, 7, 7};
    QTest::newRow("horizontally with Left and Width")
        << false << QList<int>{0, 13, 40} << tens << QList<int>{0, 20, 40};
}

void TestBand::spaceEqually()
{
    QFETCH(bool, vertical);
    QFETCH(QList<int>, positions);
    QFETCH(QList<int>, extents);
    QFETCH(QList<int>, expected);
    DesignFixture fixture;
    TRepEdit *band = fixture.addBand(1, DetailBand, 200);
    QList<TRepLabel *> labels;
    // Each label gets its own column (or row, when horizontal) 10 apart so that none overlap. The
    // extent sets its height when vertical and its width otherwise.
    for (int i = 0; i < positions.size(); ++i) {
        const QRect bounds = vertical ? QRect(10 * i, positions[i], 8, extents[i])
                                      : QRect(positions[i], 10 * i, extents[i], 8);
        labels.append(fixture.addLabel(band, bounds, i + 1));
    }
    DesignFixture::select(band, labels);
    if (vertical)
        band->SpaceV();
    else
        band->SpaceH();
    QList<int> actual;
    for (const TRepLabel *label : std::as_const(labels))
        actual.append(vertical ? label->Top() : label->Left());
    QCOMPARE(actual, expected);
}

// Positions snap down in page coordinates. For (23, 7), page row 82 becomes 80, which is band row
// 5, and x 23 becomes 20. With a spacing of 25, row 82 drops to 75, which is the band's top, and x
// drops to 0.
void TestBand::snapToGrid_data()
{
    QTest::addColumn<int>("grid");
    QTest::addColumn<QPoint>("position"); // on the band
    QTest::addColumn<QPoint>("snapped");
    // The band lies at page row 75.
    QTest::newRow("page 82 snaps to 80") << 10 << QPoint(23, 7) << QPoint(20, 5);
    QTest::newRow("already on the grid") << 10 << QPoint(30, 5) << QPoint(30, 5);
    QTest::newRow("coarse grid goes back to the band's top") << 25 << QPoint(23, 7) << QPoint(0, 0);
    QTest::newRow("spacing 0 is taken as 1") << 0 << QPoint(23, 7) << QPoint(23, 7);
}

void TestBand::snapToGrid()
{
    QFETCH(int, grid);
    QFETCH(QPoint, position);
    QFETCH(QPoint, snapped);
    DesignFixture fixture;
    fixture.addBand(1, Header, 75);
    TRepEdit *band = fixture.addBand(2, DetailBand, 100);
    // Confirms that the header took the first 75 rows, which every snap expectation depends on.
    QCOMPARE(band->Top(), 75);
    TRepLabel *label = fixture.addLabel(band, QRect(position, QSize(40, 15)), 1);
    DesignFixture::select(band, {label});
    band->SnapToGrid(grid, grid);
    QCOMPARE(label->pos(), snapped);
}

// Numbers are zero-filled on the left to five digits, and longer ones come back unchanged.
// FindRepComponent matches this padded form.
void TestBand::paddRight_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("one digit") << 7 << "00007";
    QTest::newRow("zero") << 0 << "00000";
    QTest::newRow("five digits unchanged") << 12345 << "12345";
    QTest::newRow("longer texts unchanged") << 123456 << "123456";
}

void TestBand::paddRight()
{
    QFETCH(int, number);
    QFETCH(QString, text);
    QCOMPARE(TRepEdit::PaddRight(number), text);
}

// Kinds 1 to 4 are left, top, bottom and right. The labels are (10, 20, 30 x 10), (5, 40, 10 x
// 10), (50, 5, 20 x 30) and (60, 5, 10 x 10). The bottoms are 30, 50, 35 and 15, and the right
// edges are 40, 15, 70 and 70, so the tie at 70 goes to the label selected first.
void TestBand::findFurthest_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("selection");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("labelIndex"); // -1: none
    QTest::newRow("smallest Left") << 1 << true << 5 << 1;
    QTest::newRow("smallest Top, first label to reach it") << 2 << true << 5 << 2;
    QTest::newRow("largest bottom") << 3 << true << 50 << 1;
    QTest::newRow("largest right edge") << 4 << true << 70 << 2;
    // With nothing selected, the start value comes back and found stays null.
    QTest::newRow("no selection: smallest starts at 64000") << 1 << false << 64000 << -1;
    QTest::newRow("no selection: largest starts at 0") << 4 << false << 0 << -1;
}

void TestBand::findFurthest()
{
    QFETCH(int, kind);
    QFETCH(bool, selection);
    QFETCH(int, value);
    QFETCH(int, labelIndex);
    DesignFixture fixture;
    TRepEdit *band = fixture.addBand(1, DetailBand, 100);
    const QList<TRepLabel *> labels{fixture.addLabel(band, QRect(10, 20, 30, 10), 1),
                                    fixture.addLabel(band, QRect(5, 40, 10, 10), 2),
                                    fixture.addLabel(band, QRect(50, 5, 20, 30), 3),
                                    fixture.addLabel(band, QRect(60, 5, 10, 10), 4)};
    if (selection)
        DesignFixture::select(band, labels);
    TRepLabel *found = nullptr;
    QCOMPARE(band->FindFurthest(TRepEdit::Edge(kind), found), value);
    QCOMPARE(found, labelIndex < 0 ? nullptr : labels[labelIndex]);
}

// Align bottom uses the largest bottom, 5 + 30 = 35, which puts the first label's top at 25. Align
// right uses the largest right edge, 70, which puts the first label's left at 40.
void TestBand::alignAndCentre_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QList<QRect>>("expected");
    // Labels (10, 20, 30 x 10) and (50, 5, 20 x 30) on a band 701 x 75.
    QTest::newRow("align left edges")
        << "align 1" << QList<QRect>{{10, 20, 30, 10}, {10, 5, 20, 30}};
    QTest::newRow("align top edges") << "align 2" << QList<QRect>{{10, 5, 30, 10}, {50, 5, 20, 30}};
    QTest::newRow("align bottom edges")
        << "align 3" << QList<QRect>{{10, 25, 30, 10}, {50, 5, 20, 30}};
    QTest::newRow("align right edges")
        << "align 4" << QList<QRect>{{40, 20, 30, 10}, {50, 5, 20, 30}};
    // The block spans 10..70: (701 + 10 - 70) div 2 - 10 = 310 to the right.
    QTest::newRow("centre across")
        << "centre h" << QList<QRect>{{320, 20, 30, 10}, {360, 5, 20, 30}};
    // The block spans 5..35: (75 + 5 - 35) div 2 - 5 = 17 down.
    QTest::newRow("centre down") << "centre v" << QList<QRect>{{10, 37, 30, 10}, {50, 22, 20, 30}};
}

void TestBand::alignAndCentre()
{
    QFETCH(QString, operation);
    QFETCH(QList<QRect>, expected);
    DesignFixture fixture;
    TRepEdit *band = fixture.addBand(1, DetailBand, 75);
    const QList<TRepLabel *> labels{fixture.addLabel(band, QRect(10, 20, 30, 10), 1),
                                    fixture.addLabel(band, QRect(50, 5, 20, 30), 2)};
    DesignFixture::select(band, labels);
    // The digit after "align" picks the edge, numbered as in findFurthest.
    if (operation.startsWith(u"align"))
        band->AlignRepLabels(TRepEdit::Edge(operation.back().digitValue()));
    else if (operation == u"centre h")
        band->CenterH();
    else
        band->CenterV();
    QCOMPARE(boundsOf(labels), expected);
}

void TestBand::moveAllSelCompsStaysInside()
{
    DesignFixture fixture;
    TRepEdit *band = fixture.addBand(1, DetailBand, 75);
    TRepLabel *nearRight = fixture.addLabel(band, QRect(650, 10, 40, 10), 1);
    TRepLabel *inside = fixture.addLabel(band, QRect(100, 10, 40, 10), 2);
    TRepLabel *left = fixture.addLabel(band, QRect(300, 10, 40, 10), 3);
    DesignFixture::select(band, {nearRight, inside, left});
    // Right by 20, up by 20: past the right edge and above the top are not applied.
    band->MoveAllSelComps(left, 20, -20);
    QCOMPARE(nearRight->pos(), QPoint(650, 10));
    QCOMPARE(inside->pos(), QPoint(120, 10));
    QCOMPARE(left->pos(), QPoint(300, 10));
    // 10 + 54 = 64 and 64 + 10 = 74, which is still under the band's height of 75.
    band->MoveAllSelComps(nullptr, 0, 54);
    QCOMPARE(inside->Top(), 64);
    band->MoveAllSelComps(nullptr, 0, 1); // 65 + 10 would reach the band's height
    QCOMPARE(inside->Top(), 64);
}

// Only selected labels are searched, in selection order. Both selected labels have top 13, so
// "00013" finds `second`, which was selected first. "30" matches only the unselected label, and
// "x" matches nothing.
void TestBand::findRepComponent()
{
    DesignFixture fixture;
    TRepEdit *band = fixture.addBand(1, DetailBand, 75);
    TRepLabel *first = fixture.addLabel(band, QRect(10, 13, 40, 10), 1);
    TRepLabel *second = fixture.addLabel(band, QRect(13, 13, 40, 10), 2);
    TRepLabel *unselected = fixture.addLabel(band, QRect(30, 30, 40, 10), 3);
    Q_UNUSED(unselected);
    DesignFixture::select(band, {second, first});
    QCOMPARE(band->FindRepComponent(QStringLiteral("00013"), TRepEdit::KindTop), second);
    QCOMPARE(band->FindRepComponent(QStringLiteral("10"), TRepEdit::KindLeft), first);
    QCOMPARE(band->FindRepComponent(QStringLiteral("30"), TRepEdit::KindTop), nullptr);
    QCOMPARE(band->FindRepComponent(QStringLiteral("x"), TRepEdit::KindTop), nullptr);
}

void TestBand::copyAndPasteThroughTheStream()
{
    DesignFixture fixture;
    TRepEdit *band = fixture.addBand(1, DetailBand, 100);
    TRepLabel *plain = fixture.addLabel(band, QRect(10, 10, 40, 15), 1, QStringLiteral("One"));
    TRepLabel *named = fixture.addLabel(band, QRect(60, 20, 40, 15), 2, QStringLiteral("Two"));
    named->SetName(QStringLiteral("Total"));
    named->SetColor(clYellow);
    named->SetAngle(90);
    TRepLabel *third = fixture.addLabel(band, QRect(110, 30, 40, 15), 3, QStringLiteral("Three"));
    DesignFixture::select(band, {plain, named, third});

    // Copy writes a four-byte little-endian label count and then one stream object per label. It
    // clears the selection but leaves the originals and their names in place.
    QBuffer clipboard;
    band->Copy(clipboard, false);
    QVERIFY(band->FSelected.isEmpty());
    QCOMPARE(named->Name(), QStringLiteral("Total"));
    QVERIFY(plain->Name().isEmpty());
    QCOMPARE(qFromLittleEndian<qint32>(clipboard.data().constData()), 3);
    QVERIFY(!fixture.report->FindComponent(QStringLiteral("Temp")));
    // Each label is written under the name "Temp".
    clipboard.seek(4);
    const std::optional<StreamObject> first = BinaryComponentReader::read(clipboard);
    QVERIFY(first);
    QCOMPARE(first->name, QStringLiteral("Temp"));

    // Paste finds all three labels, so it does not depend on the read position left by the check
    // above. The offsets move each label 5 down and 7 right, so (10, 10) becomes (17, 15).
    band->Paste(clipboard, 5, 7);
    const QList<TRepLabel *> pasted = band->SelectedLabels();
    QCOMPARE(pasted.size(), 3);
    QStringList names;
    QList<int> tags;
    for (const TRepLabel *label : pasted) {
        names.append(label->Name());
        tags.append(label->Tag());
        QCOMPARE(label->Parent(), band);
    }
    // Smallest free Tags from 0 up: 0, then past the copied 1 to 3.
    QCOMPARE(names, (QStringList{u"Comp0"_s, u"Comp4"_s, u"Comp5"_s}));
    QCOMPARE(tags, (QList<int>{0, 4, 5}));
    QCOMPARE(boundsOf(pasted),
             (QList<QRect>{{17, 15, 40, 15}, {67, 25, 40, 15}, {117, 35, 40, 15}}));
    QCOMPARE(pasted[1]->LCaption(), QStringLiteral("Two"));
    QCOMPARE(pasted[1]->Color(), clYellow);
    QCOMPARE(pasted[1]->Angle(), 90);
    QCOMPARE(band->Labels().size(), 6);
}

void TestBand::cutFreesTheLabels()
{
    DesignFixture fixture;
    TRepEdit *band = fixture.addBand(1, DetailBand, 100);
    // A QPointer turns null when its label is deleted, which shows that the cut freed the label.
    QPointer<TRepLabel> cut = fixture.addLabel(band, QRect(10, 10, 40, 15), 4);
    TRepLabel *kept = fixture.addLabel(band, QRect(60, 10, 40, 15), 6);
    DesignFixture::select(band, {cut.data()});
    QBuffer clipboard;
    band->Copy(clipboard, true);
    QVERIFY(cut.isNull());
    QCOMPARE(band->Labels(), QList<TRepLabel *>{kept});
    // Tag 0 is free again, and offsets of 0 put the label back at its cut position.
    band->Paste(clipboard, 0, 0);
    QCOMPARE(band->Labels().size(), 2);
    QCOMPARE(band->FindFirstSelected()->Tag(), 0);
    QCOMPARE(band->FindFirstSelected()->pos(), QPoint(10, 10));
}

void TestBand::pasteOfNothingPastesNothing()
{
    DesignFixture fixture;
    TRepEdit *band = fixture.addBand(1, DetailBand, 100);
    TRepLabel *label = fixture.addLabel(band, QRect(10, 10, 40, 15), 1);
    DesignFixture::select(band, {label});
    QBuffer clipboard;
    // An empty buffer adds no label and leaves the existing selection untouched.
    band->Paste(clipboard, 5, 5);
    QCOMPARE(band->Labels().size(), 1);
    QCOMPARE(band->FindFirstSelected(), label);
}

void TestBand::damagedClipboardKeepsWhatWasPasted()
{
    DesignFixture fixture;
    TRepEdit *band = fixture.addBand(1, DetailBand, 100);
    TRepLabel *label = fixture.addLabel(band, QRect(10, 10, 40, 15), 1);
    DesignFixture::select(band, {label});
    QBuffer clipboard;
    band->Copy(clipboard, false);
    // Claim two labels where one was written, and cut the end off the stream.
    QByteArray bytes = clipboard.data();
    qToLittleEndian<qint32>(2, bytes.data());
    bytes.append("TPF0", 4);
    // QBuffer::setData does nothing while the buffer is open, so it is closed before the new bytes
    // are set and then reopened.
    clipboard.close();
    clipboard.setData(bytes);
    clipboard.open(QIODevice::ReadWrite);
    QVERIFY_THROWS_EXCEPTION(EReadError, band->Paste(clipboard, 0, 0));
    // The label read before the failure stays on the band, and no component named "Temp" is left
    // behind.
    QCOMPARE(band->Labels().size(), 2);
    QVERIFY(!fixture.report->FindComponent(QStringLiteral("Temp")));
}

void TestBand::freedLabelLeavesTheSelection()
{
    DesignFixture fixture;
    TRepEdit *band = fixture.addBand(1, DetailBand, 100);
    TRepLabel *first = fixture.addLabel(band, QRect(10, 10, 40, 15), 1);
    TRepLabel *second = fixture.addLabel(band, QRect(60, 10, 40, 15), 2);
    DesignFixture::select(band, {first, second});
    // Deleting a label removes it from the selection, so SelectedLabels never returns a freed
    // pointer.
    delete first;
    QCOMPARE(band->SelectedLabels(), QList<TRepLabel *>{second});
}

QTEST_MAIN(TestBand)
#include "tst_band.moc"
