// The design surface driven by real input events on the offscreen platform (adding, selecting,
// dragging, handles, band height, keys) and the report's editing commands on the selection.
#include "converterror.h"

#include "designfixture.h"
#include "labelpainter.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A move with modifiers held, which QTest::mouseMove cannot send.
void moveWith(QWidget *widget, const QPoint &pos, Qt::KeyboardModifiers modifiers)
{
    // The event reports Qt::LeftButton as held while naming no trigger button, so the surface
    // treats it as a drag in progress. The global position is mapped from the widget so that both
    // coordinates name the same spot.
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton,
                     modifiers);
    // sendEvent delivers the event at once, so the move is handled before the caller sends its
    // release.
    QApplication::sendEvent(widget, &move);
}

// A press, one move and a release, all without modifiers, given in the widget's own coordinates.
// For a label the points are relative to the label, and the surface sees a single jump from `from`
// to `to`.
void drag(QWidget *widget, const QPoint &from, const QPoint &to)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    QTest::mouseMove(widget, to);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
}

} // namespace

// Each test slot runs between init and cleanup. init builds a fresh report with three bands and
// four labels, and installs recording lambdas on the bands and on the static hooks. The first
// group of tests drives the surface with mouse and key events. The second group calls the report's
// editing commands directly on selections set through DesignFixture::select.
class TestDesignSurface : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void addLabelWithTheTool_data();
    void addLabelWithTheTool();
    void addOnALabelPlacesOnTheBand();
    void selectionByClicks();
    void pressShowsTheLabelBlackUntilReleased();
    void rightPressKeepsTheLabelColour();
    void dragMovesWithinTheBand_data();
    void dragMovesWithinTheBand();
    void shiftDragMovesTheSelection();
    void handlesResize_data();
    void handlesResize();
    void bandHeightByItsBottomZone();
    void arrowKeys_data();
    void arrowKeys();
    void deleteKeyFreesTheSelection();
    void enterOpensDialogOrCaptionEditor();
    void rightPressOnBandOpensItsDialog();
    void lockedReportIgnoresPresses();

    void pasteOffsetsGrow();
    void grow_data();
    void grow();
    void autoSizeStopsAtTheBandEdge();
    void formatSel_data();
    void formatSel();
    void setFontStyle_data();
    void setFontStyle();
    void fontAndAlignmentCommands();
    void mayTests_data();
    void mayTests();
    void gridLines();
    void gridPictureCoversTheShownSurface();
    void selectAllOnTheFocusedBandOnly();
    void deleteSelectCompsOnEveryBand();
    void bandWiseOperationsFocusTheBand();
    void enableAddReadsTheSizeAsAnInteger_data();
    void enableAddReadsTheSizeAsAnInteger();
    void previewAndTablesGoThroughHooks();

private:
    // Left click at pos, in the widget's coordinates, with optional modifiers held.
    void click(QWidget *widget, const QPoint &pos, Qt::KeyboardModifiers modifiers = {});

    // Owns the report, its bands and its labels. Resetting it in cleanup destroys them, so the raw
    // pointers below are only valid from init to cleanup.
    std::unique_ptr<DesignFixture> m_fixture;
    TReportEditor *m_report = nullptr;
    TRepEdit *m_header = nullptr;
    TRepEdit *m_detail = nullptr;
    TRepEdit *m_footer = nullptr;
    TRepLabel *m_a = nullptr;
    TRepLabel *m_b = nullptr;
    TRepLabel *m_c = nullptr;
    TRepLabel *m_h = nullptr;
    // Every sender passed to OnComponentSelected, in the order the calls came, from all bands.
    QList<TComponent *> m_selectedSenders;
    // Every sender passed to OnHasAdded. addLabelWithTheTool expects the report itself here, not
    // the new label.
    QList<TComponent *> m_addedSenders;
    // Labels handed to the properties-dialog hook, in the order the dialog was asked for.
    QList<TRepLabel *> m_propsOpened;
    // Number of FOnResized calls, summed over every band that carries the recording lambda.
    int m_resized = 0;
};

void TestDesignSurface::init()
{
    // Header 0..75, detail 75..175, footer 175..235; labels A, B, C on the detail band and
    // H on the header, Tags 1, 2, 3 and 5.
    m_fixture = std::make_unique<DesignFixture>();
    m_report = m_fixture->report;
    // The heights 75, 100 and 60 stack the bands at tops 0, 75 and 175. Later tests compute band
    // and footer positions from these tops.
    m_header = m_fixture->addBand(1, Header, 75);
    m_detail = m_fixture->addBand(2, DetailBand, 100);
    m_footer = m_fixture->addBand(3, Footer, 60);
    // A and B share y 20 and are 50 wide. C is taller at 60 x 40, which the handle, grow and align
    // tests rely on.
    m_a = m_fixture->addLabel(m_detail, QRect(100, 20, 50, 20), 1);
    m_b = m_fixture->addLabel(m_detail, QRect(200, 20, 50, 20), 2);
    m_c = m_fixture->addLabel(m_detail, QRect(300, 30, 60, 40), 3);
    m_h = m_fixture->addLabel(m_header, QRect(20, 20, 50, 20), 5);
    m_selectedSenders.clear();
    m_addedSenders.clear();
    m_propsOpened.clear();
    m_resized = 0;
    // Only bands that exist now get the callbacks. A band added later in a test has none until
    // they are copied onto it.
    for (TRepEdit *band : m_report->Bands()) {
        band->OnComponentSelected
            = [this](TComponent *sender) { m_selectedSenders.append(sender); };
        // As the designer does: an added label disarms every band.
        band->OnHasAdded = [this](TComponent *sender) {
            m_addedSenders.append(sender);
            // Calling DisableAdd from the add callback turns add mode off on every band.
            // addLabelWithTheTool checks that the surface has left add mode after one click.
            m_report->DisableAdd();
        };
        band->FOnResized = [this](TComponent *) {
            ++m_resized;
            // EditResized runs on every resize so the report can restack its bands.
            // bandHeightByItsBottomZone checks the footer moving as a result.
            m_report->EditResized();
        };
    }
    // The hook is static and captures this. cleanup clears it so that a later test never appends
    // to a destroyed test object's list.
    TRepLabel::repLabelPropsHook() = [this](TRepLabel &label) { m_propsOpened.append(&label); };
    // If the fixture cannot show its widgets, the current row fails before its body runs.
    QVERIFY(m_fixture->show());
}

