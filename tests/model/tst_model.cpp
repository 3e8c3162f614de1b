// The report model: creation defaults, band lookups and stacking, label state, the settings
// record layout and the freeing order.
#include "editor.h"
#include "fakedataset.h"
#include "registration.h"

#include <QTest>

#include <memory>

namespace {

// Unit tests of the in-memory report model, run by Qt Test: defaults of new reports, bands and
// labels, band lookups and top-aligned stacking, label sums and angles, the 60-byte band settings
// record, name rules, the order in which datasets are closed and freed, grid resizing and refused
// parent cycles. Each slot builds its own objects, so the only state shared between slots is
// freeLog, which TLoggingTable appends to and the freeing test clears first. addBand sets the
// parent before giving the band a top of 100000, so the new band lands below every band already
// there and stacks last. After that it sets the height, the band type and the master.
TRepEdit *addBand(TReportEditor &report, PBandType type, int height, TRepEdit *master = nullptr)
{
    auto *band = new TRepEdit(&report);
    band->SetParent(&report);
    band->SetTop(100000);
    band->SetHeight(height);
    band->FSettings.BandType = type;
    band->SetMaster(master);
    return band;
}

// Records when datasets are closed and freed.
QStringList freeLog;

// Adds "close <name>" to freeLog on each Close and "free <name>" on destruction, so one log shows
// the order of both across all tables.
class TLoggingTable : public TFakeTable {
public:
    using TFakeTable::TFakeTable;
    ~TLoggingTable() override { freeLog.append(QStringLiteral("free ") + Name()); }
    void Close() override { freeLog.append(QStringLiteral("close ") + Name()); }
};

} // namespace

// Qt Test runs the private slots in declaration order, and each _data slot supplies the rows for
// the slot of the same name.
class TestModel : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test slot, so the report classes are registered for every test
    // that follows.
    void initTestCase() { registerReportClasses(); }
    void newReportDefaults();
    void newBandAndLabelDefaults();
    void bandLookups();
    void topAlignedBandsStackByTop();
    void setSumRange_data();
    void setSumRange();
    void angleKeepsCosineAndSine();
    void bandSettingsLayout();
    void namesAreUniqueWithinTheOwner();
    void freeingClosesDataSetsFirst();
    void resizeGridNeverLoops();
    void parentInsideItselfIsRefused_data();
    void parentInsideItselfIsRefused();
};

void TestModel::newReportDefaults()
{
    TReportEditor report;
    QCOMPARE(report.Version(), QStringLiteral("V0.24"));
    QCOMPARE(QRect(report.Left(), report.Top(), report.Width(), report.Height()),
             QRect(48, 60, 701, 978));
    QCOMPARE(report.FGridX, 10);
    QCOMPARE(report.FGridY, 10);
    QCOMPARE(report.FStepX, 1);
    QCOMPARE(report.FStepY, 1);
    QVERIFY(report.GridVisible());
    QVERIFY(!report.Locked);
    QVERIFY(report.Caption().isEmpty());
    QVERIFY(report.FMasterTable.isEmpty());
    QCOMPARE(report.Color(), clWhite);
    // The grid bitmap takes the report's default size of 701 by 978.
    QCOMPARE(report.FGridBitmap.size(), QSize(701, 978));
    // The clipboard buffer starts open and empty.
    QVERIFY(report.FClipboard.isOpen());
    QCOMPARE(report.FClipboard.size(), 0);
    // A grid line every 10 pixels, silver on white.
    QCOMPARE(report.FGridBitmap.pixelColor(10, 5), QColor(0xC0, 0xC0, 0xC0));
    // At x = 5, between two grid lines at 0 and 10, the pixel keeps the white background.
    QCOMPARE(report.FGridBitmap.pixelColor(5, 5), QColor(Qt::white));
}

