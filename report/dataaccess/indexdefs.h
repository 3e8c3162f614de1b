// TIndexDefs: the indexes of a table, primary key first, as the database reports them.
#pragma once

#include "indexdef.h"
#include "quillglobal.h"

#include <QList>

class TTable;

class QUILL_REPORTS_EXPORT TIndexDefs {
public:
    explicit TIndexDefs(TTable *table) : m_table(table) { }

    // Asks the database again. Throws EDatabaseError when the table cannot be reached.
    void Update();
    int Count() const { return int(m_items.size()); }
    const TIndexDef &Items(int index) const { return m_items.at(index); }
    const TIndexDef &operator[](int index) const { return Items(index); }
    void Clear() { m_items.clear(); }
    // Case-insensitive; nullptr when absent.
    const TIndexDef *Find(const QString &name) const;

private:
    TTable *m_table;
    QList<TIndexDef> m_items;
};
