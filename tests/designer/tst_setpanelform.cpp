// "Panel Properties" and "Goup Rules": the band type checks, the owner box, the borders and the
// working copy of the settings record, and the group field with its character range, driven
// through the dialogs' named commands and controls.
#include "designerdialogs.h"
#include "dialogfixture.h"
#include "groupform.h"
#include "namedactions.h"
#include "repedit.h"
#include "scopedprompts.h"
#include "scriptedprompts.h"
#include "setpanelform.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Dialogs of type Form that exist now, shown or not.
template <class Form> int openDialogs()
{
    // The test counts a dialog while its object exists, whether it is shown or hidden.
    // dynamic_cast gives null for other windows, and the comparison turns each match into a 1 that
    // is added to count.
    int count = 0;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *window : windows)
        count += dynamic_cast<const Form *>(window) != nullptr;
    return count;
}

} // namespace

// Each test function that has a _data partner runs once per row of that table. Qt Test calls
// cleanup after every test function and every row.
class TestSetPanelForm : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void bandTypeMustBeFree_data();
    void bandTypeMustBeFree();
    void ownerBoxFollowsType_data();
    void ownerBoxFollowsType();
    void openingShowsBandAndOwners();
    void uncheckedBordersKeepStylesAndWidths();
    void cancelAfterRefusedDoneKeepsStoredValues_data();
    void cancelAfterRefusedDoneKeepsStoredValues();
    void rightClickMovesBandUnderNewMaster();
    void groupRulesButtonOnlyForGroupHeader();
    void groupRules_data();
    void groupRules();
    void groupRulesWithoutValidTable_data();
    void groupRulesWithoutValidTable();
    void groupCancelAfterRefusedDoneKeepsStoredValues();
    void enterIsDoneEscIsCancel_data();
    void enterIsDoneEscIsCancel();
};

void TestSetPanelForm::cleanup()
{
    // Resetting both hooks keeps a hook installed by one test, for example through
    // bindDesignerDialogs, from reaching the tests that run after it.
    TRepLabel::repLabelPropsHook() = nullptr;
    TRepEdit::setPanelFormHook() = nullptr;
    // Every dialog is released when its call returns.
    QCOMPARE(openDialogs<TSetPanelForm>(), 0);
    QCOMPARE(openDialogs<TGroupFor>(), 0);
}

void TestSetPanelForm::bandTypeMustBeFree_data()
{
    // The fixture already has a Header and a DetailBand. otherType adds one more band before the
    // edited one, so a second band of a type that may occur only once can be set up.
    QTest::addColumn<int>("otherType"); // of one more band; -1: none
    QTest::addColumn<int>("editedType");
    QTest::addColumn<int>("chosenType");
    QTest::addColumn<QString>("message"); // empty: accepted

    // The fixture's report has a Header and a DetailBand besides these.
    QTest::newRow("second Footer refused")
        << int(Footer) << int(ChildBand) << int(Footer) << "This Band already exists";
    QTest::newRow("first Footer accepted") << -1 << int(ChildBand) << int(Footer) << "";
    QTest::newRow("second Header refused")
        << -1 << int(ChildBand) << int(Header) << "This Band already exists";
    QTest::newRow("second DetailBand refused")
        << -1 << int(Calculation) << int(DetailBand) << "This Band already exists";
    // ChildBand and Calculation may repeat, so choosing them again is accepted even when another
    // band of that type exists.
    QTest::newRow("another ChildBand accepted")
        << int(ChildBand) << int(Calculation) << int(ChildBand) << "";
    QTest::newRow("another Calculation accepted")
        << int(Calculation) << int(ChildBand) << int(Calculation) << "";
    // The edited band's own type does not count against it. A lone Footer that keeps Footer raises
    // no message.
    QTest::newRow("a band keeps its own type") << -1 << int(Footer) << int(Footer) << "";
}

