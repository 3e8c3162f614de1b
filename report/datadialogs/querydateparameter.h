// The date a query gets when its SQL holds the marker ":DATE": a query written for "today"
// opens with today's date as its first parameter, so that the dialogs can open it to check it
// and to read its columns.
#pragma once

#include <QDate>

class TQuery;

namespace QueryDateParameter {

// For every SQL line whose upper-case text holds ":DATE", gives the first parameter the type
// ftDateTime and `today` (at midnight) as its value; a query without the marker, or without
// parameters, is left untouched. True when the parameter was set.
bool apply(TQuery &query, const QDate &today = QDate::currentDate());

} // namespace QueryDateParameter
