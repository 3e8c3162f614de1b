// "Tables Fields", "Add Field", "Select Fields For Lookup Criteria", "Build Formula" and the SQL
// editor driven through their commands; the field dialogs on SQLite and on PostgreSQL.
#include "addfieldform.h"
#include "converterror.h"
#include "dataaccessregistration.h"
#include "databaseerror.h"
#include "datadialogsfixture.h"
#include "editor.h"
#include "field.h"
#include "fieldbuildform.h"
#include "fieldtypelist.h"
#include "formulaform.h"
#include "modalexec.h"
#include "namedactions.h"
#include "query.h"
#include "replabel.h"
#include "scopedprompts.h"
#include "sqlform.h"
#include "table.h"
#include "tablefieldsform.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Plays the user of every dialog these tests open modally.
class DialogUser {
public:
    // Each handler is optional. A dialog whose handler is unset, or whose type matches none of the
    // four, gets no input and is handed back with the result it already has.
    std::function<void(TAddFieldForm &)> addField;
    std::function<void(TFieldBuildForm &)> buildFields;
    std::function<void(TCalcForm &)> calcs;
    std::function<void(TSQLForm &)> sql;

    // The qobject_cast chain runs at most one handler per dialog. The result is read only after
    // that handler returns, so a handler that triggers Done or Cancel is what decides the code
    // returned.
    ScopedModalDriver driver{[this](QDialog &dialog) {
        if (auto *form = qobject_cast<TAddFieldForm *>(&dialog); form && addField)
            addField(*form);
        else if (auto *form = qobject_cast<TFieldBuildForm *>(&dialog); form && buildFields)
            buildFields(*form);
        else if (auto *form = qobject_cast<TCalcForm *>(&dialog); form && calcs)
            calcs(*form);
        else if (auto *form = qobject_cast<TSQLForm *>(&dialog); form && sql)
            sql(*form);
        return dialog.result();
    }};
};

// A query over CUSTOMER that calls the customer's number CLIENT: a lookup into it pairs two
// differently named key fields.
TQuery *addClientsQuery(TReportEditor &report, const QString &database)
{
    // The query and its data source are owned by the report and registered by name in FTables and
    // FDataSources. The tests pass FTables to the field dialogs, so this registration is what
    // makes CLIENTS appear as a lookup dataset.
    auto *query = new TQuery(&report);
    query->SetName(u"CLIENTS"_s);
    query->SetDatabaseName(database);
    // Aliasing CUSTNO as CLIENT gives the lookup key a different name from the ORDERS key CUSTNO.
    // That lets the tests tell the Lookup Fields text from the Key Fields text.
    query->SetSQL({u"SELECT \"CUSTNO\" AS \"CLIENT\", \"NAME\", \"CITY\" FROM \"CUSTOMER\""_s});
    auto *source = new TDataSource(&report);
    source->SetName(u"CLIENTSSource"_s);
    source->SetDataSet(query);
    report.FTables.Add(query->Name(), query);
    report.FDataSources.Add(source->Name(), source);
    return query;
}

// Collects the item texts in row order; an empty list gives an empty QStringList.
QStringList listItems(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i)->text());
    return items;
}

void pick(QListWidget *list, const QString &text)
{
    // Only an exact, case-sensitive match counts.
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    // On a miss, QVERIFY2 fails with the missing text as its message but returns only from pick.
    // The caller keeps running with the current item unchanged.
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    list->setCurrentItem(found.first());
}

TRepLabel *calculationLabel(TReportEditor &report)
{
    // This is the label state the formula tests start from: Calc holds |AMOUNT@0|, the stored form
    // of the caption ORDERS:AMOUNT. Running is off and three extra bits are set, so each test can
    // see which of these Done or Cancel changes.
    auto *label = new TRepLabel(&report);
    label->Calc = u"|AMOUNT@0|"_s;
    label->SetLCaption(u"ORDERS:AMOUNT"_s);
    label->Running = false;
    label->CalcExtra = extraBit(eaSum) | extraBit(eaCount) | extraBit(eaRound);
    return label;
}

} // namespace

