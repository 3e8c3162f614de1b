/*
 * Holds a dataset's column definitions, each owned through a unique_ptr. They are rebuilt from the
 * database by Update, extended by Add, and searched by name without regard to case.
 */
#include "fielddefs.h"

#include "dataset.h"

void TFieldDefs::Update()
{
    // The columns are fetched before the list is cleared, so if describeColumns throws, the
    // previous definitions stay intact.
    const QList<TFieldDef> columns = m_dataSet->describeColumns();
    m_items.clear();
    for (const TFieldDef &column : columns)
        Add(column.Name(), column.DataType(), column.Size(), column.Required());
}

void TFieldDefs::Add(const QString &name, TFieldType dataType, int size, bool required)
{
    m_items.push_back(std::make_unique<TFieldDef>(m_dataSet, name, dataType, size, required));
}

int TFieldDefs::IndexOf(const QString &name) const
{
    for (int i = 0; i < Count(); ++i) {
        // The first match wins, so with duplicate names differing only in case, the earlier
        // definition is found.
        if (m_items[i]->Name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

TFieldDef *TFieldDefs::Find(const QString &name) const
{
    const int index = IndexOf(name);
    return index < 0 ? nullptr : Items(index);
}
