// FormulaText: the text operations on a calculation label's stored formula.
//
// A stored formula names fields as |Name@n| (the field Name of the dataset at index n of the
// report's table list), joins quoted texts with "+", and counts records with COUNT(...), which
// the run rewrites into the evaluator's CounA(n) before it substitutes the fields. These are
// the steps that both the plain text evaluation and the compiled formulas (CompiledFormula)
// take, so that both read a formula the same way.
#pragma once

#include <QString>

namespace FormulaText {

// One field reference: the text from `start` (its opening "|") up to `end` (one past its
// closing "|", or the end of the text when it is not closed).
struct Reference {
    qsizetype start = 0;
    qsizetype end = 0;
    QString fieldName; // from after the "|" up to the next "@" (or the end)
    QString tableText; // from after the "@" up to the next "|" (or the end); may be no number
};

// Removes every NUL character; false when there was none.
bool removeNuls(QString &text);

// Rewrites every COUNT(...) call, first to last, into CounA(N): N is "-1" when `evalTable` is
// -1, else the table number of the first field reference after COUNT (empty when a ")" comes
// first). The call runs from COUNT through the first ")" after it. A COUNT inside a field
// reference (the field "Discount") is part of the field's name and left alone. Throws
// EConvertError when N is not a whole number (a COUNT without a field reference).
void rewriteCounts(QString &expr, int evalTable);

// The reference whose opening "|" is at index `bar`.
Reference referenceAt(const QString &expr, qsizetype bar);

// The table number of a reference, read as a whole number (blanks before it, a sign, decimal
// or "$" hexadecimal digits). Throws EConvertError ("'x' is not a valid integer value").
int toTableIndex(const QString &text);

// Drops the quotes of quoted texts, and every "+" outside them: 'Total: '+12.5 becomes
// Total: 12.5. Quotes pair from the left. A text without quotes is left as it is.
void removeQuotes(QString &expr);

} // namespace FormulaText