// Each slot is a Qt Test case. A slot ending in _data supplies rows, and the slot of the same name
// runs once per row.
class TestFieldsAndFormulas : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void typeListHasTwentyThreeEntries();
    void openingTwiceMakesNoDuplicates_data();
    void openingTwiceMakesNoDuplicates();
    void onlyAddedFieldsAreDeleted_data();
    void onlyAddedFieldsAreDeleted();
    void lookupFieldProperties_data();
    void lookupFieldProperties();
    void returnFieldChosenWithTheMouse();
    void doneWithoutAFieldTypeSaysWhatIsMissing();
    void badSizeAddsNothing_data();
    void badSizeAddsNothing();
    void buildFields_data();
    void buildFields();

    void buildFormulaShowsTheLabel();
    void buildFormulaDone_data();
    void buildFormulaDone();
    void buildFormulaInserts();
    void buildFormulaCancelChangesNothing();
    void showCalcsRunsForTheLabelsReport();

    void sqlEditor_data();
    void sqlEditor();

private:
    // Created once in initTestCase and destroyed in cleanupTestCase, so every case shares the same
    // databases.
    DataDialogsFixture m_fixture;
};

void TestFieldsAndFormulas::initTestCase()
{
    registerDataAccessClasses();
    // A failure in initTestCase makes Qt Test skip every case, so a fixture that cannot be created
    // stops the run with its error text.
    QVERIFY2(m_fixture.create(true), qPrintable(m_fixture.errorString()));
}

void TestFieldsAndFormulas::cleanupTestCase()
{
    m_fixture.destroy();
}

void TestFieldsAndFormulas::typeListHasTwentyThreeEntries()
{
    const QStringList &entries = FieldTypeList::entries();
    // The list is indexed by field type, so entries.at(ftDate) must read ftDate. Entry 1 is pinned
    // to the spelling tString, without the ft prefix.
    QCOMPARE(entries.size(), 23);
    QCOMPARE(entries.at(0), u"ftUnknown"_s);
    QCOMPARE(entries.at(1), u"tString"_s);
    QCOMPARE(entries.at(ftDate), u"ftDate"_s);
    QCOMPARE(entries.at(22), u"ftCursor"_s);
}

void TestFieldsAndFormulas::openingTwiceMakesNoDuplicates_data()
{
    QTest::addColumn<QString>("database");
    // One row per fixture alias, named after it, so each field-dialog case runs once against every
    // database the fixture set up.
    for (const QString &alias : m_fixture.aliases())
        QTest::newRow(qPrintable(alias)) << alias;
}

void TestFieldsAndFormulas::openingTwiceMakesNoDuplicates()
{
    QFETCH(QString, database);
    TReportEditor report;
    TTable *customers = addTable(report, u"CUSTOMER"_s, database);
    // With no handler set, any dialog raised by EditFields is returned with its own result
    // untouched.
    DialogUser user;
    // EditFields runs twice on the same table before a fresh form is built. The checks below find
    // three fields, not six, so reopening does not add them again.
    EditFields(*customers, report.FTables);
    EditFields(*customers, report.FTables);
    TFieldsForm form(*customers, report.FTables);
    QCOMPARE(listItems(control<QListWidget>(form, "ListBox1")),
             (QStringList{u"CUSTNO"_s, u"NAME"_s, u"CITY"_s}));
    QCOMPARE(customers->FieldCount(), 3);
    QCOMPARE(form.dataFieldCount(), 3);
    // On opening, the first field is selected: its name, its kind Data and its type are shown, and
    // Panel1 is disabled.
    QCOMPARE(control<QLineEdit>(form, "Edit1")->text(), u"CUSTNO"_s);
    QCOMPARE(control<QLineEdit>(form, "Edit2")->text(), u"Data"_s);
    QCOMPARE(control<QComboBox>(form, "ComboBox1")->currentIndex(), int(ftInteger));
    QVERIFY(!control<QWidget>(form, "Panel1")->isEnabled());
}

void TestFieldsAndFormulas::onlyAddedFieldsAreDeleted_data()
{
    // Reuses the one-row-per-alias data.
    openingTwiceMakesNoDuplicates_data();
}

