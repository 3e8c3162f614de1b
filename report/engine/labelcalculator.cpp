/*
 * Evaluates calculation labels for the current record and keeps their results and totals in each
 * label's CalcStore. Each label's formula is prepared once per label and table: NULs removed,
 * COUNT rewritten and compiled. evaluate tries the compiled form on numeric field values first and
 * falls back to substituting field texts and running the IF parser. SUM and COUNT calls from both
 * routes reach SumUpDate and CountUpDate through the run state's EvalLabel, EvalTable and SumSlot,
 * which evaluate sets before each label. Prepared formulas, per-band calculation labels and
 * per-dataset table indexes are cached until clear.
 */
#include "labelcalculator.h"

#include "converterror.h"
#include "databaseerror.h"
#include "dataset.h"
#include "editor.h"
#include "field.h"
#include "floatformat.h"
#include "formulatext.h"
#include "listerror.h"
#include "runstate.h"

#include <QVarLengthArray>

#include <QCoreApplication>
#include <cmath>
#include <cstring>

namespace {

// A field's value as a number, as the framework's AsFloat reads it; nullopt when the value is
// no number: a string that does not convert (a null string included), a truth value, a memo,
// a picture. A null number or date reads 0.
std::optional<double> numberOf(const TField &field)
{
    // Numeric and date fields read through AsFloat; a database error in that read counts as no
    // number.
    const TFieldType type = field.DataType();
    if (FieldTypes::isNumeric(type) || FieldTypes::isDateOrTime(type)) {
        try {
            return field.AsFloat();
        } catch (const EDatabaseError &) {
            return std::nullopt;
        }
    }
    double value = 0;
    // A string counts as a number only when its whole text converts.
    if (type == ftString && TextToFloat(field.AsString(), value))
        return value;
    return std::nullopt;
}

bool isAccumulating(const TRepLabel &label)
{
    // A running label or one with the sum extra adds each record's answer into CalcStore.
    return label.Running || label.hasExtra(eaSum);
}

} // namespace

LabelCalculator::LabelCalculator(TRunState &state) : m_state(state)
{
    // Both routes report SUM and COUNT to the same two updaters, so they build the same totals.
    m_ifParser.OnSum = [this](long double &x) { SumUpDate(x); };
    m_ifParser.OnCount = [this](long double &x) { CountUpDate(x); };
}

LabelCalculator::~LabelCalculator() = default;

void LabelCalculator::clear()
{
    // All three caches are keyed by pointers into the report, so they hold for one run only.
    m_prepared.clear();
    m_calculationLabels.clear();
    m_tableIndexes.clear();
}

QString LabelCalculator::LabelText(TRepLabel *label, int table)
{
    return evaluate(label, table, true);
}

void LabelCalculator::UpdateCalcLabels(TRepEdit *band, TDataSet *dataSet)
{
    // A null dataset maps to -1, which reads the fields of every table.
    const int table = tableIndexOf(dataSet);
    // Evaluated only to update each label's CalcStore; the text is not needed.
    for (TRepLabel *label : calculationLabelsOf(band))
        evaluate(label, table, false);
}

void LabelCalculator::SumUpDate(long double &x)
{
    TRepLabel *label = m_state.EvalLabel;
    if (!label)
        return; // only meaningful while a label is evaluated
    // Consecutive SUMs of one evaluation take slots 0, 1, 2 and so on. evaluate clears
    // LastSumLabel, so the first SUM of each evaluation takes slot 0 again.
    if (label == m_state.LastSumLabel)
        ++m_state.SumSlot;
    else
        m_state.SumSlot = 0;
    m_state.LastSumLabel = label;
    // Adds the running total kept in this slot across records.
    x = x + label->Sum(m_state.SumSlot); // a 21st SUM is out of range
    // CalcStore follows the latest SUM, so a formula made of one SUM shows its total.
    label->CalcStore = double(x);
    label->SetSum(m_state.SumSlot, x);
}