void TestDesignSurface::cleanup()
{
    // All static hooks are cleared before the fixture is destroyed. Lambdas capturing this or a
    // test's locals would otherwise outlive what they capture.
    TRepLabel::repLabelPropsHook() = nullptr;
    TRepEdit::setPanelFormHook() = nullptr;
    TRepEdit::captionEditorHook() = nullptr;
    TReportEditor::previewHook() = nullptr;
    TReportEditor::tablesDialogHook() = nullptr;
    m_fixture.reset();
}

void TestDesignSurface::click(QWidget *widget, const QPoint &pos, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(widget, Qt::LeftButton, modifiers, pos);
}

void TestDesignSurface::addLabelWithTheTool_data()
{
    // Each tool kind with the caption a freshly added label of that kind is expected to carry.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("kind");
    QTest::newRow("text") << "Text" << int(tyCaption);
    QTest::newRow("field") << "Field" << int(tyDBField);
    QTest::newRow("picture") << "Picture" << int(tyPicture);
    QTest::newRow("database picture keeps Caption") << "Caption" << int(tyDBPicture);
    QTest::newRow("calculation") << "Calculation" << int(tyCalculation);
    QTest::newRow("system value") << "System" << int(tySystem);
}

void TestDesignSurface::addLabelWithTheTool()
{
    QFETCH(QString, caption);
    QFETCH(int, kind);
    // The font size is given as text and read as an integer. The parsing rules are covered by
    // enableAddReadsTheSizeAsAnInteger.
    m_report->EnableAdd(TTypes(kind), QStringLiteral("Arial"), QStringLiteral("10"));
    // (400, 30) lies right of C, which ends at x 360, so the press lands on the bare band. The new
    // label is placed at the press point.
    click(m_detail, QPoint(400, 30));

    QCOMPARE(m_detail->Labels().size(), 4);
    TRepLabel *added = m_detail->Labels().last();
    QCOMPARE(added->LCaption(), caption);
    QCOMPARE(added->FieldType, typeBit(TTypes(kind)));
    QCOMPARE(added->pos(), QPoint(400, 30));
    QCOMPARE(added->Owner(), m_report);
    // 1, 2, 3 and 5 are taken.
    QCOMPARE(added->Tag(), 4);
    QCOMPARE(added->Font().Name(), QStringLiteral("Arial"));
    QCOMPARE(added->Font().Size(), 10);
    QCOMPARE(added->Color(), clWhite);
    QCOMPARE(m_detail->SelectedLabels(), QList<TRepLabel *>{added});
    // Its properties dialog opens at once.
    QCOMPARE(m_propsOpened, QList<TRepLabel *>{added});
    QVERIFY(m_selectedSenders.contains(added));
    QCOMPARE(m_addedSenders, QList<TComponent *>{m_report});
    QVERIFY(!m_detail->FMouseDown);
    QVERIFY(!m_detail->FAddMode);
    // The new label answers to the band like the others.
    click(m_detail, QPoint(600, 80));
    click(added, QPoint(2, 2));
    QCOMPARE(m_detail->SelectedLabels(), QList<TRepLabel *>{added});
}

void TestDesignSurface::addOnALabelPlacesOnTheBand()
{
    m_report->EnableAdd(tyCaption, QStringLiteral("Arial"), QStringLiteral("8"));
    // In add mode a press on a label does not select it. The new label goes onto the band at the
    // label's position plus the press offset: (100, 20) + (5, 7) = (105, 27).
    click(m_a, QPoint(5, 7));
    TRepLabel *added = m_detail->Labels().last();
    // C was the last label before the click, so a last label other than C proves one was appended.
    QVERIFY(added != m_c);
    QCOMPARE(added->pos(), m_a->pos() + QPoint(5, 7));
}

void TestDesignSurface::selectionByClicks()
{
    click(m_a, QPoint(25, 10));
    QCOMPARE(m_detail->SelectedLabels(), QList<TRepLabel *>{m_a});
    QCOMPARE(m_selectedSenders.last(), m_a);
    // A press on a label gives keyboard focus to its band. The key tests depend on this to deliver
    // keys to m_detail.
    QVERIFY(m_detail->hasFocus());

    click(m_b, QPoint(25, 10), Qt::ShiftModifier);
    QCOMPARE(m_detail->SelectedLabels(), (QList<TRepLabel *>{m_a, m_b}));
    // Shift+click on a label that is already selected keeps it. Nothing is toggled off, and the
    // order stays A, B.
    click(m_a, QPoint(25, 10), Qt::ShiftModifier);
    QCOMPARE(m_detail->SelectedLabels(), (QList<TRepLabel *>{m_a, m_b}));

    // A plain click replaces the whole selection with the one label.
    click(m_c, QPoint(30, 20));
    QCOMPARE(m_detail->SelectedLabels(), QList<TRepLabel *>{m_c});

    // A press on another band takes the selection away from this one.
    click(m_h, QPoint(25, 10));
    QCOMPARE(m_header->SelectedLabels(), QList<TRepLabel *>{m_h});
    QVERIFY(m_detail->SelectedLabels().isEmpty());

    // A click on bare band at (600, 60) clears that band's selection. The band itself is reported
    // as the selected component.
    click(m_header, QPoint(600, 60));
    QVERIFY(m_header->SelectedLabels().isEmpty());
    QCOMPARE(m_selectedSenders.last(), m_header);
}