void TestFieldsAndFormulas::onlyAddedFieldsAreDeleted()
{
    QFETCH(QString, database);
    TReportEditor report;
    TTable *customers = addTable(report, u"CUSTOMER"_s, database);
    DialogUser user;
    user.addField = [](TAddFieldForm &form) {
        control<QLineEdit>(form, "Edit1")->setText(u"BONUS"_s);
        control<QComboBox>(form, "ComboBox1")->setCurrentIndex(0); // "Calculated"
        control<QComboBox>(form, "ComboBox2")->setCurrentIndex(ftFloat);
        trigger(form, "DoneClick");
    };
    TFieldsForm form(*customers, report.FTables);
    // AddFieldClick raises TAddFieldForm. The handler fills it in and accepts it, so BONUS lands
    // as the fourth entry after the three table fields.
    trigger(form, "AddFieldClick");
    QCOMPARE(listItems(control<QListWidget>(form, "ListBox1")),
             (QStringList{u"CUSTNO"_s, u"NAME"_s, u"CITY"_s, u"BONUS"_s}));
    control<QListWidget>(form, "ListBox1")->setCurrentRow(3);
    QCOMPARE(control<QLineEdit>(form, "Edit2")->text(), u"Calculated"_s);
    QCOMPARE(control<QComboBox>(form, "ComboBox1")->currentText(), u"ftFloat"_s);
    // Each of the three original fields is refused deletion: the table keeps four fields after
    // every attempt.
    for (int row = 0; row < 3; ++row) {
        control<QListWidget>(form, "ListBox1")->setCurrentRow(row);
        trigger(form, "DeleteFieldClick");
        QCOMPARE(customers->FieldCount(), 4);
    }
    // Only the added field at row 3 is removed. The selection then falls back to row 2, the last
    // one left.
    control<QListWidget>(form, "ListBox1")->setCurrentRow(3);
    trigger(form, "DeleteFieldClick");
    QCOMPARE(listItems(control<QListWidget>(form, "ListBox1")),
             (QStringList{u"CUSTNO"_s, u"NAME"_s, u"CITY"_s}));
    QCOMPARE(customers->FieldCount(), 3);
    QCOMPARE(control<QListWidget>(form, "ListBox1")->currentRow(), 2);
}

void TestFieldsAndFormulas::lookupFieldProperties_data()
{
    openingTwiceMakesNoDuplicates_data();
}

