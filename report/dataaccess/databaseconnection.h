// One open, read-only connection to an SQLite file, a PostgreSQL or a MariaDB database, with the
// catalogue questions the datasets ask (tables, columns with their field types, indexes) and
// the one way statements are run (prepared, every value bound).
//
// Connections are read-only where the driver allows it: SQLite opens the file with
// QSQLITE_OPEN_READONLY (and never creates it); PostgreSQL and MariaDB sessions are set to
// read-only transactions right after connecting. A report run never writes.
//
// MariaDB sessions also get the ANSI_QUOTES and PIPES_AS_CONCAT modes, so that the double-quoted
// identifiers this layer writes, and "||", mean what they mean on the other engines.
//
// PostgreSQL runs forward-only queries in single-row mode, in which one connection serves one
// result at a time; so every open dataset walks its rows on a connection of its own, and the
// session's shared connection answers the catalogue, count and lookup questions.
#pragma once

#include "databaselocation.h"
#include "fielddef.h"
#include "indexdef.h"
#include "sqlstatement.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <memory>
#include <optional>

class EDatabaseError;

class DatabaseConnection {
    Q_DECLARE_TR_FUNCTIONS(DatabaseConnection)

public:
    // Opens a connection; throws EDatabaseError naming the alias or file and the driver's reason.
    static std::unique_ptr<DatabaseConnection> open(const DatabaseLocation &location);
    ~DatabaseConnection();

    DatabaseConnection(const DatabaseConnection &) = delete;
    DatabaseConnection &operator=(const DatabaseConnection &) = delete;

    const DatabaseLocation &location() const { return m_location; }
    DatabaseLocation::Engine engine() const { return m_location.engine; }
    bool isSqlite() const { return engine() == DatabaseLocation::Engine::SQLite; }
    bool isMariaDb() const { return engine() == DatabaseLocation::Engine::MariaDB; }
    QSqlDatabase database() const;

    // Tables and views as the catalogue stores their names, sorted case-insensitively; the
    // engine's own tables only when asked. Throws EDatabaseError.
    QStringList tableNames(bool systemTables = false) const;
    // The catalogue's spelling of a table name (StoredNames: the stored spelling, else the one
    // table whose name differs only in case); a name that is not found is tried again without
    // an extension ("customer.db" finds CUSTOMER). Throws EDatabaseError naming every spelling
    // when the name matches several tables only in case.
    std::optional<QString> findTable(const QString &name) const;
    // Columns in table order with their mapped types. Throws EDatabaseError.
    QList<TFieldDef> columns(const QString &table) const;
    // Whether the table's rows carry a row id that stays with the row (SQLite's rowid of a
    // table; not PostgreSQL's ctid, which an update moves; MariaDB has none).
    bool hasStableRowId(const QString &table) const;
    // Primary key first (named ""), then the other indexes by name. Throws EDatabaseError.
    QList<TIndexDef> indexes(const QString &table) const;
    // The mapped types of a result's columns; `query` must be positioned on its first row
    // when it has one (SQLite types expressions by their value).
    QList<TFieldDef> describeResult(const QSqlQuery &query) const;

    // An identifier quoted by the driver; a name holding a quote or a dot is quoted in the
    // standard way (doubling quotes) so that it always stays one identifier. MariaDB names are
    // always quoted so (its driver's backticks would not escape a backtick in the name).
    QString quoteIdentifier(const QString &name) const;
    // A table name from the catalogue, quoted; "schema.table" on the servers as two parts.
    QString quoteTableName(const QString &table) const;
    // An SQL expression giving `sql` as text ("CAST(x AS TEXT)", on MariaDB "AS CHAR").
    QString castAsText(const QString &sql) const;

    // Prepares and runs the statement with its values bound. `what` names the dataset or
    // action for the error message. Throws EDatabaseError.
    QSqlQuery execute(const SqlStatement &statement, bool forwardOnly, const QString &what) const;
    // A value in the form the driver compares well with stored data: SQLite keeps dates and
    // times as ISO text, so dates are bound as "yyyy-MM-dd" and date-times as
    // "yyyy-MM-dd HH:mm:ss" (the date alone when the time is midnight). PostgreSQL gets
    // date-times as text too, so that the server reads them as wall-clock values.
    QVariant adaptValue(const QVariant &value) const;
    // Whether the server still answers on this connection; asked after a statement failed, to
    // tell a lost connection from a refused statement.
    bool answers() const;
    // The message and exception for a failed statement: EConnectionLost when the connection no
    // longer answers, EDatabaseError otherwise.
    [[noreturn]] void throwFailure(const QString &what, const QString &reason) const;

private:
    DatabaseConnection(const DatabaseLocation &location, const QString &connectionName);
    static EDatabaseError cannotOpen(const DatabaseLocation &location, const QString &reason);
    static QSqlDatabase addDatabase(const DatabaseLocation &location, const QString &driver,
                                    const QString &driverName, const QString &name);
    static void openSqlite(const DatabaseLocation &location, const QString &name);
    static void openMariaDb(const DatabaseLocation &location, const QString &name);
    static void openPostgres(const DatabaseLocation &location, const QString &name);
    static void setServerLogin(QSqlDatabase &db, const DatabaseLocation &location);
    static void openWithSetup(QSqlDatabase &db, const DatabaseLocation &location,
                              const QStringList &statements);
    QString failure(const QString &what, const QString &reason) const;
    QList<TFieldDef> sqliteColumns(const QString &table) const;
    QList<TFieldDef> postgresColumns(const QString &table) const;
    QList<TFieldDef> mariaDbColumns(const QString &table) const;
    QList<TIndexDef> mariaDbIndexes(const QString &table) const;
    // The schema (null: the connection's database) and the name of a catalogue table name.
    static QVariantList mariaDbTableKey(const QString &table);

    DatabaseLocation m_location;
    QString m_connectionName;
    mutable QHash<QString, QList<TFieldDef>> m_columnCache; // by table, for describeResult
};