void LabelCalculator::CountUpDate(long double &x)
{
    TRepLabel *label = m_state.EvalLabel;
    if (!label)
        return;
    // x is CounA's table number. CounA(2) counts while table 2 is evaluated, or when every table
    // is (-1); otherwise it just returns the count so far.
    if (x == m_state.EvalTable || m_state.EvalTable == -1)
        ++label->FCount;
    x = label->FCount;
}

void LabelCalculator::ResetBand(TRepEdit *band)
{
    if (!band)
        return;
    // Only the band's label children are reset; other controls are skipped.
    for (TCustomControl *control : band->Controls()) {
        if (auto *label = dynamic_cast<TRepLabel *>(control))
            label->ResetCalculation();
    }
}

QString LabelCalculator::evaluate(TRepLabel *label, int table, bool wantText)
{
    // Set before preparing, because the SUM and COUNT callbacks read this state during evaluation.
    m_state.EvalTable = table;
    m_state.LastSumLabel = nullptr;
    m_state.SumSlot = 0;
    m_state.EvalLabel = label;

    PreparedFormula &prepared = prepare(label, table);
    std::optional<QString> result;
    // The compiled route answers nullopt for any record it cannot handle, and the text route then
    // takes over.
    if (m_compiledEnabled && prepared.formula->isCompiled())
        result = evaluateCompiled(label, prepared, table, wantText);
    if (!result)
        result = evaluateText(label, table, prepared.formula->text(), wantText);
    // Cleared so that a later SUM outside any evaluation does not continue the last slot.
    m_state.SumSlot = 0;
    return *result;
}

LabelCalculator::PreparedFormula &LabelCalculator::prepare(TRepLabel *label, int table)
{
    const Key key{label, table};
    // Keyed by table as well, because the COUNT rewrite depends on the table number.
    auto found = m_prepared.find(key);
    // The label's Calc still shares its text with the prepared copy: nothing has changed, and
    // it was cleaned of NUL characters then.
    if (found != m_prepared.end() && found->second.calc.constData() == label->Calc.constData()
        && found->second.calc.size() == label->Calc.size())
        return found->second;

    // Cleans the label's own text, so later calls compare against the cleaned text.
    FormulaText::removeNuls(label->Calc);
    QString rewritten = label->Calc;
    FormulaText::rewriteCounts(rewritten, table); // throws for a COUNT in error: not kept

    PreparedFormula prepared;
    prepared.calc = label->Calc;
    prepared.formula = std::make_unique<CompiledFormula>(
        rewritten, [this](long double &x) { SumUpDate(x); },
        [this](long double &x) { CountUpDate(x); });
    // One binding per field reference, resolved on first use by boundField.
    prepared.bindings.resize(prepared.formula->references().size());
    // An out-of-date entry for the same key is replaced in place.
    if (found != m_prepared.end()) {
        found->second = std::move(prepared);
        return found->second;
    }
    return m_prepared.emplace(key, std::move(prepared)).first->second;
}

