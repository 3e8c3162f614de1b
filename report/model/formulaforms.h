// The two text forms of a calculation label's formula.
//
// The stored form (the label's Calc) names a field as |Name@n|, n being the position of its
// dataset in the report's table list; the shown form (what the user edits, and the label's
// caption on the design surface) names it as KEY:Name with the dataset's key in that list.
#pragma once

#include <QString>
#include <QStringList>

namespace FormulaForms {

// The shown form of `stored`, with `keys` the report's table-list keys in order. Everything
// outside the references is copied as it is. A reference whose position is no entry of `keys`
// (or is no number), and one that is not closed, are copied unchanged, so a formula that lost
// its dataset still shows what it refers to.
QString shownForm(const QString &stored, const QStringList &keys);

} // namespace FormulaForms