void TestDesignSurface::pressShowsTheLabelBlackUntilReleased()
{
    m_a->SetColor(clYellow);
    // While the button is down the label is drawn black, and the band records the press in
    // FMouseDown.
    QTest::mousePress(m_a, Qt::LeftButton, {}, QPoint(25, 10));
    QCOMPARE(m_a->Color(), clBlack);
    QVERIFY(m_detail->FMouseDown);
    QTest::mouseRelease(m_a, Qt::LeftButton, {}, QPoint(25, 10));
    // The release restores the colour the label had at the press.
    QCOMPARE(m_a->Color(), clYellow);
    QVERIFY(!m_detail->FMouseDown);
}

void TestDesignSurface::rightPressKeepsTheLabelColour()
{
    m_a->SetColor(clYellow);
    m_b->SetColor(clBlue);
    click(m_a, QPoint(25, 10));
    // A right click both selects B and opens its properties dialog.
    QTest::mouseClick(m_b, Qt::RightButton, {}, QPoint(25, 10));
    QCOMPARE(m_propsOpened, QList<TRepLabel *>{m_b});
    QCOMPARE(m_detail->SelectedLabels(), QList<TRepLabel *>{m_b});
    // The release of a right press gives back no colour: B does not take A's.
    QCOMPARE(m_b->Color(), clBlue);
    QCOMPARE(m_a->Color(), clYellow);
}

void TestDesignSurface::dragMovesWithinTheBand_data()
{
    // A is at (100, 20), 50 x 20, on a band 701 x 100; pressed at (10, 10) inside it.
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QPoint>("position");
    QTest::newRow("follows the pointer") << QPoint(30, 25) << QPoint(120, 35);
    QTest::newRow("right edge would reach the band's width: Left stays")
        << QPoint(700, 10) << QPoint(100, 20);
    QTest::newRow("left of 0 goes to 0") << QPoint(-300, 10) << QPoint(0, 20);
    QTest::newRow("above the band goes to Top 0") << QPoint(10, -60) << QPoint(100, 0);
    QTest::newRow("bottom edge would reach the band's height: Top stays")
        << QPoint(10, 80) << QPoint(100, 20);
}

void TestDesignSurface::dragMovesWithinTheBand()
{
    QFETCH(QPoint, to);
    QFETCH(QPoint, position);
    drag(m_a, QPoint(10, 10), to);
    QCOMPARE(m_a->pos(), position);
    // No drag changes the label's size, only its position.
    QCOMPARE(m_a->size(), QSize(50, 20));
}

void TestDesignSurface::shiftDragMovesTheSelection()
{
    click(m_a, QPoint(25, 10));
    click(m_b, QPoint(25, 10), Qt::ShiftModifier);
    // Shift is held through press, move and release so the drag acts on the whole selection.
    // QTest::mouseMove cannot carry modifiers, so moveWith is used.
    QTest::mousePress(m_a, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 10));
    moveWith(m_a, QPoint(20, 15), Qt::ShiftModifier);
    QTest::mouseRelease(m_a, Qt::LeftButton, Qt::ShiftModifier, QPoint(20, 15));
    // The delta (10, 5) is applied to both selected labels. C is not selected and stays where it
    // was.
    QCOMPARE(m_a->pos(), QPoint(110, 25));
    QCOMPARE(m_b->pos(), QPoint(210, 25));
    QCOMPARE(m_c->pos(), QPoint(300, 30));
}

void TestDesignSurface::handlesResize_data()
{
    // C is at (300, 30), 60 x 40, on a band 100 high; points are relative to C.
    QTest::addColumn<QPoint>("hover");
    QTest::addColumn<int>("handle");
    QTest::addColumn<Qt::CursorShape>("shape");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("bounds");
    const QRect unchanged(300, 30, 60, 40);
    QTest::newRow("right edge") << QPoint(58, 20) << 3 << Qt::SizeHorCursor << QPoint(80, 20)
                                << QRect(300, 30, 80, 40);
    QTest::newRow("right edge stops at 11")
        << QPoint(58, 20) << 3 << Qt::SizeHorCursor << QPoint(11, 20) << QRect(300, 30, 11, 40);
    QTest::newRow("right edge never at 10")
        << QPoint(58, 20) << 3 << Qt::SizeHorCursor << QPoint(10, 20) << unchanged;
    QTest::newRow("left edge") << QPoint(1, 20) << 7 << Qt::SizeHorCursor << QPoint(20, 20)
                               << QRect(320, 30, 40, 40);
    QTest::newRow("left edge never at 10")
        << QPoint(1, 20) << 7 << Qt::SizeHorCursor << QPoint(50, 20) << unchanged;
    QTest::newRow("bottom right corner")
        << QPoint(58, 38) << 4 << Qt::SizeFDiagCursor << QPoint(70, 50) << QRect(300, 30, 70, 50);
    QTest::newRow("top left corner")
        << QPoint(1, 1) << 0 << Qt::SizeFDiagCursor << QPoint(10, 5) << QRect(310, 35, 50, 35);
    QTest::newRow("top edge") << QPoint(30, 1) << 1 << Qt::SizeVerCursor << QPoint(30, -10)
                              << QRect(300, 20, 60, 50);
    QTest::newRow("top right corner, top at the limit")
        << QPoint(58, 1) << 2 << Qt::SizeBDiagCursor << QPoint(70, 30) << QRect(300, 30, 70, 40);
    QTest::newRow("bottom edge") << QPoint(30, 38) << 5 << Qt::SizeVerCursor << QPoint(30, 11)
                                 << QRect(300, 30, 60, 11);
    QTest::newRow("bottom edge never at 10")
        << QPoint(30, 38) << 5 << Qt::SizeVerCursor << QPoint(30, 10) << unchanged;
    QTest::newRow("bottom left corner")
        << QPoint(1, 38) << 6 << Qt::SizeBDiagCursor << QPoint(49, 60) << QRect(349, 30, 11, 60);
}

