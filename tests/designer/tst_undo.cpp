// Undo and redo in the designer window: every kind of change, made as the user makes it (real
// mouse and key events on the surface, the window's commands, the dialogs played by a driver),
// is one step that Undo takes back to the report as it was and Redo brings back as it was after
// the change; the history across Save, New and Load and the mark of unsaved changes.
#include "captionform.h"
#include "designerfixture.h"
#include "modalexec.h"
#include "opform.h"
#include "reporttablesform.h"
#include "setpanelform.h"
#include "table.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The report as text: its component tree, its datasets, the master table and the band
// settings, which together are all a report file holds.
QString reportText(const TReportEditor &report)
{
    // The component tree comes first, then each dataset in FTables order. A change to any dataset,
    // or to their order, therefore changes the text as well.
    QString text = ComponentStreamer::toText(report);
    for (int i = 0; i < report.FTables.Count(); ++i)
        text += ComponentStreamer::toText(*report.FTables.Objects(i));
    // The master table is a plain field of the report rather than a component, so it gets its own
    // line; without it the report tables row would look as if it changed nothing.
    text += QStringLiteral("master %1\n").arg(report.FMasterTable);
    // Each band's settings record goes in as hex after the band's name. A change that touches only
    // the record, such as a colour or a band check box, then still shows; for example, the
    // BandColor that saveUndoReport sets on the detail band appears only here.
    for (const TRepEdit *band : report.Bands())
        text += QStringLiteral("%1 %2\n").arg(
            band->Name(), QString::fromLatin1(band->FSettings.toBytes().toHex()));
    return text;
}

// A header band with three captions at different places, a detail band, and two tables.
QString saveUndoReport(const QString &fileName)
{
    // The builder starts with an empty first argument and Arial at size 10; the two datasets give
    // the master table a choice between ORDERS and ITEMS.
    ReportBuilder builder(QString(), QStringLiteral("Arial"), 10);
    builder.dataSet<TTable>(QStringLiteral("ORDERS"));
    builder.dataSet<TTable>(QStringLiteral("ITEMS"));
    builder.report().FMasterTable = QStringLiteral("ORDERS");
    // The three captions sit at different x and y, so every alignment, spacing and size command
    // moves or resizes at least one of them. Title is label 0 at (10,10), Subtitle is label 1 at
    // (100,33) and Date is label 2 at (250,55).
    TRepEdit *header = builder.band(Header, 90);
    builder.caption(header, QStringLiteral("Title"), {10, 10, 60, 18});
    builder.caption(header, QStringLiteral("Subtitle"), {100, 33, 80, 18});
    builder.caption(header, QStringLiteral("Date"), {250, 55, 40, 18});
    TRepEdit *detail = builder.band(DetailBand, 40);
    // The detail band gets a colour in its settings record: this is the band that
    // selectingAndPaintingMakeNoStep paints and clicks.
    detail->FSettings.BandColor = TColor(0xF0E4DC);
    // The file is written once here, and its path is returned so that a test can save and load it
    // in one expression.
    const ReportFileResult saved
        = ReportFile::Save(builder.report(), fileName, PrinterSettingsRecord());
    Q_ASSERT(saved.code == Errors::erNone);
    return fileName;
}

// Index 0 is the header and index 1 the detail band, in the order saveUndoReport builds them.
TRepEdit *band(const TRepForm &form, int index)
{
    return surface(form)->Bands().at(index);
}

// Only the first band's labels are reached, which are the header's captions. After one is deleted,
// the indexes of those behind it drop by one.
TRepLabel *label(const TRepForm &form, int index)
{
    return band(form, 0)->Labels().at(index);
}

// The point is in the widget's own coordinates, which is what the QTest mouse functions take.
QPoint middleOf(const QWidget *widget)
{
    return widget->rect().center();
}

// Clicks the labels in turn, Shift held from the second on, as the user selects them.
void select(const TRepForm &form, const QList<int> &indexes)
{
    // The first click has no modifier, so it replaces any earlier selection; the clicks after it
    // add to the selection.
    bool first = true;
    for (int index : indexes) {
        TRepLabel *target = label(form, index);
        QTest::mouseClick(target, Qt::LeftButton, first ? Qt::NoModifier : Qt::ShiftModifier,
                          middleOf(target));
        first = false;
    }
}

// The step has been taken once the events of the change are handled.
void settle()
{
    // Pending events are handled once, so the reportText that follows sees the change the event
    // made.
    QCoreApplication::processEvents();
}

