// The filter wizard, the "Load Filter" list, the filter file and the filter component, over a
// small SQLite table.
#include "dataaccessregistration.h"
#include "filter.h"
#include "filterfile.h"
#include "filterform.h"
#include "loadfilter.h"
#include "modalexec.h"
#include "namedactions.h"
#include "scopedprompts.h"
#include "table.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Plays the user of the wizard with `wizard`, and of the "Load Filter" list by choosing row
// `loadRow`.
class WizardUser {
public:
    // Optional; with no wizard handler the form is returned with its own result.
    std::function<void(TFilterForm &)> wizard;
    int loadRow = 0;
    // Filled from LoadFilterButton when the wizard appears, before the handler can change it.
    bool loadFilterEnabled = false;

    // Wizard and Load Filter list are told apart by qobject_cast; any other dialog is answered
    // with Rejected.
    ScopedModalDriver driver{[this](QDialog &dialog) {
        if (auto *form = qobject_cast<TFilterForm *>(&dialog)) {
            loadFilterEnabled = control<QPushButton>(*form, "LoadFilterButton")->isEnabled();
            if (wizard)
                wizard(*form);
            return form->result();
        }
        if (auto *list = qobject_cast<TLoadFilter *>(&dialog)) {
            // The list is answered by double-clicking row loadRow, with no handler needed.
            control<QListWidget>(*list, "ListBox1")->setCurrentRow(loadRow);
            trigger(*list, "ListBox1DblClick");
            return list->result();
        }
        return int(QDialog::Rejected);
    }};
};

// An op missing from Operators gives indexOf -1, which leaves OperatorBox with no selection.
void choose(TFilterForm &form, const QString &field, const QString &op, const QString &value)
{
    control<QComboBox>(form, "FieldBox")->setCurrentText(field);
    control<QComboBox>(form, "OperatorBox")
        ->setCurrentIndex(int(TFilterForm::Operators.indexOf(op)));
    control<QLineEdit>(form, "ValueEdit")->setText(value);
}

// Opens, counts rows by walking from First to Eof, then closes. The table is inactive again
// afterwards, and the count follows its current Filter and Filtered settings.
int rowCount(TDataSet &dataSet)
{
    dataSet.Open();
    int rows = 0;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
        ++rows;
    dataSet.Close();
    return rows;
}

QByteArray fileBytes(const QString &fileName)
{
    QFile file(fileName);
    // A file that cannot be opened yields <missing>, so comparing with an empty QByteArray tells
    // an empty file from an absent one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestFilter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void missingFileDisablesLoadAndIsCreated();
    void doneBuildsTheCondition_data();
    void doneBuildsTheCondition();
    void doneTwiceAppendsTheConditionOnce();
    void connectivesFollowTheClicks();
    void sameNameTwiceListsBoth();
    void emptyFilterTurnsFilteringOff();
    void invalidFilterKeepsTheWizardOpen();
    void cancelLeavesTheFilterAsItWas();
    void oddLineCountListsANameWithoutText();
    void filterComponentRunsTheWizard();
    void noDataSetOrNoFileDoesNothing();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }

    // Rebuilt in init for every case, so each gets a fresh database file and table. cleanup
    // releases the table before the directory that holds its file.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TTable> m_table;
    QString m_connection;
};

void TestFilter::initTestCase()
{
    registerDataAccessClasses();
}

void TestFilter::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    const QString database = path(QStringLiteral("data.sqlite"));
    {
        // The inner block ends db and query before removeDatabase. Qt warns when a connection is
        // removed while QSqlDatabase objects for it are still alive.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                    QStringLiteral("filter-fixture"));
        db.setDatabaseName(database);
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE customers (Id INTEGER PRIMARY KEY, "
                                          "CITY TEXT, Name TEXT)")));
        // Two Paris rows, one Rome row and O'Hare, written with a doubled quote in SQL; the filter
        // cases count against these four rows.
        QVERIFY(query.exec(
            QStringLiteral("INSERT INTO customers VALUES (1, 'Paris', 'Ann'), (2, 'Rome', 'Bob'), "
                           "(3, 'Paris', 'Cy'), (4, 'O''Hare', 'Dee')")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("filter-fixture"));
    // The table is only configured here, not opened.
    m_table = std::make_unique<TTable>();
    m_table->SetName(QStringLiteral("Customers"));
    m_table->SetDatabaseName(database);
    m_table->SetTableName(QStringLiteral("customers"));
}

