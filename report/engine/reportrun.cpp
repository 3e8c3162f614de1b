#include "reportrun.h"

#include "converterror.h"
#include "databaseerror.h"
#include "dataset.h"
#include "editor.h"
#include "listerror.h"
#include "runhost.h"
#include <QCoreApplication>

namespace {

QString errorText(const std::exception &error)
{
    if (const auto *convert = dynamic_cast<const EConvertError *>(&error))
        return convert->message();
    return QString::fromUtf8(error.what());
}

} // namespace

ReportRun::ReportRun()
    : m_calculator(m_state), m_printer(m_state, m_calculator),
      m_walker(m_state, m_printer, m_calculator)
{
}

ReportRun::~ReportRun() = default;

RunResult ReportRun::RunPrint(const QString &masterName, TReportEditor &report, RunHost &caller,
                              bool printOnly)
{
    m_state = TRunState();
    m_state.Pages.setSink(m_pageSink);
    m_calculator.clear();
    m_printer.clear();
    m_walker.clear();
    m_closeFailureShown = false;
    m_openFailuresShown = false;
    m_failedBeforeFirstPage = false;

    m_state.RunReport = &report;
    m_state.Caller = &caller;
    m_state.MasterName = masterName;
    m_state.ErrorCode = Errors::erNone;
    if (masterName.isEmpty()) {
        caller.showMessage(
            QCoreApplication::translate("ReportRun", "No Tables have been selected!"));
        return RunResult::NoTables;
    }
    m_state.Cancelled = false;
    m_state.PrintOnly = printOnly;

    RunResult result = RunResult::Built;
    try {
        FormActivate();
    } catch (const std::exception &error) {
        noteFailure();
        noteLostConnection(error);
        showBuildFailure(followsFromOpenFailure(error) ? QString() : errorText(error));
        result = RunResult::BuildFailed;
    } catch (...) {
        noteFailure();
        showBuildFailure(ErrorMessage(Errors::erUnknown));
        result = RunResult::BuildFailed;
    }
    return result;
}

void ReportRun::FormActivate()
{
    TRunState &s = m_state;
    TReportEditor &report = *s.RunReport;
    RunHost &host = *s.Caller;

    // The steps below keep their order: the host sees them in it. The window gets ready first
    // (hourglass, output selector, the cover of a print-only run).
    host.buildStarted(s.PrintOnly);
    s.CalcHandlerSet = host.hasCalculationHandler();
    s.StartTime = toTDateTime(host.now().time());

    // Every total starts at 0.
    for (TRepEdit *band : report.Bands())
        LabelCalculator::ResetBand(band);
    s.PageBands = TPStore();
    s.FirstPagePending = true;
    s.MasterDone = 0;
    s.CurY = 0;
    s.PageCount = 0;

    // The master dataset, which the host may replace before anything is opened.
    const int masterIndex = report.FTables.IndexOf(s.MasterName);
    if (masterIndex < 0)
        throw EListError(masterIndex);
    s.MasterSet = report.FTables.Objects(masterIndex);
    host.beforePreview(s.MasterSet);

    // Band roles: the first band of each type; every detail band.
    s.HeaderBand = report.FindBand(Header);
    s.FooterBand = report.FindBand(Footer);
    s.SummaryBand = report.FindBand(Summary);
    OpenRunTables();
    s.DetailBands.Clear();
    host.tablesOpened();
    for (TRepEdit *band : report.DetailBands())
        s.DetailBands.Add(QStringLiteral("Detail Band"), band);
    if (s.DetailBands.isEmpty())
        s.ErrorCode = Errors::erNoDetail;

    // The first group's value, without printing anything.
    s.GroupHeaderBand = report.FindBand(GroupHeader);
    s.GroupFooterBand = report.FindBand(GroupFooter);
    if (s.GroupHeaderBand) {
        s.GroupKey.clear();
        m_walker.GroupChanged();
    }

    m_printer.printHeaderIfAny();
    if (s.GroupHeaderBand)
        m_printer.placeBand(s.GroupHeaderBand, BandRole::FirstGroupHeader);

    // The data, then what follows it; a page footer that no longer fits gets a page of its own.
    walkMaster();
    if (s.GroupFooterBand) {
        m_printer.placeBand(s.GroupFooterBand, BandRole::LastGroupFooter);
        LabelCalculator::ResetBand(s.GroupFooterBand);
    }
    if (s.SummaryBand)
        m_printer.placeBand(s.SummaryBand, BandRole::Summary);
    if (s.FooterBand && m_printer.OverflowsPage(s.FooterBand))
        m_printer.NewPage();

    // The last page.
    host.setStatusText(QCoreApplication::translate("ReportRun", "Pages : ")
                       + QString::number(s.PageCount + 1));
    m_printer.PrintBand(s.FooterBand);
    m_printer.StorePage();

    showOpenFailuresOnce();
    closeRunTablesAndReport();
    s.DetailBands.Clear();
    host.buildFinished();
    if (s.PrintOnly)
        host.printAll();

    // With two or more pages, page 0 was shown when it was completed.
    if (s.PageCount < 2)
        host.firstPageReady();
    host.afterPreview(s.MasterSet);
    closeRunTablesAndReport();
}

