// "Report Tables", "Table Definition" and "Link Tables" driven through their commands, on an
// SQLite file and on a live PostgreSQL database with the same tables.
#include "dataaccessregistration.h"
#include "databaseerror.h"
#include "datadialogsfixture.h"
#include "datasetnames.h"
#include "editor.h"
#include "field.h"
#include "modalexec.h"
#include "namedactions.h"
#include "query.h"
#include "querydateparameter.h"
#include "reporttablesform.h"
#include "scopedprompts.h"
#include "table.h"
#include "tabledefinitionform.h"
#include "tablefieldsform.h"
#include "tablelinkform.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Plays the user of "Table Definition" (and counts every other dialog that would have shown).
class DefinitionUser {
public:
    // Run on "Table Definition" each time it opens modally. When it is empty, the form closes with
    // whatever result it already has.
    std::function<void(TNewForm2 &)> definition;
    // Counts every modal dialog that is not a TNewForm2. Each of these is answered Rejected at
    // once, so none of them waits for input.
    int otherDialogs = 0;

    // The lambda's int stands for the dialog's result. The driver stays installed for as long as
    // this DefinitionUser lives, so declare the user before the form that opens the dialog.
    ScopedModalDriver driver{[this](QDialog &dialog) {
        if (auto *form = qobject_cast<TNewForm2 *>(&dialog)) {
            if (definition)
                definition(*form);
            // The result is read back from the form, so the OK or Cancel handler the callback
            // fires (BitBtn1Click or BitBtn2Click) decides it. A refused OK leaves it not
            // Accepted.
            return form->result();
        }
        // Any other dialog, such as "Link Tables", is only counted. linkTablesNeedsTwoDataSets
        // reads this count to see whether that dialog would have opened.
        ++otherDialogs;
        return int(QDialog::Rejected);
    }};
};

// Moves the keyboard focus into or out of `widget` as the Tab key does.
void tabFocus(QWidget *widget, QEvent::Type type)
{
    // The reason is Qt::TabFocusReason so that handlers which look at the focus reason see the Tab
    // key.
    QFocusEvent event(type, Qt::TabFocusReason);
    // sendEvent delivers the event synchronously, so the widget's focus handlers have run before
    // this returns. The application's real focus widget is not moved.
    QApplication::sendEvent(widget, &event);
}

// Fills "Table Definition" for a table as a user would: database, tabbing into the table box
// (which lists the tables), the table (which names the dataset after it), tabbing out, then
// "Name of Table" when `name` is given.
void defineTable(TNewForm2 &form, const QString &database, const QString &tableName,
                 const QString &name = QString(), const QString &index = QString())
{
    // The kind is chosen first, so the later boxes are read as a table rather than a query.
    control<QRadioButton>(form, "TableKind")->setChecked(true);
    control<QComboBox>(form, "ComboBox1")->setEditText(database);
    // Entering the table box lists the database's tables. tableBoxSaysWhyItListsNoTables relies on
    // this same focus-in to fill ComboBox2.
    tabFocus(control<QComboBox>(form, "ComboBox2"), QEvent::FocusIn);
    control<QComboBox>(form, "ComboBox2")->setEditText(tableName);
    // The change handler is fired by hand after setEditText. Per the comment above, this is what
    // names the dataset after the chosen table.
    trigger(form, "ComboBox2Change");
    // Leaving the box is a step of its own. newTableFileDropsPersistentFields sees the old table's
    // fields gone at this point, before OK.
    tabFocus(control<QComboBox>(form, "ComboBox2"), QEvent::FocusOut);
    // isNull, not isEmpty. The default QString() leaves the name the table choice produced, while
    // an empty but non-null string clears Edit1 so the numbering rule takes over.
    if (!name.isNull())
        control<QLineEdit>(form, "Edit1")->setText(name);
    // The index box is always written. The default empty text clears any index left from an
    // earlier table.
    control<QComboBox>(form, "ComboBox3")->setEditText(index);
}

// Fills the form for a query: kind, database, SQL and name. Unlike defineTable, the name is always
// written, so the default null name leaves Edit1 empty.
void defineQuery(TNewForm2 &form, const QString &database, const QString &sql,
                 const QString &name = QString())
{
    control<QRadioButton>(form, "QueryKind")->setChecked(true);
    control<QComboBox>(form, "ComboBox1")->setEditText(database);
    control<QPlainTextEdit>(form, "Memo1")->setPlainText(sql);
    control<QLineEdit>(form, "Edit1")->setText(name);
}

// Adds a table to the report the way "Add Table" does, without the dialogs.
TTable *addTable(TReportEditor &report, const QString &key, const QString &database,
                 const QString &tableName)
{
    // A key that is no identifier ("ORDERS.DB") is the list's; the component gets "ORDERS_DB".
    QString name = key;
    // Only dots are replaced. "ORDERS.DB" becomes "ORDERS_DB", and its source becomes
    // "ORDERS_DBSource".
    name.replace(u'.', u'_');
    // The table and its source are both parented to the report, so the report owns them and frees
    // them with itself.
    auto *table = new TTable(&report);
    table->SetName(name);
    table->SetDatabaseName(database);
    table->SetTableName(tableName);
    auto *source = new TDataSource(&report);
    source->SetName(name + QStringLiteral("Source"));
    source->SetDataSet(table);
    // FTables is keyed by the key as given, FDataSources by the source's name. Both get one entry
    // per call in the same order, so index i of each belongs to the same table; deleteAsksFirst
    // checks exactly this pairing.
    report.FTables.Add(key, table);
    report.FDataSources.Add(source->Name(), source);
    return table;
}

// Item texts in row order. An empty box gives an empty list.
QStringList comboItems(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}

// Item texts of the list in row order, so comparisons also check the order.
QStringList listItems(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i)->text());
    return items;
}

// The datasets among the report's components, also those still being defined.
int dataSetsOf(const TReportEditor &report)
{
    // Counts every component of any TDataSet type, tables and queries alike, including the
    // datasets a "Table Definition" form makes for itself.
    int count = 0;
    for (const TComponent *component : report.components())
        count += dynamic_cast<const TDataSet *>(component) != nullptr;
    return count;
}

void selectText(QListWidget *list, const QString &text)
{
    // An exact, case-sensitive match on the whole text.
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    // A failing QVERIFY2 returns from this helper only. The calling test is marked failed but runs
    // on with the current item unchanged.
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    list->setCurrentItem(found.first());
}

} // namespace

// Each private slot is a test, and a slot ending in _data supplies the rows that QTest runs the
// matching test once for. Tests whose rows come from addTableOnEachEngine_data run once per
// fixture alias, so every database engine is covered.
class TestReportTables : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void namingRule_data();
    void namingRule();
    void addTableOnEachEngine_data();
    void addTableOnEachEngine();
    void addQueryOnEachEngine_data();
    void addQueryOnEachEngine();
    void cancelAddsNothing();
    void addedTableIsSelected();
    void filterBoxCapitalsOutsideQuotes();
    void okRefusals_data();
    void okRefusals();
    void dateMarker_data();
    void dateMarker();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void linkTablesNeedsTwoDataSets();
    void editKeepsMasterListInStep();
    void cancelledEditKeepsTheName();
    void newTableFileDropsPersistentFields();
    void escapeAsksBeforeDroppingTheDefinition_data();
    void escapeAsksBeforeDroppingTheDefinition();
    void okKeepsAFilterSwitchedOff_data();
    void okKeepsAFilterSwitchedOff();
    void databaseFileBesideTheReportIsNamedRelatively_data();
    void databaseFileBesideTheReportIsNamedRelatively();
    void databaseBoxOffersTheReportsDatabases();
    void tableBoxSaysWhyItListsNoTables_data();
    void tableBoxSaysWhyItListsNoTables();

    void linkCustnoOrderno_data();
    void linkCustnoOrderno();
    void indexesListPrimaryKey_data();
    void indexesListPrimaryKey();
    void addLinkRefusals_data();
    void addLinkRefusals();
    void changingMasterWithLinksAsks_data();
    void changingMasterWithLinksAsks();
    void okWithoutLinksKeepsTheLink();
    void linkingAQueryIsRefused();
    void mDelete_data();
    void mDelete();

