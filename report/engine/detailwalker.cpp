#include "detailwalker.h"

#include "bandprinter.h"
#include "dataset.h"
#include "editor.h"
#include "field.h"
#include "floatformat.h"
#include "labelcalculator.h"
#include "listerror.h"
#include "runhost.h"
#include "runstate.h"

#include <cmath>

DetailWalker::DetailWalker(TRunState &state, BandPrinter &printer, LabelCalculator &calculator)
    : m_state(state), m_printer(printer), m_calculator(calculator)
{
}

void DetailWalker::clear()
{
    m_links.clear();
    m_detailDataSets.clear();
    m_groupDataSet = nullptr;
    m_groupField = nullptr;
    m_groupFieldIndex = -1;
}

void DetailWalker::WalkDetail(TDataSet *dataSet, TRepEdit *band)
{
    TRepEdit *calcBand = nullptr;
    if (!dataSet && band)
        m_state.ErrorCode = Errors::erDetailNoTable;
    // A detail table that failed to open has nothing to print; the run has said why already.
    // (The master's walk is left to fail: nothing at all was read then.)
    if (dataSet && dataSet != m_state.MasterSet && !dataSet->Active()
        && m_state.failedToOpen.contains(dataSet))
        return;

    if (dataSet) {
        int lastProgress = 0;
        dataSet->First();
        while (!dataSet->Eof()) {
            m_printer.placeBand(band, BandRole::Detail);

            // Totals for this record.
            if (m_state.GroupFooterBand)
                m_calculator.UpdateCalcLabels(m_state.GroupFooterBand, dataSet);
            if (m_state.FooterBand)
                m_calculator.UpdateCalcLabels(m_state.FooterBand, dataSet);
            if (m_state.SummaryBand)
                m_calculator.UpdateCalcLabels(m_state.SummaryBand, dataSet);
            calcBand = FindCalcBand(band);
            if (calcBand)
                m_calculator.UpdateCalcLabels(calcBand, dataSet);

            // The record's details, to any depth, before this level moves on.
            if (TRepEdit *childBand = FindChildBand(band))
                WalkDetail(FindDetailDataSet(dataSet), childBand);

            if (!band->FSettings.PageBreak) {
                dataSet->Next();
            } else {
                // Also after the last record: what follows the walk starts on a fresh page. The
                // footer shows the record printed, the next page's header the record that
                // follows.
                if (m_state.FooterBand)
                    m_printer.PrintBand(m_state.FooterBand);
                dataSet->Next();
                m_printer.NewPage();
                m_printer.printHeaderIfAny();
            }

            if (m_state.GroupHeaderBand && GroupChanged())
                printGroupBands(dataSet);

            if (m_state.Cancelled)
                return; // after the record in hand; no calculation band
            if (dataSet == m_state.MasterSet) {
                ++m_state.MasterDone;
                showProgress(lastProgress);
            }
            m_state.Caller->processEvents();
            if (m_state.Caller->isCancelled())
                m_state.Cancelled = true;
        }
    }

    if (calcBand) {
        m_printer.placeBand(calcBand, BandRole::Calculation, dataSet, band);
        LabelCalculator::ResetBand(calcBand);
    }
    LabelCalculator::ResetBand(band);
}

// The group value changed after the walk moved to the next record: the ending group's footer,
// then the new group's header.
void DetailWalker::printGroupBands(TDataSet *dataSet)
{
    if (TRepEdit *groupFooter = m_state.GroupFooterBand) {
        m_printer.placeBand(groupFooter, BandRole::GroupFooter, dataSet);
        LabelCalculator::ResetBand(groupFooter);
    }
    m_printer.placeBand(m_state.GroupHeaderBand, BandRole::GroupHeader);
}

void DetailWalker::showProgress(int &lastShown)
{
    if (m_state.MasterCount == 0)
        return;
    // Tenths of a percent: the status text changes only when they do.
    const int tenths = int(std::trunc(double(m_state.MasterDone) / m_state.MasterCount * 1000));
    if (tenths == lastShown)
        return;
    m_state.Caller->setStatusText(FormatFloat(u"##0.0%", tenths / 10.0));
    lastShown = tenths;
}

bool DetailWalker::GroupChanged()
{
    const TRepEdit *groupHeader = m_state.GroupHeaderBand;
    const auto &tables = m_state.RunReport->FTables;
    if (groupHeader->Table < 0 || groupHeader->Table >= tables.Count())
        throw EListError(groupHeader->Table);
    TDataSet *dataSet = tables.Objects(groupHeader->Table);
    if (!dataSet)
        throw EListError(groupHeader->Table);
    // The field is looked up once; a dataset opened again has new fields.
    if (dataSet != m_groupDataSet || !m_groupField || m_groupFieldIndex >= dataSet->FieldCount()
        || dataSet->Fields(m_groupFieldIndex) != m_groupField) {
        m_groupField = dataSet->FieldByName(groupHeader->Field);
        m_groupFieldIndex = m_groupField->Index();
        m_groupDataSet = dataSet;
    }
    const QString value = m_groupField->AsString();

    QString key;
    const int startSize = groupHeader->StartSize;
    const int stopSize = groupHeader->StopSize;
    if (stopSize <= 0 || value.size() <= stopSize) {
        key = value;
    } else {
        const int start = std::max(startSize, 1);
        if (stopSize >= start)
            key = value.mid(start - 1, stopSize - start + 1);
    }
    if (key == m_state.GroupKey)
        return false;
    m_state.GroupKey = key;
    return true;
}

TDataSet *DetailWalker::FindDetailDataSet(TDataSet *dataSet)
{
    const auto found = m_detailDataSets.constFind(dataSet);
    if (found != m_detailDataSets.cend())
        return *found;
    const TReportEditor &report = *m_state.RunReport;
    TDataSource *source = nullptr;
    for (int i = 0; dataSet && i < report.FDataSources.Count(); ++i) {
        TDataSource *candidate = report.FDataSources.Objects(i);
        if (candidate && candidate->DataSet() == dataSet) {
            source = candidate;
            break;
        }
    }
    TDataSet *detail = nullptr;
    for (int i = 0; source && i < report.FTables.Count(); ++i) {
        TDataSet *candidate = report.FTables.Objects(i);
        // Only a table follows a master; a query never is a detail table.
        if (candidate && candidate->canHaveMaster() && candidate->MasterSource() == source) {
            detail = candidate;
            break;
        }
    }
    m_detailDataSets.insert(dataSet, detail);
    return detail;
}

TRepEdit *DetailWalker::FindCalcBand(const TRepEdit *band)
{
    return linksOf(band).calculation;
}

TRepEdit *DetailWalker::FindChildBand(const TRepEdit *band)
{
    return linksOf(band).child;
}

const DetailWalker::BandLinks &DetailWalker::linksOf(const TRepEdit *band)
{
    auto found = m_links.constFind(band);
    if (found != m_links.cend())
        return *found;
    const TReportEditor &report = *m_state.RunReport;
    return *m_links.insert(band, {report.CalculationBandOf(band), report.ChildBandOf(band)});
}
