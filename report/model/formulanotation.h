// FormulaNotation: the two notations of a calculation label's formula, stored and shown.
//
// The stored form (the label's Calc) names a field as |Name@n|, n being the position of its
// dataset in the report's table list; the shown form (what the user edits, and the label's
// caption on the design surface) names it as KEY:Name with the dataset's key in that list.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace FormulaNotation {

// The shown form of `stored`, with `keys` the report's table-list keys in order. Everything
// outside the references is copied as it is. A reference whose position is no entry of `keys`
// (or is no number), and one that is not closed, are copied unchanged, so a formula that lost
// its dataset still shows what it refers to.
QString shownForm(const QString &stored, const QStringList &keys);

// The field names of the dataset at a position of the table list.
using FieldNames = std::function<QStringList(int position)>;

// The stored form of `shown`. Words are split at blanks, brackets, operators, "," and ":". A
// word before ":" names a dataset: a key of `keys` (letter case ignored) makes that dataset the
// current one and the word goes, any other word stays and the ":" goes. Every other word that
// is a field name of the current dataset (letter case ignored; fieldsOf is asked once per
// dataset) becomes |word@position|; the current dataset is the first one until a key names
// another. Text in single quotes is copied as it is, so a quoted word is never taken for a
// field; blanks outside quotes are removed.
QString storedForm(const QString &shown, const QStringList &keys, const FieldNames &fieldsOf);

// True when the stored form has as many "(" as ")" and as many "[" as "]"; order and nesting
// are not checked.
bool isBalanced(const QString &stored);

} // namespace FormulaNotation
