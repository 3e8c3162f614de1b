// TFieldDefs: the column descriptions of a dataset. Update() asks the database again (for a
// table its columns, for a query the columns of its result); Add() appends a definition by
// hand, as the field dialog does before it creates a calculated or lookup field.
#pragma once

#include "fielddef.h"
#include "quillglobal.h"

#include <QList>

#include <memory>

class QUILL_REPORTS_EXPORT TFieldDefs {
public:
    explicit TFieldDefs(TDataSet *dataSet) : m_dataSet(dataSet) { }

    // Throws EDatabaseError when the dataset's database or table cannot be reached.
    void Update();
    int Count() const { return int(m_items.size()); }
    TFieldDef *Items(int index) const { return m_items.at(index).get(); }
    TFieldDef *operator[](int index) const { return Items(index); }
    void Add(const QString &name, TFieldType dataType, int size = 0, bool required = false);
    void Clear() { m_items.clear(); }
    // Case-insensitive; -1 when absent.
    int IndexOf(const QString &name) const;
    TFieldDef *Find(const QString &name) const;

private:
    TDataSet *m_dataSet;
    std::vector<std::unique_ptr<TFieldDef>> m_items;
};
