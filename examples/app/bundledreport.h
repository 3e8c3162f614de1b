// The report that comes with the sample: a short price list over a small SQLite table, with a
// calculated field "Total" whose value the application supplies (OnCalculation).
#pragma once

#include <QString>

class TDataSet;
class TField;

namespace BundledReport {

// Writes items.sqlite and items.qlr into `directory`; returns the report file, or an empty
// string with *error set.
QString write(const QString &directory, QString *error);

// The calculation handler of the sample: Total = Qty * Price of the current record.
void calculate(TField *field, TDataSet *table);

// The filter that "Several of each only" puts on the master table.
QString severalOfEachFilter();

} // namespace BundledReport