void TestFieldsAndFormulas::lookupFieldProperties()
{
    QFETCH(QString, database);
    TReportEditor report;
    addClientsQuery(report, database);
    TTable *orders = addTable(report, u"ORDERS"_s, database);
    DialogUser user;
    QStringList lookupFieldChoices;
    // The handler runs once per Build Fields dialog. The number of choice lists recorded so far
    // tells the first call, over the query's fields, from the second, over the order's fields.
    user.buildFields = [&](TFieldBuildForm &form) {
        lookupFieldChoices.append(listItems(control<QListWidget>(form, "ListBox1")).join(u','));
        // The lookup's own key first, then the order's field that matches it.
        pick(control<QListWidget>(form, "ListBox1"),
             lookupFieldChoices.size() == 1 ? u"CLIENT"_s : u"CUSTNO"_s);
        // The double-click adds the picked field and Done accepts it. The text ends up in Edit4 or
        // Edit5 of the fields form, as checked below.
        trigger(form, "ListBox1DblClick");
        trigger(form, "DoneClick");
    };
    QStringList returnFields;
    user.addField = [&](TAddFieldForm &form) {
        control<QLineEdit>(form, "Edit1")->setText(u"CUSTNAME"_s);
        control<QComboBox>(form, "ComboBox1")->setCurrentIndex(1); // "Lookup"
        // Choosing the Lookup kind must enable the lookup controls before the rest can be filled
        // in.
        QVERIFY(control<QWidget>(form, "LookupPanel")->isEnabled());
        control<QComboBox>(form, "ComboBox2")->setCurrentIndex(ftString);
        control<QLineEdit>(form, "Edit2")->setText(u"30"_s);
        control<QComboBox>(form, "ComboBox3")->setCurrentIndex(0); // CLIENTS
        trigger(form, "Button1Click"); // "Lookup Fields": the query's fields
        trigger(form, "Button2Click"); // "Key Fields": the order's own fields
        // Entering ComboBox4 fills it with the chosen dataset's fields; returnFields below records
        // that it lists CLIENT, NAME and CITY.
        trigger(form, "ComboBox4Enter");
        for (int i = 0; i < control<QComboBox>(form, "ComboBox4")->count(); ++i)
            returnFields.append(control<QComboBox>(form, "ComboBox4")->itemText(i));
        control<QComboBox>(form, "ComboBox4")->setCurrentText(u"NAME"_s);
        trigger(form, "DoneClick");
    };
    {
        // Scoped so the fields form is destroyed before the orders table is opened further down.
        TFieldsForm form(*orders, report.FTables);
        trigger(form, "AddFieldClick");
        // Row 4 is the new field, after the four ORDERS fields.
        control<QListWidget>(form, "ListBox1")->setCurrentRow(4);
        QCOMPARE(control<QLineEdit>(form, "Edit1")->text(), u"CUSTNAME"_s);
        QCOMPARE(control<QLineEdit>(form, "Edit2")->text(), u"Lookup"_s);
        QCOMPARE(control<QComboBox>(form, "ComboBox1")->currentText(), u"tString"_s);
        QCOMPARE(control<QLineEdit>(form, "Edit3")->text(), u"30"_s);
        QCOMPARE(control<QComboBox>(form, "ComboBox2")->currentText(), u"CLIENTS"_s);
        QCOMPARE(control<QLineEdit>(form, "Edit4")->text(), u"CLIENT"_s); // "Lookup Fields"
        QCOMPARE(control<QLineEdit>(form, "Edit5")->text(), u"CUSTNO"_s); // "Key Fields"
        QCOMPARE(control<QComboBox>(form, "ComboBox3")->currentText(), u"NAME"_s);
        // Selecting the Data field at row 0 clears the lookup controls: no lookup dataset is
        // chosen and Lookup Fields is empty.
        control<QListWidget>(form, "ListBox1")->setCurrentRow(0);
        QCOMPARE(control<QComboBox>(form, "ComboBox2")->currentIndex(), -1);
        QVERIFY(control<QLineEdit>(form, "Edit4")->text().isEmpty());
    }
    // The first Build Fields run lists the CLIENTS fields, with CLIENT in place of CUSTNO; the
    // second lists the ORDERS fields.
    QCOMPARE(lookupFieldChoices,
             (QStringList{u"CLIENT,NAME,CITY"_s, u"ORDERNO,CUSTNO,AMOUNT,SALEDATE"_s}));
    QCOMPARE(returnFields, (QStringList{u"CLIENT"_s, u"NAME"_s, u"CITY"_s}));
    // The lookup field shows the customer's name for each order.
    orders->Open();
    // The first order's CUSTNO is matched against CLIENT, and NAME of that row is returned.
    QCOMPARE(orders->FieldByName(u"CUSTNAME"_s)->AsString(), u"Ann Lee"_s);
    // Closed again so the table is left inactive.
    orders->Close();
}

// A Return Field picked from the drop-down with the mouse stays chosen: the popup giving the
// focus back is no entering of the box.
void TestFieldsAndFormulas::returnFieldChosenWithTheMouse()
{
    TReportEditor report;
    addTable(report, u"CUSTOMER"_s, u"LITE"_s);
    TTable *orders = addTable(report, u"ORDERS"_s, u"LITE"_s);
    // Shown and made active for real, because the popup and the mouse click below need a visible,
    // focused window.
    TAddFieldForm form(*orders, report.FTables, {});
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    control<QComboBox>(form, "ComboBox1")->setCurrentIndex(1); // "Lookup"
    control<QComboBox>(form, "ComboBox3")->setCurrentIndex(0); // CUSTOMER
    // Tab focus counts as entering the box. QTRY_COMPARE polls until the three CUSTOMER fields
    // arrive, in case filling happens later in the event loop.
    control<QComboBox>(form, "ComboBox4")->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(control<QComboBox>(form, "ComboBox4")->count(),
                 3); // entering listed CUSTOMER's fields

    control<QComboBox>(form, "ComboBox4")->showPopup();
    QAbstractItemView *list = control<QComboBox>(form, "ComboBox4")->view();
    QTRY_VERIFY(list->isVisible());
    // Row 1 is NAME, between CUSTNO and CITY. Clicking the centre of its rectangle in the viewport
    // selects it and closes the popup.
    const QRect name = list->visualRect(list->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, name.center());
    QTRY_VERIFY(!list->isVisible());

    QCOMPARE(control<QComboBox>(form, "ComboBox4")->currentText(), u"NAME"_s);
    // A count still at 3 shows the box was not cleared and refilled when focus came back, which
    // would have lost the choice.
    QCOMPARE(control<QComboBox>(form, "ComboBox4")->count(), 3);
}

