// The sort keys of a query's closing ORDER BY, so that the order can be kept as the outermost
// one when the query is read as a subquery (filtered): an engine keeps no order of a subquery
// (PostgreSQL does not promise it, MariaDB drops it).
//
// A key can move outside when it names an output column of the query: by name, bare, quoted
// or qualified ("o.OrderNo" names the output column OrderNo), or by its position ("2"), with
// ASC or DESC and NULLS FIRST or LAST. Any other key (an expression, a column that is not in
// the output) keeps the whole ORDER BY inside the subquery.
#pragma once

#include "fielddef.h"

#include <QList>
#include <QString>

#include <optional>

class SortKeys {
public:
    struct Key {
        QString column; // a name as written (unquoted), or empty for a position
        int position = 0; // 1-based, for a key given by position
        QString direction; // "ASC", "DESC" or empty
        QString nulls; // "NULLS FIRST", "NULLS LAST" or empty
    };

    // The keys of `orderBy` ("ORDER BY a, b DESC"); nothing when a key is not a plain column
    // reference or position.
    static std::optional<QList<Key>> parse(const QString &orderBy);
    // The stored output column names in key order, or nothing when a key names no output column
    // (or several only in case).
    static std::optional<QStringList> resolve(const QList<Key> &keys,
                                              const QList<TFieldDef> &columns);
};