private:
    // Created once in initTestCase and shared by every test, including the alias list and the
    // SQLite file path.
    DataDialogsFixture m_fixture;
};

void TestReportTables::initTestCase()
{
    // Runs once before any test and before the fixture is created.
    registerDataAccessClasses();
    // If the fixture cannot be built, initTestCase fails and QTest runs none of the other tests,
    // reporting the fixture's own error text.
    QVERIFY2(m_fixture.create(true), qPrintable(m_fixture.errorString()));
}

void TestReportTables::cleanupTestCase()
{
    // Runs once after the last test.
    m_fixture.destroy();
}

// Worked examples: "2001 Sales.DB" becomes "T001_Sales_DB" (the leading digit gives way to 'T',
// the blank and dot to '_'), and "9 Month.sql" becomes "T_Month_sql". An empty name is numbered
// past the taken names, so with Table1 and Table2 present it becomes Table3, and an empty query
// name becomes Query1.
void TestReportTables::namingRule_data()
{
    QTest::addColumn<bool>("query");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("leading digit, blank and dots")
        << false << QStringLiteral("2001 Sales.DB") << QStringLiteral("T001_Sales_DB");
    QTest::newRow("plain name kept")
        << false << QStringLiteral("Orders") << QStringLiteral("Orders");
    QTest::newRow("empty table name numbered past Table1 and Table2")
        << false << QString() << QStringLiteral("Table3");
    QTest::newRow("empty query name numbered") << true << QString() << QStringLiteral("Query1");
    QTest::newRow("query named like a file")
        << true << QStringLiteral("9 Month.sql") << QStringLiteral("T_Month_sql");
}

void TestReportTables::namingRule()
{
    QFETCH(bool, query);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    // A fresh report with no datasets in FTables.
    TReportEditor report;
    // Components that are not datasets of the report still take their names.
    new TTable(&report);
    // Components(ComponentCount() - 1) is the table just constructed. It takes a name but is never
    // added to FTables, which shows the numbering checks every component name, not only the
    // report's datasets.
    report.Components(report.ComponentCount() - 1)->SetName(QStringLiteral("Table1"));
    new TTable(&report);
    report.Components(report.ComponentCount() - 1)->SetName(QStringLiteral("Table2"));
    ScopedPrompts prompts;
    DefinitionUser user;
    // Edit1 is set again after either definition. For a table this overrides the "CUSTOMER" name
    // the table choice gave, so an empty typed name really does leave the name empty for the
    // numbering rule.
    user.definition = [&](TNewForm2 &form) {
        if (query)
            defineQuery(form, QStringLiteral("LITE"), QStringLiteral("SELECT * FROM \"ORDERS\""),
                        typed);
        else
            defineTable(form, QStringLiteral("LITE"), QStringLiteral("CUSTOMER"));
        control<QLineEdit>(form, "Edit1")->setText(typed);
        // BitBtn1 is OK. It sets the form's result, and the driver returns that result to
        // AddTableClick.
        trigger(form, "BitBtn1Click");
    };
    // FormShow fills the list and master box from the report, then AddTableClick opens "Table
    // Definition" under the DefinitionUser's driver.
    TOTableForm tables(report);
    trigger(tables, "FormShow");
    trigger(tables, "AddTableClick");
    // No messages means OK was not refused.
    QCOMPARE(prompts->messages(), QStringList());
    QCOMPARE(report.FTables.Count(), 1);
    // The cleaned name is used everywhere: the FTables key, the component name, the source name
    // with "Source" appended, the list box, and the master box, where the first table becomes the
    // current master.
    QCOMPARE(report.FTables.Strings(0), expected);
    QCOMPARE(report.FTables.Objects(0)->Name(), expected);
    QCOMPARE(report.FDataSources.Strings(0), expected + QStringLiteral("Source"));
    QCOMPARE(report.FDataSources.Objects(0)->DataSet(), report.FTables.Objects(0));
    QCOMPARE(listItems(control<QListWidget>(tables, "ListBox1")), QStringList{expected});
    QCOMPARE(control<QComboBox>(tables, "ComboBox1")->currentText(), expected);
}

void TestReportTables::addTableOnEachEngine_data()
{
    // One row per fixture alias, named after it, so the test runs on SQLite and on PostgreSQL.
    QTest::addColumn<QString>("database");
    for (const QString &alias : m_fixture.aliases())
        QTest::newRow(qPrintable(alias)) << alias;
}

void TestReportTables::addTableOnEachEngine()
{
    QFETCH(QString, database);
    TReportEditor report;
    ScopedPrompts prompts;
    DefinitionUser user;
    QStringList tableNames;
    QStringList indexNames;
    // The combo contents are captured inside the callback, because the form is gone by the time
    // AddTableClick returns.
    user.definition = [&](TNewForm2 &form) {
        defineTable(form, database, QStringLiteral("ORDERS"));
        tableNames = comboItems(control<QComboBox>(form, "ComboBox2"));
        // Entering the index box lists the chosen table's indexes. Only ORDERS_BYCUST is expected
        // for ORDERS.
        trigger(form, "ComboBox3Enter");
        indexNames = comboItems(control<QComboBox>(form, "ComboBox3"));
        control<QComboBox>(form, "ComboBox3")->setEditText(QStringLiteral("ORDERS_BYCUST"));
        // The filter is stored as typed, and the checks below also expect it switched on.
        control<QLineEdit>(form, "Edit2")->setText(QStringLiteral("[AMOUNT]>'20'"));
        trigger(form, "BitBtn1Click");
    };
    // OTable::LAT points at this report's tables for the length of this test and is set back to
    // nullptr at its end.
    OTable::LAT = &report.FTables;
    {
        TOTableForm tables(report);
        trigger(tables, "FormShow");
        trigger(tables, "AddTableClick");
        control<QComboBox>(tables, "ComboBox1")->setCurrentIndex(0);
        QCOMPARE(control<QComboBox>(tables, "ComboBox1")->currentText(), QStringLiteral("ORDERS"));
    }
    QCOMPARE(prompts->messages(), QStringList());
    // The expected list is the fixture's three tables in this exact order on every engine.
    QCOMPARE(tableNames, (QStringList{u"CUSTOMER"_s, u"ITEMS"_s, u"ORDERS"_s}));
    QCOMPARE(indexNames, QStringList{QStringLiteral("ORDERS_BYCUST")});
    QCOMPARE(report.FTables.Count(), 1);
    auto *table = dynamic_cast<TTable *>(report.FTables.Objects(0));
    QVERIFY(table);
    QCOMPARE(table->Name(), QStringLiteral("ORDERS"));
    QCOMPARE(table->DatabaseName(), database);
    QCOMPARE(table->IndexName(), QStringLiteral("ORDERS_BYCUST"));
    QCOMPARE(table->Filter(), QStringLiteral("[AMOUNT]>'20'"));
    QVERIFY(table->Filtered());
    // Defining the table leaves it closed.
    QVERIFY(!table->Active());
    QStringList fields;
    // GetFieldNames returns the four columns in table order even though the table is not open.
    table->GetFieldNames(fields);
    QCOMPARE(fields, (QStringList{u"ORDERNO"_s, u"CUSTNO"_s, u"AMOUNT"_s, u"SALEDATE"_s}));
    // The source is named from the dataset's name, here "ORDERS" + "Source", and it is left
    // enabled.
    QCOMPARE(report.FDataSources.Objects(0)->Name(), QStringLiteral("ORDERSSource"));
    QVERIFY(report.FDataSources.Objects(0)->Enabled());
    OTable::LAT = nullptr;
}

