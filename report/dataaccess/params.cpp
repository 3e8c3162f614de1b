/*
 * Holds a query's parameters as owned entries and finds them by name without regard to case.
 * FindParam is the one lookup, and ParamByName builds on it. rebuild reshapes the list to match a
 * list of names and keeps the entries that already existed.
 */
#include "params.h"

#include "databaseerror.h"

#include <algorithm>

TParam *TParams::FindParam(const QString &name) const
{
    for (const auto &param : m_items) {
        if (param->Name().compare(name, Qt::CaseInsensitive) == 0)
            return param.get();
    }
    return nullptr;
}

TParam &TParams::ParamByName(const QString &name) const
{
    if (TParam *param = FindParam(name))
        return *param;
    throw EDatabaseError(tr("Parameter '%1' not found").arg(name));
}

TParam &TParams::CreateParam(TFieldType dataType, const QString &name, TParamType paramType)
{
    // Appends without checking for an existing name. A second entry with the same name is never
    // reached by FindParam, which returns the first match.
    m_items.push_back(std::make_unique<TParam>(name, dataType, paramType));
    return *m_items.back();
}

void TParams::rebuild(const QStringList &names)
{
    std::vector<std::unique_ptr<TParam>> rebuilt;
    for (const QString &name : names) {
        // Names already placed are skipped, so ["A", "a", "B"] gives two entries, A and B.
        const bool seen = std::any_of(rebuilt.begin(), rebuilt.end(), [&](const auto &param) {
            return param->Name().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (seen)
            continue;
        auto existing = std::find_if(m_items.begin(), m_items.end(), [&](const auto &param) {
            // Entries already moved into `rebuilt` are left null in m_items, so the null check
            // skips them.
            return param && param->Name().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (existing != m_items.end())
            rebuilt.push_back(std::move(*existing));
        else
            rebuilt.push_back(std::make_unique<TParam>(name, ftUnknown, ptInput));
    }
    // Old entries whose names are not in the list are destroyed here.
    m_items = std::move(rebuilt);
}
