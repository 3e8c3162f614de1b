// TParams: the parameters of a query, in the order in which they first occur in its SQL.
#pragma once

#include "param.h"
#include "quillglobal.h"

#include <QCoreApplication>
#include <memory>
#include <vector>

class QUILL_REPORTS_EXPORT TParams {
    Q_DECLARE_TR_FUNCTIONS(TParams)

public:
    int Count() const { return int(m_items.size()); }
    TParam &Items(int index) const { return *m_items.at(index); }
    TParam &operator[](int index) const { return Items(index); }
    // Case-insensitive; nullptr when absent.
    TParam *FindParam(const QString &name) const;
    // Throws EDatabaseError for an unknown name.
    TParam &ParamByName(const QString &name) const;
    TParam &CreateParam(TFieldType dataType, const QString &name, TParamType paramType);
    void Clear() { m_items.clear(); }

    // Rebuilds the list for these names (in this order, one entry per distinct name); a
    // parameter that already existed keeps its type and value.
    void rebuild(const QStringList &names);

private:
    std::vector<std::unique_ptr<TParam>> m_items;
};