void TestReportTables::addQueryOnEachEngine_data()
{
    // Same rows as addTableOnEachEngine: one per alias.
    addTableOnEachEngine_data();
}

void TestReportTables::addQueryOnEachEngine()
{
    QFETCH(QString, database);
    TReportEditor report;
    ScopedPrompts prompts;
    DefinitionUser user;
    user.definition = [&](TNewForm2 &form) {
        // The SQL has a newline in it, so the test also covers how multi-line text is stored.
        defineQuery(form, database,
                    QStringLiteral("SELECT \"CUSTNO\", \"NAME\"\nFROM \"CUSTOMER\""),
                    QStringLiteral("Clients"));
        trigger(form, "BitBtn1Click");
    };
    TOTableForm tables(report);
    trigger(tables, "FormShow");
    trigger(tables, "AddTableClick");
    QCOMPARE(prompts->messages(), QStringList());
    QCOMPARE(report.FTables.Count(), 1);
    auto *query = dynamic_cast<TQuery *>(report.FTables.Objects(0));
    QVERIFY(query);
    QCOMPARE(query->Name(), QStringLiteral("Clients"));
    // SQL() holds one entry per line of the memo, split at the newline.
    QCOMPARE(query->SQL(), (QStringList{u"SELECT \"CUSTNO\", \"NAME\""_s, u"FROM \"CUSTOMER\""_s}));
    // The query's two selected columns, CUSTNO and NAME, give FieldCount 2.
    QCOMPARE(query->FieldCount(), 2);
    // The table object made for the other kind is gone.
    for (int i = 0; i < report.ComponentCount(); ++i)
        QVERIFY(!dynamic_cast<TTable *>(report.Components(i)));
}

void TestReportTables::cancelAddsNothing()
{
    TReportEditor report;
    // Recorded before the form opens, so that Cancel can be shown to leave no extra component
    // behind, not even the form's unfinished datasets.
    const int components = report.ComponentCount();
    ScopedPrompts prompts;
    DefinitionUser user;
    user.definition = [&](TNewForm2 &form) {
        defineTable(form, QStringLiteral("LITE"), QStringLiteral("CUSTOMER"));
        // BitBtn2 is Cancel.
        trigger(form, "BitBtn2Click");
    };
    TOTableForm tables(report);
    trigger(tables, "FormShow");
    trigger(tables, "AddTableClick");
    QCOMPARE(report.FTables.Count(), 0);
    QCOMPARE(report.FDataSources.Count(), 0);
    QCOMPARE(report.ComponentCount(), components);
    QCOMPARE(control<QListWidget>(tables, "ListBox1")->count(), 0);
    // The master box stays empty too, because there are no tables to offer.
    QCOMPARE(control<QComboBox>(tables, "ComboBox1")->count(), 0);
}

// Link Tables and Edit Fields act on the selected table: after Add Table, the one just added.
void TestReportTables::addedTableIsSelected()
{
    TReportEditor report;
    ScopedPrompts prompts;
    DefinitionUser user;
    // Captured by reference, so changing it between the two clicks makes the second definition
    // pick ORDERS.
    QString next = QStringLiteral("CUSTOMER");
    user.definition = [&](TNewForm2 &form) {
        defineTable(form, QStringLiteral("LITE"), next);
        trigger(form, "BitBtn1Click");
    };
    TOTableForm tables(report);
    trigger(tables, "FormShow");
    // The button is clicked rather than its handler triggered, so the button's connection to
    // AddTableClick is covered as well.
    control<QPushButton>(tables, "AddTableButton")->click();
    next = QStringLiteral("ORDERS");
    control<QPushButton>(tables, "AddTableButton")->click();
    QCOMPARE(prompts->messages(), QStringList());
    QCOMPARE(listItems(control<QListWidget>(tables, "ListBox1")),
             (QStringList{u"CUSTOMER"_s, u"ORDERS"_s}));
    QVERIFY(control<QListWidget>(tables, "ListBox1")->currentItem());
    QCOMPARE(control<QListWidget>(tables, "ListBox1")->currentItem()->text(), u"ORDERS"_s);
    // The master table stays the first one chosen.
    QCOMPARE(control<QComboBox>(tables, "ComboBox1")->currentText(), u"CUSTOMER"_s);
}

void TestReportTables::filterBoxCapitalsOutsideQuotes()
{
    TReportEditor report;
    // The form is built straight on the report and never shown modally, so its handlers are driven
    // by hand.
    TNewForm2 form(report);
    // keyClicks types one character at a time, so the box's per-keystroke handling runs. Text
    // outside single quotes becomes upper case, text inside is kept, and a doubled quote ('')
    // stays inside its literal.
    QTest::keyClicks(control<QLineEdit>(form, "Edit2"),
                     QStringLiteral("[city]='Paris' and [name]<>'o''hara'"));
    QCOMPARE(control<QLineEdit>(form, "Edit2")->text(),
             QStringLiteral("[CITY]='Paris' AND [NAME]<>'o''hara'"));
    // Two datasets exist while the form is open, before anything has been chosen.
    QCOMPARE(dataSetsOf(report), 2);
    trigger(form, "BitBtn2Click");
    // Cancel removes both of the form's datasets.
    QCOMPARE(dataSetsOf(report), 0);
}

void TestReportTables::okRefusals_data()
{
    QTest::addColumn<bool>("query");
    QTest::addColumn<QString>("tableOrSql");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("index");
    // The messages expected, in order. An entry containing "\n*" is compared in two parts: its
    // first line exactly, and the rest only as text that must appear after the shown message's
    // first line.
    QTest::addColumn<QStringList>("messages");
    // What Edit1 holds after the refused OK, checked before Cancel closes the form.
    QTest::addColumn<QString>("nameAfter");
    // With no table chosen, nothing names the dataset, so Edit1 stays empty.
    QTest::newRow("no table chosen") << false << QString() << QString() << QString()
                                     << QStringList{u"No Table Selected"_s} << QString();
    // "customer" clashes with the CUSTOMER table already in the report even though the letters'
    // case differs. A name that is not an identifier gets the same message.
    QTest::newRow("name of another dataset")
        << false << QStringLiteral("ORDERS") << QStringLiteral("customer") << QString()
        << QStringList{u"Table Already Exists"_s} << QStringLiteral("customer");
    QTest::newRow("name that is no identifier")
        << false << QStringLiteral("ORDERS") << QStringLiteral("Orders-2024") << QString()
        << QStringList{u"Table Already Exists"_s} << QStringLiteral("Orders-2024");
    // The database's reason follows on the next line ("\n*" stands for it, which must name
    // what was refused).
    QTest::newRow("table that does not exist")
        << false << QStringLiteral("NOSUCH") << QStringLiteral("Missing") << QString()
        << QStringList{u"Invalid Table or Query\n*'NOSUCH'"_s, u"No Table Selected"_s} << QString();
    QTest::newRow("index that does not exist")
        << false << QStringLiteral("ORDERS") << QStringLiteral("Orders") << QStringLiteral("NOIDX")
        << QStringList{u"Invalid Table or Query\n*'NOIDX'"_s, u"No Table Selected"_s} << QString();
    // A failing query keeps its typed name. The reason must mention NOSUCH.
    QTest::newRow("query that fails")
        << true << QStringLiteral("SELECT * FROM \"NOSUCH\"") << QStringLiteral("Broken")
        << QString() << QStringList{u"Invalid Query\n*NOSUCH"_s} << QStringLiteral("Broken");
}

