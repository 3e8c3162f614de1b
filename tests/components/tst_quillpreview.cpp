// The preview component: reading report files, print-only runs, the filter asked for before a
// run, the query date, and creation by name.
#include "../preview/previewfixture.h"

#include "componentregistration.h"
#include "filter.h"
#include "filterform.h"
#include "ifparser.h"
#include "namedactions.h"
#include "query.h"
#include "quillpreview.h"
#include "reportfile.h"
#include "scopedprompts.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>

namespace {

// Plays the user of every modal window: the preview window builds (and, in print-only mode,
// prints and closes); the filter wizard gets `filterUser`.
class ModalUser {
public:
    std::function<void(TFilterForm &)> filterUser;
    int previewRuns = 0;
    int filterRuns = 0;
    QStringList masterFiltersDuringRun;

    ScopedModalDriver driver{[this](QDialog &dialog) {
        if (auto *preview = qobject_cast<TPrintForm *>(&dialog)) {
            ++previewRuns;
            TDataSet *master = preview->Report().FTables.Objects(0);
            masterFiltersDuringRun << master->Filter();
            preview->startBuild();
            // The build can finish the window by itself in print-only mode, so the button is
            // pressed only on a window that is still open; pressing it on a closed one would run
            // its handler a second time.
            if (!preview->isClosed())
                trigger(*preview, "ToolButton7Click");
            return preview->result();
        }
        // A filter form with no `filterUser` is returned with whatever result it already holds, so
        // the wizard counts as run but nothing in it changes.
        if (auto *filter = qobject_cast<TFilterForm *>(&dialog)) {
            ++filterRuns;
            if (filterUser)
                filterUser(*filter);
            return filter->result();
        }
        // Any other modal window is rejected at once, so an unexpected dialog ends instead of
        // blocking the test in a modal loop.
        return int(QDialog::Rejected);
    }};
};

} // namespace

class TestQuillPreview : public QObject {
    Q_OBJECT

private slots:
    // Done once for the whole run, so that `ClassRegistry::find` knows the class names looked up
    // in componentsAreCreatableByName.
    void initTestCase() { registerComponentClasses(); }
    void init();
    void cleanup();

    void componentsAreCreatableByName_data();
    void componentsAreCreatableByName();
    void printFromFilePrintsEveryPageAndClearsTheFlag();
    void missingFileClearsTheFlagToo();
    void callbacksReachTheRun();
    void askFilterKeepsTheMastersEarlierFilter();
    void twoParameterQueriesAskOnce();
    void invalidDateIsAskedAgain();
    void cancellingTheDateRunsNothing();
    void designerPreviewReachesTheComponent();

private:
    QString saveReport(TReportEditor &report);

    std::unique_ptr<SqliteFixture> m_db;
    std::unique_ptr<TestReportBuilder> m_builder;
    std::unique_ptr<FormatSettingsGuard> m_formats;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDir;
};

void TestQuillPreview::init()
{
    // Made first and reset last, so the format settings it guards stay in place while every other
    // fixture is built and torn down.
    m_formats = std::make_unique<FormatSettingsGuard>();
    m_db = std::make_unique<SqliteFixture>();
    // The reports built by `buildItemReport` read these 120 rows; the print test expects them to
    // fill three PDF pages.
    createItems(*m_db, 120);
    m_builder = std::make_unique<TestReportBuilder>(m_db->path());
    m_dir = std::make_unique<QTemporaryDir>();
    // The filter file lies in the current directory.
    m_previousDir = QDir::currentPath();
    // Changing the current directory sends the `Filter.flt` written during a filtered run into the
    // temporary directory.
    QDir::setCurrent(m_dir->path());
}

void TestQuillPreview::cleanup()
{
    // The old directory comes back before `m_dir` is reset, because destroying the `QTemporaryDir`
    // removes the directory that is still current.
    QDir::setCurrent(m_previousDir);
    // The builder is reset before the database it was opened on.
    m_builder.reset();
    m_db.reset();
    m_dir.reset();
    m_formats.reset();
}

QString TestQuillPreview::saveReport(TReportEditor &report)
{
    // Every call writes the same file name, so a second save in one test overwrites the first.
    const QString fileName = m_dir->filePath(QStringLiteral("items.qlr"));
    const ReportFileResult saved = ReportFile::Save(report, fileName, PrinterSettingsRecord());
    // A failed save only logs its detail; the path is returned anyway, so the error shows up when
    // the report is loaded.
    if (saved.code != Errors::erNone)
        qWarning() << saved.detail;
    return fileName;
}

void TestQuillPreview::componentsAreCreatableByName_data()
{
    QTest::addColumn<QString>("className");
    QTest::newRow("preview component") << QStringLiteral("TQuillPreview");
    QTest::newRow("report") << QStringLiteral("TReportEditor");
    QTest::newRow("statement evaluator") << QStringLiteral("TIfParser");
    QTest::newRow("filter component") << QStringLiteral("TFilter");
}