// Drags from `from` to `to` within `widget` with the left button: one press, a few moves, one
// release. A pointer move without a button first sets the handle or the band's height zone.
void drag(QWidget *widget, QPoint from, QPoint to)
{
    QTest::mouseMove(widget, from);
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    // The moves are at quarters of the way. For an offset of (37,21), QPoint division rounds the
    // moves to (9,5), (19,11), (28,16) and (37,21), so the last move lands exactly on `to`.
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(widget, from + (to - from) * step / 4);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
}

using Change = std::function<void(TRepForm &, DesignerFixture &)>;

} // namespace

// Registering the type lets a std::function serve as a QTest data column.
Q_DECLARE_METATYPE(Change)

class TestUndo : public QObject {
    Q_OBJECT

private slots:
    // The designer's classes are registered once, before any test opens the window or loads a
    // report.
    void initTestCase() { registerDesignerClasses(); }

    void everyChangeIsOneStep_data();
    void everyChangeIsOneStep();
    void stepsUndoInTurn();
    void historySurvivesSaveAndFollowsTheSavedState();
    void newAndLoadForgetTheHistory();
    void plainArrowsMoveByTheKeyStep();
    void selectingAndPaintingMakeNoStep();
};

// Selecting changes nothing, and neither does painting a band whose colour comes from its
// settings record (the band takes it over when it paints): no step.
void TestUndo::selectingAndPaintingMakeNoStep()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    form.loadReport(saveUndoReport(fixture.path(QStringLiteral("undo.QLR"))));
    form.show();
    // The window must be exposed so that the labels have their geometry for the clicks and the
    // detail band actually paints.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    settle();
    select(form, {0, 2});
    // Clicking empty space on the detail band at (300,10) selects that band and makes it paint
    // with its settings colour.
    QTest::mouseClick(band(form, 1), Qt::LeftButton, {}, QPoint(300, 10));
    settle();
    // Undo stays disabled, which shows that neither the selection nor the paint pushed a step.
    QVERIFY(!findCommand(form, "Undo1Click")->isEnabled());
}