void TestReportTables::okRefusals()
{
    QFETCH(bool, query);
    QFETCH(QString, tableOrSql);
    QFETCH(QString, name);
    QFETCH(QString, index);
    QFETCH(QStringList, messages);
    QFETCH(QString, nameAfter);
    TReportEditor report;
    addTable(report, QStringLiteral("CUSTOMER"), QStringLiteral("LITE"),
             QStringLiteral("CUSTOMER"));
    ScopedPrompts prompts;
    DefinitionUser user;
    // Starts true, so a run where the callback never ran also fails the QVERIFY below.
    bool closedByOk = true;
    user.definition = [&](TNewForm2 &form) {
        if (query)
            defineQuery(form, QStringLiteral("LITE"), tableOrSql, name);
        else
            defineTable(form, QStringLiteral("LITE"), tableOrSql, name, index);
        trigger(form, "BitBtn1Click");
        // Read right after OK, because the Cancel that follows sets the result anyway.
        closedByOk = form.result() == QDialog::Accepted;
        QCOMPARE(control<QLineEdit>(form, "Edit1")->text(), nameAfter);
        // Cancel closes the refused form so that AddTableClick can return.
        trigger(form, "BitBtn2Click");
    };
    TOTableForm tables(report);
    trigger(tables, "FormShow");
    trigger(tables, "AddTableClick");
    QVERIFY(!closedByOk);
    const QStringList shownMessages = prompts->messages();
    // Counts must match first, so a missing or extra message fails before any text is compared.
    QCOMPARE(shownMessages.size(), messages.size());
    for (qsizetype i = 0; i < messages.size(); ++i) {
        const QString &shown = shownMessages.at(i);
        // Worked example: in "Invalid Table or Query\n*'NOSUCH'" the marker sits at 22. left(22)
        // is the exact first line, and mid(24) is "'NOSUCH'", which must appear in section 1
        // onwards of the shown message, the lines after its first.
        const qsizetype reason = messages.at(i).indexOf(u"\n*");
        if (reason < 0) {
            QCOMPARE(shown, messages.at(i));
            continue;
        }
        QCOMPARE(shown.section(u'\n', 0, 0), messages.at(i).left(reason));
        QVERIFY2(shown.section(u'\n', 1).contains(messages.at(i).mid(reason + 2)),
                 qPrintable(shown));
    }
    // Only the CUSTOMER table added beforehand is left.
    QCOMPARE(report.FTables.Count(), 1);
}

void TestReportTables::dateMarker_data()
{
    // Any spelling of :DATE marks a date parameter.
    QTest::addColumn<QString>("condition");
    QTest::addColumn<bool>("dated");
    QTest::newRow("upper case") << QStringLiteral("\"SALEDATE\" <= :DATE") << true;
    QTest::newRow("lower case") << QStringLiteral("\"SALEDATE\" <= :date") << true;
    QTest::newRow("mixed case") << QStringLiteral("\"SALEDATE\" <= :Date") << true;
    QTest::newRow("another parameter") << QStringLiteral("\"CUSTNO\" = :CUST") << false;
}

void TestReportTables::dateMarker()
{
    QFETCH(QString, condition);
    QFETCH(bool, dated);
    TReportEditor report;
    ScopedPrompts prompts;
    DefinitionUser user;
    user.definition = [&](TNewForm2 &form) {
        defineQuery(form, QStringLiteral("LITE"),
                    QStringLiteral("SELECT * FROM \"ORDERS\"\nWHERE ") + condition);
        trigger(form, "BitBtn1Click");
    };
    TOTableForm tables(report);
    trigger(tables, "FormShow");
    trigger(tables, "AddTableClick");
    QCOMPARE(prompts->messages(), QStringList());
    auto *query = dynamic_cast<TQuery *>(report.FTables.Objects(0));
    QVERIFY(query);
    // The WHERE clause has exactly one parameter.
    QCOMPARE(query->ParamCount(), 1);
    const TParam &parameter = query->Params().Items(0);
    if (dated) {
        QCOMPARE(parameter.DataType(), ftDateTime);
        // Only the date part is compared with today. The time part is not checked.
        QCOMPARE(parameter.AsDateTime().date(), QDate::currentDate());
    } else {
        // A parameter with another name stays untyped and null.
        QCOMPARE(parameter.DataType(), ftUnknown);
        QVERIFY(parameter.IsNull());
    }
}

void TestReportTables::deleteAsksFirst_data()
{
    // The row selected in the list before Delete. ORDERS, the master, is at row 1.
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<QString>("master");
    QTest::newRow("master deleted, first remaining becomes master")
        << 1 << true << QStringList{u"CUSTOMER"_s, u"ITEMS"_s} << QStringLiteral("CUSTOMER");
    QTest::newRow("other deleted, master stays")
        << 0 << true << QStringList{u"ORDERS"_s, u"ITEMS"_s} << QStringLiteral("ORDERS");
    QTest::newRow("cancelled") << 1 << false << QStringList{u"CUSTOMER"_s, u"ORDERS"_s, u"ITEMS"_s}
                               << QStringLiteral("ORDERS");
}

void TestReportTables::deleteAsksFirst()
{
    QFETCH(int, selected);
    QFETCH(bool, confirm);
    QFETCH(QStringList, remaining);
    QFETCH(QString, master);
    TReportEditor report;
    for (const QString &name : {u"CUSTOMER"_s, u"ORDERS"_s, u"ITEMS"_s})
        addTable(report, name, QStringLiteral("LITE"), name);
    // The master is set directly before the form opens, so FormShow picks it up.
    report.FMasterTable = QStringLiteral("ORDERS");
    ScopedPrompts prompts;
    // The answer to the delete question is queued before the form asks it.
    prompts->answerNext(confirm ? mrOk : mrCancel);
    DefinitionUser user;
    // Any "Table Definition" that opens is cancelled straight away.
    user.definition = [](TNewForm2 &form) { trigger(form, "BitBtn2Click"); };
    // Captured before the delete, because the row and key are gone afterwards.
    const QString deleted = report.FTables.Strings(selected);
    QPointer<QObject> guard;
    {
        TOTableForm tables(report);
        trigger(tables, "FormShow");
        control<QListWidget>(tables, "ListBox1")->setCurrentRow(selected);
        trigger(tables, "DeleteClick");
        QCOMPARE(listItems(control<QListWidget>(tables, "ListBox1")), remaining);
        QCOMPARE(comboItems(control<QComboBox>(tables, "ComboBox1")), remaining);
        // The master is copied back by hand from the master box. The checks below read
        // FMasterTable, and the form itself is not relied on to write it.
        report.FMasterTable = control<QComboBox>(tables, "ComboBox1")->currentText();
    }
    // Exactly one question whether or not it was confirmed, naming the key of the selected table.
    QCOMPARE(prompts->messages(), QStringList{u"Delete Selected Table : "_s + deleted});
    QCOMPARE(report.FMasterTable, master);
    QCOMPARE(report.FTables.Count(), remaining.size());
    QCOMPARE(report.FDataSources.Count(), remaining.size());
    // After a delete, both lists still line up index by index: source i still feeds table i.
    for (int i = 0; i < remaining.size(); ++i) {
        QCOMPARE(report.FTables.Strings(i), remaining.at(i));
        QCOMPARE(report.FDataSources.Objects(i)->DataSet(), report.FTables.Objects(i));
    }
    // The table and its source components are destroyed only when the delete is confirmed, and
    // left in the report on Cancel.
    QCOMPARE(report.FindComponent(deleted) != nullptr, !confirm);
    QCOMPARE(report.FindComponent(deleted + QStringLiteral("Source")) != nullptr, !confirm);
}

// With one table, LinkTablesClick opens no dialog. With two, one dialog opens, counted by
// otherDialogs because it is no "Table Definition".
void TestReportTables::linkTablesNeedsTwoDataSets()
{
    TReportEditor report;
    addTable(report, QStringLiteral("ORDERS"), QStringLiteral("LITE"), QStringLiteral("ORDERS"));
    DefinitionUser user;
    TOTableForm tables(report);
    trigger(tables, "FormShow");
    control<QListWidget>(tables, "ListBox1")->setCurrentRow(0);
    trigger(tables, "LinkTablesClick");
    QCOMPARE(user.otherDialogs, 0);
    addTable(report, QStringLiteral("ITEMS"), QStringLiteral("LITE"), QStringLiteral("ITEMS"));
    // FormShow is run again so the list includes ITEMS, which was added after the form was shown.
    trigger(tables, "FormShow");
    control<QListWidget>(tables, "ListBox1")->setCurrentRow(1);
    trigger(tables, "LinkTablesClick");
    QCOMPARE(user.otherDialogs, 1);
}

