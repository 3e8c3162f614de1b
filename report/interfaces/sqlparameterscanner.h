// Finds the ":NAME" parameters of a query's SQL and rewrites them as positional "?"
// placeholders, so that the driver binds every parameter value and none is pasted into text.
//
// A parameter is ":" followed by a letter or "_" and then letters, digits or "_", outside
// quoted strings ('...'), quoted identifiers ("..."), and comments (-- to the end of the line,
// /* ... */). "::" (PostgreSQL's cast) and ":=" are left alone, as is a ":" right after a
// letter or digit (a time literal such as 10:30 outside quotes is not a parameter).
// Comments are left out of the rewritten SQL (each becomes one blank): drivers that emulate
// placeholders do not all read comments, and a "?" or quote in one would confuse them.
#pragma once

#include <QString>
#include <QStringList>

struct SqlParameterScan {
    QString positionalSql; // every parameter replaced by "?", comments by a blank
    QStringList occurrences; // the parameter names in order of occurrence (repeats included)
};

class SqlParameterScanner {
public:
    static SqlParameterScan scan(const QString &sql);
};
