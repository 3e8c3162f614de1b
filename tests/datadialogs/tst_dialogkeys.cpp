// Enter and Esc in every data dialog that ends with Done (or OK) and Cancel, sent as real key
// events to the field a user types in: which of them ends the dialog, with which result, and what
// it leaves behind.
#include "addfieldform.h"
#include "dataaccessregistration.h"
#include "datadialogsfixture.h"
#include "editor.h"
#include "field.h"
#include "fieldbuildform.h"
#include "filterform.h"
#include "formulaform.h"
#include "namedactions.h"
#include "query.h"
#include "replabel.h"
#include "scopedprompts.h"
#include "sqlform.h"
#include "table.h"
#include "tabledefinitionform.h"
#include "tablefieldsform.h"
#include "tablelinkform.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// One dialog, the field the keys go to, and what the dialog has done so far, in words.
struct KeyedDialog {
    // Owns the dialog; the test shows it and sends the key to it.
    std::unique_ptr<QDialog> dialog;
    // The widget that gets the key; it belongs to the dialog.
    QWidget *field = nullptr;
    // Reads the dialog's result in words after the key, in the form the row's effect column
    // expects.
    std::function<QString()> effect;
};

} // namespace

class TestDialogKeys : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void enterAndEscape_data();
    void enterAndEscape();

private:
    KeyedDialog makeDialog(const QString &name);

    // Only the SQLite database is built: initTestCase passes false, so no PostgreSQL server is
    // started.
    DataDialogsFixture m_fixture;
    std::unique_ptr<TReportEditor> m_report;
    std::unique_ptr<TQuery> m_query;
    QStringList m_filterList;
};

void TestDialogKeys::initTestCase()
{
    registerDataAccessClasses();
    QVERIFY2(m_fixture.create(false), qPrintable(m_fixture.errorString()));
}

void TestDialogKeys::cleanupTestCase()
{
    m_fixture.destroy();
}

// Each row gets a fresh report with CUSTOMER and ORDERS, in that order, so one row's changes
// cannot show up in the next.
void TestDialogKeys::init()
{
    m_report = std::make_unique<TReportEditor>();
    addTable(*m_report, u"CUSTOMER"_s);
    addTable(*m_report, u"ORDERS"_s);
    m_query = std::make_unique<TQuery>();
    m_query->SetDatabaseName(u"LITE"_s);
    // Eight characters of SQL; the SQL editor rows count on that length.
    m_query->SetSQL({u"SELECT 1"_s});
}

void TestDialogKeys::cleanup()
{
    m_query.reset();
    m_report.reset();
}