std::optional<QString> LabelCalculator::evaluateCompiled(TRepLabel *label,
                                                         PreparedFormula &prepared, int table,
                                                         bool wantText)
{
    CompiledFormula &formula = *prepared.formula;
    const QList<CompiledFormula::Reference> &references = formula.references();
    const qsizetype count = references.size();
    QVarLengthArray<long double, 8> values(count);
    QVarLengthArray<double, 8> numbers(count);
    QVarLengthArray<bool, 8> read(count);
    bool numFlag = false;

    // Nothing has changed yet: any record the compiled form cannot take, and any error, goes
    // to the text route, which reads the fields again and raises the error in its own order.
    for (qsizetype k = 0; k < count; ++k) {
        // References to other tables read 0 unless every table is evaluated.
        read[k] = references.at(k).table == table || table == -1;
        if (!read[k]) {
            values[k] = 0;
            continue;
        }
        std::optional<double> number;
        try {
            number = numberOf(*boundField(prepared, k));
        } catch (...) {
            return std::nullopt;
        }
        // Only finite, non-negative numbers are handed to the compiled form; text, negatives and
        // infinities go to the text route.
        if (!number || !std::isfinite(*number) || *number < 0)
            return std::nullopt;
        numbers[k] = *number;
        values[k] = parserNumber(*number);
        numFlag = true;
    }

    const bool accumulating = isAccumulating(*label);
    const bool hasSum = formula.hasSum();
    const bool hadReference = count > 0;
    // The same choice the text route makes for a record whose values are all numbers. A running
    // label whose field belongs to this table accumulates; a formula with SUM and no references
    // accumulates too.
    const bool accumulate = (numFlag && (accumulating || hasSum)) || (!hadReference && hasSum);
    if (!accumulate && accumulating) // the formula's fields belong to another table
        return wantText ? FloatToStr(label->CalcStore) : QString();

    QString answerText;
    try {
        // The values are passed in the order of the formula's references.
        answerText = FloatToStr(double(formula.evaluate(values.data())));
    } catch (const EParserError &) {
        // The evaluator answers with the statement itself.
        QStringList texts;
        for (qsizetype k = 0; k < count; ++k)
            texts.append(read[k] ? FloatToStr(numbers[k]) : QStringLiteral("0"));
        // Fills each reference with the text the text route would have substituted, 0 for other
        // tables.
        answerText = formula.substituted(texts);
    }
    double answer = 0;
    if (!TextToFloat(answerText, answer))
        return answerText.isEmpty() && wantText ? FloatToStr(label->CalcStore) : answerText;
    // With SUM the callback already holds the total, so the answer replaces it. Otherwise a
    // running label adds: CalcStore 10 and answer 5 give 15.
    label->CalcStore = accumulate && !hasSum ? label->CalcStore + answer : answer;
    return wantText ? FloatToStr(label->CalcStore) : QString();
}

QString LabelCalculator::evaluateText(TRepLabel *label, int table, const QString &rewritten,
                                      bool wantText)
{
    QString expr = rewritten;
    bool stringFlag = false;
    bool numFlag = false;
    bool hadReference = false;
    QString lastValue;
    // Each pass replaces the first remaining reference and searches again from the start.
    for (qsizetype bar; (bar = expr.indexOf(u'|')) >= 0;) {
        hadReference = true;
        const FormulaText::Reference reference = FormulaText::referenceAt(expr, bar);
        const int index = FormulaText::toTableIndex(reference.tableText);
        QString value;
        // A reference to another table becomes "0", so the formula still parses.
        if (index == table || table == -1) {
            const TField *field = tableAt(index)->FieldByName(reference.fieldName);
            // Numbers are written with FloatToStr; any other value is inserted as text and marks
            // the formula as text.
            if (const std::optional<double> number = numberOf(*field)) {
                value = FloatToStr(*number);
                numFlag = true;
            } else {
                value = field->AsString();
                stringFlag = true;
            }
        } else {
            value = QStringLiteral("0");
        }
        expr.replace(reference.start, reference.end - reference.start, value);
        lastValue = value;
    }
    FormulaText::removeQuotes(expr);
    // NULs are removed only when no field's text was substituted.
    if (!stringFlag)
        FormulaText::removeNuls(expr);

    const bool accumulating = isAccumulating(*label);
    // A plain text search, so any "SUM" left in the substituted text counts.
    const bool hasSum = expr.contains(QStringLiteral("SUM"), Qt::CaseInsensitive);
    QString result;
    double answer = 0;
    if (stringFlag) {
        // Text values are not evaluated: the substituted text is the answer.
        result = expr;
    } else if ((numFlag && (accumulating || hasSum)) || (!hadReference && hasSum)) {
        bool statementFailed = false;
        try {
            m_ifParser.SetStatement(expr);
        } catch (const EParserError &) {
            statementFailed = true;
        } catch (const EConvertError &) {
            statementFailed = true;
        }
        if (statementFailed) {
            // A malformed IF statement: the last field value stands for the formula.
            m_ifParser.SetStatement(lastValue);
            if (TextToFloat(m_ifParser.Answer(), answer)) {
                // In this fallback the last value is always added, with or without SUM.
                label->CalcStore += answer;
                result = wantText ? FloatToStr(label->CalcStore) : QString();
            } else {
                result = m_ifParser.Answer();
            }
        } else if (TextToFloat(m_ifParser.Answer(), answer)) {
            label->CalcStore = hasSum ? answer : label->CalcStore + answer;
            result = wantText ? FloatToStr(label->CalcStore) : QString();
        } else {
            result = m_ifParser.Answer();
        }
    } else if (accumulating) {
        // The formula's fields belong to another table: nothing to add.
    } else {
        // A label that does not accumulate: each evaluation replaces CalcStore.
        m_ifParser.SetStatement(expr);
        if (TextToFloat(m_ifParser.Answer(), answer)) {
            label->CalcStore = answer;
            result = wantText ? FloatToStr(label->CalcStore) : QString();
        } else {
            result = m_ifParser.Answer();
        }
    }
    // An empty answer shows the stored total, as for a running label whose fields belong to
    // another table.
    if (result.isEmpty() && wantText)
        result = FloatToStr(label->CalcStore);
    return result;
}