// Done without a field type still goes to the application's handler, with a message a user
// understands; nothing is added.
void TestFieldsAndFormulas::doneWithoutAFieldTypeSaysWhatIsMissing()
{
    TReportEditor report;
    TTable *customers = addTable(report, u"CUSTOMER"_s, u"LITE"_s);
    TAddFieldForm form(*customers, report.FTables, {});
    control<QLineEdit>(form, "Edit1")->setText(u"BONUS"_s);
    QString message;
    // The exception propagates out of trigger to this catch. If none is thrown, message stays
    // empty and the comparison fails.
    try {
        trigger(form, "DoneClick");
    } catch (const EDatabaseError &error) {
        message = error.message();
    }
    QCOMPARE(message, u"Choose a field type"_s);
    // No TFieldsForm was built for this table, so it starts with zero fields and a count of 0
    // means nothing was added.
    QCOMPARE(form.result(), 0);
    QCOMPARE(customers->FieldCount(), 0);
}

void TestFieldsAndFormulas::badSizeAddsNothing_data()
{
    QTest::addColumn<QString>("size");
    QTest::newRow("not a number") << u"ten"_s;
    QTest::newRow("negative") << u"-1"_s;
    // 65536 is one past 65535, the largest size accepted.
    QTest::newRow("above 65535") << u"65536"_s;
}

void TestFieldsAndFormulas::badSizeAddsNothing()
{
    QFETCH(QString, size);
    TReportEditor report;
    TTable *customers = addTable(report, u"CUSTOMER"_s, u"LITE"_s);
    // Building the fields form first gives the table its three fields, so a count of 3 afterwards
    // shows Done added none.
    TFieldsForm fields(*customers, report.FTables);
    TAddFieldForm form(*customers, report.FTables, {});
    control<QComboBox>(form, "ComboBox2")->setCurrentIndex(ftInteger);
    control<QLineEdit>(form, "Edit2")->setText(size);
    // Each bad size makes Done throw EConvertError instead of adding the field.
    QVERIFY_THROWS_EXCEPTION(EConvertError, trigger(form, "DoneClick"));
    QCOMPARE(customers->FieldCount(), 3);
    QVERIFY(form.result() != QDialog::Accepted); // no field to hand back
}

void TestFieldsAndFormulas::buildFields_data()
{
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("result");
    QTest::newRow("Done") << true << u"NAME;CITY"_s;
    QTest::newRow("Cancel") << false << QString();
}

void TestFieldsAndFormulas::buildFields()
{
    QFETCH(bool, done);
    QFETCH(QString, result);
    TReportEditor report;
    TTable *customers = addTable(report, u"CUSTOMER"_s, u"LITE"_s);
    DialogUser user;
    // Each double-click appends a semicolon and the name, so Edit1 reads ;NAME;CITY. BuildFields
    // returns NAME;CITY on Done, without the leading semicolon, and an empty string on Cancel.
    user.buildFields = [&](TFieldBuildForm &form) {
        pick(control<QListWidget>(form, "ListBox1"), u"NAME"_s);
        trigger(form, "ListBox1DblClick");
        pick(control<QListWidget>(form, "ListBox1"), u"CITY"_s);
        trigger(form, "ListBox1DblClick");
        QCOMPARE(control<QLineEdit>(form, "Edit1")->text(), u";NAME;CITY"_s);
        done ? trigger(form, "DoneClick") : trigger(form, "CancelClick");
    };
    QCOMPARE(BuildFields(*customers), result);
}

