// LabelCalculator: the values of calculation labels, with their sums and counts.
//
// A calculation label's formula (its Calc) names fields as |Name@n|. LabelText writes the
// current field values into it, rewrites COUNT(...) into the evaluator's CounA(n), joins quoted
// texts and evaluates the result with the statement evaluator (TIfParser), keeping the running
// value in the label's CalcStore. The evaluator's SUM and COUNA calls come back to SumUpDate
// and CountUpDate, which keep one running sum per SUM call of a formula (the label's 20 sum
// slots) and the label's record counter. UpdateCalcLabels accumulates the labels of a totals
// band for every record walked; ResetBand starts a band's totals again.
//
// Formulas are prepared once per label and table for a run (CompiledFormula): the rewritten
// text, its references bound to their fields, and, where it gives the same results, the
// formula read once by the parser. The report must not change during a run.
#pragma once

#include "compiledformula.h"
#include "ifparser.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <unordered_map>

class TDataSet;
class TField;
class TRepEdit;
class TRepLabel;
struct TRunState;

class LabelCalculator {
public:
    explicit LabelCalculator(TRunState &state);
    ~LabelCalculator();

    LabelCalculator(const LabelCalculator &) = delete;
    LabelCalculator &operator=(const LabelCalculator &) = delete;

    // Evaluates the formula of `label` for the current records and returns its text. `table`
    // is the index in the report's table list of the dataset being walked: references to other
    // datasets read 0. -1 means any table. Throws for a formula in error: a table number that
    // is not a whole number, a table or field that does not exist, a COUNT without a field
    // reference, a 21st SUM, an IF statement whose operands do not read.
    QString LabelText(TRepLabel *label, int table);

    // Evaluates every calculation label of `band`, in child order, for the walked `dataSet` (its
    // index in the table list, or any table when it is not there). The texts are not needed.
    void UpdateCalcLabels(TRepEdit *band, TDataSet *dataSet);

    // The evaluator's SUM(x): the k-th SUM call of the label being evaluated adds x to its
    // sum slot k and answers the slot's new total (also the label's CalcStore).
    void SumUpDate(long double &x);
    // The evaluator's COUNA(x): counts the record when x is the table being walked (or the
    // evaluation is for any table) and answers the label's count.
    void CountUpDate(long double &x);

    // Clears CalcStore, the count and every sum slot of each label of `band`.
    static void ResetBand(TRepEdit *band);

    TIfParser &ifParser() { return m_ifParser; }

    // Forgets what was prepared for the previous run.
    void clear();
    // Whether formulas may be read once per run (on by default). The results are the same
    // either way; tests compare the two.
    void setCompiledFormulasEnabled(bool enabled) { m_compiledEnabled = enabled; }

private:
    struct FieldBinding {
        TDataSet *dataSet = nullptr;
        TField *field = nullptr;
        int fieldIndex = -1;
    };
    struct PreparedFormula {
        QString calc; // the label's Calc this was prepared from (shares its text)
        std::unique_ptr<CompiledFormula> formula;
        QList<FieldBinding> bindings; // per reference
    };
    struct Key {
        const TRepLabel *label;
        int table;
        friend bool operator==(const Key &, const Key &) = default;
    };
    struct KeyHash {
        size_t operator()(const Key &key) const noexcept
        {
            return qHash(key.label) ^ (size_t(key.table) * 0x9E3779B97F4A7C15ull);
        }
    };

    // `wantText` false: the caller discards the text, so it is not built.
    QString evaluate(TRepLabel *label, int table, bool wantText);
    PreparedFormula &prepare(TRepLabel *label, int table);
    std::optional<QString> evaluateCompiled(TRepLabel *label, PreparedFormula &prepared, int table,
                                            bool wantText);
    QString evaluateText(TRepLabel *label, int table, const QString &rewritten, bool wantText);
    TField *boundField(PreparedFormula &prepared, qsizetype reference);
    long double parserNumber(double value);
    TDataSet *tableAt(int index) const;
    int tableIndexOf(TDataSet *dataSet);
    const QList<TRepLabel *> &calculationLabelsOf(TRepEdit *band);

    TRunState &m_state;
    TIfParser m_ifParser;
    bool m_compiledEnabled = true;
    std::unordered_map<Key, PreparedFormula, KeyHash> m_prepared;
    QHash<const TRepEdit *, QList<TRepLabel *>> m_calculationLabels;
    QHash<const TDataSet *, int> m_tableIndexes;
    std::optional<double> m_lastNumber;
    long double m_lastParserNumber = 0;
};