void TestFilter::cleanup()
{
    m_table.reset();
    m_dir.reset();
}

void TestFilter::missingFileDisablesLoadAndIsCreated()
{
    WizardUser user;
    user.wizard = [](TFilterForm &form) { trigger(form, "CancelClick"); };
    const QString fileName = path(QStringLiteral("Filter.flt"));
    // Cancelling still leaves an empty Filter.flt behind. Load Filter was disabled because no file
    // existed when the wizard opened.
    Execute(m_table.get(), fileName);
    QVERIFY(!user.loadFilterEnabled);
    QCOMPARE(fileBytes(fileName), QByteArray());
}

void TestFilter::doneBuildsTheCondition_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("rows");
    QTest::newRow("equal") << QStringLiteral("=") << QStringLiteral("Paris")
                           << QStringLiteral("[CITY]='Paris'") << 2;
    // Not equal to Paris keeps Rome and O'Hare, 2 rows.
    QTest::newRow("not equal") << QStringLiteral("<>") << QStringLiteral("Paris")
                               << QStringLiteral("[CITY]<>'Paris'") << 2;
    // The quote is doubled, so the filter parses and finds the row.
    QTest::newRow("value with a quote") << QStringLiteral("=") << QStringLiteral("O'Hare")
                                        << QStringLiteral("[CITY]='O''Hare'") << 1;
    // An empty value adds no condition, so Filter stays empty, Filtered goes off and all 4 rows
    // come back.
    QTest::newRow("empty value applies the box unchanged")
        << QStringLiteral("=") << QString() << QString() << 4;
}

void TestFilter::doneBuildsTheCondition()
{
    QFETCH(QString, op);
    QFETCH(QString, value);
    QFETCH(QString, filter);
    QFETCH(int, rows);
    WizardUser user;
    user.wizard = [&](TFilterForm &form) {
        // The field box lists the table's columns in order, Id first.
        QCOMPARE(control<QComboBox>(form, "FieldBox")->itemText(0), QStringLiteral("Id"));
        choose(form, QStringLiteral("CITY"), op, value);
        trigger(form, "DoneClick");
        QCOMPARE(form.result(), int(QDialog::Accepted));
    };
    Execute(m_table.get(), path(QStringLiteral("Filter.flt")));
    QCOMPARE(m_table->Filter(), filter);
    QCOMPARE(m_table->Filtered(), !filter.isEmpty());
    // Execute leaves the table closed whether or not a filter was applied.
    QVERIFY(!m_table->Active());
    QCOMPARE(rowCount(*m_table), rows);
}

void TestFilter::doneTwiceAppendsTheConditionOnce()
{
    WizardUser user;
    user.wizard = [](TFilterForm &form) {
        choose(form, QStringLiteral("CITY"), QStringLiteral("="), QStringLiteral("Paris"));
        trigger(form, "DoneClick");
        // A second Done must not append the condition again.
        trigger(form, "DoneClick");
    };
    Execute(m_table.get(), path(QStringLiteral("Filter.flt")));
    QCOMPARE(m_table->Filter(), QStringLiteral("[CITY]='Paris'"));
}

void TestFilter::connectivesFollowTheClicks()
{
    WizardUser user;
    user.wizard = [](TFilterForm &form) {
        choose(form, QStringLiteral("CITY"), QStringLiteral("="), QStringLiteral("Paris"));
        trigger(form, "AddConditionClick");
        trigger(form, "OrClick");
        trigger(form, "NotClick");
        choose(form, QStringLiteral("Name"), QStringLiteral("="), QStringLiteral("Bob"));
        trigger(form, "AddConditionClick");
        trigger(form, "AndClick");
        choose(form, QStringLiteral("Id"), QStringLiteral(">"), QStringLiteral("1"));
        trigger(form, "DoneClick");
    };
    Execute(m_table.get(), path(QStringLiteral("Filter.flt")));
    // Each connective click adds its word with blanks on both sides, giving two spaces between OR
    // and NOT. Values are quoted even for Id, giving [Id]>'1'.
    QCOMPARE(m_table->Filter(), QStringLiteral("[CITY]='Paris' OR  NOT [Name]='Bob' AND [Id]>'1'"));
    QCOMPARE(rowCount(*m_table), 3); // Paris (1, 3), or not Bob and above 1 (3, 4)
}