void TestDesignSurface::handlesResize()
{
    QFETCH(QPoint, hover);
    QFETCH(int, handle);
    QFETCH(Qt::CursorShape, shape);
    QFETCH(QPoint, to);
    QFETCH(QRect, bounds);
    // Handles belong to a selected label only.
    QTest::mouseMove(m_c, hover);
    // While C is unselected, hovering over its edge gives no resize cursor.
    QCOMPARE(m_c->cursor().shape(), Qt::ArrowCursor);
    click(m_c, QPoint(30, 20));
    // Moving to C's centre first makes the move back to hover a fresh move, now that C is
    // selected.
    QTest::mouseMove(m_c, QPoint(30, 20));
    QTest::mouseMove(m_c, hover);
    // FDragHandle holds the index of the handle under the pointer, in the numbering above.
    QCOMPARE(m_detail->FDragHandle, handle);
    QCOMPARE(m_c->cursor().shape(), shape);
    drag(m_c, hover, to);
    QCOMPARE(m_c->geometry(), bounds);
}

void TestDesignSurface::bandHeightByItsBottomZone()
{
    // The detail band is 100 high. y 90 is outside its bottom resize zone and y 97 is inside it.
    QTest::mouseMove(m_detail, QPoint(600, 90));
    QCOMPARE(m_detail->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(m_detail, QPoint(600, 97));
    QCOMPARE(m_detail->cursor().shape(), Qt::SplitVCursor);
    // The counter is reset so that only the drag's resizes are counted.
    m_resized = 0;
    drag(m_detail, QPoint(600, 97), QPoint(600, 130));
    // The new height is the pointer's y, 130. The footer restacks to 75 + 130 = 205, with a single
    // resize notification. The cursor goes back to an arrow after the drag.
    QCOMPARE(m_detail->Height(), 130);
    QCOMPARE(m_footer->Top(), 205);
    QCOMPARE(m_resized, 1);
    QCOMPARE(m_detail->cursor().shape(), Qt::ArrowCursor);
}

void TestDesignSurface::arrowKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QRect>("bounds");
    // A is at (100, 20), 50 x 20; the steps are 3 across and 2 down.
    const auto shift = Qt::KeyboardModifiers(Qt::ShiftModifier);
    const auto ctrl = Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Shift+Right widens")
        << int(Qt::Key_Right) << shift << false << QRect(100, 20, 53, 20);
    QTest::newRow("Shift+Left narrows")
        << int(Qt::Key_Left) << shift << false << QRect(100, 20, 47, 20);
    QTest::newRow("Shift+Up lowers the height")
        << int(Qt::Key_Up) << shift << false << QRect(100, 20, 50, 18);
    QTest::newRow("Shift+Down raises the height")
        << int(Qt::Key_Down) << shift << false << QRect(100, 20, 50, 22);
    QTest::newRow("Ctrl+Right moves right")
        << int(Qt::Key_Right) << ctrl << false << QRect(103, 20, 50, 20);
    QTest::newRow("Ctrl+Up moves up") << int(Qt::Key_Up) << ctrl << false << QRect(100, 18, 50, 20);
    QTest::newRow("Shift+Ctrl resizes only")
        << int(Qt::Key_Right) << (shift | ctrl) << false << QRect(100, 20, 53, 20);
    QTest::newRow("without Shift or Ctrl nothing happens")
        << int(Qt::Key_Right) << Qt::KeyboardModifiers() << false << QRect(100, 20, 50, 20);
    QTest::newRow("a locked report keeps its labels")
        << int(Qt::Key_Right) << ctrl << true << QRect(100, 20, 50, 20);
}

void TestDesignSurface::arrowKeys()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, locked);
    QFETCH(QRect, bounds);
    // The steps are set on the report, and the band's key handling reads them from there.
    m_report->FStepX = 3;
    m_report->FStepY = 2;
    click(m_a, QPoint(25, 10));
    // The lock is set after the click because a locked report ignores presses, as
    // lockedReportIgnoresPresses shows.
    m_report->Locked = locked;
    // The key goes to the band, which took focus from the click.
    QTest::keyClick(m_detail, Qt::Key(key), modifiers);
    QCOMPARE(m_a->geometry(), bounds);
}

void TestDesignSurface::deleteKeyFreesTheSelection()
{
    // QPointer becomes null when its QObject is destroyed. This shows the labels were freed, not
    // merely removed from the list.
    QPointer<TRepLabel> a = m_a;
    QPointer<TRepLabel> b = m_b;
    click(m_a, QPoint(25, 10));
    click(m_b, QPoint(25, 10), Qt::ShiftModifier);
    QTest::keyClick(m_detail, Qt::Key_Delete);
    QVERIFY(a.isNull());
    QVERIFY(b.isNull());
    QCOMPARE(m_detail->Labels(), QList<TRepLabel *>{m_c});
    QVERIFY(m_detail->FSelected.isEmpty());

    // Delete still acts on a locked report.
    m_report->Locked = true;
    // Clicks are ignored on a locked report, so the selection is set directly.
    DesignFixture::select(m_detail, {m_c});
    QTest::keyClick(m_detail, Qt::Key_Delete);
    QVERIFY(m_detail->Labels().isEmpty());
}

