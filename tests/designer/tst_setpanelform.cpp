// "Panel Properties" and "Goup Rules": the band type checks, the owner box, the borders and the
// working copy of the settings record, and the group field with its character range, driven
// through the dialogs' handlers.
#include "designerdialogs.h"
#include "dialogfixture.h"
#include "groupform.h"
#include "repedit.h"
#include "scopedprompts.h"
#include "scriptedprompts.h"
#include "setpanelform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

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
};

void TestSetPanelForm::cleanup()
{
    TRepLabel::repLabelPropsHook() = nullptr;
    TRepEdit::setPanelFormHook() = nullptr;
    QCOMPARE(SetPUnit::SetPanelForm, nullptr);
    QCOMPARE(GroupUn::GroupFor, nullptr);
}

void TestSetPanelForm::bandTypeMustBeFree_data()
{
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
    QTest::newRow("another ChildBand accepted")
        << int(ChildBand) << int(Calculation) << int(ChildBand) << "";
    QTest::newRow("another Calculation accepted")
        << int(Calculation) << int(ChildBand) << int(Calculation) << "";
    QTest::newRow("a band keeps its own type") << -1 << int(Footer) << int(Footer) << "";
}

void TestSetPanelForm::bandTypeMustBeFree()
{
    QFETCH(int, otherType);
    QFETCH(int, editedType);
    QFETCH(int, chosenType);
    QFETCH(QString, message);

    ScopedPrompts prompts;
    DialogFixture fixture;
    if (otherType >= 0)
        fixture.builder().band(PBandType(otherType), 20);
    TRepEdit *band = fixture.builder().band(PBandType(editedType), 20);
    TBandSettings settings = band->FSettings;
    const auto driver = playing<TSetPanelForm>([&](TSetPanelForm &form) {
        form.ComboBox5->setCurrentIndex(chosenType);
        form.ComboBox5Change();
        form.Button1Click();
        QCOMPARE(form.isClosed(), message.isEmpty());
        if (!form.isClosed())
            form.Button2Click();
    });
    ShowSetPanelForm(settings, *band);
    QCOMPARE(prompts->messages(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(int(settings.BandType), message.isEmpty() ? chosenType : editedType);
}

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
    TRepEdit *band = fixture.builder().band(ChildBand, 20, fixture.detail);
    TSetPanelForm form(band->FSettings, *band);
    QCOMPARE(form.ComboBox6->currentText(), fixture.detail->Caption());
    form.ComboBox5->setCurrentIndex(type);
    form.ComboBox5Change();
    QCOMPARE(form.ComboBox6->isEnabled(), enabled);
    QCOMPARE(form.ComboBox6->currentText(),
             enabled ? fixture.detail->Caption() : QStringLiteral("(None)"));
    QCOMPARE(!form.Button4->isHidden(), groupRules);
}

void TestSetPanelForm::openingShowsBandAndOwners()
{
    DialogFixture fixture;
    fixture.header->SetCaption(QStringLiteral("page top"));
    TRepEdit *band = fixture.builder().band(DetailBand, 20);
    band->FSettings.Borders = borderBit(pbTop) | borderBit(pbRight);
    band->FSettings.RightStyle = 1;
    band->FSettings.RightWidth = 3;
    band->FSettings.PageBreak = true;
    band->FSettings.BandColor = clAqua;
    TSetPanelForm form(band->FSettings, *band);

    QStringList owners;
    for (int i = 0; i < form.ComboBox6->count(); ++i)
        owners.append(form.ComboBox6->itemText(i));
    // Sorted with letter case ignored; the edited band is offered too.
    QCOMPARE(owners,
             (QStringList{QStringLiteral("(None)"), QStringLiteral("page top"),
                          QStringLiteral("Panel2"), QStringLiteral("Panel3")}));
    QCOMPARE(form.ownerAt(0), nullptr);
    QCOMPARE(form.ownerAt(3), band);
    QCOMPARE(form.ComboBox6->currentText(), QStringLiteral("(None)"));
    QVERIFY(form.ComboBox6->isEnabled()); // whatever the type, until the type is changed
    QCOMPARE(form.Edit5->text(), QStringLiteral("Panel3"));
    QCOMPARE(form.ComboBox5->currentText(), QStringLiteral("DetailBand"));
    QCOMPARE(form.CheckBox1->isChecked(), true);
    QCOMPARE(form.CheckBox2->isChecked(), false);
    QCOMPARE(form.CheckBox4->isChecked(), true);
    QCOMPARE(form.ComboBox4->currentText(), QStringLiteral("Double"));
    QCOMPARE(form.Edit4->text(), QStringLiteral("3"));
    QCOMPARE(form.Panel1->color(), clAqua);
    QCOMPARE(form.CheckBox5->isChecked(), true);
    QVERIFY(form.Button4->isHidden());
}

void TestSetPanelForm::uncheckedBordersKeepStylesAndWidths()
{
    ScopedPrompts prompts;
    prompts->queueColor(clYellow);
    DialogFixture fixture;
    TRepEdit *band = fixture.builder().band(ChildBand, 20);
    band->FSettings.Borders = 0x0F;
    band->FSettings.Reserved = {7, 8, 9, 10};
    TBandSettings settings = band->FSettings;
    const auto driver = playing<TSetPanelForm>([](TSetPanelForm &form) {
        for (QCheckBox *box : {form.CheckBox1, form.CheckBox2, form.CheckBox3, form.CheckBox4})
            box->setChecked(false);
        form.ComboBox1->setCurrentIndex(1);
        form.Edit1->setText(QStringLiteral("4"));
        form.Edit3->setText(QStringLiteral("2"));
        form.CheckBox5->setChecked(true);
        form.Button3Click();
        form.Edit5->setText(QStringLiteral("Lines"));
        form.Button1Click();
    });
    QCOMPARE(ShowSetPanelForm(settings, *band), false);
    QCOMPARE(settings.Borders, quint8(0));
    QCOMPARE(settings.TopStyle, 1);
    QCOMPARE(settings.TopWidth, 4);
    QCOMPARE(settings.LeftWidth, 2);
    QCOMPARE(settings.PageBreak, true);
    QCOMPARE(settings.BandColor, clYellow);
    QCOMPARE(settings.Reserved, (std::array<qint32, 4>{7, 8, 9, 10}));
    QCOMPARE(band->Caption(), QStringLiteral("Lines"));
}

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
        form.ComboBox5->setCurrentIndex(Summary);
        form.Edit5->setText(name);
        form.Edit1->setText(QStringLiteral("5"));
        form.Edit2->setText(width);
        form.Button1Click();
        QVERIFY(!form.isClosed());
        form.Button2Click();
    });
    ShowSetPanelForm(settings, *band);
    QCOMPARE(prompts->messages(), QStringList{message});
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
    bindDesignerDialogs();
    const auto driver = playing<TSetPanelForm>([&](TSetPanelForm &form) {
        form.ComboBox6->setCurrentIndex(form.ComboBox6->findText(fixture.header->Caption()));
        form.Button1Click();
    });
    calculation->RepOnMouseDown(calculation, mbRight, {}, 5, 5);
    QCOMPARE(calculation->Master(), fixture.header);
    // Moved right under its new owner band, in front of the bands that followed it.
    QCOMPARE(calculation->Top(), fixture.header->Top() + fixture.header->Height());
    QVERIFY(calculation->Top() < fixture.detail->Top());
    QVERIFY(fixture.detail->Top() < child->Top());
}

