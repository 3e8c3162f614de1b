// The databases the data dialog tests define reports on: the same three small tables in an
// SQLite file (alias LITE) and, when asked for, in a database of a throw-away PostgreSQL server
// (alias PG). Identifiers are quoted upper case so that both engines report CUSTNO, not custno.
//
//   CUSTOMER(CUSTNO primary key, NAME, CITY)
//   ORDERS(ORDERNO primary key, CUSTNO, AMOUNT, SALEDATE) with the index ORDERS_BYCUST(CUSTNO)
//   ITEMS(CUSTNO, ORDERNO, ITEMNO primary key together, PRICE)
#pragma once

#include "../dataaccess/postgresserver.h"
#include "datasource.h"
#include "editor.h"
#include "session.h"
#include "table.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

class DataDialogsFixture {
public:
    // Builds the SQLite file, and with `withPostgres` starts the server and builds the same
    // tables there. False with errorString() when something failed.
    bool create(bool withPostgres)
    {
        if (!m_dir.isValid())
            return fail(QStringLiteral("no temporary directory"));
        m_sqliteFile = m_dir.filePath(QStringLiteral("shop.sqlite"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                        QStringLiteral("datadialogs-lite"));
            db.setDatabaseName(m_sqliteFile);
            if (!db.open() || !fill(db))
                return fail(db.lastError().text() + m_error);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("datadialogs-lite"));
        Session.defineAlias(QStringLiteral("LITE"), QStringLiteral("sqlite:") + m_sqliteFile);
        m_aliases = {QStringLiteral("LITE")};
        if (!withPostgres)
            return true;

        // A server that cannot start is a failure, never a skip.
        if (!m_server.start())
            return fail(m_server.errorString());
        {
            QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"),
                                                           QStringLiteral("datadialogs-admin"));
            admin.setHostName(m_server.socketDir());
            admin.setPort(m_server.port());
            admin.setDatabaseName(QStringLiteral("postgres"));
            admin.setUserName(PostgresServer::userName());
            admin.setPassword(PostgresServer::password());
            if (!admin.open() || !exec(admin, QStringLiteral("CREATE DATABASE shop")))
                return fail(admin.lastError().text() + m_error);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("datadialogs-admin"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"),
                                                        QStringLiteral("datadialogs-pg"));
            db.setHostName(QStringLiteral("127.0.0.1"));
            db.setPort(m_server.port());
            db.setDatabaseName(QStringLiteral("shop"));
            db.setUserName(PostgresServer::userName());
            db.setPassword(PostgresServer::password());
            if (!db.open() || !fill(db))
                return fail(db.lastError().text() + m_error);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("datadialogs-pg"));
        qputenv("QUILL_DATADIALOGS_PGPASSWORD", PostgresServer::password().toUtf8());
        Session.defineAlias(QStringLiteral("PG"),
                            QStringLiteral("postgres:host=127.0.0.1;port=%1;dbname=shop;user=%2;"
                                           "passwordEnv=QUILL_DATADIALOGS_PGPASSWORD")
                                .arg(m_server.port())
                                .arg(PostgresServer::userName()));
        m_aliases.append(QStringLiteral("PG"));
        return true;
    }

    void destroy()
    {
        Session.CloseDatabases();
        m_server.stop();
    }

    // "LITE", and "PG" when the server runs.
    const QStringList &aliases() const { return m_aliases; }
    QString sqliteFile() const { return m_sqliteFile; }
    QString directory() const { return m_dir.path(); }
    QString errorString() const { return m_error; }

private:
    bool fail(const QString &message)
    {
        m_error = message;
        return false;
    }

    bool exec(QSqlDatabase &db, const QString &sql)
    {
        QSqlQuery query(db);
        if (query.exec(sql))
            return true;
        m_error = sql + u'\n' + query.lastError().text();
        return false;
    }

    bool fill(QSqlDatabase &db)
    {
        const QStringList statements = {
            QStringLiteral("CREATE TABLE \"CUSTOMER\"(\"CUSTNO\" INTEGER PRIMARY KEY, "
                           "\"NAME\" VARCHAR(30), \"CITY\" VARCHAR(30))"),
            QStringLiteral("CREATE TABLE \"ORDERS\"(\"ORDERNO\" INTEGER PRIMARY KEY, "
                           "\"CUSTNO\" INTEGER, \"AMOUNT\" NUMERIC(10,2), \"SALEDATE\" DATE)"),
            QStringLiteral("CREATE INDEX \"ORDERS_BYCUST\" ON \"ORDERS\"(\"CUSTNO\")"),
            QStringLiteral("CREATE TABLE \"ITEMS\"(\"CUSTNO\" INTEGER, \"ORDERNO\" INTEGER, "
                           "\"ITEMNO\" INTEGER, \"PRICE\" NUMERIC(10,2), "
                           "PRIMARY KEY(\"CUSTNO\", \"ORDERNO\", \"ITEMNO\"))"),
            QStringLiteral("INSERT INTO \"CUSTOMER\" VALUES (1, 'Ann Lee', 'Paris'), "
                           "(2, 'Bob Marsh', 'Rome')"),
            QStringLiteral("INSERT INTO \"ORDERS\" VALUES (10, 1, 25.5, '2024-03-01'), "
                           "(11, 1, 12, '2024-03-02'), (12, 2, 40, '2024-03-05')"),
            QStringLiteral("INSERT INTO \"ITEMS\" VALUES (1, 10, 1, 20.5), (1, 10, 2, 5), "
                           "(1, 11, 1, 12), (2, 12, 1, 40)"),
        };
        for (const QString &sql : statements) {
            if (!exec(db, sql))
                return false;
        }
        return true;
    }

    QTemporaryDir m_dir;
    PostgresServer m_server;
    QString m_sqliteFile;
    QStringList m_aliases;
    QString m_error;
};

// A table of the report over the table `name` of `database`, with its data source
// "<name>Source", as the Report Tables dialog adds one.
inline TTable *addTable(TReportEditor &report, const QString &name,
                        const QString &database = QStringLiteral("LITE"))
{
    auto *table = new TTable(&report);
    table->SetName(name);
    table->SetDatabaseName(database);
    table->SetTableName(name);
    auto *source = new TDataSource(&report);
    source->SetName(name + QStringLiteral("Source"));
    source->SetDataSet(table);
    report.FTables.Add(name, table);
    report.FDataSources.Add(source->Name(), source);
    return table;
}