// A name that matches no branch returns a KeyedDialog without a dialog, which enterAndEscape then
// reports with the name.
KeyedDialog TestDialogKeys::makeDialog(const QString &name)
{
    KeyedDialog keyed;
    TReportEditor &report = *m_report;
    // Indexes 0 and 1 follow the order in which init() added the tables.
    auto *customers = dynamic_cast<TTable *>(report.FTables.Objects(0));
    auto *orders = dynamic_cast<TTable *>(report.FTables.Objects(1));
    if (name == u"SQL editor"_s) {
        auto *form = new TSQLForm(m_query.get());
        keyed.field = control<QPlainTextEdit>(*form, "Memo1");
        // Enter in the memo makes it 9 characters long, "SELECT 1" and a newline, while the
        // query's SQL stays as it was until the dialog accepts.
        keyed.effect = [this, memo = control<QPlainTextEdit>(*form, "Memo1")] {
            return u"memo %1, SQL %2"_s.arg(memo->toPlainText().size())
                .arg(m_query->SQL().join(u'|'));
        };
        keyed.dialog.reset(form);
    } else if (name == u"lookup fields"_s) {
        auto *form = new TFieldBuildForm(*customers);
        auto *names = control<QLineEdit>(*form, "Edit1");
        // The leading separator is there to be dropped: after Done the text is "NAME;CITY".
        names->setText(u";NAME;CITY"_s);
        keyed.field = names;
        keyed.effect = [names] { return names->text(); };
        keyed.dialog.reset(form);
    } else if (name == u"table definition"_s) {
        auto *form = new TNewForm2(report);
        // The form's FormActivate handler runs before the key is sent.
        trigger(*form, "FormActivate");
        keyed.field = control<QLineEdit>(*form, "Edit1");
        // Counts the report's data sets; init() makes it 2, so 4 after Enter means two were added.
        keyed.effect = [&report] {
            int dataSets = 0;
            for (const TComponent *component : report.components())
                dataSets += dynamic_cast<const TDataSet *>(component) != nullptr;
            return u"datasets %1"_s.arg(dataSets);
        };
        keyed.dialog.reset(form);
    } else if (name == u"formula"_s) {
        auto *label = new TRepLabel(&report);
        label->Calc = u"|AMOUNT@1|"_s;
        auto *form = new TCalcForm(*label, report.FTables);
        trigger(*form, "FormActivate");
        keyed.field = control<QLineEdit>(*form, "Edit1");
        // After Done the label's formula reads |AMOUNT@1|*2, and Cancel leaves |AMOUNT@1| as it
        // was.
        control<QLineEdit>(*form, "Edit1")->setText(u"ORDERS:AMOUNT * 2"_s);
        keyed.effect = [label] { return label->Calc; };
        keyed.dialog.reset(form);
    } else if (name == u"add field"_s) {
        auto *form = new TAddFieldForm(*customers, report.FTables, {});
        control<QLineEdit>(*form, "Edit1")->setText(u"BONUS"_s);
        // The combo's index is used as the field type value, so index ftFloat chooses Float.
        control<QComboBox>(*form, "ComboBox2")->setCurrentIndex(ftFloat);
        keyed.field = control<QLineEdit>(*form, "Edit1");
        // The field list starts empty, so after Done it holds only BONUS.
        keyed.effect = [customers] {
            QStringList names;
            customers->GetFieldNames(names);
            return names.join(u',');
        };
        keyed.dialog.reset(form);
    } else if (name == u"link"_s) {
        auto *form = new TLinkForm(report.FTables, report.FDataSources, 1);
        trigger(*form, "FormShow");
        keyed.field = control<QComboBox>(*form, "ComboBox1");
        keyed.effect
            = [orders] { return u"master source %1"_s.arg(orders->MasterSource() != nullptr); };
        keyed.dialog.reset(form);
    } else if (name == u"filter wizard"_s) {
        auto *form = new TFilterForm(*customers, m_filterList);
        // After Done the table's filter is [CITY]='Paris'; after Cancel it stays empty.
        control<QComboBox>(*form, "FieldBox")->setCurrentText(u"CITY"_s);
        control<QLineEdit>(*form, "ValueEdit")->setText(u"Paris"_s);
        keyed.field = control<QLineEdit>(*form, "ValueEdit");
        keyed.effect = [customers] { return customers->Filter(); };
        keyed.dialog.reset(form);
    } else if (name == u"table fields"_s) {
        auto *form = new TFieldsForm(*customers, report.FTables);
        keyed.field = control<QListWidget>(*form, "ListBox1");
        // CUSTOMER's three columns give 3 whether the dialog was ended with Enter or with Esc.
        keyed.effect = [customers] { return QString::number(customers->FieldCount()); };
        keyed.dialog.reset(form);
    }
    return keyed;
}

