// What the designer's dialogs need of a report dataset: its field names and the type of one
// field, read from the open dataset.
//
// A dataset that cannot be opened (a database or table that is gone) is told to the user
// through Prompts and then offers no fields, so a dialog that lists fields stays usable instead
// of ending in the middle of filling its lists.
#pragma once

#include "fieldtypes.h"

#include <QStringList>

#include <optional>

class TDataSet;

namespace DataSetFields {

// Opens the dataset (it stays open) and returns the FieldName of each of its fields in field
// order; empty for no dataset or one that does not open.
QStringList names(TDataSet *dataSet);
// The type of the field named `fieldName` (letter case ignored) of the open dataset; nothing
// for no dataset or no such field.
std::optional<TFieldType> typeOf(const TDataSet *dataSet, const QString &fieldName);

} // namespace DataSetFields