void TestReportTables::editKeepsMasterListInStep()
{
    TReportEditor report;
    TTable *customers = addTable(report, QStringLiteral("CUSTOMER"), QStringLiteral("LITE"),
                                 QStringLiteral("CUSTOMER"));
    addTable(report, QStringLiteral("ORDERS"), QStringLiteral("LITE"), QStringLiteral("ORDERS"));
    report.FMasterTable = QStringLiteral("CUSTOMER");
    ScopedPrompts prompts;
    DefinitionUser user;
    QString rename;
    user.definition = [&](TNewForm2 &form) {
        // When an existing table is edited, its kind cannot be changed.
        QVERIFY(!control<QGroupBox>(form, "RadioGroup1")->isEnabled());
        // The table box opens preset to the table's own table name.
        QCOMPARE(control<QComboBox>(form, "ComboBox2")->currentText(), customers->TableName());
        // Whatever rename holds at the time the edit runs becomes the new name.
        control<QLineEdit>(form, "Edit1")->setText(rename);
        trigger(form, "BitBtn1Click");
    };
    // OpenTables with nothing done leaves FMasterTable as it was.
    OpenTables(report); // opens and closes with nothing done: the master stays
    QCOMPARE(report.FMasterTable, QStringLiteral("CUSTOMER"));
    {
        TOTableForm tables(report);
        trigger(tables, "FormShow");
        // The master is renamed: the list and the master name follow it.
        rename = QStringLiteral("Clients");
        control<QListWidget>(tables, "ListBox1")->setCurrentRow(0);
        trigger(tables, "EditTableClick");
        QCOMPARE(comboItems(control<QComboBox>(tables, "ComboBox1")),
                 (QStringList{u"Clients"_s, u"ORDERS"_s}));
        // Renaming the master renames it in the master box too, and it stays the current master.
        QCOMPARE(control<QComboBox>(tables, "ComboBox1")->currentText(), QStringLiteral("Clients"));
        // Another master picked before a table is edited stays picked.
        control<QComboBox>(tables, "ComboBox1")->setCurrentIndex(1);
        rename = QStringLiteral("Sales");
        // Row 0 is now "Clients". Renaming it to "Sales" updates its entry, while ORDERS stays
        // current, as FMasterTable shows after the scope.
        control<QListWidget>(tables, "ListBox1")->setCurrentRow(0);
        trigger(tables, "EditTableClick");
        QCOMPARE(comboItems(control<QComboBox>(tables, "ComboBox1")),
                 (QStringList{u"Sales"_s, u"ORDERS"_s}));
        report.FMasterTable = control<QComboBox>(tables, "ComboBox1")->currentText();
    }
    QCOMPARE(prompts->messages(), QStringList());
    QCOMPARE(report.FMasterTable, QStringLiteral("ORDERS"));
    // The FTables key follows the rename as well.
    QCOMPARE(report.FTables.Strings(0), QStringLiteral("Sales"));
}

void TestReportTables::cancelledEditKeepsTheName()
{
    TReportEditor report;
    TTable *table = addTable(report, QStringLiteral("CUSTOMER"), QStringLiteral("LITE"),
                             QStringLiteral("CUSTOMER"));
    DefinitionUser user;
    // The name is changed to "Other", then cancelled. The name, the key and the very same object
    // must all survive, so a cancelled edit neither renames nor replaces the table.
    user.definition = [&](TNewForm2 &form) {
        defineTable(form, QStringLiteral("LITE"), QStringLiteral("CUSTOMER"),
                    QStringLiteral("Other"));
        trigger(form, "BitBtn2Click");
    };
    TOTableForm tables(report);
    trigger(tables, "FormShow");
    control<QListWidget>(tables, "ListBox1")->setCurrentRow(0);
    trigger(tables, "EditTableClick");
    QCOMPARE(table->Name(), QStringLiteral("CUSTOMER"));
    QCOMPARE(report.FTables.Strings(0), QStringLiteral("CUSTOMER"));
    QCOMPARE(report.FTables.Objects(0), table);
}

void TestReportTables::newTableFileDropsPersistentFields()
{
    TReportEditor report;
    TTable *table = addTable(report, QStringLiteral("CUSTOMER"), QStringLiteral("LITE"),
                             QStringLiteral("CUSTOMER"));
    // FieldDefs are read from the database, then one persistent field is created per definition,
    // giving CUSTOMER's three fields.
    table->FieldDefs().Update();
    for (int i = 0; i < table->FieldDefs().Count(); ++i)
        table->FieldDefs().Items(i)->CreateField(table);
    QCOMPARE(table->FieldCount(), 3);
    ScopedPrompts prompts;
    DefinitionUser user;
    int fieldsAfterLeavingTheBox = -1;
    // The edit switches the table to ORDERS. The field count is sampled right after the table box
    // is left, before OK.
    user.definition = [&](TNewForm2 &form) {
        defineTable(form, QStringLiteral("LITE"), QStringLiteral("ORDERS"),
                    QStringLiteral("Orders"));
        fieldsAfterLeavingTheBox = table->FieldCount();
        trigger(form, "BitBtn1Click");
    };
    TOTableForm tables(report);
    trigger(tables, "FormShow");
    control<QListWidget>(tables, "ListBox1")->setCurrentRow(0);
    trigger(tables, "EditTableClick");
    QCOMPARE(prompts->messages(), QStringList());
    // The old table's persistent fields are gone as soon as the box is left, not only on OK.
    QCOMPARE(fieldsAfterLeavingTheBox, 0);
    QCOMPARE(table->TableName(), QStringLiteral("ORDERS"));
    QCOMPARE(table->FieldCount(), 0);
    // The field dialog makes the new table's fields.
    TFieldsForm fields(*table, report.FTables);
    QStringList names;
    table->GetFieldNames(names);
    QCOMPARE(names, (QStringList{u"ORDERNO"_s, u"CUSTNO"_s, u"AMOUNT"_s, u"SALEDATE"_s}));
}

// Esc (also when it was meant to close a drop-down) does not drop a half-built definition
// without a word; an untouched one simply closes.
void TestReportTables::escapeAsksBeforeDroppingTheDefinition_data()
{
    QTest::addColumn<bool>("typed");
    // The answer to queue. mrNone means none is queued and no question may be shown.
    QTest::addColumn<int>("answer"); // mrNone: no question expected
    // Whether Esc closes the form: untouched closes at once, and typed closes only after Yes.
    QTest::addColumn<bool>("closes");
    QTest::newRow("typed, answered No") << true << int(mrNo) << false;
    QTest::newRow("typed, answered Yes") << true << int(mrYes) << true;
    QTest::newRow("untouched") << false << int(mrNone) << true;
}

void TestReportTables::escapeAsksBeforeDroppingTheDefinition()
{
    QFETCH(bool, typed);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    TReportEditor report;
    ScopedPrompts prompts;
    // Only the rows that expect a question get an answer ready.
    if (answer != mrNone)
        prompts->answerNext(TModalResult(answer));
    TNewForm2 form(report);
    // FormActivate is fired by hand as well, before the window is shown.
    trigger(form, "FormActivate");
    form.show();
    form.activateWindow();
    // Waits until the window is really active, so the key events below reach its focus widget. A
    // timeout fails the test.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    if (typed) {
        // Focus goes to the database box, and LITE is typed into its line edit, so the definition
        // counts as touched.
        control<QComboBox>(form, "ComboBox1")->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(control<QComboBox>(form, "ComboBox1")->lineEdit(), QStringLiteral("LITE"));
    }

    // Esc is sent to whatever widget has focus: the combo's line edit in the typed rows.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    QCOMPARE(prompts->messages(),
             answer == mrNone ? QStringList() : QStringList{u"Discard this table definition?"_s});
    QCOMPARE(form.isVisible(), !closes);
    // The form's datasets last exactly as long as the form stays open.
    QCOMPARE(dataSetsOf(report) == 0, closes);
}

