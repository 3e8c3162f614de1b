// The persistent fields of a dataset, as the table dialogs make and drop them.
#pragma once

#include <QStringList>

class TDataSet;

namespace PersistentFields {

// Frees every persistent field of the (closed) dataset.
void freeAll(TDataSet &dataSet);
// Refreshes the field definitions and creates a persistent field, owned by the dataset, for
// each one in definition order. A definition whose field already exists keeps that field; so
// doing this twice makes no duplicates. Returns the number of definitions (the data fields).
// Throws EDatabaseError when the definitions cannot be read.
int createForDefinitions(TDataSet &dataSet);

// The names of every field of the dataset, in order, as it has them when open (its persistent
// fields, or else one per column). A closed dataset is closed again. Throws EDatabaseError.
QStringList fieldNames(TDataSet &dataSet);

} // namespace PersistentFields