void TestFieldsAndFormulas::buildFormulaShowsTheLabel()
{
    TReportEditor report;
    addTable(report, u"ORDERS"_s, u"LITE"_s);
    addTable(report, u"ITEMS"_s, u"LITE"_s);
    TRepLabel *label = calculationLabel(report);
    // Running is turned on so the dialog shows this label state.
    label->Running = true;
    TCalcForm form(*label, report.FTables);
    // The form is never shown, so the combo change and activation handlers are triggered by hand
    // to fill the dataset box with ORDERS and its fields.
    trigger(form, "ComboBox1Change");
    trigger(form, "FormActivate");
    QCOMPARE(control<QLineEdit>(form, "Edit1")->text(), u"ORDERS:AMOUNT"_s);
    QCOMPARE(control<QComboBox>(form, "ComboBox1")->currentText(), u"ORDERS"_s);
    QCOMPARE(listItems(control<QListWidget>(form, "ListBox1")),
             (QStringList{u"ORDERNO"_s, u"CUSTNO"_s, u"AMOUNT"_s, u"SALEDATE"_s}));
    QVERIFY(control<QCheckBox>(form, "CheckBox1")->isChecked());
    QVERIFY(control<QCheckBox>(form, "CheckBox2")->isChecked());
    QVERIFY(control<QGroupBox>(form, "GroupBox1")->isHidden());
    const QStringList functions = listItems(control<QListWidget>(form, "ListBox2"));
    // There are 33 function templates, identical to functionEntries() and already in sorted order.
    // They keep their blanks and brackets, as in IF[ , , ].
    QCOMPARE(functions.size(), 33);
    QCOMPARE(functions, TCalcForm::functionEntries());
    QStringList sorted = functions;
    sorted.sort();
    QCOMPARE(functions, sorted);
    QVERIFY(functions.contains(u"IF[ , , ]"_s));
    QVERIFY(functions.contains(u"LOGN( , )"_s));
    // The report's own datasets are never opened by the dialog.
    QVERIFY(!report.FTables.Objects(0)->Active());
    // No fields are created either, so FieldCount stays 0 on the closed table.
    QCOMPARE(report.FTables.Objects(0)->FieldCount(), 0);
}

void TestFieldsAndFormulas::buildFormulaDone_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("calc");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("running");
    QTest::addColumn<int>("extras");
    QTest::addColumn<QStringList>("messages");
    // allExtras is the label's starting CalcExtra from calculationLabel.
    const int allExtras = extraBit(eaSum) | extraBit(eaCount) | extraBit(eaRound);
    // The number after @ is the dataset's position in FTables: ORDERS, added first, is 0 and ITEMS
    // is 1. Blanks outside quotes are dropped, so ITEMS:PRICE * 2 is stored as |PRICE@1|*2 while
    // the caption keeps the typed text. On success Running becomes true and CalcExtra is left with
    // the sum bit only.
    QTest::newRow("reference of the second dataset")
        << u"ITEMS:PRICE * 2"_s << u"|PRICE@1|*2"_s << u"ITEMS:PRICE * 2"_s << true
        << int(extraBit(eaSum)) << QStringList();
    QTest::newRow("bare field of the first dataset")
        << u"AMOUNT / 2"_s << u"|AMOUNT@0|/2"_s << u"AMOUNT / 2"_s << true << int(extraBit(eaSum))
        << QStringList();
    QTest::newRow("blanks in quotes") << u"IF[ORDERS:AMOUNT > 20, 'big order', 'small']"_s
                                      << u"IF[|AMOUNT@0|>20,'big order','small']"_s
                                      << u"IF[ORDERS:AMOUNT > 20, 'big order', 'small']"_s << true
                                      << int(extraBit(eaSum)) << QStringList();
    // On failure the label keeps Calc, caption, Running and all three extras from
    // calculationLabel, and the single message Invalid Expression is shown.
    QTest::newRow("unbalanced bracket keeps the dialog open")
        << u"SUM(ORDERS:AMOUNT"_s << u"|AMOUNT@0|"_s << u"ORDERS:AMOUNT"_s << false << allExtras
        << QStringList{u"Invalid Expression"_s};
    // An empty formula empties Calc but leaves caption, Running and extras alone, and shows no
    // message.
    QTest::newRow("empty formula clears Calc only")
        << QString() << QString() << u"ORDERS:AMOUNT"_s << false << allExtras << QStringList();
}