void TestQuillPreview::componentsAreCreatableByName()
{
    QFETCH(QString, className);
    const ClassInfo *info = ClassRegistry::find(className);
    QVERIFY(info);
    // Created with no owner, so the `unique_ptr` is the only thing that deletes it.
    std::unique_ptr<TComponent> component(info->create(nullptr));
    QVERIFY(component);
    QCOMPARE(component->ClassName(), className);
    // Only the filter row checks defaults: the save name that the filtered run later writes into
    // the current directory, and no data source.
    if (auto *filter = dynamic_cast<TFilter *>(component.get())) {
        QCOMPARE(filter->SaveAs(), QStringLiteral("Filter.flt"));
        QCOMPARE(filter->DataSource(), nullptr);
    }
}

void TestQuillPreview::printFromFilePrintsEveryPageAndClearsTheFlag()
{
    buildItemReport(*m_builder);
    const QString report = saveReport(m_builder->report());
    ScopedPrompts prompts;
    TQuillPreview preview;
    // Giving a file name turns printing into PDF output, which `pdfPageCount` can count after the
    // run.
    preview.PrintFileName = m_dir->filePath(QStringLiteral("printed.pdf"));
    bool flagDuringRun = false;
    // The flag can only be seen from inside the run, so it is copied out while `OnBeforePreview`
    // fires.
    preview.OnBeforePreview = [&](TDataSet *&) { flagDuringRun = TQuillPreview::PrintOnlyFlag(); };
    // No driver: the real modal loop runs, and the window closes by itself.
    preview.PrintFromFile(report);
    QVERIFY(flagDuringRun);
    QVERIFY(!TQuillPreview::PrintOnlyFlag());
    QCOMPARE(prompts->messages(), QStringList());
    QCOMPARE(pdfPageCount(preview.PrintFileName), 3);
}