// OK after editing another box keeps a stored filter's switch as it was; a filter typed anew
// switches it on.
void TestReportTables::okKeepsAFilterSwitchedOff_data()
{
    // Empty means the filter box is left as the form loaded it.
    QTest::addColumn<QString>("filter"); // typed into the filter box; empty: left as it was
    QTest::addColumn<bool>("filtered");
    QTest::newRow("only the name edited") << QString() << false;
    QTest::newRow("filter typed") << u"[AMOUNT]>'30'"_s << true;
}

void TestReportTables::okKeepsAFilterSwitchedOff()
{
    QFETCH(QString, filter);
    QFETCH(bool, filtered);
    TReportEditor report;
    TTable *table = addTable(report, QStringLiteral("ORDERS"), QStringLiteral("LITE"),
                             QStringLiteral("ORDERS"));
    // A filter is stored but switched off, and that stored switch is what OK must keep.
    table->SetFilter(QStringLiteral("[AMOUNT]>'20'"));
    table->SetFiltered(false);
    ScopedPrompts prompts;
    // The form is opened on the table itself, as when an existing table is edited.
    TNewForm2 form(*table);
    trigger(form, "FormActivate");
    control<QLineEdit>(form, "Edit1")->setText(QStringLiteral("Sales"));
    if (!filter.isEmpty())
        control<QLineEdit>(form, "Edit2")->setText(filter);

    // The OK button widget is clicked rather than its handler triggered.
    control<QPushButton>(form, "BitBtn1")->click();

    QCOMPARE(prompts->messages(), QStringList());
    QCOMPARE(table->Name(), QStringLiteral("Sales"));
    // A filter typed anew replaces the stored one and switches filtering on. Otherwise both stay
    // as they were.
    QCOMPARE(table->Filter(), filter.isEmpty() ? u"[AMOUNT]>'20'"_s : filter);
    QCOMPARE(table->Filtered(), filtered);
}

// A database file chosen beside the report (or below it) is stored relative to the report, so
// that report and data move together; one elsewhere keeps its full path.
void TestReportTables::databaseFileBesideTheReportIsNamedRelatively_data()
{
    // Relative to the report's folder.
    QTest::addColumn<QString>("chosen"); // below the report's folder
    // The expected text of the database box.
    QTest::addColumn<QString>("stored"); // empty: the full path
    QTest::newRow("beside the report") << u"shop.sqlite"_s << u"shop.sqlite"_s;
    QTest::newRow("in a folder below") << u"data/shop.sqlite"_s << u"data/shop.sqlite"_s;
    // "../elsewhere.sqlite" lands beside the reports folder, not below it, so its full path is
    // kept.
    QTest::newRow("elsewhere") << u"../elsewhere.sqlite"_s << QString();
}

void TestReportTables::databaseFileBesideTheReportIsNamedRelatively()
{
    QFETCH(QString, chosen);
    QFETCH(QString, stored);
    // The folder and everything in it are removed when the QTemporaryDir goes out of scope.
    QTemporaryDir folder;
    const QString reportFolder = folder.filePath(QStringLiteral("reports"));
    QVERIFY(QDir().mkpath(reportFolder));
    // cleanPath folds ".." away. For "../elsewhere.sqlite" the file is <temp>/elsewhere.sqlite.
    const QString file = QDir::cleanPath(reportFolder + u'/' + chosen);
    // The report folder is a setting on the global Session. It is cleared again below so later
    // tests do not see it.
    Session.setReportDirectory(reportFolder);
    TReportEditor report;
    ScopedPrompts prompts;
    // The file picker opened by Button1 returns this path.
    prompts->queueFileName(file);
    TNewForm2 form(report);
    trigger(form, "FormActivate");

    control<QPushButton>(form, "Button1")->click();

    // Relative text for files at or below the report folder; the cleaned full path otherwise.
    QCOMPARE(control<QComboBox>(form, "ComboBox1")->currentText(),
             stored.isEmpty() ? file : stored);
    Session.setReportDirectory(QString());
    trigger(form, "BitBtn2Click");
}

// The next table mostly reads the database the last one does: the report's databases are
// offered first, then the aliases.
void TestReportTables::databaseBoxOffersTheReportsDatabases()
{
    TReportEditor report;
    addTable(report, QStringLiteral("CUSTOMER"), m_fixture.sqliteFile(),
             QStringLiteral("CUSTOMER"));
    addTable(report, QStringLiteral("ORDERS"), m_fixture.sqliteFile(), QStringLiteral("ORDERS"));
    TNewForm2 form(report);
    trigger(form, "FormActivate");
    // The report's database appears once even though two tables use it, followed by every fixture
    // alias, with nothing preselected.
    QCOMPARE(comboItems(control<QComboBox>(form, "ComboBox1")),
             QStringList{m_fixture.sqliteFile()} + m_fixture.aliases());
    QVERIFY(control<QComboBox>(form, "ComboBox1")->currentText().isEmpty());
    trigger(form, "BitBtn2Click");
}

// A database that cannot be read lists no tables, and the table box says why instead of staying
// silently empty; a database that can be read takes the reason away again.
void TestReportTables::tableBoxSaysWhyItListsNoTables_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<QStringList>("tables");
    // Text that must appear in the label. Empty means the label must be hidden.
    QTest::addColumn<QString>("reason"); // a part of the reason shown; empty: none shown
    QTest::newRow("alias") << u"LITE"_s << QStringList{u"CUSTOMER"_s, u"ITEMS"_s, u"ORDERS"_s}
                           << QString();
    QTest::newRow("neither an alias nor a file")
        << u"NOSUCH"_s << QStringList() << u"Database NOSUCH is neither an alias"_s;
    QTest::newRow("no database chosen") << QString() << QStringList() << u"No database name"_s;
    QTest::newRow("a file that is no database")
        << u"FILE:notadatabase.sqlite"_s << QStringList() << u"notadatabase.sqlite"_s;
}