void TestDesignSurface::enterOpensDialogOrCaptionEditor()
{
    QList<TRepLabel *> edited;
    // The caption editor is expected to be asked for by the detail band, with the label to edit.
    TRepEdit::captionEditorHook() = [&edited, this](TRepEdit &band, TRepLabel &label) {
        QCOMPARE(&band, m_detail);
        edited.append(&label);
    };
    // Making B a field label routes Return to the properties dialog instead of the caption editor.
    m_b->FieldType = typeBit(tyDBField);
    click(m_b, QPoint(25, 10));
    // The lists are cleared after the click so that only what Return causes is counted.
    m_selectedSenders.clear();
    m_resized = 0;
    QTest::keyClick(m_detail, Qt::Key_Return);
    QCOMPARE(m_propsOpened, QList<TRepLabel *>{m_b});
    QCOMPARE(m_selectedSenders, QList<TComponent *>{m_b});
    // Return on a field label opens its dialog, reports B as selected and triggers one band
    // resize. The caption editor is not used.
    QCOMPARE(m_resized, 1);
    QVERIFY(edited.isEmpty());

    // A text label is edited in place instead.
    click(m_a, QPoint(25, 10));
    // Key_Enter, from the keypad, acts like Return.
    QTest::keyClick(m_detail, Qt::Key_Enter);
    QCOMPARE(edited, QList<TRepLabel *>{m_a});
    // The count is still 1, so no dialog was opened for the text label A.
    QCOMPARE(m_propsOpened.size(), 1);
}

void TestDesignSurface::rightPressOnBandOpensItsDialog()
{
    // The child band, 40 high, is stacked after the footer at 175 + 60 = 235. Its resize callback
    // is copied from the detail band because init hooked only the bands that existed then.
    TRepEdit *child = m_fixture->addBand(4, ChildBand, 40);
    child->FOnResized = m_detail->FOnResized;
    QCOMPARE(child->Top(), 235);
    // The hook plays the band settings dialog. It makes the detail band the owner, sets the colour
    // and returns true to accept.
    TRepEdit::setPanelFormHook() = [this](TBandSettings &settings, TRepEdit &band) {
        band.SetMaster(m_detail);
        settings.BandColor = 0x00FFFF;
        return true;
    };
    m_resized = 0;
    QTest::mouseClick(child, Qt::RightButton, {}, QPoint(600, 20));
    // Right under its new owner band, which moves the footer down.
    QCOMPARE(child->Top(), 175);
    QCOMPARE(m_footer->Top(), 215);
    QCOMPARE(m_resized, 1);
    // The right press opened a dialog but left no pressed state on the band.
    QVERIFY(!child->FMouseDown);
    // The grid picture is redrawn in the new band colour. 0x00FFFF shows as yellow. Point (15,
    // 177) lies between grid lines and inside the child's new range 175..215.
    QCOMPARE(m_report->FGridBitmap.pixelColor(15, 177), QColor(Qt::yellow));

    // Made a header, the band goes to the top of the page, in front of the old header.
    TRepEdit::setPanelFormHook() = [](TBandSettings &settings, TRepEdit &band) {
        band.SetMaster(nullptr);
        settings.BandType = Header;
        return true;
    };
    QTest::mouseClick(child, Qt::RightButton, {}, QPoint(600, 20));
    // As a header the child goes to 0 and pushes the old header to 40. The old header then ends at
    // 115, so the detail band starts at 115.
    QCOMPARE(child->Top(), 0);
    QCOMPARE(m_header->Top(), 40);

    // Unchanged owner: the band stays where it is.
    TRepEdit::setPanelFormHook() = [](TBandSettings &, TRepEdit &) { return false; };
    QTest::mouseClick(m_detail, Qt::RightButton, {}, QPoint(600, 20));
    QCOMPARE(m_detail->Top(), 115);
}

void TestDesignSurface::lockedReportIgnoresPresses()
{
    // On a locked report a press neither selects, nor adds in add mode, nor opens a properties
    // dialog.
    m_report->Locked = true;
    click(m_a, QPoint(25, 10));
    QVERIFY(m_detail->SelectedLabels().isEmpty());
    m_report->EnableAdd(tyDBField, QStringLiteral("Arial"), QStringLiteral("10"));
    click(m_detail, QPoint(400, 30));
    QCOMPARE(m_detail->Labels().size(), 3);
    QVERIFY(m_propsOpened.isEmpty());
}

void TestDesignSurface::pasteOffsetsGrow()
{
    click(m_a, QPoint(25, 10));
    click(m_b, QPoint(25, 10), Qt::ShiftModifier);
    click(m_c, QPoint(30, 20), Qt::ShiftModifier);
    // All three detail labels are copied, then pasted twice onto the band they came from.
    m_report->Copy(false);
    m_report->Paste();
    m_report->Paste();
    const QList<TRepLabel *> labels = m_detail->Labels();
    QCOMPARE(labels.size(), 9);
    QStringList names;
    QList<QPoint> positions;
    // The copies start after the three originals. Each copy's Name is Comp followed by its Tag.
    for (const TRepLabel *label : labels.mid(3)) {
        names.append(label->Name());
        positions.append(label->pos());
        QCOMPARE(label->Name(), QStringLiteral("Comp%1").arg(label->Tag()));
    }
    // Smallest free Tags from 0, past the copied 1 to 3 and the header's 5.
    QCOMPARE(names,
             (QStringList{u"Comp0"_s, u"Comp4"_s, u"Comp6"_s, u"Comp7"_s, u"Comp8"_s, u"Comp9"_s}));
    QCOMPARE(positions,
             (QList<QPoint>{{105, 25}, {205, 25}, {305, 35}, {110, 30}, {210, 30}, {310, 40}}));
    // The last pasted labels are the selection.
    QCOMPARE(m_detail->SelectedLabels(), labels.mid(6));

    // A new copy starts the offsets again.
    m_report->Copy(false);
    m_report->Paste();
    QCOMPARE(m_detail->Labels().last()->pos(), QPoint(315, 45));
}

