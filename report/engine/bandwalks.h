// BandWalks: which dataset the run walks with which band, worked out from the report alone.
//
// The run walks the master dataset with the first detail band, the detail table of each
// walked dataset with the band's child band (to any depth), accumulates a calculation band
// with the dataset its owner band walks, and the group footer, page footer and summary with
// every dataset walked. Bands reached no other way never print. This follows the lookups of
// the run (ReportRun, DetailWalker) without opening a dataset, so that a report can be checked
// before it runs.
#pragma once

#include <QHash>
#include <QList>
#include <QSet>

class TDataSet;
class TRepEdit;
class TReportEditor;

class BandWalks {
public:
    explicit BandWalks(const TReportEditor &report);

    // Whether the run walks a dataset with `band` (a detail band or a child band reached
    // from one); the dataset may be nullptr when no table follows the owner's dataset.
    bool isWalked(const TRepEdit *band) const { return m_walked.contains(band); }
    TDataSet *walkedDataSet(const TRepEdit *band) const { return m_walked.value(band); }
    // The band that walks `dataSet`; nullptr when none does.
    TRepEdit *bandWalking(const TDataSet *dataSet) const;
    // Every dataset some band walks.
    const QSet<const TDataSet *> &walkedDataSets() const { return m_walkedDataSets; }

    // The datasets whose records a totals band (calculation band, group footer, page footer,
    // summary) accumulates; empty for other bands and for totals bands the run never prints.
    QSet<const TDataSet *> accumulatedDataSets(const TRepEdit *band) const;
    // Whether the run evaluates the band's calculation labels record by record (totals bands)
    // rather than when the band is printed.
    bool accumulates(const TRepEdit *band) const;

    // The datasets whose current record means something while `band` prints: the walked
    // dataset and the masters it follows; for the bands printed around the walk, the master
    // dataset and the group table with theirs.
    QSet<const TDataSet *> datasetsInReach(const TRepEdit *band) const;

    // Whether the run prints the band at all.
    bool isPrinted(const TRepEdit *band) const;

    // `dataSet` and the masters it follows, nearest first.
    static QList<const TDataSet *> masterChain(const TDataSet *dataSet);
    // The first table whose master source is the data source of `dataSet`, as the run finds it.
    static TDataSet *detailDataSetOf(const TReportEditor &report, const TDataSet *dataSet);

private:
    const TReportEditor &m_report;
    QHash<const TRepEdit *, TDataSet *> m_walked;
    QSet<const TDataSet *> m_walkedDataSets;
    TDataSet *m_master = nullptr;
};
