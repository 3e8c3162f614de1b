// Finds the ":NAME" parameters of a query's SQL and rewrites them as positional "?"
// placeholders, so that the driver binds every parameter value and none is pasted into text.
//
// A parameter is ":" followed by a letter or "_" and then letters, digits or "_", outside
// quoted strings ('...'), quoted identifiers ("..."), and comments (-- to the end of the line,
// /* ... */). "::" (PostgreSQL's cast) and ":=" are left alone, as is a ":" right after a
// letter or digit (a time literal such as 10:30 outside quotes is not a parameter).
// Comments are left out of the rewritten SQL (each becomes one blank): drivers that emulate
// placeholders do not all read comments, and a "?" or quote in one would confuse them.
//
// The scan also finds a closing ORDER BY that only sorts: counting the rows does not need it,
// and a database may have to read and sort every row to honour it. It is the last ORDER BY
// outside parentheses and quotes, followed by sort keys only (no LIMIT, OFFSET, FETCH, FOR, set
// operator or further clause, which could change the rows or be cut by it).
#pragma once

#include <QString>
#include <QStringList>

struct SqlParameterScan {
    QString positionalSql; // every parameter replaced by "?", comments by a blank
    QStringList occurrences; // the parameter names in order of occurrence (repeats included)
    qsizetype sortOnlyOrderBy = -1; // where that closing ORDER BY starts in positionalSql, or -1
};

class SqlParameterScanner {
public:
    static SqlParameterScan scan(const QString &sql);
};