void TestDesignSurface::grow_data()
{
    // Grow makes every selected label on every band the size of the largest-area selected label,
    // or the smallest with shrink. Ties go to the first label visited, and the header band is
    // visited before the detail band. In the last row 15 x 10 on the header and 10 x 15 on detail
    // both have area 150, and the header's wins.
    QTest::addColumn<QList<QSize>>("sizes"); // the first on the header band, the rest on detail
    QTest::addColumn<bool>("shrink");
    QTest::addColumn<QSize>("size");
    QTest::newRow("largest, equal areas: the first visited")
        << QList<QSize>{{5, 5}, {20, 10}, {10, 20}} << false << QSize(20, 10);
    QTest::newRow("largest, equal areas the other way round")
        << QList<QSize>{{5, 5}, {10, 20}, {20, 10}} << false << QSize(10, 20);
    QTest::newRow("smallest, equal areas: the first visited")
        << QList<QSize>{{30, 30}, {20, 10}, {10, 20}} << true << QSize(20, 10);
    QTest::newRow("bands are visited in child order")
        << QList<QSize>{{15, 10}, {10, 15}, {5, 5}} << false << QSize(15, 10);
}

void TestDesignSurface::grow()
{
    QFETCH(QList<QSize>, sizes);
    QFETCH(bool, shrink);
    QFETCH(QSize, size);
    // The order matches the sizes column: the header label first, then A and B on detail.
    const QList<TRepLabel *> labels{m_h, m_a, m_b};
    for (int i = 0; i < labels.size(); ++i)
        labels[i]->SetBounds(labels[i]->Left(), labels[i]->Top(), sizes[i].width(),
                             sizes[i].height());
    DesignFixture::select(m_header, {m_h});
    DesignFixture::select(m_detail, {m_a, m_b});
    m_report->Grow(shrink);
    for (const TRepLabel *label : labels)
        QCOMPARE(label->size(), size);
    // C is not selected and keeps its size.
    QCOMPARE(m_c->size(), QSize(60, 40));
}

void TestDesignSurface::autoSizeStopsAtTheBandEdge()
{
    // A starts at x 600, so its text is wider than the 101 pixels left to the band's right edge at
    // 701.
    m_a->SetLCaption(QStringLiteral("A caption well over a hundred pixels wide"));
    m_a->SetBounds(600, 20, 50, 20);
    m_b->SetLCaption(QStringLiteral("Low"));
    // B starts at y 92, leaving 8 pixels to the band's bottom edge at 100.
    m_b->SetBounds(200, 92, 50, 20);
    DesignFixture::select(m_detail, {m_a, m_b});
    const QSize text = LabelPainter::textSize(m_b->Font().toQFont(), m_b->LCaption());
    // This guard makes sure B's text is taller than 8, so the height check shows clipping rather
    // than the text's own height.
    QVERIFY(text.height() > 8);
    m_report->AutoSize();
    // 701 - 600 across; 100 - 92 down.
    QCOMPARE(m_a->Width(), 101);
    QCOMPARE(m_a->Height(), text.height());
    QCOMPARE(m_b->size(), QSize(text.width(), 8));
}

void TestDesignSurface::formatSel_data()
{
    // Kinds 0 to 5 each set a fixed format string on every selected label. Any other kind sets an
    // empty format.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("format");
    QTest::newRow("percent") << 0 << "##0.00%";
    QTest::newRow("currency") << 1 << "#,##0.00";
    QTest::newRow("fixed") << 2 << "#,##0.000";
    QTest::newRow("general") << 3 << "#,##0";
    QTest::newRow("short date") << 4 << "DD/MM/YY";
    QTest::newRow("long date") << 5 << "DD/MM/YYYY";
    QTest::newRow("any other kind clears it") << 6 << "";
}

void TestDesignSurface::formatSel()
{
    QFETCH(int, kind);
    QFETCH(QString, format);
    // A starts with a format to show it is overwritten or cleared. C starts with one to show an
    // unselected label keeps it.
    m_c->Format = QStringLiteral("0.0");
    m_a->Format = QStringLiteral("0.0");
    DesignFixture::select(m_detail, {m_a, m_b});
    m_report->FormatSel(kind);
    QCOMPARE(m_a->Format, format);
    QCOMPARE(m_b->Format, format);
    QCOMPARE(m_c->Format, QStringLiteral("0.0"));
}

void TestDesignSurface::setFontStyle_data()
{
    // Kinds 0, 1 and 2 flip bold, italic and underline on each label on its own, so mixed labels
    // swap rather than agree. Kind 3 clears all styles. The style values are passed as ints and
    // rebuilt with TFontStyles::fromInt.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("firstBefore");
    QTest::addColumn<int>("secondBefore");
    QTest::addColumn<int>("firstAfter");
    QTest::addColumn<int>("secondAfter");
    QTest::newRow("bold is toggled per label: one bold and one not swap")
        << 0 << int(fsBold) << 0 << 0 << int(fsBold);
    QTest::newRow("italic") << 1 << int(fsBold | fsItalic) << 0 << int(fsBold) << int(fsItalic);
    QTest::newRow("underline") << 2 << 0 << int(fsUnderline) << int(fsUnderline) << 0;
    QTest::newRow("3 clears every style")
        << 3 << int(fsBold | fsItalic) << int(fsUnderline) << 0 << 0;
}

void TestDesignSurface::setFontStyle()
{
    QFETCH(int, kind);
    QFETCH(int, firstBefore);
    QFETCH(int, secondBefore);
    QFETCH(int, firstAfter);
    QFETCH(int, secondAfter);
    // The font is copied out, changed and set back through SetFont.
    const auto setStyle = [](TRepLabel *label, int style) {
        TFont font = label->Font();
        font.SetStyle(TFontStyles::fromInt(style));
        label->SetFont(font);
    };
    setStyle(m_a, firstBefore);
    setStyle(m_b, secondBefore);
    DesignFixture::select(m_detail, {m_a, m_b});
    m_report->SetFontStyle(kind);
    QCOMPARE(m_a->Font().Style().toInt(), firstAfter);
    QCOMPARE(m_b->Font().Style().toInt(), secondAfter);
}