long double LabelCalculator::parserNumber(double value)
{
    // Totals bands often sum the same field: the next label usually asks for the same value.
    if (!m_lastNumber || std::memcmp(&*m_lastNumber, &value, sizeof value) != 0) {
        m_lastNumber = value;
        m_lastParserNumber = CompiledFormula::parserNumber(value);
    }
    return m_lastParserNumber;
}

TField *LabelCalculator::boundField(PreparedFormula &prepared, qsizetype reference)
{
    const CompiledFormula::Reference &name = prepared.formula->references().at(reference);
    TDataSet *dataSet = tableAt(name.table);
    FieldBinding &binding = prepared.bindings[reference];
    // A dataset closed and opened again makes new fields: the cached one must still be there.
    if (binding.dataSet == dataSet && binding.field && binding.fieldIndex < dataSet->FieldCount()
        && dataSet->Fields(binding.fieldIndex) == binding.field)
        return binding.field;
    TField *field = dataSet->FieldByName(name.fieldName);
    // The index is stored so the next call can check the binding without a name lookup.
    binding = {dataSet, field, field->Index()};
    return field;
}

TDataSet *LabelCalculator::tableAt(int index) const
{
    const auto &tables = m_state.RunReport->FTables;
    // An index outside the table list throws EListError.
    if (index < 0 || index >= tables.Count())
        throw EListError(index);
    TDataSet *dataSet = tables.Objects(index);
    if (!dataSet)
        throw EDatabaseError(
            QCoreApplication::translate("LabelCalculator", "Table %1 (%2) has no dataset")
                .arg(index)
                .arg(tables.Strings(index)));
    return dataSet;
}

int LabelCalculator::tableIndexOf(TDataSet *dataSet)
{
    const auto found = m_tableIndexes.constFind(dataSet);
    if (found != m_tableIndexes.cend())
        return *found;
    // Looked up by the dataset's name in the report's table list; misses are cached as -1 too.
    const int index = dataSet ? m_state.RunReport->FTables.IndexOf(dataSet->Name()) : -1;
    m_tableIndexes.insert(dataSet, index);
    return index;
}

const QList<TRepLabel *> &LabelCalculator::calculationLabelsOf(TRepEdit *band)
{
    auto found = m_calculationLabels.find(band);
    if (found != m_calculationLabels.end())
        return *found;
    QList<TRepLabel *> labels;
    // Collected once per band; later calls return the cached list.
    for (TRepLabel *label : band->Labels()) {
        if (label->isKind(tyCalculation))
            labels.append(label);
    }
    return *m_calculationLabels.insert(band, labels);
}
