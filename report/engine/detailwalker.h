// DetailWalker: walks a dataset record by record, printing its detail band for each record.
//
// For every record it prints the band (breaking the page before it when it does not fit),
// accumulates the totals of the group footer, page footer, summary and the band's calculation
// band, walks the record's detail table with the band's child band (recursively, to any
// depth), breaks the page after the record when the band asks for it, and prints the group
// footer and header when the group value changes. The walk of the master dataset writes the
// progress text, and every level hands control to the host once per record, after which a
// cancel request ends the walk.
//
// The band lookups (calculation band, child band, detail table) are made once per band and
// dataset for a run: the report must not change during a run.
#pragma once

#include <QHash>

class BandPrinter;
class LabelCalculator;
class TDataSet;
class TField;
class TRepEdit;
struct TRunState;

class DetailWalker {
public:
    DetailWalker(TRunState &state, BandPrinter &printer, LabelCalculator &calculator);

    // Walks `dataSet` from its first record to its end, printing `band` for each record. A child
    // band without a dataset sets error code 6 and prints nothing. Returns at the end of the
    // data or when the run is cancelled; errors of the datasets and of formulas propagate.
    void WalkDetail(TDataSet *dataSet, TRepEdit *band);

    // Computes the group value of the group header's field for the current record of the group
    // table; when it differs from GroupKey (exact text), stores it and answers true.
    bool GroupChanged();

    // The detail table of `dataSet`: the first table (not a query) of the table list whose
    // master source is the data source of `dataSet`. nullptr when there is none.
    TDataSet *FindDetailDataSet(TDataSet *dataSet);
    // The first Calculation band whose master is `band`.
    TRepEdit *FindCalcBand(const TRepEdit *band);
    // The first band whose master is `band` and that is neither a Calculation nor a GroupHeader.
    TRepEdit *FindChildBand(const TRepEdit *band);

    // Forgets the lookups of the previous run.
    void clear();

private:
    struct BandLinks {
        TRepEdit *calculation = nullptr;
        TRepEdit *child = nullptr;
    };
    const BandLinks &linksOf(const TRepEdit *band);
    void printGroupBands(TDataSet *dataSet);
    void showProgress(int &lastShown);

    TRunState &m_state;
    BandPrinter &m_printer;
    LabelCalculator &m_calculator;
    QHash<const TRepEdit *, BandLinks> m_links;
    QHash<const TDataSet *, TDataSet *> m_detailDataSets;
    TDataSet *m_groupDataSet = nullptr;
    TField *m_groupField = nullptr;
    int m_groupFieldIndex = -1;
};