void TestModel::newBandAndLabelDefaults()
{
    TReportEditor report;
    TRepEdit band(&report);
    // A band keeps its defaults, height 75 and top alignment, even without a parent.
    QCOMPARE(band.Height(), 75);
    QCOMPARE(band.Align(), alTop);
    // The band's settings equal a default-constructed record, and that record's band type is
    // ChildBand.
    QCOMPARE(band.FSettings, TBandSettings());
    QCOMPARE(band.FSettings.BandType, ChildBand);
    band.SetName(QStringLiteral("Panel4"));
    QCOMPARE(band.Caption(), QStringLiteral("Panel4"));

    TRepLabel label(&report);
    QCOMPARE(QSize(label.Width(), label.Height()), QSize(50, 20));
    QCOMPARE(label.LCaption(), QStringLiteral("Caption"));
    QVERIFY(label.Transparent());
    QCOMPARE(label.Font().Name(), QStringLiteral("Arial"));
    // At angle 0 the label also holds cosine 1 and sine 0.
    QCOMPARE(label.Angle(), 0);
    QCOMPARE(label.CosAngle(), 1.0);
    QCOMPARE(label.SinAngle(), 0.0);
}

void TestModel::bandLookups()
{
    TReportEditor report;
    // An empty report finds no band of any type and lists no detail bands.
    QVERIFY(!report.FindBand(Header));
    QVERIFY(report.DetailBands().isEmpty());

    TRepEdit *detail = addBand(report, DetailBand, 20);
    TRepEdit *firstChild = addBand(report, ChildBand, 20, detail);
    TRepEdit *groupHeader = addBand(report, GroupHeader, 20, detail);
    TRepEdit *calculation = addBand(report, Calculation, 20, detail);
    addBand(report, ChildBand, 20, detail);
    TRepEdit *secondDetail = addBand(report, DetailBand, 20);
    TRepEdit *header = addBand(report, Header, 20);

    // FindBand returns the first band of the type in child order, so it gives detail and never
    // secondDetail.
    QCOMPARE(report.FindBand(Header), header);
    QCOMPARE(report.FindBand(DetailBand), detail);
    // DetailBands keeps child order: detail, which was added first, comes before secondDetail.
    QCOMPARE(report.DetailBands(), (QList<TRepEdit *>{detail, secondDetail}));
    // Two child bands with the same master: the first in child order is the child band; a
    // group header with that master is never taken for it.
    QCOMPARE(report.ChildBandOf(detail), firstChild);
    // The Calculation band whose master is detail is found among the bands that share that master.
    QCOMPARE(report.CalculationBandOf(detail), calculation);
    // No band names secondDetail as its master, so ChildBandOf returns null.
    QVERIFY(!report.ChildBandOf(secondDetail));
    Q_UNUSED(groupHeader);
}

void TestModel::topAlignedBandsStackByTop()
{
    TReportEditor report;
    TRepEdit *first = addBand(report, Header, 40);
    TRepEdit *second = addBand(report, DetailBand, 20);
    TRepEdit *third = addBand(report, Footer, 30);
    // Each band is given top 100000 and then stacks under those before it: the header at 0 (height
    // 40), the detail at 40 and the footer at 40 + 20 = 60.
    QCOMPARE(first->Top(), 0);
    QCOMPARE(second->Top(), 40);
    QCOMPARE(third->Top(), 60);
    // Top-aligned bands take the report's full width of 701.
    QCOMPARE(second->Width(), 701);

    // Moved above the first band, the third goes in front; child order stays.
    third->SetTop(-1);
    QCOMPARE(third->Top(), 0);
    // The first band moves down by the third band's height to 30, and the second to 30 + 40 = 70.
    QCOMPARE(first->Top(), 30);
    QCOMPARE(second->Top(), 70);
    // Bands() follows child order, not position on the page, so the third band stays last.
    QCOMPARE(report.Bands(), (QList<TRepEdit *>{first, second, third}));

    second->SetHeight(50);
    // A height change keeps the band's top. The band grows downward, from 70 to 120.
    QCOMPARE(second->Top(), 70);
    QCOMPARE(second->Height(), 50);
}

