// ReportCheck: what a report will print other than its author thinks, found before it runs.
//
// A report can be well formed and still print something its author does not expect: a total
// that its band's walk never accumulates prints 0, a field of a dataset the band's walk does
// not reach shows whichever record that dataset happens to stand on, a band the run never
// reaches does not print. None of these is an error of the run. The check reads the report
// (and, where the databases open, their tables' columns) and says, for each such place, the
// band, the label and what to change. It never changes the report; it opens no dataset.
#pragma once

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class BandWalks;
class TDataSet;
class TRepEdit;
class TRepLabel;
class TReportEditor;

struct ReportFinding {
    QString band; // "Panel3 (Calculation)"; empty for a finding about a dataset
    QString label; // "label 7 SUM(Orders:AmountPaid)"; empty for one about a band or dataset
    QString dataset; // "table Orders" for a finding about a dataset and its link
    QString problem;
    QString change;

    // "band, label, dataset: problem; change", leaving out the empty ones
    QString text() const;
};

class ReportCheck {
    Q_DECLARE_TR_FUNCTIONS(ReportCheck)

public:
    explicit ReportCheck(const TReportEditor &report);
    ~ReportCheck();

    // Every finding, datasets first, then band by band in child order.
    QList<ReportFinding> run();

    // The band's name and type, as findings name it.
    static QString bandName(const TRepEdit &band);
    // The label's Tag and what it shows on the design surface.
    QString labelName(const TRepLabel &label) const;

private:
    struct Columns {
        bool known = false; // false: the database was not read
        QStringList names;
    };

    void readColumns();
    void checkLinks();
    void checkBand(const TRepEdit &band);
    void checkGroupRule(const TRepEdit &band);
    void checkLabelInside(const TRepEdit &band, const TRepLabel &label);
    void checkFieldLabel(const TRepEdit &band, const TRepLabel &label);
    void checkCalculation(const TRepEdit &band, const TRepLabel &label);
    void checkFormulaReads(const TRepEdit &band, const TRepLabel &label, const QString &formula);
    void checkTotals(const TRepEdit &band, const TRepLabel &label,
                     const QList<const TDataSet *> &referenced);
    void checkReach(const TRepEdit &band, const TRepLabel &label, const TDataSet *dataSet);
    // A finding when `field` is not a column of the dataset at `index` (as far as known).
    void checkField(const TRepEdit &band, const TRepLabel &label, int index, const QString &field);

    void add(const TRepEdit *band, const TRepLabel *label, const QString &problem,
             const QString &change);
    bool hasColumn(const TDataSet *dataSet, const QString &field) const;
    QString key(const TDataSet *dataSet) const;

    const TReportEditor &m_report;
    std::unique_ptr<BandWalks> m_walks;
    QStringList m_keys;
    QHash<const TDataSet *, Columns> m_columns;
    QList<ReportFinding> m_findings;
};