void TestQuillPreview::missingFileClearsTheFlagToo()
{
    ScopedPrompts prompts;
    ModalUser user;
    TQuillPreview preview;
    preview.PrintFromFile(m_dir->filePath(QStringLiteral("nothing.qlr")));
    QVERIFY(!TQuillPreview::PrintOnlyFlag());
    QCOMPARE(prompts->messages(), QStringList(QStringLiteral("File does not exist")));
    // `user` is here only to count preview windows; a missing file must never open one.
    QCOMPARE(user.previewRuns, 0);

    // A file that is not a report: the message, and nothing read to run.
    QFile broken(m_dir->filePath(QStringLiteral("broken.qlr")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a report");
    broken.close();
    // Clears the earlier "File does not exist" so that only the loading error is compared.
    prompts->clear();
    preview.PreviewFromFile(broken.fileName());
    QCOMPARE(prompts->messages(), QStringList(QStringLiteral("An error occured during loading")));
    QCOMPARE(user.previewRuns, 0);
}

void TestQuillPreview::callbacksReachTheRun()
{
    buildItemReport(*m_builder);
    ModalUser user;
    TQuillPreview preview;
    // A fresh component reports no calculation callback until `OnCalculation` is set further down.
    QVERIFY(!preview.CheckCalcAssigned());
    QStringList calls;
    preview.OnBeforePreview
        = [&](TDataSet *&master) { calls << QStringLiteral("before ") + master->Name(); };
    preview.OnAfterPreview
        = [&](TDataSet *&master) { calls << QStringLiteral("after ") + master->Name(); };
    preview.Preview(QStringLiteral("Items"), m_builder->report(), false);
    // Each callback fires once, in before/after order, and receives the master table named in the
    // call.
    QCOMPARE(calls, (QStringList{QStringLiteral("before Items"), QStringLiteral("after Items")}));
    QCOMPARE(user.previewRuns, 1);

    // The calculation callback's text is dropped.
    QString value = QStringLiteral("kept");
    QString seen = QStringLiteral("unset");
    preview.OnCalculation = [&](TField *, QString &text, TDataSet *) {
        seen = text;
        text = QStringLiteral("changed");
    };
    QVERIFY(preview.CheckCalcAssigned());
    preview.SOnCalculation(nullptr, value, nullptr);
    // The callback is handed an empty string, not the caller's "kept", and its change to "changed"
    // never reaches `value`.
    QCOMPARE(seen, QString());
    QCOMPARE(value, QStringLiteral("kept"));
}

void TestQuillPreview::askFilterKeepsTheMastersEarlierFilter()
{
    buildItemReport(*m_builder);
    TReportEditor &report = m_builder->report();
    report.AskFilter = true;
    TDataSet *master = report.FTables.Objects(0);
    // The master holds an earlier filter expression but it is switched off, so the test can check
    // that both the text and the off state survive the run.
    master->SetFilter(QStringLiteral("[Id]<=100"));
    master->SetFiltered(false);

    ModalUser user;
    // Clears any filter the wizard loaded, builds the single condition CITY = Paris and confirms
    // it.
    user.filterUser = [](TFilterForm &form) {
        trigger(form, "ClearFilterClick");
        control<QComboBox>(form, "FieldBox")->setCurrentText(QStringLiteral("CITY"));
        control<QComboBox>(form, "OperatorBox")->setCurrentText(QStringLiteral("="));
        control<QLineEdit>(form, "ValueEdit")->setText(QStringLiteral("Paris"));
        trigger(form, "DoneClick");
    };
    TQuillPreview owner; // the filter components of the runs stay with it
    auto *preview = new TQuillPreview(&owner);
    // `report.FMasterTable` is passed as the name, so the filter applies to the same table as
    // `Objects(0)`, which the driver reads.
    preview->Preview(report.FMasterTable, report, false);

    QCOMPARE(user.filterRuns, 1);
    // During the run the master carries only the wizard's condition, written as [CITY]='Paris';
    // the earlier [Id]<=100 is not combined with it.
    QCOMPARE(user.masterFiltersDuringRun, QStringList(QStringLiteral("[CITY]='Paris'")));
    // After the run the earlier expression and its off state are both back.
    QCOMPARE(master->Filter(), QStringLiteral("[Id]<=100"));
    QVERIFY(!master->Filtered());
    QVERIFY(QFile::exists(QStringLiteral("Filter.flt")));
}

void TestQuillPreview::twoParameterQueriesAskOnce()
{
    TQuery *first = m_builder->addQuery(QStringLiteral("Q1"),
                                        QStringLiteral("SELECT * FROM items WHERE Name <> :DATE"));
    TQuery *second = m_builder->addQuery(QStringLiteral("Q2"),
                                         QStringLiteral("SELECT * FROM items WHERE Name <> :DATE"));
    const QDateTime saved(QDate(2001, 1, 1), QTime(0, 0));
    // Only the second query gets a date before the prompt.
    second->Params().Items(0).SetAsDateTime(saved);

    ScopedPrompts prompts;
    // Two answers are queued but only the first is consumed; the second stays in the queue.
    prompts->queueInput(QStringLiteral("3/5/2024 2:30 PM"));
    prompts->queueInput(QStringLiteral("1/1/2020"));
    TQuillPreview preview;
    QVERIFY(preview.PromptQueryParams(m_builder->report()));
    QCOMPARE(prompts->events().size(), 1);
    QCOMPARE(prompts->events().first().kind, PromptEvent::Input);
    QCOMPARE(prompts->events().first().text,
             QStringLiteral("Todays Date? (YYYY-MM-DD or M/d/yyyy)"));
    // "3/5/2024 2:30 PM" is read month first with a 12-hour time, giving 5 March 2024 at 14:30.
    QCOMPARE(first->Params().Items(0).AsDateTime(), QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
    // The second query, which already held a date, keeps 2001-01-01 rather than taking the answer,
    // which is why a single prompt is enough.
    QCOMPARE(second->Params().Items(0).AsDateTime(), saved);
}

void TestQuillPreview::invalidDateIsAskedAgain()
{
    TQuery *query = m_builder->addQuery(QStringLiteral("Q1"),
                                        QStringLiteral("SELECT * FROM items WHERE Name <> :DATE"));
    ScopedPrompts prompts;
    // Month 31 cannot be parsed, so the answer is refused with "Invalid Value" and the question is
    // asked again.
    prompts->queueInput(QStringLiteral("31/31/2024"));
    prompts->queueInput(QStringLiteral("2024-12-31")); // ISO, whatever the short date format
    TQuillPreview preview;
    QVERIFY(preview.PromptQueryParams(m_builder->report()));
    QCOMPARE(prompts->texts(),
             (QStringList{QStringLiteral("Todays Date? (YYYY-MM-DD or M/d/yyyy)"),
                          QStringLiteral("Invalid Value"),
                          QStringLiteral("Todays Date? (YYYY-MM-DD or M/d/yyyy)")}));
    // Only the date is compared, because the ISO answer carries no time.
    QCOMPARE(query->Params().Items(0).AsDateTime().date(), QDate(2024, 12, 31));
}

void TestQuillPreview::cancellingTheDateRunsNothing()
{
    buildItemReport(*m_builder);
    m_builder->addQuery(QStringLiteral("Q1"),
                        QStringLiteral("SELECT * FROM items WHERE Name <> :DATE"));
    ScopedPrompts prompts;
    // A null answer acts as pressing Cancel on the date prompt.
    prompts->queueInput(std::nullopt);
    ModalUser user;
    TQuillPreview preview;
    bool ran = false;
    preview.OnBeforePreview = [&](TDataSet *&) { ran = true; };
    preview.Preview(QStringLiteral("Items"), m_builder->report(), false);
    QVERIFY(!ran);
    QCOMPARE(user.previewRuns, 0);
    // Cancelling is silent: no message is shown, no callback fires and no preview window opens.
    QCOMPARE(prompts->messages(), QStringList());
}

void TestQuillPreview::designerPreviewReachesTheComponent()
{
    buildItemReport(*m_builder);
    ModalUser user;
    TQuillPreview preview;
    // The report designer's own preview entry point, given this component, ends in exactly one
    // preview window run through it.
    m_builder->report().DoPreview(&preview, false);
    QCOMPARE(user.previewRuns, 1);
}

QTEST_MAIN(TestQuillPreview)
#include "tst_quillpreview.moc"
