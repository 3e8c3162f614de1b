/*
 * Keeps a table's index list, refilled by Update from the table's describeIndexes and searched by
 * name ignoring case.
 */
#include "indexdefs.h"

#include "table.h"

void TIndexDefs::Update()
{
    m_items = m_table->describeIndexes();
}

const TIndexDef *TIndexDefs::Find(const QString &name) const
{
    for (const TIndexDef &index : m_items) {
        if (index.Name().compare(name, Qt::CaseInsensitive) == 0)
            return &index;
    }
    return nullptr;
}