void TestFilter::sameNameTwiceListsBoth()
{
    ScopedPrompts prompts;
    // Two inputs are queued, one for each Save Filter name prompt.
    prompts->queueInput(QStringLiteral("Mine"));
    prompts->queueInput(QStringLiteral("Mine"));
    const QString fileName = path(QStringLiteral("Filter.flt"));
    {
        WizardUser user;
        user.wizard = [](TFilterForm &form) {
            choose(form, QStringLiteral("CITY"), QStringLiteral("="), QStringLiteral("Paris"));
            trigger(form, "SaveFilterClick");
            // Saving enables Load Filter at once, without reopening the wizard.
            QVERIFY(control<QPushButton>(form, "LoadFilterButton")->isEnabled());
            trigger(form, "ClearFilterClick");
            choose(form, QStringLiteral("CITY"), QStringLiteral("="), QStringLiteral("Rome"));
            trigger(form, "SaveFilterClick");
            trigger(form, "CancelClick");
        };
        Execute(m_table.get(), fileName);
    }
    // Each save appends a name line and a filter line, each ending in CRLF. Saving the same name
    // again adds a second entry rather than replacing the first.
    QCOMPARE(fileBytes(fileName),
             QByteArray("Mine\r\n[CITY]='Paris'\r\nMine\r\n[CITY]='Rome'\r\n"));
    QCOMPARE(
        prompts->texts(),
        (QStringList{QStringLiteral("Enter Filter Name"), QStringLiteral("Enter Filter Name")}));

    // Each entry loads its own text.
    for (const auto &[row, expected] : {std::pair{0, QStringLiteral("[CITY]='Paris'")},
                                        std::pair{1, QStringLiteral("[CITY]='Rome'")}}) {
        WizardUser user;
        user.loadRow = row;
        QString loaded;
        user.wizard = [&](TFilterForm &form) {
            QVERIFY(control<QPushButton>(form, "LoadFilterButton")->isEnabled());
            trigger(form, "LoadFilterClick");
            loaded = control<QLineEdit>(form, "FilterEdit")->text();
            trigger(form, "DoneClick");
        };
        // Each run reads the file fresh, and the loaded text is what Done applies.
        Execute(m_table.get(), fileName);
        QCOMPARE(loaded, expected);
        QCOMPARE(m_table->Filter(), expected);
    }
}

void TestFilter::emptyFilterTurnsFilteringOff()
{
    m_table->SetFilter(QStringLiteral("[CITY]='Paris'"));
    m_table->SetFiltered(true);
    WizardUser user;
    user.wizard = [](TFilterForm &form) {
        // An existing filter is shown in FilterEdit when the wizard opens.
        QCOMPARE(control<QLineEdit>(form, "FilterEdit")->text(), QStringLiteral("[CITY]='Paris'"));
        trigger(form, "ClearFilterClick");
        trigger(form, "DoneClick");
    };
    Execute(m_table.get(), path(QStringLiteral("Filter.flt")));
    QCOMPARE(m_table->Filter(), QString());
    QVERIFY(!m_table->Filtered());
    QCOMPARE(rowCount(*m_table), 4);
}