void TestUndo::everyChangeIsOneStep_data()
{
    // Each row holds a change played on the open window and the text the Undo command must carry
    // after it.
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("undoText");

    const auto command = [](const char *name) {
        // The name is a string literal, captured by pointer; the action is looked up by that name
        // each time the change runs.
        return Change([name](TRepForm &form, DesignerFixture &) { trigger(form, name); });
    };
    // The labels are selected first, then the change runs; selecting alone makes no step, so the
    // only step comes from the change.
    const auto onSelection = [](const QList<int> &labels, Change change) {
        return Change([labels, change](TRepForm &form, DesignerFixture &fixture) {
            select(form, labels);
            change(form, fixture);
        });
    };

    QTest::newRow("add a label by a click") << Change([](TRepForm &form, DesignerFixture &) {
        trigger(form, "ToolButton5Click");
        // While the click is handled, any modal dialog it opens is closed as Rejected. The added
        // label still counts as one Add Label step.
        const ScopedModalDriver closeProperties([](QDialog &) { return int(QDialog::Rejected); });
        QTest::mouseClick(band(form, 0), Qt::LeftButton, {}, QPoint(400, 20));
    }) << "&Undo Add Label";
    QTest::newRow("Delete key") << onSelection({0, 1}, [](TRepForm &form, DesignerFixture &) {
        // Keys go to the header band, which holds the selected captions; both labels are deleted
        // in a single step.
        QTest::keyClick(band(form, 0), Qt::Key_Delete);
    }) << "&Undo Delete";
    QTest::newRow("Edit menu Delete")
        << onSelection({0}, command("Delete1Click")) << "&Undo Delete";
    QTest::newRow("cut") << onSelection({0}, command("Cut1Click")) << "&Undo Cut";
    QTest::newRow("paste") << onSelection({0, 2}, [](TRepForm &form, DesignerFixture &) {
        trigger(form, "Copy1Click");
        trigger(form, "Paste1Click");
    }) << "&Undo Paste";
    QTest::newRow("drag a label") << Change([](TRepForm &form, DesignerFixture &) {
        TRepLabel *title = label(form, 0);
        // Pressing in the middle of the label hits no handle, so the drag moves Title by (37,21).
        drag(title, middleOf(title), middleOf(title) + QPoint(37, 21));
    }) << "&Undo Move";
    QTest::newRow("resize by the right handle") << onSelection(
        {0}, [](TRepForm &form, DesignerFixture &) {
            TRepLabel *title = label(form, 0);
            // The handle point is 2 pixels inside the right edge at half the height. The
            // buttonless move in drag picks the handle, so the 30-pixel drag resizes the label
            // instead of moving it.
            const QPoint handle(title->width() - 2, title->height() / 2);
            drag(title, handle, handle + QPoint(30, 0));
        }) << "&Undo Resize";
    QTest::newRow("band height by its bottom edge")
        << Change([](TRepForm &form, DesignerFixture &) {
               TRepEdit *header = band(form, 0);
               // The point x=500 lies right of every caption (Date ends at 290) and 2 pixels above
               // the bottom edge, so the drag grows the header by 25.
               const QPoint edge(500, header->height() - 2);
               drag(header, edge, edge + QPoint(0, 25));
           })
        << "&Undo Resize Band";
    QTest::newRow("Ctrl+arrows") << onSelection({0}, [](TRepForm &form, DesignerFixture &) {
        // Three Ctrl+Right presses and one Ctrl+Down count as one Move step: the test checks that
        // one Undo leaves nothing more to undo.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(band(form, 0), Qt::Key_Right, Qt::ControlModifier);
        QTest::keyClick(band(form, 0), Qt::Key_Down, Qt::ControlModifier);
    }) << "&Undo Move";
    QTest::newRow("Shift+arrows") << onSelection({0}, [](TRepForm &form, DesignerFixture &) {
        // The Shift+arrow resizes are likewise merged into one Resize step.
        QTest::keyClick(band(form, 0), Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(band(form, 0), Qt::Key_Down, Qt::ShiftModifier);
    }) << "&Undo Resize";
    QTest::newRow("plain arrows") << onSelection({1}, [](TRepForm &form, DesignerFixture &) {
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(band(form, 0), Qt::Key_Left);
    }) << "&Undo Move";
    QTest::newRow("caption edited in place") << onSelection(
        {0}, [](TRepForm &form, DesignerFixture &) {
            // Return opens the in-place editor Edit1. The typed text replaces the whole caption,
            // and the second Return commits it as one step.
            QTest::keyClick(band(form, 0), Qt::Key_Return);
            auto *editor = control<QLineEdit>(form, "Edit1");
            editor->selectAll();
            QTest::keyClicks(editor, QStringLiteral("Renamed"));
            QTest::keyClick(editor, Qt::Key_Return);
        }) << "&Undo Edit Caption";

    const struct {
        const char *command;
        const char *undoText;
    } selectionCommands[] = {
        {"ToolButton10Click", "&Undo Align Left"},
        {"ToolButton13Click", "&Undo Align Right"},
        {"ToolButton14Click", "&Undo Center Horizontaly"},
        {"ToolButton18Click", "&Undo Sapce Equally Horizontal"},
        {"ToolButton17Click", "&Undo Space Equally Vertical"},
        {"ToolButton20Click", "&Undo Snap to Grid"},
        {"BitBtn20Click", "&Undo Grow to Largest"},
        {"BitBtn21Click", "&Undo Shrink to Smallest"},
        {"BitBtn13Click", "&Undo Bold"},
        {"BitBtn11Click", "&Undo Right Justify Text"},
        {"BitBtn16Click", "&Undo Resize Label"},
        {"Currency1Click", "&Undo Currency"},
        {"DDMMYYYY1Click", "&Undo DD/MM/YYYY"},
    };
    // Each command runs on all three captions, and the row is named after the command's slot.
    for (const auto &row : selectionCommands)
        QTest::newRow(row.command)
            << onSelection({0, 1, 2}, command(row.command)) << QString::fromLatin1(row.undoText);
    QTest::newRow("colour") << onSelection({0}, [](TRepForm &form, DesignerFixture &fixture) {
        // The colour is queued with the fixture's prompts, which answer the colour request that
        // BitBtn12Click makes, so no dialog waits for a user.
        fixture.prompts->queueColor(TColor(0x0000FF));
        trigger(form, "BitBtn12Click");
    }) << "&Undo Color";
    QTest::newRow("font") << onSelection({0, 2}, [](TRepForm &form, DesignerFixture &) {
        // Choosing an item in the window's font box applies that font to the two selected
        // captions.
        chooseItem(control<QComboBox>(form, "ComboBox1"), QStringLiteral("Liberation Serif"));
    }) << "&Undo Font";
    QTest::newRow("font size") << onSelection({1}, [](TRepForm &form, DesignerFixture &) {
        chooseItem(control<QComboBox>(form, "ComboBox2"), QStringLiteral("24"));
    }) << "&Undo Font Size";

    QTest::newRow("add band") << command("SpeedButton4Click") << "&Undo Add Band";
    QTest::newRow("delete band") << Change([](TRepForm &form, DesignerFixture &fixture) {
        // Focus picks the band the command works on. The queued mrOk answers the question the
        // delete asks.
        band(form, 1)->setFocus();
        fixture.prompts->answerNext(mrOk);
        trigger(form, "SpeedButton5Click");
    }) << "&Undo Delete Band";
    QTest::newRow("move band up") << Change([](TRepForm &form, DesignerFixture &) {
        band(form, 1)->setFocus();
        trigger(form, "SpeedButton6Click");
    }) << "&Undo Move Band Up One";
    QTest::newRow("move band to bottom") << Change([](TRepForm &form, DesignerFixture &) {
        band(form, 0)->setFocus();
        trigger(form, "SpeedButton7Click");
    }) << "&Undo Move Band To Bottom";

    QTest::newRow("Label Properties Done") << Change([](TRepForm &form, DesignerFixture &) {
        // The driver plays the Label Properties dialog that the right click opens. It edits Edit1,
        // presses Button2 and returns the dialog's own result, so exec returns as if the user had
        // pressed that button.
        const ScopedModalDriver driver([](QDialog &dialog) {
            auto &properties = dynamic_cast<TCaptionForm &>(dialog);
            control<QLineEdit>(properties, "Edit1")->setText(QStringLiteral("Changed"));
            trigger(properties, "Button2Click");
            return dialog.result();
        });
        QTest::mouseClick(label(form, 2), Qt::RightButton, {}, QPoint(5, 5));
    }) << "&Undo Label Properties";
    QTest::newRow("Panel Properties Done") << Change([](TRepForm &form, DesignerFixture &) {
        const ScopedModalDriver driver([](QDialog &dialog) {
            auto &properties = dynamic_cast<TSetPanelForm &>(dialog);
            control<QCheckBox>(properties, "CheckBox5")->setChecked(true);
            trigger(properties, "Button1Click");
            return dialog.result();
        });
        // A right click on the detail band opens its panel properties, the dialog that this driver
        // plays.
        QTest::mouseClick(band(form, 1), Qt::RightButton, {}, QPoint(300, 10));
    }) << "&Undo Panel Properties";
    QTest::newRow("report options") << Change([](TRepForm &form, DesignerFixture &) {
        const ScopedModalDriver driver([](QDialog &dialog) {
            auto &options = dynamic_cast<TOpForm &>(dialog);
            control<QCheckBox>(options, "CheckBox2")->setChecked(true);
            trigger(options, "Button1Click");
            return options.result();
        });
        trigger(form, "Report1Click");
    }) << "&Undo Report Options";
    QTest::newRow("report tables: the master table")
        << Change([](TRepForm &form, DesignerFixture &) {
               const ScopedModalDriver driver([](QDialog &dialog) {
                   auto &tables = dynamic_cast<TOTableForm &>(dialog);
                   // The master table changes from ORDERS to ITEMS, which shows in reportText's
                   // master line.
                   chooseItem(control<QComboBox>(tables, "ComboBox1"), QStringLiteral("ITEMS"));
                   trigger(tables, "CloseClick");
                   return dialog.result();
               });
               trigger(form, "Tables1Click");
           })
        << "&Undo Report Tables";
}

void TestUndo::everyChangeIsOneStep()
{
    QFETCH(Change, change);
    QFETCH(QString, undoText);

    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    form.loadReport(saveUndoReport(fixture.path(QStringLiteral("undo.QLR"))));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    settle();
    QAction *undo = findCommand(form, "Undo1Click");
    QAction *redo = findCommand(form, "Redo1Click");
    // A fresh load leaves nothing to undo, so the single Undo below can only take back this row's
    // change.
    QVERIFY(!undo->isEnabled());
    const QString before = reportText(*surface(form));

    change(form, fixture);
    settle();
    const QString after = reportText(*surface(form));
    // Without this check, a change that did nothing would pass the undo and redo comparisons
    // trivially.
    QVERIFY2(after != before, "the change changed nothing");
    QCOMPARE(undo->text(), undoText);
    QVERIFY(form.isReportChanged());

    trigger(form, "Undo1Click");
    QCOMPARE(reportText(*surface(form)), before);
    // One step: nothing is left to undo.
    QVERIFY(!undo->isEnabled());
    // The Redo text is the Undo text with only its prefix swapped, e.g. "&Redo Move".
    QCOMPARE(redo->text(), QString(undoText).replace(u"&Undo"_s, u"&Redo"_s));

    trigger(form, "Redo1Click");
    QCOMPARE(reportText(*surface(form)), after);
    // Redo being disabled after one redo shows the change was exactly one step in both directions.
    QVERIFY(!redo->isEnabled());
}

// Steps undo in turn with Ctrl+Z and redo with Ctrl+Shift+Z and Ctrl+Y; a new change after an
// undo drops what could be redone.
void TestUndo::stepsUndoInTurn()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    form.loadReport(saveUndoReport(fixture.path(QStringLiteral("undo.QLR"))));
    form.show();
    form.activateWindow();
    // The window must be active because Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y reach the commands as
    // window shortcuts.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QStringList states{reportText(*surface(form))};

    select(form, {0});
    QTest::keyClick(band(form, 0), Qt::Key_Delete);
    settle();
    states << reportText(*surface(form));
    // With Title deleted, index 1 is now Date.
    TRepLabel *date = label(form, 1);
    drag(date, middleOf(date), middleOf(date) - QPoint(40, 20));
    settle();
    states << reportText(*surface(form));
    trigger(form, "SpeedButton4Click");
    states << reportText(*surface(form));
    QCOMPARE(states.size(), 4);
    // Four distinct states mean each undo comparison identifies exactly one step.
    QCOMPARE(QSet<QString>(states.begin(), states.end()).size(), 4);

    // Ctrl+Z walks back through states 2, 1 and 0 in that order.
    for (int i = 2; i >= 0; --i) {
        QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(reportText(*surface(form)), states.at(i));
    }
    QVERIFY(!findCommand(form, "Undo1Click")->isEnabled());
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(reportText(*surface(form)), states.at(1));
    QTest::keyClick(&form, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(reportText(*surface(form)), states.at(2));

    // State 3 can still be redone at this point; the new band drops it, so only Undo remains.
    trigger(form, "SpeedButton4Click");
    QVERIFY(!findCommand(form, "Redo1Click")->isEnabled());
    QCOMPARE(findCommand(form, "Undo1Click")->text(), u"&Undo Add Band"_s);
}

// Save keeps the history; the report is unsaved exactly when the history stands elsewhere than
// at the saved state.
void TestUndo::historySurvivesSaveAndFollowsTheSavedState()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    form.loadReport(saveUndoReport(fixture.path(QStringLiteral("undo.QLR"))));
    trigger(form, "SpeedButton4Click");
    // Save marks the current place in the history without emptying it.
    trigger(form, "Save1Click");
    QVERIFY(!form.isReportChanged());
    QVERIFY(findCommand(form, "Undo1Click")->isEnabled());

    // Undo moves the history off the saved state, so the report counts as changed; Redo returns it
    // there and the mark clears.
    trigger(form, "Undo1Click");
    QVERIFY(form.isReportChanged());
    trigger(form, "Redo1Click");
    QVERIFY(!form.isReportChanged());
}