void TestModel::setSumRange_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("accepted");
    // Slots 0 to 19 are accepted. 20 and -1 are outside the range and throw std::out_of_range.
    QTest::newRow("first slot") << 0 << true;
    QTest::newRow("last slot") << 19 << true;
    QTest::newRow("one past the last") << 20 << false;
    QTest::newRow("negative") << -1 << false;
}

void TestModel::setSumRange()
{
    QFETCH(int, slot);
    QFETCH(bool, accepted);
    TRepLabel label;
    if (accepted) {
        // 12.25 is exact in binary, so it survives the long double to double conversion unchanged.
        label.SetSum(slot, 12.25L);
        QCOMPARE(double(label.Sum(slot)), 12.25);
        // ResetCalculation sets the stored sum back to zero.
        label.ResetCalculation();
        QCOMPARE(double(label.Sum(slot)), 0.0);
    } else {
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, label.SetSum(slot, 1.0L));
    }
}

void TestModel::angleKeepsCosineAndSine()
{
    TRepLabel label;
    label.SetAngle(90);
    // The cosine of 90 degrees comes out only near zero, so it is checked against an absolute
    // bound.
    QVERIFY(qAbs(label.CosAngle()) < 1e-12);
    QCOMPARE(label.SinAngle(), 1.0);
    label.SetAngle(180);
    QCOMPARE(label.CosAngle(), -1.0);
    // Each SetAngle recomputes both stored values, so returning to 0 restores cosine 1 and sine 0.
    label.SetAngle(0);
    QCOMPARE(label.CosAngle(), 1.0);
    QCOMPARE(label.SinAngle(), 0.0);
}

void TestModel::bandSettingsLayout()
{
    TBandSettings settings;
    // Every field is given a value that differs from its default, so a field missing from toBytes
    // or fromBytes changes the output.
    settings.BandType = GroupFooter;
    settings.Borders = borderBit(pbLeft) | borderBit(pbBottom);
    settings.TopStyle = 1;
    // The four bytes of 0x01020304 all differ, so their place in the dump shows the byte order.
    settings.BottomStyle = 0x01020304;
    settings.LeftWidth = 5;
    settings.RightWidth = -2;
    settings.PageBreak = true;
    settings.BandColor = 0x00123456;
    const QByteArray bytes = settings.toBytes();
    // The record is always 60 bytes, whatever its values.
    QCOMPARE(bytes.size(), 60);
    QCOMPARE(bytes.toHex(' '),
             QByteArray("07 09 00 00 01 00 00 00 04 03 02 01 00 00 00 00 00 00 00 00 "
                        "01 00 00 00 01 00 00 00 05 00 00 00 fe ff ff ff "
                        "01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 "
                        "01 00 00 00 56 34 12 00"));
    // fromBytes reads back a record equal to the one written, which covers every field in the
    // layout.
    QCOMPARE(TBandSettings::fromBytes(bytes.constData()), settings);
    // Borders holds one bit per side from borderBit, and hasBorder tests that side's bit: left and
    // bottom are set, top is not.
    QVERIFY(settings.hasBorder(pbBottom));
    QVERIFY(!settings.hasBorder(pbTop));
}

void TestModel::namesAreUniqueWithinTheOwner()
{
    TReportEditor report;
    TRepEdit band(&report);
    band.SetName(QStringLiteral("Panel1"));
    TRepEdit other(&report);
    // Names are compared without regard to case, so "panel1" clashes with the owner's "Panel1".
    QVERIFY_THROWS_EXCEPTION(EComponentError, other.SetName(QStringLiteral("panel1")));
    // A name that begins with a digit is refused.
    QVERIFY_THROWS_EXCEPTION(EComponentError, other.SetName(QStringLiteral("1Panel")));
    // Nameless labels may be many.
    TRepLabel first(&report);
    TRepLabel second(&report);
    // FindComponent also ignores case: "PANEL1" finds the band.
    QCOMPARE(report.FindComponent(QStringLiteral("PANEL1")), &band);
}

