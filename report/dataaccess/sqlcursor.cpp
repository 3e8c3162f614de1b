/*
 * Reads a statement's rows forward while keeping only the newest row and the one before it, and
 * serves a step further back by running the statement again. m_fetched is the 0-based index of the
 * newest row read, and m_position is the current row. value reads m_newest when the two are equal
 * and m_older otherwise. Until first succeeds, m_position is -1, so next, prior and value return
 * nothing.
 */
#include "sqlcursor.h"

#include "databaseconnection.h"
#include "databaseerror.h"

#include <QSqlError>

SqlCursor::SqlCursor(const DatabaseConnection &connection, SqlStatement statement, QString what)
    : m_connection(connection), m_statement(std::move(statement)), m_what(std::move(what))
{
}

void SqlCursor::execute()
{
    m_query = QSqlQuery(); // let go of the previous result before running again
    m_query = m_connection.execute(m_statement, true, m_what);
    m_newest.clear();
    m_older.clear();
    m_fetched = -1;
    m_position = -1;
    m_exhausted = false;
}

bool SqlCursor::fetch()
{
    if (m_exhausted)
        return false;
    if (!m_query.next()) {
        m_exhausted = true;
        // A failed step is told apart from the end of the rows by the query's last error, which
        // becomes an exception.
        if (m_query.lastError().isValid())
            m_connection.throwFailure(m_what, m_query.lastError().text());
        return false;
    }
    if (m_fetched < 0)
        m_record = m_query.record();
    const int columns = int(m_record.count());
    // The swap reuses both buffers: the previous newest row becomes the older one, and its storage
    // is refilled.
    m_older.swap(m_newest);
    m_newest.resize(columns);
    for (int i = 0; i < columns; ++i)
        m_newest[i] = m_query.value(i);
    ++m_fetched;
    return true;
}

bool SqlCursor::first()
{
    execute();
    m_record = m_query.record();
    if (!fetch())
        return false;
    m_position = 0;
    return true;
}

bool SqlCursor::next()
{
    if (m_position < 0)
        return false;
    if (m_position < m_fetched) {
        ++m_position;
        return true;
    }
    if (!fetch())
        return false;
    m_position = m_fetched;
    return true;
}

bool SqlCursor::prior()
{
    if (m_position <= 0)
        return false;
    const qint64 target = m_position - 1;
    // With m_fetched 5, stepping back from row 5 to row 4 uses m_older. From row 4, the target 3
    // lies outside the window, so the statement runs again.
    if (target >= m_fetched - 1 && !m_older.isEmpty()) {
        m_position = target;
        return true;
    }
    // Further back than the window: run again and skip forward to the row.
    execute();
    // Rows are read until the newest is the target. A shorter result means the data changed since
    // the first read.
    while (m_fetched < target) {
        if (!fetch())
            throw EDatabaseError(tr("%1 on %2: the rows changed while being read")
                                     .arg(m_what, m_connection.location().description()));
    }
    m_position = target;
    return true;
}

QVariant SqlCursor::value(int column) const
{
    if (m_position < 0 || column < 0)
        return QVariant();
    // m_position is only ever m_fetched or m_fetched - 1 here, so one of the two buffers holds the
    // row.
    const QVariantList &row = m_position == m_fetched ? m_newest : m_older;
    return column < row.size() ? row.at(column) : QVariant();
}