void TestUndo::newAndLoadForgetTheHistory()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    const QString file = saveUndoReport(fixture.path(QStringLiteral("undo.QLR")));
    form.loadReport(file);
    QAction *undo = findCommand(form, "Undo1Click");
    trigger(form, "SpeedButton4Click");
    QVERIFY(undo->isEnabled());

    // The question that New1Click asks about the unsaved added band is answered with mrNo.
    fixture.prompts->answerNext(mrNo);
    trigger(form, "New1Click");
    QVERIFY(!undo->isEnabled());
    trigger(form, "SpeedButton4Click");
    QVERIFY(undo->isEnabled());

    form.setReportChanged(false);
    // The load drops the step made in the new report, so neither Undo nor Redo stays enabled.
    form.loadReport(file);
    QVERIFY(!undo->isEnabled());
    QVERIFY(!findCommand(form, "Redo1Click")->isEnabled());
}

// Arrow keys alone move the selection by the key step, as Ctrl+arrows do; with no selection
// they move nothing.
void TestUndo::plainArrowsMoveByTheKeyStep()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    form.loadReport(saveUndoReport(fixture.path(QStringLiteral("undo.QLR"))));
    // Key steps of 3 across and 2 down. Two Right presses and one Up take Subtitle from (100,33)
    // to (106,31) and Date from (250,55) to (256,53).
    surface(form)->FStepX = 3;
    surface(form)->FStepY = 2;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    select(form, {1, 2});
    TRepEdit *header = band(form, 0);
    QTest::keyClick(header, Qt::Key_Right);
    QTest::keyClick(header, Qt::Key_Right);
    QTest::keyClick(header, Qt::Key_Up);
    QCOMPARE(label(form, 1)->geometry().topLeft(), QPoint(106, 31));
    QCOMPARE(label(form, 2)->geometry().topLeft(), QPoint(256, 53));
    // Title was not selected, so it stays at (10,10).
    QCOMPARE(label(form, 0)->geometry().topLeft(), QPoint(10, 10));
}

// Each test builds its own fixture and window, so no state carries from one test to the next.
QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