void TestModel::freeingClosesDataSetsFirst()
{
    // freeLog lives at namespace level, so it is cleared to hold only this report's entries.
    freeLog.clear();
    {
        auto report = std::make_unique<TReportEditor>();
        for (const char *name : {"Orders", "Items"}) {
            auto *table = new TLoggingTable(report.get());
            table->SetName(QString::fromLatin1(name));
            // Orders is added to FTables first, then Items.
            report->FTables.Add(table->Name(), table);
        }
        // A label among the owned components shows that non-dataset children do not disturb the
        // order of the log.
        new TRepLabel(report.get());
    }
    // Both tables are closed before either is freed, and each step runs in reverse order of
    // addition: Items before Orders.
    QCOMPARE(freeLog,
             (QStringList{QStringLiteral("close Items"), QStringLiteral("close Orders"),
                          QStringLiteral("free Items"), QStringLiteral("free Orders")}));
}

void TestModel::resizeGridNeverLoops()
{
    TReportEditor report;
    // A zero or negative grid size is raised to 1, the smallest step, so drawing the grid always
    // advances.
    report.ResizeGrid(0, -5);
    QCOMPARE(report.FGridX, 1);
    QCOMPARE(report.FGridY, 1);
    report.ResizeGrid(10, 10);
    // x = 700 is the last column of the 701-wide bitmap and a multiple of 10, so it lies on a grid
    // line after the resize.
    QCOMPARE(report.FGridBitmap.pixelColor(700, 5), QColor(0xC0, 0xC0, 0xC0));
}

void TestModel::parentInsideItselfIsRefused_data()
{
    // Controls of a report: 0 the report, 1 its band, 2 a label on the band, 3 a label inside
    // that label.
    QTest::addColumn<int>("control");
    QTest::addColumn<int>("parent");
    // The rows cover a control inside itself and cycles one and two levels deep.
    QTest::newRow("report in itself") << 0 << 0;
    QTest::newRow("band in itself") << 1 << 1;
    QTest::newRow("label in itself") << 2 << 2;
    QTest::newRow("report in its band") << 0 << 1;
    QTest::newRow("report in a label of its band") << 0 << 3;
    QTest::newRow("band in its label") << 1 << 2;
    QTest::newRow("label in the label inside it") << 2 << 3;
}

// The parent chain stays a chain: a control is never placed inside itself.
void TestModel::parentInsideItselfIsRefused()
{
    QFETCH(int, control);
    QFETCH(int, parent);
    TReportEditor report;
    // The chain built here is report, then band, then label, then inner label.
    TRepEdit *band = addBand(report, DetailBand, 40);
    auto *label = new TRepLabel(&report);
    label->SetParent(band);
    auto *inner = new TRepLabel(&report);
    inner->SetParent(label);
    const QList<TCustomControl *> controls{&report, band, label, inner};
    // The parents are recorded before the call so the test can show that a refused SetParent
    // changes nothing.
    const QList<TCustomControl *> parentsBefore{report.Parent(), band->Parent(), label->Parent(),
                                                inner->Parent()};

    // Every row must throw EComponentError, whether the cycle is direct or deeper.
    QVERIFY_THROWS_EXCEPTION(EComponentError, controls.at(control)->SetParent(controls.at(parent)));
    for (int i = 0; i < controls.size(); ++i)
        QCOMPARE(controls.at(i)->Parent(), parentsBefore.at(i));
    // The child lists are unchanged too: no control is added or removed by the refused call.
    QCOMPARE(band->Controls(), QList<TCustomControl *>{label});
    QCOMPARE(label->Controls(), QList<TCustomControl *>{inner});
}

QTEST_MAIN(TestModel)
#include "tst_model.moc"
