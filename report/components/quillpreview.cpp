/*
 * Implements TQuillPreview. PrintFromFile raises the process-wide print-only flag and calls
 * PreviewFromFile. PreviewFromFile loads the file, points the session at the file's folder and
 * calls Preview. Preview optionally filters the master, asks for the query date and calls RunPrint
 * with itself as host. The run's callbacks come back through the RunHost overrides to
 * OnBeforePreview, OnAfterPreview and OnCalculation.
 */
#include "quillpreview.h"

#include "classinfo.h"
#include "editor.h"
#include "filter.h"
#include "prompts.h"
#include "query.h"
#include "reportfile.h"
#include "runprint.h"
#include "session.h"
#include "strtodatetime.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <memory>

namespace {

// One flag shared by every instance in the process.
bool printOnlyFlag = false;

} // namespace

TQuillPreview::TQuillPreview(TComponent *owner) : TComponent(owner)
{
    // Constructing any instance clears the shared flag, even while another instance's
    // PrintFromFile is running.
    printOnlyFlag = false;
}

TQuillPreview::~TQuillPreview() = default;

bool TQuillPreview::PrintOnlyFlag()
{
    return printOnlyFlag;
}

void TQuillPreview::DoBefore(TDataSet *&M)
{
    if (OnBeforePreview)
        OnBeforePreview(M);
}

void TQuillPreview::DoAfter(TDataSet *&M)
{
    if (OnAfterPreview)
        OnAfterPreview(M);
}

void TQuillPreview::SOnCalculation(TField *T, QString &Value, TDataSet *Table)
{
    Q_UNUSED(Value);
    // The handler receives a fresh empty string, so the caller's Value is neither passed in nor
    // updated.
    QString ignored;
    OnCalculation(T, ignored, Table);
}

void TQuillPreview::calculate(TField *field, TDataSet *dataSet)
{
    QString value;
    SOnCalculation(field, value, dataSet);
}

void TQuillPreview::PreviewFromFile(const QString &FileName)
{
    // A folder or a missing path shows erNoFile and runs nothing.
    if (!QFileInfo(FileName).isFile()) {
        Prompts::instance().ShowMessage(ErrorMessage(Errors::erNoFile));
        return;
    }
    // Cleared first so settings from an earlier file do not carry over; Preview copies this record
    // into the run's options.
    m_filePrinter = PrinterSettingsRecord();
    ReportFileResult result = ReportFile::LoadForPreview(FileName, &m_filePrinter);
    // Moving the report into a local frees it whenever this function returns.
    const std::unique_ptr<TReportEditor> report = std::move(result.report);
    if (result.failed())
        Prompts::instance().ShowMessage(
            QCoreApplication::translate("TQuillPreview", "An error occured during loading"));
    if (!report)
        return;
    // Relative database names are relative to the report file.
    TSession::instance().setReportDirectory(QFileInfo(FileName).absolutePath());
    // The earlier name is put back afterwards, so a name the designer set survives a file run.
    const QString earlierFileName = ReportFileName;
    ReportFileName = FileName;
    Preview(report->FMasterTable, *report, printOnlyFlag);
    ReportFileName = earlierFileName;
    m_filePrinter = PrinterSettingsRecord();
}

void TQuillPreview::PrintFromFile(const QString &FileName)
{
    // Its destructor clears the flag even if PreviewFromFile leaves by an exception.
    struct ClearFlag {
        ~ClearFlag() { printOnlyFlag = false; }
    } clearFlag;
    printOnlyFlag = true;
    PreviewFromFile(FileName);
}

void TQuillPreview::Preview(const QString &MasterName, TReportEditor &Report, bool PrintOnly)
{
    // One filter component per run, kept by the owner as the package always did.
    auto *filter = new TFilter(Owner() ? Owner() : this);

    TDataSet *master = nullptr;
    QString earlierFilter;
    bool earlierFiltered = false;
    if (Report.AskFilter) {
        // The filter uses the report's FMasterTable, not the MasterName the run is given.
        const int index = Report.FTables.IndexOf(Report.FMasterTable);
        master = index >= 0 ? Report.FTables.Objects(index) : nullptr;
        // master stays null unless AskFilter is set and the table is in the list, and then
        // RestoreFilter does nothing.
        if (master) {
            earlierFilter = master->Filter();
            earlierFiltered = master->Filtered();
            filter->SetDataSource(master);
            filter->SetSaveAs(QStringLiteral("Filter.flt"));
            filter->ExecuteFilter();
        }
    }
    // The master gets its earlier filter back however the run ends.
    struct RestoreFilter {
        TDataSet *master;
        const QString &text;
        bool filtered;
        ~RestoreFilter()
        {
            if (!master)
                return;
            master->SetFilter(text);
            master->SetFiltered(filtered);
        }
    } restore{master, earlierFilter, earlierFiltered};

    // Cancelling the date question returns before the run, and the earlier filter is still
    // restored.
    if (!PromptQueryParams(Report))
        return;
    PreviewOptions options;
    // Empty unless the report came through PreviewFromFile.
    options.printer = m_filePrinter;
    options.printFileName = PrintFileName;
    options.reportFileName = ReportFileName;
    RunPrint(MasterName, Report, this, PrintOnly, options);
}

bool TQuillPreview::PromptQueryParams(TReportEditor &Report)
{
    TQuery *query = nullptr;
    // The first query in table-list order that has parameters wins, and only its first parameter
    // is set.
    for (int i = 0; i < Report.FTables.Count() && !query; ++i) {
        auto *candidate = dynamic_cast<TQuery *>(Report.FTables.Objects(i));
        if (candidate && candidate->ParamCount() > 0)
            query = candidate;
    }
    if (!query)
        return true;
    QString typed;
    for (;;) {
        if (!Prompts::instance().InputQuery(
                QCoreApplication::translate("TQuillPreview", "Enter Required Date"),
                QCoreApplication::translate("TQuillPreview", "Todays Date? (%1)")
                    .arg(AnswerDateForms()),
                typed))
            return false;
        // An unparseable answer shows "Invalid Value" and asks again; only a cancel leaves the
        // loop without a date.
        if (const std::optional<QDateTime> date = StrToAnswerDate(typed)) {
            query->Params().Items(0).SetAsDateTime(*date);
            return true;
        }
        Prompts::instance().ShowMessage(
            QCoreApplication::translate("TQuillPreview", "Invalid Value"));
    }
}

// The property list is empty, and the factory creates the component under the owner it is given.
const ClassInfo &TQuillPreview::staticClassInfo()
{
    // Its published members are the three callbacks, which are bound in code, never stored.
    static const ClassInfo info{
        QStringLiteral("TQuillPreview"),
        &componentClassInfo(),
        {},
        [](TComponent *owner) -> TComponent * { return new TQuillPreview(owner); },
    };
    return info;
}