void TestFilter::invalidFilterKeepsTheWizardOpen()
{
    ScopedPrompts prompts;
    WizardUser user;
    user.wizard = [&](TFilterForm &form) {
        control<QLineEdit>(form, "FilterEdit")->setText(QStringLiteral("[NoSuchField]='x'"));
        // Done with an unknown field shows Invalid Filter and keeps the result Rejected. Filter
        // stays set and Filtered stays on while the table is closed.
        trigger(form, "DoneClick");
        QCOMPARE(prompts->messages(), QStringList(QStringLiteral("Invalid Filter")));
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QVERIFY(!m_table->Active());
        QCOMPARE(m_table->Filter(), QStringLiteral("[NoSuchField]='x'"));
        QVERIFY(m_table->Filtered());
        // Corrected, it applies.
        control<QLineEdit>(form, "FilterEdit")->setText(QStringLiteral("[Name]='Cy'"));
        trigger(form, "DoneClick");
        QCOMPARE(form.result(), int(QDialog::Accepted));
    };
    Execute(m_table.get(), path(QStringLiteral("Filter.flt")));
    // Only Cy matches the corrected filter.
    QCOMPARE(rowCount(*m_table), 1);
}

// Cancel after an invalid filter must not leave the dataset unable to open.
void TestFilter::cancelLeavesTheFilterAsItWas()
{
    ScopedPrompts prompts;
    m_table->SetFilter(QStringLiteral("[CITY]='Rome'"));
    WizardUser user;
    user.wizard = [](TFilterForm &form) {
        control<QLineEdit>(form, "FilterEdit")->setText(QStringLiteral("[CITY]="));
        trigger(form, "DoneClick");
        // Cancel after the failed Done restores the Filter from before the wizard and leaves
        // Filtered off as it started, so all four rows open.
        trigger(form, "CancelClick");
    };
    Execute(m_table.get(), path(QStringLiteral("Filter.flt")));
    QCOMPARE(m_table->Filter(), QStringLiteral("[CITY]='Rome'"));
    QVERIFY(!m_table->Filtered());
    QCOMPARE(rowCount(*m_table), 4);
}

void TestFilter::oddLineCountListsANameWithoutText()
{
    const QStringList lines{QStringLiteral("First"), QStringLiteral("[Id]>'1'"),
                            QStringLiteral("Dangling")};
    // Lines pair up as name then text. With three lines, Dangling has no text line but is still
    // listed, as entry 1.
    TLoadFilter list(lines);
    QCOMPARE(control<QListWidget>(list, "ListBox1")->count(), 2);
    QCOMPARE(control<QListWidget>(list, "ListBox1")->item(1)->text(), QStringLiteral("Dangling"));

    WizardUser user;
    user.loadRow = 1;
    // Picking the dangling entry yields a present but empty text, not an empty optional.
    const std::optional<QString> text = LFilter(lines);
    QVERIFY(text);
    QCOMPARE(*text, QString());
}

void TestFilter::filterComponentRunsTheWizard()
{
    TFilter filter;
    // A new component defaults SaveAs to the bare name Filter.flt.
    QCOMPARE(filter.SaveAs(), QStringLiteral("Filter.flt"));
    filter.SetDataSource(m_table.get());
    filter.SetSaveAs(path(QStringLiteral("Own.flt")));
    WizardUser user;
    user.wizard = [](TFilterForm &form) {
        choose(form, QStringLiteral("Name"), QStringLiteral("="), QStringLiteral("Ann"));
        trigger(form, "DoneClick");
    };
    // ExecuteFilter runs the wizard on the component's data source with its SaveAs file, which is
    // created as Own.flt.
    filter.ExecuteFilter();
    QCOMPARE(m_table->Filter(), QStringLiteral("[Name]='Ann'"));
    QVERIFY(QFile::exists(path(QStringLiteral("Own.flt"))));
}

void TestFilter::noDataSetOrNoFileDoesNothing()
{
    WizardUser user;
    int shown = 0;
    user.wizard = [&](TFilterForm &) { ++shown; };
    // Without a dataset or without a file name the wizard is never shown, and no filter file is
    // written.
    Execute(nullptr, path(QStringLiteral("Filter.flt")));
    Execute(m_table.get(), QString());
    QCOMPARE(shown, 0);
    QVERIFY(!QFile::exists(path(QStringLiteral("Filter.flt"))));
}

QTEST_MAIN(TestFilter)
#include "tst_filter.moc"
