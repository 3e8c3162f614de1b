/*
 * Turns a column description into a persistent field. It rejects a name the dataset already uses,
 * builds the matching class through FieldFactory, copies the name, size and required flag, and
 * appends the field to the dataset.
 */
#include "fielddef.h"

#include "databaseerror.h"
#include "dataset.h"
#include "field.h"
#include "fieldfactory.h"

TField *TFieldDef::CreateField(TComponent *owner) const
{
    if (m_dataSet && m_dataSet->FindField(m_name))
        throw EDatabaseError(tr("%1: Duplicate field name '%2'").arg(m_dataSet->Name(), m_name));
    TField *field = FieldFactory::create(m_dataType, owner);
    field->SetFieldName(m_name);
    field->SetSize(m_size);
    field->SetRequired(m_required);
    // The dataset comes last, so the field joins the dataset's list with its name already set.
    field->SetDataSet(m_dataSet);
    return field;
}