void TestSetPanelForm::groupRulesButtonOnlyForGroupHeader()
{
    DialogFixture fixture;
    TRepEdit *group = fixture.builder().band(GroupHeader, 20);
    group->Field = QStringLiteral("PART");
    group->Table = 1;
    TSetPanelForm form(group->FSettings, *group);
    QVERIFY(!form.Button4->isHidden());
    const auto driver = playing<TGroupFor>([&](TGroupFor &groupForm) {
        QCOMPARE(GroupUn::GroupBand, group);
        QCOMPARE(GroupUn::GroupReport, &fixture.report());
        QCOMPARE(groupForm.ListBox1->currentItem()->text(), QStringLiteral("ITEMS"));
        QCOMPARE(groupForm.ListBox2->currentItem()->text(), QStringLiteral("PART"));
        groupForm.Button2Click();
    });
    form.Button4Click();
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

    QTest::newRow("numeric field stores 0 to 0") << 0 << "WEIGHT"
                                                 << ""
                                                 << ""
                                                 << "" << 0 << 0;
    QTest::newRow("text field from 1 to 3") << 1 << "PART"
                                            << "1"
                                            << "3"
                                            << "" << 1 << 3;
    QTest::newRow("text field from 0 refused") << 1 << "PART"
                                               << "0"
                                               << "3"
                                               << "Invalid Number (1->FieldLength)" << 0 << 3;
    QTest::newRow("negative start accepted") << 0 << "CUSTOMER"
                                             << "-1"
                                             << "9"
                                             << "" << -1 << 9;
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
    group->StartSize = 7;
    group->StopSize = 8;
    TGroupFor form(&fixture.report(), *group);
    // Opens on the band's table 0 and its first field, a number.
    QCOMPARE(form.ListBox1->currentRow(), 0);
    QCOMPARE(form.ListBox2->currentItem()->text(), QStringLiteral("ORDERNO"));
    QVERIFY(form.GroupBox1->isHidden());
    QCOMPARE(form.Edit1->text(), QStringLiteral("7"));

    form.ListBox1->setCurrentRow(table);
    form.ListBox2->setCurrentItem(form.ListBox2->findItems(field, Qt::MatchExactly).first());
    const bool text = field != QStringLiteral("WEIGHT");
    QCOMPARE(!form.GroupBox1->isHidden(), text);
    if (!text)
        QCOMPARE(form.Edit1->text(), QStringLiteral("-1"));
    if (text) {
        form.Edit1->setText(from);
        form.Edit2->setText(to);
    }
    form.Button1Click();
    QCOMPARE(form.isClosed(), message.isEmpty());
    QCOMPARE(prompts->messages(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(group->StartSize, startSize);
    QCOMPARE(group->StopSize, stopSize);
    QCOMPARE(group->Table, message.isEmpty() ? table : 0);
    QCOMPARE(group->Field, message.isEmpty() ? field : QString());
}

void TestSetPanelForm::groupRulesWithoutValidTable_data()
{
    QTest::addColumn<bool>("withTables");
    QTest::addColumn<int>("table");

    QTest::newRow("report without datasets") << false << 0;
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
    QCOMPARE(form.ListBox2->count(), 0);
    QVERIFY(!form.GroupBox1->isHidden());
    form.Button1Click();
    QVERIFY(!form.isClosed());
    QCOMPARE(prompts->messages(), QStringList{QStringLiteral("Only integer values allowed")});
    QCOMPARE(group->Table, table);
    QCOMPARE(group->Field, QStringLiteral("PART"));
}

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
        QVERIFY(!form.GroupBox1->isHidden());
        form.Edit1->setText(QStringLiteral("0"));
        form.Edit2->setText(QStringLiteral("6"));
        form.Button1Click();
        form.reject();
    });
    ShowGroupProps(&fixture.report(), *group);
    QCOMPARE(group->StartSize, 0);
    QCOMPARE(group->StopSize, 6);
    QCOMPARE(group->Field, QStringLiteral("PART"));
}

QTEST_MAIN(TestSetPanelForm)
#include "tst_setpanelform.moc"