void TestFieldsAndFormulas::buildFormulaDone()
{
    QFETCH(QString, typed);
    QFETCH(QString, calc);
    QFETCH(QString, caption);
    QFETCH(bool, running);
    QFETCH(int, extras);
    QFETCH(QStringList, messages);
    TReportEditor report;
    addTable(report, u"ORDERS"_s, u"LITE"_s);
    addTable(report, u"ITEMS"_s, u"LITE"_s);
    TRepLabel *label = calculationLabel(report);
    ScopedPrompts prompts;
    // The dialog is built while prompts is in scope; prompts->messages() below is the list of
    // messages raised by Done.
    TCalcForm form(*label, report.FTables);
    trigger(form, "FormActivate");
    control<QLineEdit>(form, "Edit1")->setText(typed);
    control<QCheckBox>(form, "CheckBox1")->setChecked(true);
    trigger(form, "DoneClick");
    QCOMPARE(prompts->messages(), messages);
    // The dialog is accepted exactly when no message was shown.
    QCOMPARE(form.result() == QDialog::Accepted, messages.isEmpty());
    QCOMPARE(label->Calc, calc);
    QCOMPARE(label->LCaption(), caption);
    QCOMPARE(label->Running, running);
    QCOMPARE(int(label->CalcExtra), extras);
}

void TestFieldsAndFormulas::buildFormulaInserts()
{
    TReportEditor report;
    addTable(report, u"ORDERS"_s, u"LITE"_s);
    addTable(report, u"ITEMS"_s, u"LITE"_s);
    auto *label = new TRepLabel(&report);
    TCalcForm form(*label, report.FTables);
    QVERIFY(control<QLineEdit>(form, "Edit1")->text().isEmpty());
    pick(control<QListWidget>(form, "ListBox2"), u"SUM()"_s);
    trigger(form, "ListBox2DblClick");
    QCOMPARE(control<QLineEdit>(form, "Edit1")->text(), u"SUM()"_s);
    // Position 4 sits between the brackets of SUM(), so the double-clicked field goes inside them.
    control<QLineEdit>(form, "Edit1")->setCursorPosition(4);
    control<QComboBox>(form, "ComboBox1")->setCurrentIndex(1);
    trigger(form, "ComboBox1Change");
    pick(control<QListWidget>(form, "ListBox1"), u"PRICE"_s);
    trigger(form, "ListBox1DblClick");
    QCOMPARE(control<QLineEdit>(form, "Edit1")->text(), u"SUM(ITEMS:PRICE)"_s);
    // Return in the field list adds the stored form |PRICE@1|, not the readable ITEMS:PRICE, and
    // here it lands at the end of the text.
    QTest::keyClick(control<QListWidget>(form, "ListBox1"), Qt::Key_Return);
    QCOMPARE(control<QLineEdit>(form, "Edit1")->text(), u"SUM(ITEMS:PRICE)|PRICE@1|"_s);
    // storedFormula converts the readable reference too, so both occurrences read |PRICE@1|.
    QCOMPARE(form.storedFormula(), u"SUM(|PRICE@1|)|PRICE@1|"_s);
}

void TestFieldsAndFormulas::buildFormulaCancelChangesNothing()
{
    TReportEditor report;
    addTable(report, u"ORDERS"_s, u"LITE"_s);
    TRepLabel *label = calculationLabel(report);
    TCalcForm form(*label, report.FTables);
    control<QLineEdit>(form, "Edit1")->setText(u"ORDERS:AMOUNT * 3"_s);
    control<QCheckBox>(form, "CheckBox1")->setChecked(true);
    // Cancel drops both the typed formula and the checked box: Calc, caption and Running keep
    // their starting values.
    trigger(form, "CancelClick");
    QCOMPARE(label->Calc, u"|AMOUNT@0|"_s);
    QCOMPARE(label->LCaption(), u"ORDERS:AMOUNT"_s);
    QVERIFY(!label->Running);
}