void TestDesignSurface::fontAndAlignmentCommands()
{
    DesignFixture::select(m_detail, {m_a, m_b});
    m_report->LabelColor(clRed);
    m_report->SetFonts(QStringLiteral("Courier New"));
    m_report->SetFontSize(14);
    for (const TRepLabel *label : {m_a, m_b}) {
        QCOMPARE(label->Font().Color(), clRed);
        QCOMPARE(label->Font().Name(), QStringLiteral("Courier New"));
        // The font size 14 given to SetFontSize is read back as the negative height -19.
        QCOMPARE(label->Font().Height(), -19);
    }
    // C is not selected, so it keeps its font name.
    QCOMPARE(m_c->Font().Name(), QStringLiteral("Arial"));

    // Each alignment is applied to the current selection, and A takes each one in turn.
    for (TAlignment alignment : {taCenter, taRightJustify, taLeftJustify}) {
        m_report->AlignCaptions(alignment);
        QCOMPARE(m_a->AlignMent(), alignment);
    }
    // C, not selected, keeps taLeftJustify.
    QCOMPARE(m_c->AlignMent(), taLeftJustify);
}

void TestDesignSurface::mayTests_data()
{
    // Snapping and centring need one selected label, aligning two and equal spacing three. The
    // counts are taken from one band's selection.
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("snap");
    QTest::addColumn<bool>("centre");
    QTest::addColumn<bool>("align");
    QTest::addColumn<bool>("space");
    QTest::newRow("nothing selected") << 0 << false << false << false << false;
    QTest::newRow("one label") << 1 << true << true << false << false;
    QTest::newRow("two labels") << 2 << true << true << true << false;
    QTest::newRow("three labels") << 3 << true << true << true << true;
}

void TestDesignSurface::mayTests()
{
    QFETCH(int, selected);
    QFETCH(bool, snap);
    QFETCH(bool, centre);
    QFETCH(bool, align);
    QFETCH(bool, space);
    DesignFixture::select(m_detail, QList<TRepLabel *>{m_a, m_b, m_c}.mid(0, selected));
    // One label on another band does not add to the count of this one.
    DesignFixture::select(m_header, {m_h});
    QCOMPARE(m_report->MaySnapToGrid(), true);
    // With the header's selection cleared, only the detail band's selection decides the results
    // below.
    m_header->FSelected.Clear();
    QCOMPARE(m_report->MaySnapToGrid(), snap);
    QCOMPARE(m_report->MayCenter(), centre);
    QCOMPARE(m_report->MayAlign(), align);
    QCOMPARE(m_report->MaySpaceEqually(), space);
}

void TestDesignSurface::gridLines()
{
    m_detail->FSettings.BandColor = 0x00FFFF;
    // The grid is 10 x 10 over the whole report, whose picture is 701 x 978.
    m_report->ResizeGrid(10, 10);
    const QImage &grid = m_report->FGridBitmap;
    QCOMPARE(grid.size(), QSize(701, 978));
    const QColor silver(0xC0, 0xC0, 0xC0);
    // Silver lines run at every multiple of 10 from 10 on. Column 0 and the last row, 977, are not
    // lines.
    for (int x = 10; x <= 700; x += 10) {
        QCOMPARE(grid.pixelColor(x, 5), silver);
        QCOMPARE(grid.pixelColor(x - 5, 5), QColor(Qt::white));
    }
    for (int y = 10; y <= 970; y += 10) {
        QCOMPARE(grid.pixelColor(5, y), silver);
        // Between the lines the picture is white, except rows 75..174, where the detail band lies,
        // which take its colour.
        QCOMPARE(grid.pixelColor(5, y - 5),
                 y - 5 >= 75 && y - 5 < 175 ? QColor(Qt::yellow) : QColor(Qt::white));
    }
    QCOMPARE(grid.pixelColor(0, 5), QColor(Qt::white));
    QCOMPARE(grid.pixelColor(5, 977), QColor(Qt::white));
}

// The grid picture covers only the part of the report the designer shows, and a band draws the
// grid where that part and the band meet.
void TestDesignSurface::gridPictureCoversTheShownSurface()
{
    m_detail->FSettings.BandColor = 0x00FFFF;
    m_detail->FShowGrid = true;
    // The picture now covers only this rectangle of the report. Its offset holds the rectangle's
    // top left, and pixel (0, 0) stands for report point (300, 100).
    m_report->SetGridSurface(QRect(300, 100, 200, 50));
    const QImage &grid = m_report->FGridBitmap;
    QCOMPARE(grid.size(), QSize(200, 50));
    QCOMPARE(grid.offset(), QPoint(300, 100));
    const QColor silver(0xC0, 0xC0, 0xC0);
    // 300 and 100 are multiples of the grid step, so the picture's first column and first row are
    // grid lines.
    QCOMPARE(grid.pixelColor(0, 5), silver); // the line at x 300
    QCOMPARE(grid.pixelColor(5, 0), silver); // the line at y 100
    QCOMPARE(grid.pixelColor(5, 5), QColor(Qt::yellow));

    // The detail band lies at 75..175: its grid shows at report x 300..499, y 100..149 only.
    QImage band(m_detail->size(), QImage::Format_RGB32);
    QPainter painter(&band);
    m_detail->Paint(painter);
    painter.end();
    // Band (310, 30) is report (310, 105), a vertical grid line inside the surface.
    QCOMPARE(band.pixelColor(310, 30), silver);
    QCOMPARE(band.pixelColor(305, 35), silver);
    QCOMPARE(band.pixelColor(305, 30), QColor(Qt::yellow));
    QCOMPARE(band.pixelColor(290, 35), QColor(Qt::yellow)); // left of the surface
    // Band y 85 is report y 160, past the surface's last row at 149. There the band shows only its
    // colour.
    QCOMPARE(band.pixelColor(310, 85), QColor(Qt::yellow)); // below it

    // Far away on the largest report, the picture stays the size of the surface.
    m_report->SetBounds(0, 0, TCustomControl::MaxExtent, TCustomControl::MaxExtent);
    m_report->SetGridSurface(QRect(32000, 32000, 1280, 1024));
    // The picture is 767 x 767 here, smaller than the 1280 x 1024 surface asked for. Its first
    // pixel is a line because 32000 is a multiple of 10.
    QCOMPARE(grid.size(), QSize(767, 767));
    QCOMPARE(grid.pixelColor(0, 0), silver);
}