void TestDialogKeys::enterAndEscape_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<int>("key");
    // Whether the key ends the dialog; result is the QDialog result afterwards, and messages are
    // the prompts the dialog raised.
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("effect");
    QTest::addColumn<QStringList>("messages");
    // Return is the main-keyboard Enter key.
    const int enter = Qt::Key_Return;
    const int escape = Qt::Key_Escape;
    const int accepted = QDialog::Accepted;
    const int rejected = QDialog::Rejected;
    // The SQL text is the memo's: Enter starts a new line there.
    QTest::newRow("SQL editor, Enter") << u"SQL editor"_s << enter << false << rejected
                                       << u"memo 9, SQL SELECT 1"_s << QStringList();
    QTest::newRow("SQL editor, Esc is the close box")
        << u"SQL editor"_s << escape << true << rejected << u"memo 8, SQL SELECT 1"_s
        << QStringList();
    QTest::newRow("lookup fields, Enter is Done")
        << u"lookup fields"_s << enter << true << accepted << u"NAME;CITY"_s << QStringList();
    QTest::newRow("lookup fields, Esc is Cancel")
        << u"lookup fields"_s << escape << true << rejected << QString() << QStringList();
    QTest::newRow("table definition, Enter is OK")
        << u"table definition"_s << enter << false << rejected << u"datasets 4"_s
        << QStringList{u"No Table Selected"_s};
    QTest::newRow("table definition, Esc when untouched")
        << u"table definition"_s << escape << true << rejected << u"datasets 2"_s << QStringList();
    QTest::newRow("formula, Enter is Done")
        << u"formula"_s << enter << true << accepted << u"|AMOUNT@1|*2"_s << QStringList();
    QTest::newRow("formula, Esc is Cancel")
        << u"formula"_s << escape << true << rejected << u"|AMOUNT@1|"_s << QStringList();
    QTest::newRow("add field, Enter is Done")
        << u"add field"_s << enter << true << accepted << u"BONUS"_s << QStringList();
    QTest::newRow("add field, Esc is Cancel")
        << u"add field"_s << escape << true << rejected << QString() << QStringList();
    QTest::newRow("link, Enter does nothing")
        << u"link"_s << enter << false << rejected << u"master source 0"_s << QStringList();
    QTest::newRow("link, Esc is Cancel")
        << u"link"_s << escape << true << rejected << u"master source 0"_s << QStringList();
    QTest::newRow("filter wizard, Enter is Done")
        << u"filter wizard"_s << enter << true << accepted << u"[CITY]='Paris'"_s << QStringList();
    QTest::newRow("filter wizard, Esc is Cancel")
        << u"filter wizard"_s << escape << true << rejected << QString() << QStringList();
    QTest::newRow("table fields, Enter is Done")
        << u"table fields"_s << enter << true << accepted << u"3"_s << QStringList();
    QTest::newRow("table fields, Esc closes too")
        << u"table fields"_s << escape << true << rejected << u"3"_s << QStringList();
}

void TestDialogKeys::enterAndEscape()
{
    QFETCH(QString, dialog);
    QFETCH(int, key);
    QFETCH(bool, closes);
    QFETCH(int, result);
    QFETCH(QString, effect);
    QFETCH(QStringList, messages);
    // Holds the prompts raised while the row runs, so they can be compared with the messages
    // column.
    ScopedPrompts prompts;
    KeyedDialog keyed = makeDialog(dialog);
    QVERIFY2(keyed.dialog, qPrintable(dialog));
    keyed.dialog->show();
    keyed.dialog->activateWindow();
    // Key events reach the focused field only once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(keyed.dialog.get()));
    // A line edit that gets Tab focus selects all its text, which is why the cursor is moved to
    // the end below.
    keyed.field->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(keyed.field->hasFocus());
    // With the cursor at the end and nothing selected, the key acts there; in the memo Enter adds
    // its newline after "SELECT 1".
    if (auto *edit = qobject_cast<QLineEdit *>(keyed.field))
        edit->end(false);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(keyed.field))
        memo->moveCursor(QTextCursor::End);

    // One press and release, sent to the field itself.
    QTest::keyClick(keyed.field, Qt::Key(key));

    // A dialog still open after the key keeps the Rejected result, which is why rows that stay
    // open expect rejected.
    QCOMPARE(keyed.dialog->isVisible(), !closes);
    QCOMPARE(keyed.dialog->result(), result);
    QCOMPARE(keyed.effect(), effect);
    QCOMPARE(prompts->messages(), messages);
}

QTEST_MAIN(TestDialogKeys)
#include "tst_dialogkeys.moc"