void ReportRun::walkMaster()
{
    try {
        if (m_state.DetailBands.isEmpty())
            throw EListError(0);
        m_walker.WalkDetail(m_state.MasterSet, m_state.DetailBands.Objects(0));
    } catch (const std::exception &error) {
        // The walk ends here; the rest of the report is still printed. The run code explains
        // the failure best (a table that did not open, no detail band); without one, the error
        // itself is shown rather than nothing. A lost connection is told by the error, which
        // names the database and the driver's reason. An error that has nothing to do with the
        // tables that failed to open is shown after their reason.
        noteFailure();
        if (noteLostConnection(error)) {
            m_state.Caller->showMessage(errorText(error));
            return;
        }
        const QString message = codeMessage();
        if (message.isEmpty()) {
            m_state.Caller->showMessage(errorText(error));
            return;
        }
        showCodeMessage();
        if (m_state.ErrorCode == Errors::erOpenTable && !followsFromOpenFailure(error))
            m_state.Caller->showMessage(errorText(error));
    } catch (...) {
        noteFailure();
        const QString message = codeMessage();
        if (message.isEmpty())
            m_state.Caller->showMessage(ErrorMessage(Errors::erUnknown));
        else
            showCodeMessage();
    }
}

// A failure that ends the walk or the build before any page was completed leaves nothing that
// shows the report's data.
void ReportRun::noteFailure()
{
    if (m_state.PageCount == 0)
        m_failedBeforeFirstPage = true;
}

bool ReportRun::followsFromOpenFailure(const std::exception &error) const
{
    const auto *closed = dynamic_cast<const EDataSetClosed *>(&error);
    return closed && m_state.failedToOpen.contains(closed->dataSet());
}

void ReportRun::showCodeMessage()
{
    if (m_state.ErrorCode == Errors::erOpenTable) {
        if (m_openFailuresShown)
            return;
        m_openFailuresShown = true;
    }
    m_state.Caller->showMessage(codeMessage());
}

// Tables that failed to open while the walk still ran (detail tables, lookups) are reported
// once the data is walked: the pages lack their part.
void ReportRun::showOpenFailuresOnce()
{
    if (m_state.openFailures.isEmpty() || m_openFailuresShown)
        return;
    m_openFailuresShown = true;
    m_state.Caller->showMessage(openFailureMessage());
}

// A run whose connection went away has pages of the records read before only; its code says so
// whatever happened after it.
bool ReportRun::noteLostConnection(const std::exception &error)
{
    if (!dynamic_cast<const EConnectionLost *>(&error))
        return false;
    m_state.ErrorCode = Errors::erConnectionLost;
    return true;
}

QString ReportRun::codeMessage() const
{
    if (m_state.ErrorCode == Errors::erOpenTable && !m_state.openFailures.isEmpty())
        return openFailureMessage();
    return ErrorMessage(m_state.ErrorCode);
}

QString ReportRun::openFailureMessage() const
{
    return ErrorMessage(Errors::erOpenTable) + QStringLiteral(": ")
        + m_state.openFailures.join(QStringLiteral("; "));
}

// An error outside the walk ends the build. When tables failed to open, that is most likely
// why, and the user is told so first rather than only of what went wrong later; an error that
// only follows from it (empty `error`) is not told at all.
void ReportRun::showBuildFailure(const QString &error)
{
    showOpenFailuresOnce();
    if (!error.isEmpty())
        m_state.Caller->showMessage(error);
}

void ReportRun::OpenRunTables()
{
    const auto &tables = m_state.RunReport->FTables;
    for (int i = 0; i < tables.Count(); ++i) {
        TDataSet *dataSet = tables.Objects(i);
        QString reason;
        try {
            if (!dataSet)
                throw EListError(i);
            dataSet->Open();
            if (dataSet == m_state.MasterSet && m_state.Caller->showsProgress())
                m_state.MasterCount = dataSet->RecordCount();
            continue;
        } catch (const std::exception &error) {
            reason = errorText(error);
        } catch (...) {
            reason = ErrorMessage(Errors::erUnknown);
        }
        m_state.ErrorCode = Errors::erOpenTable;
        m_state.failedToOpen.append(dataSet);
        // Messages of the data layer mostly start with the dataset's name already.
        const QString name = tables.Strings(i);
        m_state.openFailures.append(
            reason.startsWith(name + u':') ? reason : name + QStringLiteral(": ") + reason);
    }
}

bool ReportRun::CloseRunTables()
{
    bool closed = true;
    const auto &tables = m_state.RunReport->FTables;
    for (int i = 0; i < tables.Count(); ++i) {
        try {
            if (TDataSet *dataSet = tables.Objects(i))
                dataSet->Close();
        } catch (...) {
            if (m_state.ErrorCode != Errors::erConnectionLost)
                m_state.ErrorCode = Errors::erCloseTable;
            closed = false;
        }
    }
    return closed;
}

// A dataset that does not close is worth telling the user, once per run.
void ReportRun::closeRunTablesAndReport()
{
    if (CloseRunTables() || m_closeFailureShown)
        return;
    m_closeFailureShown = true;
    m_state.Caller->showMessage(ErrorMessage(Errors::erCloseTable));
}
