// SqlCursor: a streaming walk over the rows of one statement.
//
// The rows come from a forward-only QSqlQuery, so the driver holds no more than the row in
// hand (PostgreSQL in single-row mode, SQLite stepping its statement). The cursor keeps the
// current row and the one before it, which is what stepping back one record needs (a group
// footer looks at the last record of the ending group, then the walk moves on). Stepping back
// further re-runs the statement and skips forward: correct, linear in the position, and rare.
// Memory therefore stays the same whatever the number of rows walked.
//
// Positions are 0-based row indexes; -1 means "no row" (an empty result).
#pragma once

#include "sqlstatement.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantList>

class DatabaseConnection;

class SqlCursor {
    Q_DECLARE_TR_FUNCTIONS(SqlCursor)

public:
    // `what` names the dataset in error messages.
    SqlCursor(const DatabaseConnection &connection, SqlStatement statement, QString what);

    // Runs the statement (again) and moves to row 0. Returns false for an empty result.
    // Throws EDatabaseError.
    bool first();
    // Moves to the next row; false (staying on the current row) at the end.
    bool next();
    // Moves to the previous row; false (staying) on row 0.
    bool prior();

    qint64 position() const { return m_position; }
    bool hasRow() const { return m_position >= 0; }
    const QSqlQuery &query() const { return m_query; }
    const QSqlRecord &record() const { return m_record; }
    int columnCount() const { return int(m_record.count()); }
    // The raw driver value of a column in the current row; null without a row.
    QVariant value(int column) const;

private:
    bool fetch(); // one row from the query into the window
    void execute();

    const DatabaseConnection &m_connection;
    SqlStatement m_statement;
    QString m_what;
    QSqlQuery m_query;
    QSqlRecord m_record;
    // The last two rows fetched: m_newest is row m_fetched, m_older row m_fetched - 1.
    QVariantList m_newest;
    QVariantList m_older;
    qint64 m_fetched = -1;
    qint64 m_position = -1;
    bool m_exhausted = false;
};