void TestDesignSurface::selectAllOnTheFocusedBandOnly()
{
    // Selecting H and then clicking bare detail band leaves focus on detail. The click on another
    // band has already emptied the header's selection.
    click(m_h, QPoint(25, 10));
    click(m_detail, QPoint(600, 80));
    QVERIFY(m_detail->hasFocus());
    m_report->SelectAll();
    QCOMPARE(m_detail->SelectedLabels(), (QList<TRepLabel *>{m_a, m_b, m_c}));
    QVERIFY(m_header->SelectedLabels().isEmpty());
}

void TestDesignSurface::deleteSelectCompsOnEveryBand()
{
    QPointer<TRepLabel> h = m_h;
    QPointer<TRepLabel> b = m_b;
    DesignFixture::select(m_header, {m_h});
    DesignFixture::select(m_detail, {m_b});
    // Deletion reaches the selection on every band, not only the focused one.
    m_report->DeleteSelectComps();
    QVERIFY(h.isNull());
    QVERIFY(b.isNull());
    QCOMPARE(m_detail->Labels(), (QList<TRepLabel *>{m_a, m_c}));
}

void TestDesignSurface::bandWiseOperationsFocusTheBand()
{
    // The header holds focus before the command so that the focus change can be seen.
    click(m_header, QPoint(600, 60));
    QVERIFY(m_header->hasFocus());
    DesignFixture::select(m_detail, {m_a, m_c});
    // KindTop moves the selected labels to the top of the highest one: A at 20 and C at 30 both
    // end at 20. The command works on the band that holds the selection and gives it focus.
    m_report->AlignComponents(TRepEdit::KindTop);
    QCOMPARE(m_a->Top(), 20);
    QCOMPARE(m_c->Top(), 20);
    QVERIFY(m_detail->hasFocus());

    // Snapping works in report coordinates. A's top is band 20, which is report 75 + 20 = 95. That
    // snaps to 90, which is band 15.
    m_report->SnapToGrid(); // the report's grid, 10 x 10: page rows 95 go to 90
    QCOMPARE(m_a->Top(), 15);
    m_report->CenterH();
    // The selection spans x 100 to 360, A's left to C's right, 260 wide. Centring it in the
    // 701-wide band gives left (701 - 260) / 2 = 441 / 2 = 220, the same number the expression
    // works out.
    QCOMPARE(m_a->Left(), (701 + 100 - 360) / 2);
}

void TestDesignSurface::enableAddReadsTheSizeAsAnInteger_data()
{
    // Leading blanks and a $ prefix for hexadecimal are accepted. Empty text, a trailing blank or
    // a letter in place of a digit raises EConvertError.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("size"); // 0: refused
    QTest::newRow("decimal") << "10" << 10;
    QTest::newRow("leading blanks") << " 12" << 12;
    QTest::newRow("hexadecimal") << "$E" << 14;
    QTest::newRow("letter O for zero") << "1O" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("trailing blank") << "12 " << 0;
}

void TestDesignSurface::enableAddReadsTheSizeAsAnInteger()
{
    QFETCH(QString, text);
    QFETCH(int, size);
    // A refused size throws, and the band does not enter add mode.
    if (size == 0) {
        QVERIFY_THROWS_EXCEPTION(EConvertError,
                                 m_report->EnableAdd(tyCaption, QStringLiteral("Arial"), text));
        QVERIFY(!m_detail->FAddMode);
        return;
    }
    m_report->EnableAdd(tyCaption, QStringLiteral("Arial"), text);
    // An accepted size puts every band in add mode, with that font size and the tool's kind bit.
    for (const TRepEdit *band : m_report->Bands()) {
        QVERIFY(band->FAddMode);
        QCOMPARE(band->Font().Size(), size);
        QCOMPARE(band->FAddKind, typeBit(tyCaption));
    }
    // DisableAdd turns add mode off again.
    m_report->DisableAdd();
    QVERIFY(!m_detail->FAddMode);
}

void TestDesignSurface::previewAndTablesGoThroughHooks()
{
    TReportEditor preview; // any component stands for the preview component
    m_report->FMasterTable = QStringLiteral("Orders");
    // No preview hook is installed yet, so this call has nothing to reach.
    m_report->DoPreview(&preview, true); // unbound: nothing happens
    QStringList calls;
    TReportEditor::previewHook()
        = [&](TComponent &component, const QString &master, TReportEditor &report, bool printOnly) {
              QCOMPARE(&component, &preview);
              QCOMPARE(&report, m_report);
              calls.append(QStringLiteral("preview %1 %2").arg(master).arg(int(printOnly)));
          };
    TReportEditor::tablesDialogHook() = [&](TReportEditor &report) {
        QCOMPARE(&report, m_report);
        calls.append(QStringLiteral("tables"));
    };
    // With a null component no preview is started, which is why only two preview calls are
    // recorded.
    m_report->DoPreview(nullptr, true);
    m_report->DoPreview(&preview, true);
    m_report->DoPreview(&preview, false);
    m_report->EditTables();
    // The master table name and the print-only flag reach the hook as given. EditTables goes
    // through the tables dialog hook.
    QCOMPARE(calls, (QStringList{u"preview Orders 1"_s, u"preview Orders 0"_s, u"tables"_s}));
}

// QTEST_MAIN creates the QApplication that the widgets need. The moc include follows because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(TestDesignSurface)
#include "tst_designsurface.moc"