void TestSetPanelForm::bandTypeMustBeFree()
{
    QFETCH(int, otherType);
    QFETCH(int, editedType);
    QFETCH(int, chosenType);
    QFETCH(QString, message);

    // ScopedPrompts collects the messages the dialogs raise, so they can be compared at the end
    // instead of being shown.
    ScopedPrompts prompts;
    DialogFixture fixture;
    if (otherType >= 0)
        fixture.builder().band(PBandType(otherType), 20);
    TRepEdit *band = fixture.builder().band(PBandType(editedType), 20);
    // The dialog edits a copy of the band's settings. The last check reads the copy: it holds
    // chosenType after an accepted Done, and it still holds editedType after a refused Done
    // followed by Cancel.
    TBandSettings settings = band->FSettings;
    // The callback acts on the dialog that ShowSetPanelForm opens below. The driver is kept in a
    // named variable so that it lasts until that call.
    const auto driver = playing<TSetPanelForm>([&](TSetPanelForm &form) {
        QComboBox *type = control<QComboBox>(form, "ComboBox5");
        // The item at index chosenType is picked by its text, so the combo's item order follows
        // the PBandType values. For example, in the "second Footer refused" row, Footer already
        // exists, Done shows "This Band already exists", and the form stays open.
        chooseItem(type, type->itemText(chosenType));
        trigger(form, "Button1Click");
        // Done closes the form only when no message is expected. A refused Done leaves the form
        // open, so Cancel (Button2Click) must close it.
        QCOMPARE(form.isClosed(), message.isEmpty());
        if (!form.isClosed())
            trigger(form, "Button2Click");
    });
    ShowSetPanelForm(settings, *band);
    QCOMPARE(prompts->messages(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(int(settings.BandType), message.isEmpty() ? chosenType : editedType);
}

// The owner box is enabled only for ChildBand and Calculation. The group rules button is shown
// only for GroupHeader.
void TestSetPanelForm::ownerBoxFollowsType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("groupRules");

    QTest::newRow("Header") << int(Header) << false << false;
    QTest::newRow("DetailBand") << int(DetailBand) << false << false;
    QTest::newRow("ChildBand") << int(ChildBand) << true << false;
    QTest::newRow("Footer") << int(Footer) << false << false;
    QTest::newRow("Summary") << int(Summary) << false << false;
    QTest::newRow("Calculation") << int(Calculation) << true << false;
    QTest::newRow("GroupHeader") << int(GroupHeader) << false << true;
    QTest::newRow("GroupFooter") << int(GroupFooter) << false << false;
}

void TestSetPanelForm::ownerBoxFollowsType()
{
    QFETCH(int, type);
    QFETCH(bool, enabled);
    QFETCH(bool, groupRules);

    DialogFixture fixture;
    // The band is a ChildBand owned by the detail band, so the owner box opens on the detail's
    // caption.
    TRepEdit *band = fixture.builder().band(ChildBand, 20, fixture.detail);
    TSetPanelForm form(band->FSettings, *band);
    QComboBox *owner = control<QComboBox>(form, "ComboBox6");
    QCOMPARE(owner->currentText(), fixture.detail->Caption());
    QComboBox *types = control<QComboBox>(form, "ComboBox5");
    chooseItem(types, types->itemText(type));
    QCOMPARE(owner->isEnabled(), enabled);
    // When a type without an owner is chosen, the box switches to "(None)" and is disabled. When
    // ChildBand or Calculation is chosen, it keeps the detail.
    QCOMPARE(owner->currentText(), enabled ? fixture.detail->Caption() : QStringLiteral("(None)"));
    QCOMPARE(!control<QPushButton>(form, "Button4")->isHidden(), groupRules);
}

void TestSetPanelForm::openingShowsBandAndOwners()
{
    DialogFixture fixture;
    // A lower-case caption checks that the owner list is sorted without regard to letter case:
    // "page top" comes before "Panel2".
    fixture.header->SetCaption(QStringLiteral("page top"));
    TRepEdit *band = fixture.builder().band(DetailBand, 20);
    band->FSettings.Borders = borderBit(pbTop) | borderBit(pbRight);
    band->FSettings.RightStyle = 1;
    band->FSettings.RightWidth = 3;
    band->FSettings.PageBreak = true;
    band->FSettings.BandColor = clAqua;
    TSetPanelForm form(band->FSettings, *band);
    QComboBox *ownerBox = control<QComboBox>(form, "ComboBox6");

    QStringList owners;
    for (int i = 0; i < ownerBox->count(); ++i)
        owners.append(ownerBox->itemText(i));
    // Sorted with letter case ignored; the edited band is offered too.
    QCOMPARE(owners,
             (QStringList{QStringLiteral("(None)"), QStringLiteral("page top"),
                          QStringLiteral("Panel2"), QStringLiteral("Panel3")}));
    // Index 0, "(None)", maps to no band. Index 3, "Panel3", is the edited band itself.
    QCOMPARE(form.ownerAt(0), nullptr);
    QCOMPARE(form.ownerAt(3), band);
    QCOMPARE(ownerBox->currentText(), QStringLiteral("(None)"));
    QVERIFY(ownerBox->isEnabled()); // whatever the type, until the type is changed
    QCOMPARE(control<QLineEdit>(form, "Edit5")->text(), QStringLiteral("Panel3"));
    QCOMPARE(control<QComboBox>(form, "ComboBox5")->currentText(), QStringLiteral("DetailBand"));
    // CheckBox1 and CheckBox4 follow the top and right bits set above, and CheckBox2 follows a bit
    // left clear. ComboBox4 and Edit4 show right style 1 as "Double" and right width 3.
    QCOMPARE(control<QCheckBox>(form, "CheckBox1")->isChecked(), true);
    QCOMPARE(control<QCheckBox>(form, "CheckBox2")->isChecked(), false);
    QCOMPARE(control<QCheckBox>(form, "CheckBox4")->isChecked(), true);
    QCOMPARE(control<QComboBox>(form, "ComboBox4")->currentText(), QStringLiteral("Double"));
    QCOMPARE(control<QLineEdit>(form, "Edit4")->text(), QStringLiteral("3"));
    QCOMPARE(control<ClickPanel>(form, "Panel1")->color(), clAqua);
    QCOMPARE(control<QCheckBox>(form, "CheckBox5")->isChecked(), true);
    QVERIFY(control<QPushButton>(form, "Button4")->isHidden());
}

// This test unchecks all four borders but still types styles and widths, then changes the page
// break, the colour and the name before pressing Done.
void TestSetPanelForm::uncheckedBordersKeepStylesAndWidths()
{
    ScopedPrompts prompts;
    // The colour dialog opened by Button3Click is answered with yellow.
    prompts->queueColor(clYellow);
    DialogFixture fixture;
    TRepEdit *band = fixture.builder().band(ChildBand, 20);
    band->FSettings.Borders = 0x0F;
    // Reserved gets distinct values, so any write to it by the dialog would show in the final
    // check.
    band->FSettings.Reserved = {7, 8, 9, 10};
    TBandSettings settings = band->FSettings;
    const auto driver = playing<TSetPanelForm>([](TSetPanelForm &form) {
        for (const char *box : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4"})
            control<QCheckBox>(form, box)->setChecked(false);
        // ComboBox1 and Edit1 feed the top style and top width, and Edit3 feeds the left width.
        // None of their borders is checked.
        control<QComboBox>(form, "ComboBox1")->setCurrentIndex(1);
        control<QLineEdit>(form, "Edit1")->setText(QStringLiteral("4"));
        control<QLineEdit>(form, "Edit3")->setText(QStringLiteral("2"));
        control<QCheckBox>(form, "CheckBox5")->setChecked(true);
        trigger(form, "Button3Click"); // colour
        control<QLineEdit>(form, "Edit5")->setText(QStringLiteral("Lines"));
        trigger(form, "Button1Click");
    });
    QCOMPARE(ShowSetPanelForm(settings, *band), false);
    // Borders comes back as 0, while TopStyle 1, TopWidth 4 and LeftWidth 2 still take the typed
    // values.
    QCOMPARE(settings.Borders, quint8(0));
    QCOMPARE(settings.TopStyle, 1);
    QCOMPARE(settings.TopWidth, 4);
    QCOMPARE(settings.LeftWidth, 2);
    QCOMPARE(settings.PageBreak, true);
    QCOMPARE(settings.BandColor, clYellow);
    QCOMPARE(settings.Reserved, (std::array<qint32, 4>{7, 8, 9, 10}));
    // The new name is written to the band itself, not to the settings copy.
    QCOMPARE(band->Caption(), QStringLiteral("Lines"));
}

// In both rows, Done is refused and Cancel is then pressed. Whatever Done stored before the
// failing field stays in place. Row one: the type Summary is stored, then the empty name fails, so
// TopWidth keeps 1 and the caption stays "Panel3". Row two: the name and TopWidth 5 are stored
// before "x" in Edit2 fails.
void TestSetPanelForm::cancelAfterRefusedDoneKeepsStoredValues_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("topWidth");

    QTest::newRow("empty name: the type is kept") << ""
                                                  << "5"
                                                  << "Invalid Name"
                                                  << "Panel3" << 1;
    QTest::newRow("width not a number: name and widths before it are kept")
        << "Renamed"
        << "x"
        << "'x' is not a valid integer value"
        << "Renamed" << 5;
}

void TestSetPanelForm::cancelAfterRefusedDoneKeepsStoredValues()
{
    QFETCH(QString, name);
    QFETCH(QString, width);
    QFETCH(QString, message);
    QFETCH(QString, caption);
    QFETCH(int, topWidth);

    ScopedPrompts prompts;
    DialogFixture fixture;
    TRepEdit *band = fixture.builder().band(ChildBand, 20);
    TBandSettings settings = band->FSettings;
    const auto driver = playing<TSetPanelForm>([&](TSetPanelForm &form) {
        // The combo index equals the PBandType value, so Summary selects the Summary item.
        control<QComboBox>(form, "ComboBox5")->setCurrentIndex(Summary);
        control<QLineEdit>(form, "Edit5")->setText(name);
        control<QLineEdit>(form, "Edit1")->setText(QStringLiteral("5"));
        control<QLineEdit>(form, "Edit2")->setText(width);
        trigger(form, "Button1Click");
        QVERIFY(!form.isClosed());
        trigger(form, "Button2Click");
    });
    ShowSetPanelForm(settings, *band);
    QCOMPARE(prompts->messages(), QStringList{message});
    // Cancel does not undo the type that the refused Done had already stored.
    QCOMPARE(settings.BandType, Summary);
    QCOMPARE(settings.TopWidth, topWidth);
    QCOMPARE(band->Caption(), caption);
}

void TestSetPanelForm::rightClickMovesBandUnderNewMaster()
{
    DialogFixture fixture;
    fixture.report().SetBounds(0, 0, 701, 978);
    TRepEdit *child = fixture.builder().band(ChildBand, 20);
    TRepEdit *calculation = fixture.builder().band(Calculation, 20);
    // Once the designer dialogs are bound, the right click below opens the Panel Properties dialog
    // that the driver plays.
    bindDesignerDialogs();
    const auto driver = playing<TSetPanelForm>([&](TSetPanelForm &form) {
        QComboBox *owner = control<QComboBox>(form, "ComboBox6");
        // The driver chooses the header as the new owner by its caption, then presses Done.
        owner->setCurrentIndex(owner->findText(fixture.header->Caption()));
        trigger(form, "Button1Click");
    });
    calculation->RepOnMouseDown(calculation, mbRight, {}, 5, 5);
    QCOMPARE(calculation->Master(), fixture.header);
    // Moved right under its new owner band, in front of the bands that followed it.
    QCOMPARE(calculation->Top(), fixture.header->Top() + fixture.header->Height());
    // Calculation now sits above the detail band, and the detail band still sits above the
    // ChildBand that was added before Calculation.
    QVERIFY(calculation->Top() < fixture.detail->Top());
    QVERIFY(fixture.detail->Top() < child->Top());
}

void TestSetPanelForm::groupRulesButtonOnlyForGroupHeader()
{
    DialogFixture fixture;
    // The band points at table 1 and field PART, so the group dialog should open with both
    // selected.
    TRepEdit *group = fixture.builder().band(GroupHeader, 20);
    group->Field = QStringLiteral("PART");
    group->Table = 1;
    TSetPanelForm form(group->FSettings, *group);
    QVERIFY(!control<QPushButton>(form, "Button4")->isHidden());
    const auto driver = playing<TGroupFor>([&](TGroupFor &groupForm) {
        // The report's tables, and the band's own table and field chosen.
        QListWidget *tables = control<QListWidget>(groupForm, "ListBox1");
        QCOMPARE(tables->count(), fixture.report().FTables.Count());
        QCOMPARE(tables->currentItem()->text(), QStringLiteral("ITEMS"));
        QCOMPARE(control<QListWidget>(groupForm, "ListBox2")->currentItem()->text(),
                 QStringLiteral("PART"));
        // Button2Click closes the group dialog, which lets trigger(form, "Button4Click") below
        // return.
        trigger(groupForm, "Button2Click");
    });
    trigger(form, "Button4Click");
}

void TestSetPanelForm::groupRules_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<int>("startSize");
    QTest::addColumn<int>("stopSize");

    // A numeric field hides the character range, and Done stores 0 for both the start and the
    // stop. The text rows type from and to into Edit1 and Edit2.
    QTest::newRow("numeric field stores 0 to 0") << 0 << "WEIGHT"
                                                 << ""
                                                 << ""
                                                 << "" << 0 << 0;
    QTest::newRow("text field from 1 to 3") << 1 << "PART"
                                            << "1"
                                            << "3"
                                            << "" << 1 << 3;
    // Both limits, 0 and 3, are stored before the range check refuses the start. Table and field
    // keep the band's values.
    QTest::newRow("text field from 0 refused") << 1 << "PART"
                                               << "0"
                                               << "3"
                                               << "Invalid Number (1->FieldLength)" << 0 << 3;
    QTest::newRow("negative start accepted") << 0 << "CUSTOMER"
                                             << "-1"
                                             << "9"
                                             << "" << -1 << 9;
    // A start that is not a number stores nothing, so the sizes stay 7 and 8. In the next row, the
    // start 2 is stored before the empty end fails.
    QTest::newRow("start not a number") << 0 << "CUSTOMER"
                                        << "one"
                                        << "3"
                                        << "Only integer values allowed" << 7 << 8;
    QTest::newRow("end not a number: the start is stored")
        << 0 << "CUSTOMER"
        << "2"
        << ""
        << "Only integer values allowed" << 2 << 8;
}

