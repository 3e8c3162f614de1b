/*
 * Reads field names and one field's type from report datasets. names opens a closed dataset first
 * and turns a failed open into a message rather than a thrown exception. typeOf only looks up a
 * field by name.
 */
#include "datasetfields.h"

#include "dataset.h"
#include "field.h"
#include "prompts.h"

#include <exception>

namespace DataSetFields {

QStringList names(TDataSet *dataSet)
{
    QStringList result;
    if (!dataSet)
        return result;
    try {
        if (!dataSet->Active())
            dataSet->Open();
    } catch (const std::exception &error) {
        Prompts::instance().ShowMessage(QString::fromUtf8(error.what()));
        // After the message the caller gets the empty list, as for no dataset.
        return result;
    }
    for (int i = 0; i < dataSet->FieldCount(); ++i)
        result.append(dataSet->Fields(i)->FieldName());
    return result;
}

std::optional<TFieldType> typeOf(const TDataSet *dataSet, const QString &fieldName)
{
    if (!dataSet || fieldName.isEmpty())
        return std::nullopt;
    const TField *field = dataSet->FindField(fieldName);
    if (!field)
        return std::nullopt;
    return field->DataType();
}

} // namespace DataSetFields
