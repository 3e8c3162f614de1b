// SqliteFixture: an SQLite database in a temporary file, filled with plain SQL, for the tests
// whose reports read real data. A failing statement throws with the driver's reason, so that
// a broken fixture is not mistaken for a broken run.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>

#include <stdexcept>

class SqliteFixture {
public:
    SqliteFixture()
        : m_connection(QStringLiteral("engine-fixture-") + QUuid::createUuid().toString())
    {
        if (!m_dir.isValid())
            throw std::runtime_error("no temporary directory");
        m_path = m_dir.filePath(QStringLiteral("data.sqlite"));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(m_path);
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
        // A throw-away file: no need to wait for the disk after every statement.
        exec(QStringLiteral("PRAGMA synchronous = OFF"));
        exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
    }
    ~SqliteFixture()
    {
        QSqlDatabase::database(m_connection).close();
        QSqlDatabase::removeDatabase(m_connection);
    }

    SqliteFixture(const SqliteFixture &) = delete;
    SqliteFixture &operator=(const SqliteFixture &) = delete;

    QString path() const { return m_path; }

    void exec(const QString &sql)
    {
        QSqlQuery query(QSqlDatabase::database(m_connection));
        if (!query.exec(sql))
            throw std::runtime_error(
                (sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
    }
    void exec(const QStringList &statements)
    {
        for (const QString &sql : statements)
            exec(sql);
    }
    // CREATE TABLE `table` (`columns`) and one INSERT per row of values.
    void createTable(const QString &table, const QString &columns, const QStringList &rows)
    {
        exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns));
        for (const QString &row : rows)
            exec(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, row));
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_connection;
};