void TestFieldsAndFormulas::showCalcsRunsForTheLabelsReport()
{
    TReportEditor report;
    addTable(report, u"ORDERS"_s, u"LITE"_s);
    addTable(report, u"ITEMS"_s, u"LITE"_s);
    TRepLabel *label = calculationLabel(report);
    DialogUser user;
    QStringList shownFields;
    user.calcs = [&](TCalcForm &form) {
        shownFields = listItems(control<QListWidget>(form, "ListBox1"));
        control<QLineEdit>(form, "Edit1")->setText(u"ORDERS:AMOUNT + ITEMS:PRICE"_s);
        trigger(form, "DoneClick");
    };
    // No table list is passed, so ShowCalcs works from the label's own report. The field list it
    // shows is that of ORDERS, the first dataset.
    ShowCalcs(*label);
    QCOMPARE(shownFields, (QStringList{u"ORDERNO"_s, u"CUSTNO"_s, u"AMOUNT"_s, u"SALEDATE"_s}));
    // The plus is stored without blanks, between the two references numbered by dataset position.
    QCOMPARE(label->Calc, u"|AMOUNT@0|+|PRICE@1|"_s);
}

void TestFieldsAndFormulas::sqlEditor_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("typed");
    // canceled is the value ShowSQLForm returns; closed is whether the dialog ended rather than
    // staying open on a failing statement.
    QTest::addColumn<bool>("canceled");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("sqlAfter");
    const QString before = u"SELECT * FROM \"ORDERS\""_s;
    const QString valid = u"SELECT \"NAME\" FROM \"CUSTOMER\""_s;
    QTest::newRow("Cancel keeps the SQL") << u"cancel"_s << valid << true << true << before;
    QTest::newRow("Done with a valid statement") << u"done"_s << valid << false << true << valid;
    QTest::newRow("Done with a failing statement stays open")
        << u"done"_s << u"SELECT * FROM \"NOSUCH\""_s << false << false
        << u"SELECT * FROM \"NOSUCH\""_s;
    QTest::newRow("close box keeps the SQL") << u"close"_s << valid << false << true << before;
    QTest::newRow("Esc is the close box") << u"escape"_s << valid << false << true << before;
}

void TestFieldsAndFormulas::sqlEditor()
{
    QFETCH(QString, action);
    QFETCH(QString, typed);
    QFETCH(bool, canceled);
    QFETCH(bool, closed);
    QFETCH(QString, sqlAfter);
    // A standalone query, never added to a report and never opened by the test.
    TQuery query;
    query.SetDatabaseName(u"LITE"_s);
    query.SetSQL({u"SELECT * FROM \"ORDERS\""_s});
    DialogUser user;
    bool wasClosed = false;
    user.sql = [&](TSQLForm &form) {
        QCOMPARE(control<QPlainTextEdit>(form, "Memo1")->toPlainText(),
                 u"SELECT * FROM \"ORDERS\""_s);
        QCOMPARE(form.windowTitle(), u"SQLForm"_s);
        control<QPlainTextEdit>(form, "Memo1")->setPlainText(typed);
        if (action == u"cancel"_s) {
            trigger(form, "CancelClick");
        } else if (action == u"done"_s) {
            // A failing statement makes Done throw EDatabaseError. It is swallowed so the handler
            // can still record that the result is not Accepted.
            try {
                trigger(form, "DoneClick");
            } catch (const EDatabaseError &) {
            }
        } else if (action == u"escape"_s) {
            QTest::keyClick(control<QPlainTextEdit>(form, "Memo1"), Qt::Key_Escape);
        } else {
            // Rejecting directly stands in for the window's close box.
            form.done(QDialog::Rejected);
        }
        // A result other than Accepted counts as closed, except after Done, where it means the
        // failing statement kept the dialog open. An Accepted result always counts as closed.
        wasClosed = form.result() != QDialog::Accepted ? action != u"done"_s : true;
    };
    // Only Cancel returns true. The close box and Esc return false and still leave the old SQL, as
    // the rows show.
    QCOMPARE(ShowSQLForm(&query), canceled);
    QCOMPARE(wasClosed, closed);
    QCOMPARE(query.SQL().join(u'\n'), sqlAfter);
    // Whatever the outcome, the query is left inactive.
    QVERIFY(!query.Active());
}

QTEST_MAIN(TestFieldsAndFormulas)
#include "tst_fieldsandformulas.moc"
