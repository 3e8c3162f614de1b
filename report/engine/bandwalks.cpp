/*
 * Works out, from the report alone, which dataset each band would walk and which bands and
 * datasets matter to one another. The constructor follows the first detail band through its child
 * bands, pairing each band with its dataset; the queries answer from that pairing and the report's
 * band lookups.
 */
#include "bandwalks.h"

#include "editor.h"

namespace {

// The band types of which the run prints only the first, around the walk.
constexpr PBandType SingleBandTypes[] = {Header, Footer, Summary, GroupHeader, GroupFooter};

bool isSingleBandType(PBandType type)
{
    for (PBandType single : SingleBandTypes) {
        if (type == single)
            return true;
    }
    return false;
}

} // namespace

BandWalks::BandWalks(const TReportEditor &report) : m_report(report)
{
    // When FMasterTable is not in FTables the index is negative and the walk starts with no
    // dataset.
    const int masterIndex = report.FTables.IndexOf(report.FMasterTable);
    m_master = masterIndex >= 0 ? report.FTables.Objects(masterIndex) : nullptr;
    const QList<TRepEdit *> details = report.DetailBands();
    TRepEdit *band = details.isEmpty() ? nullptr : details.first();
    TDataSet *dataSet = m_master;
    // A chain of owner bands that runs back into itself is walked by the run until the data
    // ends; for the check each band is taken once.
    while (band && !m_walked.contains(band)) {
        // Recorded even with a nullptr dataset, so isWalked is true while walkedDataSet gives
        // nullptr.
        m_walked.insert(band, dataSet);
        if (dataSet)
            m_walkedDataSets.insert(dataSet);
        TRepEdit *child = report.ChildBandOf(band);
        // Once a level has no dataset, detailDataSetOf returns nullptr, so every deeper level has
        // none too.
        dataSet = child ? detailDataSetOf(report, dataSet) : nullptr;
        band = child;
    }
}

TRepEdit *BandWalks::bandWalking(const TDataSet *dataSet) const
{
    for (auto it = m_walked.cbegin(); it != m_walked.cend(); ++it) {
        // A nullptr dataSet never matches, so bands recorded without a dataset are never returned.
        if (dataSet && it.value() == dataSet)
            return const_cast<TRepEdit *>(it.key());
    }
    return nullptr;
}

bool BandWalks::accumulates(const TRepEdit *band) const
{
    switch (band->BandType()) {
    case Calculation:
        return true;
    case Footer:
    case Summary:
    case GroupFooter:
        // Only the first band of the type, the one the run prints, accumulates; another band of
        // that type does not.
        return m_report.FindBand(band->BandType()) == band;
    default:
        return false;
    }
}

QSet<const TDataSet *> BandWalks::accumulatedDataSets(const TRepEdit *band) const
{
    if (band->BandType() == Calculation) {
        const TRepEdit *owner = band->Master();
        // The owner must be walked, have this band as its calculation band and walk a real
        // dataset; otherwise the set is empty.
        if (owner && isWalked(owner) && m_report.CalculationBandOf(owner) == band
            && walkedDataSet(owner))
            return {walkedDataSet(owner)};
        return {};
    }
    return accumulates(band) ? m_walkedDataSets : QSet<const TDataSet *>();
}

QSet<const TDataSet *> BandWalks::datasetsInReach(const TRepEdit *band) const
{
    QList<const TDataSet *> reach;
    if (isWalked(band)) {
        reach = masterChain(walkedDataSet(band));
    } else if (band->BandType() == Calculation && band->Master() && isWalked(band->Master())) {
        reach = masterChain(walkedDataSet(band->Master()));
    } else {
        // An out-of-range group header Table adds nothing beyond the master's chain.
        reach = masterChain(m_master);
        if (const TRepEdit *groupHeader = m_report.FindBand(GroupHeader)) {
            if (groupHeader->Table >= 0 && groupHeader->Table < m_report.FTables.Count())
                reach += masterChain(m_report.FTables.Objects(groupHeader->Table));
        }
    }
    return QSet<const TDataSet *>(reach.cbegin(), reach.cend());
}

bool BandWalks::isPrinted(const TRepEdit *band) const
{
    if (isWalked(band))
        return true;
    const PBandType type = band->BandType();
    if (isSingleBandType(type))
        return m_report.FindBand(type) == band;
    if (type == Calculation) {
        const TRepEdit *owner = band->Master();
        return owner && isWalked(owner) && m_report.CalculationBandOf(owner) == band;
    }
    return false;
}

QList<const TDataSet *> BandWalks::masterChain(const TDataSet *dataSet)
{
    QList<const TDataSet *> chain;
    // The contains check ends a chain that loops: A, then B, then A again yields A, B.
    while (dataSet && !chain.contains(dataSet)) {
        chain.append(dataSet);
        const TDataSource *source = dataSet->MasterSource();
        dataSet = source ? source->DataSet() : nullptr;
    }
    return chain;
}

TDataSet *BandWalks::detailDataSetOf(const TReportEditor &report, const TDataSet *dataSet)
{
    const TDataSource *source = nullptr;
    // The first data source over dataSet, then the first table following it; nullptr when any step
    // finds nothing.
    for (int i = 0; dataSet && i < report.FDataSources.Count(); ++i) {
        const TDataSource *candidate = report.FDataSources.Objects(i);
        if (candidate && candidate->DataSet() == dataSet) {
            source = candidate;
            break;
        }
    }
    for (int i = 0; source && i < report.FTables.Count(); ++i) {
        TDataSet *candidate = report.FTables.Objects(i);
        if (candidate && candidate->canHaveMaster() && candidate->MasterSource() == source)
            return candidate;
    }
    return nullptr;
}