void TestSetPanelForm::groupRules()
{
    QFETCH(int, table);
    QFETCH(QString, field);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    QFETCH(int, startSize);
    QFETCH(int, stopSize);

    ScopedPrompts prompts;
    DialogFixture fixture;
    TRepEdit *group = fixture.builder().band(GroupHeader, 20);
    // StartSize and StopSize are given distinct values, so the test can see which of them each row
    // overwrites.
    group->StartSize = 7;
    group->StopSize = 8;
    TGroupFor form(&fixture.report(), *group);
    QListWidget *tables = control<QListWidget>(form, "ListBox1");
    QListWidget *fields = control<QListWidget>(form, "ListBox2");
    QGroupBox *range = control<QGroupBox>(form, "GroupBox1");
    QLineEdit *start = control<QLineEdit>(form, "Edit1");
    // Opens on the band's table 0 and its first field, a number.
    QCOMPARE(tables->currentRow(), 0);
    QCOMPARE(fields->currentItem()->text(), QStringLiteral("ORDERNO"));
    // The first field, ORDERNO, is a number, so the range box is hidden. Edit1 still shows the
    // stored start, 7.
    QVERIFY(range->isHidden());
    QCOMPARE(start->text(), QStringLiteral("7"));

    tables->setCurrentRow(table);
    // The field is picked by its exact text. first() expects every row's field to exist in the
    // chosen table.
    fields->setCurrentItem(fields->findItems(field, Qt::MatchExactly).first());
    // WEIGHT is the only numeric field in the rows. Selecting it resets Edit1 to -1.
    const bool text = field != QStringLiteral("WEIGHT");
    QCOMPARE(!range->isHidden(), text);
    if (!text)
        QCOMPARE(start->text(), QStringLiteral("-1"));
    if (text) {
        start->setText(from);
        control<QLineEdit>(form, "Edit2")->setText(to);
    }
    trigger(form, "Button1Click");
    QCOMPARE(form.isClosed(), message.isEmpty());
    QCOMPARE(prompts->messages(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(group->StartSize, startSize);
    QCOMPARE(group->StopSize, stopSize);
    // Table and Field are written only when Done is accepted. A refusal leaves table 0 and an
    // empty field, as the new band had them.
    QCOMPARE(group->Table, message.isEmpty() ? table : 0);
    QCOMPARE(group->Field, message.isEmpty() ? field : QString());
}

void TestSetPanelForm::groupRulesWithoutValidTable_data()
{
    QTest::addColumn<bool>("withTables");
    QTest::addColumn<int>("table");

    QTest::newRow("report without datasets") << false << 0;
    // The fixture's report has two tables, so index 2 falls past the list and -1 falls before it.
    QTest::newRow("table index past the list") << true << 2;
    QTest::newRow("negative table index") << true << -1;
}

void TestSetPanelForm::groupRulesWithoutValidTable()
{
    QFETCH(bool, withTables);
    QFETCH(int, table);

    ScopedPrompts prompts;
    DialogFixture fixture(withTables);
    TRepEdit *group = fixture.builder().band(GroupHeader, 20);
    group->Table = table;
    group->Field = QStringLiteral("PART");
    group->StartSize = 1;
    group->StopSize = 2;
    TGroupFor form(&fixture.report(), *group);
    // With no valid table, the field list is empty and the range box is shown. Done is then
    // refused with the integer message, and Table and Field keep the invalid values set above.
    QCOMPARE(control<QListWidget>(form, "ListBox2")->count(), 0);
    QVERIFY(!control<QGroupBox>(form, "GroupBox1")->isHidden());
    trigger(form, "Button1Click");
    QVERIFY(!form.isClosed());
    QCOMPARE(prompts->messages(), QStringList{QStringLiteral("Only integer values allowed")});
    QCOMPARE(group->Table, table);
    QCOMPARE(group->Field, QStringLiteral("PART"));
}

// Done is refused for the start 0, but 0 and 6 are already stored. Esc then closes the dialog
// without undoing them.
void TestSetPanelForm::groupCancelAfterRefusedDoneKeepsStoredValues()
{
    ScopedPrompts prompts;
    DialogFixture fixture;
    TRepEdit *group = fixture.builder().band(GroupHeader, 20);
    group->Table = 1;
    group->Field = QStringLiteral("PART");
    group->StartSize = 2;
    group->StopSize = 4;
    const auto driver = playing<TGroupFor>([](TGroupFor &form) {
        QVERIFY(!control<QGroupBox>(form, "GroupBox1")->isHidden());
        control<QLineEdit>(form, "Edit1")->setText(QStringLiteral("0"));
        control<QLineEdit>(form, "Edit2")->setText(QStringLiteral("6"));
        trigger(form, "Button1Click");
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(form.isClosed());
    });
    ShowGroupProps(&fixture.report(), *group);
    QCOMPARE(group->StartSize, 0);
    QCOMPARE(group->StopSize, 6);
    // The field PART is kept, because a refused Done does not write the field.
    QCOMPARE(group->Field, QStringLiteral("PART"));
}

void TestSetPanelForm::enterIsDoneEscIsCancel_data()
{
    // Each row picks a dialog, the child that holds the focus, the key to press and the expected
    // dialog result. Enter on the Cancel button still gives Done.
    QTest::addColumn<bool>("groupRules"); // else "Panel Properties"
    QTest::addColumn<QByteArray>("focused");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");

    QTest::newRow("Panel Properties: Enter in the name is Done")
        << false << QByteArray("Edit5") << int(Qt::Key_Return) << int(QDialog::Accepted);
    QTest::newRow("Panel Properties: Enter on Cancel is Done all the same")
        << false << QByteArray("Button2") << int(Qt::Key_Return) << int(QDialog::Accepted);
    QTest::newRow("Panel Properties: Esc is Cancel")
        << false << QByteArray("Edit5") << int(Qt::Key_Escape) << int(QDialog::Rejected);
    QTest::newRow("Goup Rules: Enter in the table list is Done")
        << true << QByteArray("ListBox1") << int(Qt::Key_Return) << int(QDialog::Accepted);
    QTest::newRow("Goup Rules: Enter on Cancel is Done all the same")
        << true << QByteArray("Button2") << int(Qt::Key_Return) << int(QDialog::Accepted);
    QTest::newRow("Goup Rules: Esc is Cancel")
        << true << QByteArray("ListBox1") << int(Qt::Key_Escape) << int(QDialog::Rejected);
}

void TestSetPanelForm::enterIsDoneEscIsCancel()
{
    QFETCH(bool, groupRules);
    QFETCH(QByteArray, focused);
    QFETCH(int, key);
    QFETCH(int, result);

    ScopedPrompts prompts;
    DialogFixture fixture;
    // Group rules are edited for a GroupHeader band. Panel Properties uses a ChildBand.
    TRepEdit *band = fixture.builder().band(groupRules ? GroupHeader : ChildBand, 20);
    // The dialog is destroyed when this test function returns, so cleanup finds no dialog of
    // either type left open.
    std::unique_ptr<QDialog> dialog;
    if (groupRules)
        dialog = std::make_unique<TGroupFor>(&fixture.report(), *band);
    else
        dialog = std::make_unique<TSetPanelForm>(band->FSettings, *band);

    QCOMPARE(pressKeyIn(*dialog, control<QWidget>(*dialog, focused.constData()), Qt::Key(key)),
             result);
    // An unchanged dialog passes Done without raising any message.
    QCOMPARE(prompts->messages(), QStringList());
}

QTEST_MAIN(TestSetPanelForm)
#include "tst_setpanelform.moc"
