// CompiledFormula: a calculation formula read by the parser once per run instead of once per
// record.
//
// The run evaluates a formula by writing the current field values into its text and reading
// the result with the statement evaluator, for every record. For most formulas the text only
// ever differs in those numbers, so the parser can read it once with a variable in place of
// each field reference and then compute it for each record from the values alone. That is
// only done where the two are bound to agree: the formula holds no quoted text and no IF
// statement, every reference stands between operators, brackets or commas (so a number
// written there is one operand, exactly like the variable), and the values are finite and not
// negative (a "-" written into the text could bind differently than a negative variable:
// -|x|^2). Each variable gets the exact value the parser would read from the number's text.
// The caller (LabelCalculator) takes the text route whenever a formula or a record does not
// qualify.
#pragma once

#include "parser.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class CompiledFormula {
public:
    struct Reference {
        QString fieldName;
        int table = -1; // the reference's table number
    };

    // `expr` is the formula after its COUNT calls were rewritten. The handlers serve the
    // formula's SUM and COUNA calls. When the formula does not qualify, isCompiled() is false
    // and nothing else may be called but text().
    CompiledFormula(const QString &expr, TParser::UpdateHandler onSum,
                    TParser::UpdateHandler onCount);
    ~CompiledFormula();

    CompiledFormula(const CompiledFormula &) = delete;
    CompiledFormula &operator=(const CompiledFormula &) = delete;

    const QString &text() const { return m_text; }
    bool isCompiled() const { return m_parser != nullptr; }

    // The field references in text order.
    const QList<Reference> &references() const { return m_references; }
    // Whether the text, with numbers in place of the references, contains "SUM".
    bool hasSum() const { return m_hasSum; }

    // The formula's value with `values[k]` for reference k. Throws what the parser's
    // CalcValue throws (EParserError for a value that cannot be computed).
    long double evaluate(const long double *values);

    // The formula as text with `valueTexts[k]` written for reference k.
    QString substituted(const QStringList &valueTexts) const;

    // The value the parser reads from the general-format text of `value` (FloatToStr).
    static long double parserNumber(double value);

private:
    bool qualifies(const QList<qsizetype> &starts, const QList<qsizetype> &ends) const;

    QString m_text;
    QList<Reference> m_references;
    QStringList m_literals; // the text around the references: one more than references
    QStringList m_variableNames;
    bool m_hasSum = false;
    std::unique_ptr<TParser> m_parser;
};
