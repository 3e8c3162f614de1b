/*
 * Gives a query that holds :DATE today's date at midnight as its first parameter, scanning its SQL
 * line by line in upper case.
 */
#include "querydateparameter.h"

#include "query.h"

#include <QDateTime>

namespace QueryDateParameter {

bool apply(TQuery &query, const QDate &today)
{
    bool applied = false;
    for (const QString &line : query.SQL()) {
        if (!line.toUpper().contains(QStringLiteral(":DATE")) || query.ParamCount() == 0)
            continue;
        TParam &first = query.Params().Items(0);
        first.SetDataType(ftDateTime);
        first.SetAsDateTime(today.startOfDay());
        applied = true;
    }
    return applied;
}

} // namespace QueryDateParameter