void TestReportTables::tableBoxSaysWhyItListsNoTables()
{
    QFETCH(QString, database);
    QFETCH(QStringList, tables);
    QFETCH(QString, reason);
    // "FILE:" rows point into the fixture's directory. The file is filled with 4096 'x' bytes,
    // which no SQLite file starts with.
    if (database.startsWith(u"FILE:"_s)) {
        database = m_fixture.directory() + u'/' + database.mid(5);
        // The QFile is closed when this block ends, so its bytes are on disk before the form reads
        // the database.
        QFile file(database);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    TReportEditor report;
    TNewForm2 form(report);
    trigger(form, "FormActivate");
    // The reason label is found by its object name.
    auto *shown = form.findChild<QLabel *>(u"tableListReason"_s);
    QVERIFY2(shown, "the table box has no place for the reason");
    // Hidden before any database has been tried.
    QVERIFY(shown->isHidden());

    control<QComboBox>(form, "ComboBox1")->setEditText(database);
    // The table list is filled on entering the table box, as in defineTable.
    tabFocus(control<QComboBox>(form, "ComboBox2"), QEvent::FocusIn);

    QCOMPARE(comboItems(control<QComboBox>(form, "ComboBox2")), tables);
    QCOMPARE(shown->isHidden(), reason.isEmpty());
    // contains() of an empty string is always true, so rows without a reason pass this check by
    // the isHidden check above alone.
    QVERIFY2(shown->text().contains(reason), qPrintable(shown->text()));
    // The next database that can be read takes the reason away.
    tabFocus(control<QComboBox>(form, "ComboBox2"), QEvent::FocusOut);
    control<QComboBox>(form, "ComboBox1")->setEditText(u"LITE"_s);
    tabFocus(control<QComboBox>(form, "ComboBox2"), QEvent::FocusIn);
    QCOMPARE(comboItems(control<QComboBox>(form, "ComboBox2")).size(), 3);
    QVERIFY(shown->isHidden());
    trigger(form, "BitBtn2Click");
}

void TestReportTables::linkCustnoOrderno_data()
{
    addTableOnEachEngine_data();
}

void TestReportTables::linkCustnoOrderno()
{
    QFETCH(QString, database);
    TReportEditor report;
    addTable(report, QStringLiteral("ORDERS"), database, QStringLiteral("ORDERS"));
    TTable *items = addTable(report, QStringLiteral("ITEMS"), database, QStringLiteral("ITEMS"));
    ScopedPrompts prompts;
    {
        // The third argument is the detail's index in FTables: 1 is ITEMS. The master box lists
        // the other tables, each as its key followed by "_Table".
        TLinkForm form(report.FTables, report.FDataSources, 1);
        trigger(form, "FormShow");
        QCOMPARE(comboItems(control<QComboBox>(form, "ComboBox1")), QStringList{u"ORDERS_Table"_s});
        // No master is preselected and no links are shown while ITEMS has no link yet.
        QCOMPARE(control<QComboBox>(form, "ComboBox1")->currentIndex(), -1);
        QCOMPARE(control<QListWidget>(form, "ListBox3")->count(), 0);
        control<QComboBox>(form, "ComboBox1")->setCurrentIndex(0);
        // Picking the master lists its fields in ListBox1.
        trigger(form, "ComboBox1Change");
        QCOMPARE(listItems(control<QListWidget>(form, "ListBox1")),
                 (QStringList{u"ORDERNO"_s, u"CUSTNO"_s, u"AMOUNT"_s, u"SALEDATE"_s}));
        // ComboBox2 lists the detail's indexes. Index 0, "Primary Key", lists ITEMS' key fields
        // CUSTNO, ORDERNO and ITEMNO.
        control<QComboBox>(form, "ComboBox2")->setCurrentIndex(0);
        trigger(form, "ComboBox2Change");
        QCOMPARE(listItems(control<QListWidget>(form, "ListBox2")),
                 (QStringList{u"CUSTNO"_s, u"ORDERNO"_s, u"ITEMNO"_s}));
        // Each pair is a master field and a detail field selected together before AddLinkClick,
        // shown as "master <-=> detail".
        for (const QString &field : {u"CUSTNO"_s, u"ORDERNO"_s}) {
            selectText(control<QListWidget>(form, "ListBox1"), field);
            selectText(control<QListWidget>(form, "ListBox2"), field);
            trigger(form, "AddLinkClick");
        }
        QCOMPARE(listItems(control<QListWidget>(form, "ListBox3")),
                 (QStringList{u"CUSTNO <-=> CUSTNO"_s, u"ORDERNO <-=> ORDERNO"_s}));
        // OK writes the links to the detail: the master's source, plus both field lists joined by
        // ';' in link order.
        trigger(form, "OKClick");
    }
    QCOMPARE(prompts->messages(), QStringList());
    QCOMPARE(items->MasterSource(), report.FDataSources.Objects(0));
    QCOMPARE(items->MasterFields(), QStringLiteral("CUSTNO;ORDERNO"));
    QCOMPARE(items->IndexFieldNames(), QStringLiteral("CUSTNO;ORDERNO"));

    // Opened again, the dialog shows the link it made.
    TLinkForm again(report.FTables, report.FDataSources, 1);
    trigger(again, "FormShow");
    QCOMPARE(control<QComboBox>(again, "ComboBox1")->currentIndex(), 0);
    QCOMPARE(control<QComboBox>(again, "ComboBox2")->currentText(), QStringLiteral("Primary Key"));
    QCOMPARE(listItems(control<QListWidget>(again, "ListBox3")),
             (QStringList{u"CUSTNO <-=> CUSTNO"_s, u"ORDERNO <-=> ORDERNO"_s}));
    QCOMPARE(prompts->messages(), QStringList());
}

void TestReportTables::indexesListPrimaryKey_data()
{
    addTableOnEachEngine_data();
}

void TestReportTables::indexesListPrimaryKey()
{
    QFETCH(QString, database);
    TReportEditor report;
    addTable(report, QStringLiteral("CUSTOMER"), database, QStringLiteral("CUSTOMER"));
    // A key with a dot. ORDERS is the detail (index 1), so only the other two tables appear in the
    // master box.
    addTable(report, QStringLiteral("ORDERS.DB"), database, QStringLiteral("ORDERS"));
    addTable(report, QStringLiteral("ITEMS"), database, QStringLiteral("ITEMS"));
    TLinkForm form(report.FTables, report.FDataSources, 1);
    trigger(form, "FormShow");
    QCOMPARE(comboItems(control<QComboBox>(form, "ComboBox2")),
             (QStringList{u"Primary Key"_s, u"ORDERS_BYCUST"_s}));
    QCOMPARE(comboItems(control<QComboBox>(form, "ComboBox1")),
             (QStringList{u"CUSTOMER_Table"_s, u"ITEMS_Table"_s}));
    // masterPosition maps a row of the master box to the master's index in FTables. Row 1 is
    // FTables index 2, because the detail at index 1 is skipped.
    QCOMPARE(form.masterPosition(0), 0);
    QCOMPARE(form.masterPosition(1), 2);
    // Choosing ORDERS_BYCUST lists only its field, CUSTNO.
    control<QComboBox>(form, "ComboBox2")->setCurrentIndex(1);
    trigger(form, "ComboBox2Change");
    QCOMPARE(listItems(control<QListWidget>(form, "ListBox2")), QStringList{u"CUSTNO"_s});
}

void TestReportTables::addLinkRefusals_data()
{
    QTest::addColumn<QString>("masterField");
    QTest::addColumn<QString>("detailField");
    QTest::addColumn<QStringList>("messages");
    // After a CUSTNO-to-CUSTNO link, reusing a field on either side is refused. Reusing both gives
    // both messages, master first.
    QTest::newRow("master field used again")
        << QStringLiteral("CUSTNO") << QStringLiteral("ORDERNO")
        << QStringList{u"You already have a link by this field on the master table"_s};
    QTest::newRow("detail field used again")
        << QStringLiteral("ORDERNO") << QStringLiteral("CUSTNO")
        << QStringList{u"You already have a link by this field on the detail table"_s};
    QTest::newRow("both used again")
        << QStringLiteral("CUSTNO") << QStringLiteral("CUSTNO")
        << QStringList{u"You already have a link by this field on the master table"_s,
                       u"You already have a link by this field on the detail table"_s};
}

void TestReportTables::addLinkRefusals()
{
    QFETCH(QString, masterField);
    QFETCH(QString, detailField);
    QFETCH(QStringList, messages);
    TReportEditor report;
    addTable(report, QStringLiteral("ORDERS"), QStringLiteral("LITE"), QStringLiteral("ORDERS"));
    addTable(report, QStringLiteral("ITEMS"), QStringLiteral("LITE"), QStringLiteral("ITEMS"));
    ScopedPrompts prompts;
    TLinkForm form(report.FTables, report.FDataSources, 1);
    trigger(form, "FormShow");
    // AddLinkClick with nothing chosen adds nothing and asks nothing.
    trigger(form, "AddLinkClick"); // nothing chosen: nothing happens
    QCOMPARE(control<QListWidget>(form, "ListBox3")->count(), 0);
    control<QComboBox>(form, "ComboBox1")->setCurrentIndex(0);
    trigger(form, "ComboBox1Change");
    control<QComboBox>(form, "ComboBox2")->setCurrentIndex(0);
    trigger(form, "ComboBox2Change");
    selectText(control<QListWidget>(form, "ListBox1"), QStringLiteral("CUSTNO"));
    selectText(control<QListWidget>(form, "ListBox2"), QStringLiteral("CUSTNO"));
    trigger(form, "AddLinkClick");
    selectText(control<QListWidget>(form, "ListBox1"), masterField);
    selectText(control<QListWidget>(form, "ListBox2"), detailField);
    trigger(form, "AddLinkClick");
    // Only the messages from the refused second link are shown.
    QCOMPARE(prompts->messages(), messages);
    QCOMPARE(listItems(control<QListWidget>(form, "ListBox3")),
             QStringList{u"CUSTNO <-=> CUSTNO"_s});
}

void TestReportTables::changingMasterWithLinksAsks_data()
{
    QTest::addColumn<bool>("withLink");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("masterAfter");
    QTest::addColumn<int>("linksAfter");
    QTest::addColumn<int>("questions");
    // Columns: a link made first, Yes or No to the question, the master row and link count after
    // the switch, and how many questions were shown.
    QTest::newRow("links, answered No") << true << false << 1 << 1 << 1;
    QTest::newRow("links, answered Yes") << true << true << 0 << 0 << 1;
    QTest::newRow("no links, nothing asked") << false << true << 0 << 0 << 0;
}

void TestReportTables::changingMasterWithLinksAsks()
{
    QFETCH(bool, withLink);
    QFETCH(bool, answer);
    QFETCH(int, masterAfter);
    QFETCH(int, linksAfter);
    QFETCH(int, questions);
    TReportEditor report;
    addTable(report, QStringLiteral("ORDERS"), QStringLiteral("LITE"), QStringLiteral("ORDERS"));
    addTable(report, QStringLiteral("CUSTOMER"), QStringLiteral("LITE"),
             QStringLiteral("CUSTOMER"));
    addTable(report, QStringLiteral("ITEMS"), QStringLiteral("LITE"), QStringLiteral("ITEMS"));
    ScopedPrompts prompts;
    // The answer is queued for every row but used only if the question comes.
    prompts->answerNext(answer ? mrYes : mrNo);
    // The detail (CUSTOMER) lies between the two masters: the drop-down leaves it out, so the
    // second master's place in the list is one less than in the report's tables.
    TLinkForm form(report.FTables, report.FDataSources, 1);
    trigger(form, "FormShow");
    QCOMPARE(comboItems(control<QComboBox>(form, "ComboBox1")),
             (QStringList{u"ORDERS_Table"_s, u"ITEMS_Table"_s}));
    control<QComboBox>(form, "ComboBox1")->setCurrentIndex(1); // ITEMS
    trigger(form, "ComboBox1Change");
    control<QComboBox>(form, "ComboBox2")->setCurrentIndex(0); // CUSTOMER's primary key, CUSTNO
    trigger(form, "ComboBox2Change");
    if (withLink) {
        selectText(control<QListWidget>(form, "ListBox1"), QStringLiteral("CUSTNO"));
        selectText(control<QListWidget>(form, "ListBox2"), QStringLiteral("CUSTNO"));
        trigger(form, "AddLinkClick");
    }
    // Switching the master away from ITEMS asks only while there are links. No puts ITEMS back
    // with its link; Yes clears the links and keeps ORDERS.
    control<QComboBox>(form, "ComboBox1")->setCurrentIndex(0); // ORDERS
    trigger(form, "ComboBox1Change");
    QCOMPARE(prompts->messages().size(), questions);
    if (questions)
        QCOMPARE(prompts->messages().first(),
                 QStringLiteral("Changing table will DELETE selected links!! Proceed?"));
    QCOMPARE(control<QComboBox>(form, "ComboBox1")->currentIndex(), masterAfter);
    QCOMPARE(control<QListWidget>(form, "ListBox3")->count(), linksAfter);
    // The first master field shows which master's fields are listed: ORDERNO for ORDERS, CUSTNO
    // for ITEMS.
    QCOMPARE(control<QListWidget>(form, "ListBox1")->item(0)->text(),
             masterAfter == 0 ? QStringLiteral("ORDERNO") : QStringLiteral("CUSTNO"));
}

void TestReportTables::okWithoutLinksKeepsTheLink()
{
    TReportEditor report;
    addTable(report, QStringLiteral("CUSTOMER"), QStringLiteral("LITE"),
             QStringLiteral("CUSTOMER"));
    TTable *orders = addTable(report, QStringLiteral("ORDERS"), QStringLiteral("LITE"),
                              QStringLiteral("ORDERS"));
    // ORDERS is linked to CUSTOMER by CUSTNO before the dialog opens.
    orders->SetMasterSource(report.FDataSources.Objects(0));
    orders->SetMasterFields(QStringLiteral("CUSTNO"));
    orders->SetIndexFieldNames(QStringLiteral("CUSTNO"));
    ScopedPrompts prompts;
    prompts->answerNext(mrYes);
    TLinkForm form(report.FTables, report.FDataSources, 1);
    trigger(form, "FormShow");
    // The stored link is shown with ORDERS_BYCUST as the chosen index.
    QCOMPARE(control<QComboBox>(form, "ComboBox2")->currentText(), QStringLiteral("ORDERS_BYCUST"));
    QCOMPARE(listItems(control<QListWidget>(form, "ListBox3")),
             QStringList{u"CUSTNO <-=> CUSTNO"_s});
    control<QListWidget>(form, "ListBox3")->setCurrentRow(0);
    // Deleting a link asks first, and the queued Yes lets it go.
    trigger(form, "DeleteLinkClick");
    QCOMPARE(prompts->messages(), QStringList{u"Are you sure you want to delete this link?"_s});
    // Clearing with no links left asks nothing, so the message count stays 1.
    trigger(form, "ClearLinksClick"); // no links left: nothing asked
    QCOMPARE(prompts->messages().size(), 1);
    // OK with an empty link list leaves the link stored on ORDERS untouched.
    trigger(form, "OKClick");
    QCOMPARE(orders->MasterSource(), report.FDataSources.Objects(0));
    QCOMPARE(orders->MasterFields(), QStringLiteral("CUSTNO"));
    QCOMPARE(orders->IndexFieldNames(), QStringLiteral("CUSTNO"));
}

void TestReportTables::linkingAQueryIsRefused()
{
    TReportEditor report;
    addTable(report, QStringLiteral("CUSTOMER"), QStringLiteral("LITE"),
             QStringLiteral("CUSTOMER"));
    // The detail at FTables index 1 is a query, and its data source is added to the report without
    // a dataset.
    auto *query = new TQuery(&report);
    query->SetName(QStringLiteral("Recent"));
    report.FTables.Add(query->Name(), query);
    report.FDataSources.Add(QStringLiteral("RecentSource"), new TDataSource(&report));
    // Linking with a query as the detail throws EDatabaseError instead of opening a dialog.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, LinkTables(report.FTables, report.FDataSources, 1));
}

void TestReportTables::mDelete_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    // The position counts from 1. Worked example: "CUSTNO;ORDERNO;" with position 1 and count 7
    // removes "CUSTNO;", which leaves "ORDERNO;".
    QTest::newRow("first name and its separator")
        << QStringLiteral("CUSTNO;ORDERNO;") << 1 << 7 << QStringLiteral("ORDERNO;");
    // Removal stops at the end of the text: "ABC" from position 2 keeps "A".
    QTest::newRow("count past the end") << QStringLiteral("ABC") << 2 << 10 << QStringLiteral("A");
    // Position 0 and positions past the text's length remove nothing.
    QTest::newRow("position 0 removes nothing")
        << QStringLiteral("ABC") << 0 << 1 << QStringLiteral("ABC");
    QTest::newRow("position past the end removes nothing")
        << QStringLiteral("ABC") << 4 << 1 << QStringLiteral("ABC");
}

void TestReportTables::mDelete()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(int, count);
    QFETCH(QString, expected);
    QCOMPARE(MDelete(text, position, count), expected);
}

// Builds the application object the widgets need, then runs every test slot in declaration order.
QTEST_MAIN(TestReportTables)
#include "tst_reporttables.moc"
