/*
 * Helpers the table dialogs call to drop, create and list a dataset's fields. Each works on the
 * dataset passed in and keeps no state of its own.
 */
#include "persistentfields.h"

#include "dataset.h"
#include "field.h"

#include <stdexcept>

namespace PersistentFields {

void freeAll(TDataSet &dataSet)
{
    while (dataSet.FieldCount() > 0)
        delete dataSet.Fields(dataSet.FieldCount() - 1);
}

int createForDefinitions(TDataSet &dataSet)
{
    // The definitions are refreshed before they are counted, so the count matches the dataset's
    // current table or SQL.
    dataSet.FieldDefs().Update();
    const int count = dataSet.FieldDefs().Count();
    for (int i = 0; i < count; ++i) {
        try {
            dataSet.FieldDefs().Items(i)->CreateField(&dataSet);
        } catch (const std::exception &) {
            // A field of that name exists already: it stays as it is.
        }
    }
    return count;
}

QStringList fieldNames(TDataSet &dataSet)
{
    const bool wasActive = dataSet.Active();
    if (!wasActive)
        dataSet.Open();
    QStringList names;
    dataSet.GetFieldNames(names);
    if (!wasActive)
        dataSet.Close();
    return names;
}

} // namespace PersistentFields
