/*
 * Wraps one named Qt SQL connection and answers the catalogue questions the datasets ask, using
 * SQL written for each engine. open() first draws a unique connection name and builds the object,
 * so that its destructor closes and removes that name if any later open step throws. It then sets
 * up the driver for the engine and runs the setup statements through openWithSetup. After that,
 * every statement goes through execute(), which prepares the statement, binds values shaped by
 * adaptValue and sends failures to throwFailure, where answers() tells a lost connection from a
 * refused statement. columns() fills m_columnCache, which describeResult reads for SQLite result
 * columns taken straight from a table.
 */
#include "databaseconnection.h"

#include "databaseerror.h"
#include "fieldtypemapping.h"
#include "optionfile.h"
#include "storednames.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

#include <atomic>

namespace {
// Qt keeps connections in a process-wide table keyed by name, so each object needs a name of its
// own; the atomic counter gives concurrent opens distinct numbers, e.g. quill-connection-1 and
// then quill-connection-2.
QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("quill-connection-%1").arg(++counter);
}

// Prefers the server's own message, then Qt's combined text, then the driver's text; the result
// can still be empty when all three are blank.
QString driverReason(const QSqlError &error)
{
    QString reason = error.databaseText().trimmed();
    if (reason.isEmpty())
        reason = error.text().trimmed();
    if (reason.isEmpty())
        reason = error.driverText().trimmed();
    return reason;
}
} // namespace

DatabaseConnection::DatabaseConnection(const DatabaseLocation &location,
                                       const QString &connectionName)
    : m_location(location), m_connectionName(connectionName)
{
}

// The inner scope destroys the local QSqlDatabase handle before removeDatabase is called, because
// Qt cannot cleanly drop a connection that a live handle still refers to.
DatabaseConnection::~DatabaseConnection()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase DatabaseConnection::database() const
{
    // Passing false returns the registered handle without trying to reopen a connection that is
    // closed or was never opened.
    return QSqlDatabase::database(m_connectionName, false);
}

// Gives every statement error the same shape: "<what> on <location>: <reason>".
QString DatabaseConnection::failure(const QString &what, const QString &reason) const
{
    return tr("%1 on %2: %3").arg(what, m_location.description(), reason);
}

// The object exists before the driver is set up, so when an openX call throws, the unique_ptr
// destructor removes the half-registered connection name.
std::unique_ptr<DatabaseConnection> DatabaseConnection::open(const DatabaseLocation &location)
{
    const QString name = nextConnectionName();
    std::unique_ptr<DatabaseConnection> connection(new DatabaseConnection(location, name));
    switch (location.engine) {
    case DatabaseLocation::Engine::SQLite:
        openSqlite(location, name);
        break;
    case DatabaseLocation::Engine::MariaDB:
        openMariaDb(location, name);
        break;
    case DatabaseLocation::Engine::PostgreSQL:
        openPostgres(location, name);
        break;
    }
    return connection;
}

EDatabaseError DatabaseConnection::cannotOpen(const DatabaseLocation &location,
                                              const QString &reason)
{
    return EDatabaseError(tr("Cannot open %1: %2").arg(location.description(), reason));
}

QSqlDatabase DatabaseConnection::addDatabase(const DatabaseLocation &location,
                                             const QString &driver, const QString &driverName,
                                             const QString &name)
{
    // Checks for the plugin first, so that the error names the missing driver (by its display
    // name, e.g. "MySQL" for QMYSQL) instead of the open failing later.
    if (!QSqlDatabase::isDriverAvailable(driver))
        throw cannotOpen(location, tr("the Qt %1 driver is not installed").arg(driverName));
    return QSqlDatabase::addDatabase(driver, name);
}

void DatabaseConnection::openSqlite(const DatabaseLocation &location, const QString &name)
{
    // The existence and regular-file checks give specific reasons before the driver is involved;
    // together with the read-only option, a missing path is reported and never created.
    const QFileInfo file(location.filePath);
    if (!file.exists())
        throw cannotOpen(location, tr("the file does not exist"));
    if (!file.isFile())
        throw cannotOpen(location, tr("it is not a file"));
    QSqlDatabase db
        = addDatabase(location, QStringLiteral("QSQLITE"), QStringLiteral("SQLite"), name);
    db.setDatabaseName(location.filePath);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    // Opening is lazy in SQLite: read the schema now, so that a file that is not a database
    // fails here with the driver's reason.
    openWithSetup(db, location, {QStringLiteral("SELECT count(*) FROM sqlite_master")});
}

// A socket path replaces host and port: the host name is set to localhost, the path goes into
// UNIX_SOCKET, and setServerLogin then leaves the host alone.
void DatabaseConnection::openMariaDb(const DatabaseLocation &location, const QString &name)
{
    QSqlDatabase db
        = addDatabase(location, QStringLiteral("QMYSQL"), QStringLiteral("MySQL"), name);
    QStringList options;
    if (!location.socketPath.isEmpty()) {
        db.setHostName(QStringLiteral("localhost")); // the client library then takes the socket
        options << QStringLiteral("UNIX_SOCKET=") + location.socketPath;
    }
    setServerLogin(db, location);
    // When no password variable is named, the password comes from an option file: the location's
    // own file, or else the default path.
    if (location.passwordVariable.isEmpty()) {
        const QString optionFile
            = location.optionFile.isEmpty() ? OptionFile::defaultPath() : location.optionFile;
        // Only an option file named by the location must be readable; a default file that cannot
        // be read simply yields no password.
        if (!location.optionFile.isEmpty() && !QFileInfo(optionFile).isReadable())
            throw cannotOpen(location, tr("the option file %1 cannot be read").arg(optionFile));
        // When OptionFile yields no password, none is set here and the login goes without one.
        if (const std::optional<QString> password = OptionFile::password(optionFile))
            db.setPassword(*password);
    }
    // The options are joined with ';' as Qt's connect options expect; without a socket this is an
    // empty string.
    db.setConnectOptions(options.join(u';'));
    // The two modes are appended to the session's existing sql_mode rather than replacing it, so
    // the server's other mode settings stay in force.
    openWithSetup(db, location,
                  {QStringLiteral("SET SESSION TRANSACTION READ ONLY"),
                   QStringLiteral("SET SESSION sql_mode = "
                                  "CONCAT(@@SESSION.sql_mode, ',ANSI_QUOTES,PIPES_AS_CONCAT')")});
}

// Each entry of location.options becomes key=value in the connect options, e.g. {sslmode: require}
// gives "sslmode=require". The session is made read-only, and lc_monetary and DateStyle are fixed,
// so that money and date text come back in one known form whatever the server's defaults are.
void DatabaseConnection::openPostgres(const DatabaseLocation &location, const QString &name)
{
    QSqlDatabase db
        = addDatabase(location, QStringLiteral("QPSQL"), QStringLiteral("PostgreSQL"), name);
    setServerLogin(db, location);
    QStringList options;
    for (auto it = location.options.cbegin(); it != location.options.cend(); ++it)
        options << it.key() + u'=' + it.value();
    db.setConnectOptions(options.join(u';'));
    openWithSetup(db, location,
                  {QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"),
                   QStringLiteral("SET lc_monetary TO 'C'"),
                   QStringLiteral("SET DateStyle TO ISO")});
}

// Host and port (unless a socket was set), database, user, and the password from the
// environment variable the location names, if it names one.
void DatabaseConnection::setServerLogin(QSqlDatabase &db, const DatabaseLocation &location)
{
    if (location.socketPath.isEmpty()) {
        db.setHostName(location.host);
        if (location.port > 0)
            db.setPort(location.port);
    }
    db.setDatabaseName(location.databaseName);
    db.setUserName(location.userName);
    // With no variable named, no password is set here: openMariaDb then reads the option file, and
    // PostgreSQL connects without a password from this step.
    if (location.passwordVariable.isEmpty())
        return;
    // The environment lookup functions take a narrow name, hence the conversion to local 8-bit.
    const QByteArray variable = location.passwordVariable.toLocal8Bit();
    // Only an unset variable is an error; a variable set to an empty string is used as an empty
    // password.
    if (!qEnvironmentVariableIsSet(variable.constData()))
        throw cannotOpen(location,
                         tr("the environment variable %1 that holds the password "
                            "is not set")
                             .arg(location.passwordVariable));
    db.setPassword(qEnvironmentVariable(variable.constData()));
}

// Opens the connection and then runs the statements in order on one query; the first one that
// fails aborts the open with the driver's reason, and the name stays registered until the
// DatabaseConnection destructor removes it.
void DatabaseConnection::openWithSetup(QSqlDatabase &db, const DatabaseLocation &location,
                                       const QStringList &statements)
{
    if (!db.open())
        throw cannotOpen(location, driverReason(db.lastError()));
    QSqlQuery setup(db);
    for (const QString &statement : statements) {
        if (!setup.exec(statement))
            throw cannotOpen(location, driverReason(setup.lastError()));
    }
}

// The catalogue is asked directly on every engine: the drivers' own table listings leave out
// some names (Qt's PostgreSQL driver hides every table whose name begins with "Inv" or "pg_").
// MariaDB's information_schema is asked within the connection's database.
QStringList DatabaseConnection::tableNames(bool systemTables) const
{
    const QString what = tr("Listing the tables");
    SqlStatement statement;
    switch (m_location.engine) {
    case DatabaseLocation::Engine::SQLite:
        statement.sql = QStringLiteral("SELECT name FROM sqlite_master "
                                       "WHERE type IN ('table', 'view')");
        // The escaped underscore matches a literal '_', so only names beginning with "sqlite_" are
        // left out; a table called "sqliteXdata" stays in the list.
        if (!systemTables)
            statement.sql += QStringLiteral(" AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
        break;
    case DatabaseLocation::Engine::PostgreSQL:
        // Tables the search path reaches go by their name; those of other schemas by
        // "schema.table"; the server's own schemas only when asked.
        statement.sql
            = QStringLiteral("SELECT CASE WHEN pg_table_is_visible(c.oid) THEN c.relname "
                             "ELSE n.nspname || '.' || c.relname END "
                             "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                             "WHERE c.relkind IN ('r', 'v', 'm', 'p', 'f') "
                             "AND (? OR (n.nspname NOT IN ('pg_catalog', 'information_schema') "
                             "AND n.nspname NOT LIKE 'pg\\_%'))");
        // Bound to the single ? placeholder: true lets every schema through, false keeps the
        // server's schemas out.
        statement.values << systemTables;
        break;
    case DatabaseLocation::Engine::MariaDB:
        // The connection's database by name; the server's own databases as "schema.table"
        // when asked.
        statement.sql = QStringLiteral(
            "SELECT CASE WHEN TABLE_SCHEMA = DATABASE() THEN TABLE_NAME "
            "ELSE CONCAT(TABLE_SCHEMA, '.', TABLE_NAME) END FROM information_schema.TABLES "
            "WHERE TABLE_SCHEMA = DATABASE() OR (? AND TABLE_SCHEMA IN "
            "('mysql', 'information_schema', 'performance_schema', 'sys'))");
        // With false, only the connection's database is listed; true adds the four server
        // databases, whose tables are named "schema.table".
        statement.values << systemTables;
        break;
    }
    // Forward-only, because the names are read once, in order.
    QSqlQuery query = execute(statement, true, what);
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    names.sort(Qt::CaseInsensitive);
    return names;
}

// Tries the trimmed name first. Only when that finds nothing does it try the part before the last
// dot, e.g. "customer.db" becomes "customer". A name with no dot, or with a dot only in first
// position, gets no second try. An ambiguous match on either try throws instead of picking one.
std::optional<QString> DatabaseConnection::findTable(const QString &name) const
{
    const QStringList names = tableNames(false);
    const auto find = [&](const QString &wanted) -> std::optional<QString> {
        const StoredNameMatch match = StoredNames::find(names, wanted);
        if (match.ambiguous())
            throw EDatabaseError(
                tr("Table '%1' is ambiguous in %2: it may be %3")
                    .arg(wanted, m_location.description(), StoredNames::listed(match.candidates)));
        if (match.found())
            return match.name;
        return std::nullopt;
    };
    if (auto found = find(name.trimmed()))
        return found;
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0)
        return find(name.left(dot).trimmed());
    return std::nullopt;
}

bool DatabaseConnection::hasStableRowId(const QString &table) const
{
    // Only an SQLite name whose catalogue type is 'table' answers true; views and unknown names,
    // which have no catalogue row, give false.
    if (!isSqlite())
        return false;
    QSqlQuery query
        = execute({QStringLiteral("SELECT type FROM sqlite_master WHERE name = ?"), {table}}, true,
                  tr("Reading the catalogue entry of %1").arg(table));
    return query.next() && query.value(0).toString() == QLatin1String("table");
}

QString DatabaseConnection::quoteIdentifier(const QString &name) const
{
    // Standard quoting doubles each double quote, e.g. a"b becomes "a""b"; on MariaDB this relies
    // on the ANSI_QUOTES mode that openMariaDb sets. All other names go to the driver's
    // escapeIdentifier.
    if (isMariaDb() || name.contains(u'"') || name.contains(u'.')) {
        QString quoted = name;
        quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        return u'"' + quoted + u'"';
    }
    return database().driver()->escapeIdentifier(name, QSqlDriver::FieldName);
}

QString DatabaseConnection::quoteTableName(const QString &table) const
{
    // On the servers, the name is split at the first dot only, e.g. sales.orders is quoted as two
    // identifiers joined by a dot; on SQLite, or when the dot comes first, the name is quoted
    // whole.
    if (!isSqlite()) {
        const qsizetype dot = table.indexOf(u'.');
        if (dot > 0)
            return quoteIdentifier(table.left(dot)) + u'.' + quoteIdentifier(table.mid(dot + 1));
    }
    return quoteIdentifier(table);
}

QString DatabaseConnection::castAsText(const QString &sql) const
{
    // MariaDB's CAST has no TEXT target type, so CHAR is used there.
    return isMariaDb() ? QStringLiteral("CAST(%1 AS CHAR)").arg(sql)
                       : QStringLiteral("CAST(%1 AS TEXT)").arg(sql);
}

QVariant DatabaseConnection::adaptValue(const QVariant &value) const
{
    // Null values pass through unchanged on every engine, so they bind as SQL NULL.
    if (value.isNull())
        return value;
    if (!isSqlite()) {
        // The driver would write a date-time as an instant in UTC; the report's values are
        // wall-clock times, so they go as text that the server reads in the column's type.
        if (value.metaType().id() == QMetaType::QDateTime)
            return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        if (isMariaDb() && value.metaType().id() == QMetaType::Bool)
            return value.toBool() ? 1 : 0; // a boolean is a TINYINT(1) there
        return value;
    }
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: {
        const QDateTime dateTime = value.toDateTime();
        // A date-time at exactly midnight binds as "yyyy-MM-dd" alone, so it equals dates stored
        // without a time; any other time binds with seconds, and the milliseconds are dropped.
        if (dateTime.time() == QTime(0, 0))
            return dateTime.date().toString(QStringLiteral("yyyy-MM-dd"));
        return dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::Bool:
        // SQLite has no boolean type, so true and false bind as the integers 1 and 0.
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}

// A failure in prepare or exec goes to throwFailure, which never returns. Values are bound by
// position, in list order, after adaptValue, so statement.values must match the ? placeholders one
// to one.
QSqlQuery DatabaseConnection::execute(const SqlStatement &statement, bool forwardOnly,
                                      const QString &what) const
{
    QSqlQuery query(database());
    query.setForwardOnly(forwardOnly);
    if (!query.prepare(statement.sql))
        throwFailure(what, driverReason(query.lastError()));
    for (const QVariant &value : statement.values)
        query.addBindValue(adaptValue(value));
    if (!query.exec())
        throwFailure(what, driverReason(query.lastError()));
    return query;
}

// A minimal round trip: the result is false when the exec fails or no row comes back.
bool DatabaseConnection::answers() const
{
    QSqlQuery probe(database());
    return probe.exec(QStringLiteral("SELECT 1")) && probe.next();
}

// Probes the connection before choosing the exception, so a statement that failed on a dead link
// is reported as EConnectionLost, with the original reason wrapped in the message.
void DatabaseConnection::throwFailure(const QString &what, const QString &reason) const
{
    if (!answers())
        throw EConnectionLost(
            failure(what, tr("the connection to the database was lost: %1").arg(reason)));
    throw EDatabaseError(failure(what, reason));
}

QList<TFieldDef> DatabaseConnection::columns(const QString &table) const
{
    QList<TFieldDef> result;
    switch (engine()) {
    case DatabaseLocation::Engine::SQLite:
        result = sqliteColumns(table);
        break;
    case DatabaseLocation::Engine::PostgreSQL:
        result = postgresColumns(table);
        break;
    case DatabaseLocation::Engine::MariaDB:
        result = mariaDbColumns(table);
        break;
    }
    // An empty column list is reported as a missing table, because each engine's query returns no
    // rows for an unknown name.
    if (result.isEmpty())
        throw EDatabaseError(
            failure(tr("Reading the columns of %1").arg(table), tr("no such table")));
    // The key is lower-cased so that describeResult finds the entry whatever case a result
    // reports; each call replaces the earlier entry.
    m_columnCache.insert(table.toLower(), result);
    return result;
}

QList<TFieldDef> DatabaseConnection::sqliteColumns(const QString &table) const
{
    const QString what = tr("Reading the columns of %1").arg(table);
    const QString quoted = quoteTableName(table);
    QSqlQuery info = execute({QStringLiteral("PRAGMA table_info(%1)").arg(quoted), {}}, true, what);
    struct Column {
        QString name;
        QString declared;
        bool notNull;
        int primaryKeyPosition;
    };
    QList<Column> columns;
    int primaryKeyColumns = 0;
    // table_info gives one row per column: 1 is the name, 2 the declared type, 3 the notnull flag,
    // and 5 the position in the primary key (0 when the column is not part of it).
    while (info.next()) {
        Column column{info.value(1).toString(), info.value(2).toString(), info.value(3).toBool(),
                      info.value(5).toInt()};
        if (column.primaryKeyPosition > 0)
            ++primaryKeyColumns;
        columns.append(column);
    }
    info.finish();

    // INTEGER PRIMARY KEY AUTOINCREMENT: the keyword lives only in the CREATE statement.
    bool autoIncrement = false;
    // SQLite allows AUTOINCREMENT only on a single INTEGER PRIMARY KEY column, so the CREATE text
    // is read only when exactly one column is in the key; the check is a plain substring search of
    // the whole statement.
    if (primaryKeyColumns == 1) {
        QSqlQuery schema
            = execute({QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' "
                                      "AND name = ?"),
                       {table}},
                      true, what);
        if (schema.next())
            autoIncrement = schema.value(0).toString().contains(QLatin1String("AUTOINCREMENT"),
                                                                Qt::CaseInsensitive);
    }

    // Columns without a declared type are typed by the first row's value.
    QSqlQuery firstRow;
    bool haveFirstRow = false;
    // The first row is fetched only when some column has no declared type, since only those
    // columns are typed by value.
    const bool needValues = std::any_of(columns.cbegin(), columns.cend(), [](const Column &c) {
        return c.declared.trimmed().isEmpty();
    });
    if (needValues) {
        firstRow
            = execute({QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(quoted), {}}, true, what);
        haveFirstRow = firstRow.next();
    }

    QList<TFieldDef> result;
    for (const Column &column : std::as_const(columns)) {
        MappedType mapped = FieldTypeMapping::fromSqliteDeclaredType(column.declared);
        // Only the column at key position 1 of an AUTOINCREMENT table, and only when it maps to
        // ftInteger, becomes ftAutoInc.
        if (autoIncrement && column.primaryKeyPosition == 1 && mapped.type == ftInteger)
            mapped.type = ftAutoInc;
        // An unmapped declared type takes the type of the first row's value; with no row, or a
        // NULL value, it falls back to ftString.
        if (mapped.type == ftUnknown) {
            const QVariant value = haveFirstRow ? firstRow.value(column.name) : QVariant();
            mapped.type
                = value.isNull() ? ftString : FieldTypeMapping::fromValueType(value.metaType());
        }
        result.append(TFieldDef(nullptr, column.name, mapped.type, mapped.size, column.notNull));
    }
    return result;
}

QList<TFieldDef> DatabaseConnection::postgresColumns(const QString &table) const
{
    const QString what = tr("Reading the columns of %1").arg(table);
    // to_regclass resolves the quoted name through the search path and yields NULL for an unknown
    // table, so the query returns no rows. A column counts as auto-increment when its default
    // calls nextval( or when it is an identity column. attnum > 0 and NOT attisdropped skip system
    // and dropped columns.
    QSqlQuery query = execute(
        {QStringLiteral(
             "SELECT a.attname, a.atttypid::int, a.atttypmod, a.attnotnull, "
             "coalesce(pg_get_expr(d.adbin, d.adrelid) LIKE 'nextval(%', false) "
             "OR a.attidentity <> '' "
             "FROM pg_attribute a LEFT JOIN pg_attrdef d "
             "ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
             "WHERE a.attrelid = to_regclass(?)::oid AND a.attnum > 0 AND NOT a.attisdropped "
             "ORDER BY a.attnum"),
         {quoteTableName(table)}},
        true, what);
    QList<TFieldDef> result;
    while (query.next()) {
        const int typeOid = query.value(1).toInt();
        TFieldType type = FieldTypeMapping::fromPostgresType(typeOid);
        if (type == ftUnknown)
            type = ftString;
        if (type == ftInteger && query.value(4).toBool())
            type = ftAutoInc;
        const int modifier = query.value(2).toInt();
        // For varchar(n) and char(n), PostgreSQL stores n + 4 as the type modifier: varchar(30)
        // has 34 and gives size 30, while text has -1 and gives 0.
        const int size = (type == ftString && modifier > 4) ? modifier - 4 : 0;
        result.append(
            TFieldDef(nullptr, query.value(0).toString(), type, size, query.value(3).toBool()));
    }
    return result;
}

// Splits at the first dot, e.g. sys.users gives ("sys", "users"); a plain name gets a null schema,
// which the queries' COALESCE(?, DATABASE()) turns into the connection's database.
QVariantList DatabaseConnection::mariaDbTableKey(const QString &table)
{
    const qsizetype dot = table.indexOf(u'.');
    if (dot > 0)
        return {table.left(dot), table.mid(dot + 1)};
    return {QVariant(), table};
}

QList<TFieldDef> DatabaseConnection::mariaDbColumns(const QString &table) const
{
    // The catalogue compares names without regard to case: BINARY takes the stored spelling.
    QSqlQuery query = execute(
        {QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE, COLUMN_TYPE, CHARACTER_MAXIMUM_LENGTH, "
                        "IS_NULLABLE, EXTRA FROM information_schema.COLUMNS "
                        "WHERE TABLE_SCHEMA = COALESCE(?, DATABASE()) AND BINARY TABLE_NAME = ? "
                        "ORDER BY ORDINAL_POSITION"),
         mariaDbTableKey(table)},
        true, tr("Reading the columns of %1").arg(table));
    QList<TFieldDef> result;
    while (query.next()) {
        TFieldType type = FieldTypeMapping::fromMariaDbColumnType(query.value(1).toString(),
                                                                  query.value(2).toString());
        // EXTRA holds "auto_increment" for such columns; only columns mapped to ftInteger become
        // ftAutoInc.
        if (type == ftInteger
            && query.value(5).toString().contains(QLatin1String("auto_increment")))
            type = ftAutoInc;
        // Only string columns keep a size, taken as the catalogue's maximum character length.
        const int size = type == ftString ? query.value(3).toInt() : 0;
        // IS_NULLABLE = "NO" marks the field as required.
        result.append(TFieldDef(nullptr, query.value(0).toString(), type, size,
                                query.value(4).toString() == QLatin1String("NO")));
    }
    return result;
}

QList<TIndexDef> DatabaseConnection::mariaDbIndexes(const QString &table) const
{
    // Groups the STATISTICS rows by index and joins the columns in key order with ';'.
    // MIN(NON_UNIQUE) is 0 for a unique index. Sorting on INDEX_NAME = 'PRIMARY' DESC puts the
    // primary key first, which is returned with an empty name.
    QSqlQuery query = execute(
        {QStringLiteral("SELECT INDEX_NAME, MIN(NON_UNIQUE), "
                        "GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX SEPARATOR ';') "
                        "FROM information_schema.STATISTICS "
                        "WHERE TABLE_SCHEMA = COALESCE(?, DATABASE()) AND BINARY TABLE_NAME = ? "
                        "GROUP BY INDEX_NAME ORDER BY INDEX_NAME = 'PRIMARY' DESC, INDEX_NAME"),
         mariaDbTableKey(table)},
        true, tr("Reading the indexes of %1").arg(table));
    QList<TIndexDef> result;
    while (query.next()) {
        const bool primary = query.value(0).toString() == QLatin1String("PRIMARY");
        result.append(TIndexDef(primary ? QString() : query.value(0).toString(),
                                query.value(2).toString(), primary, query.value(1).toInt() == 0));
    }
    return result;
}

QList<TFieldDef> DatabaseConnection::describeResult(const QSqlQuery &query) const
{
    const QSqlRecord record = query.record();
    QList<TFieldDef> result;
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        TFieldType type = ftUnknown;
        int size = 0;
        if (isSqlite()) {
            // A column taken straight from a table keeps that column's declared type.
            if (!field.tableName().isEmpty()) {
                // Looks in the cache first, under the lower-cased name that columns() stores; on a
                // miss it reads the columns, and a failure there is swallowed so the field falls
                // back to value typing below.
                QList<TFieldDef> tableColumns = m_columnCache.value(field.tableName().toLower());
                if (tableColumns.isEmpty()) {
                    try {
                        tableColumns = columns(field.tableName());
                    } catch (const EDatabaseError &) {
                    }
                }
                for (const TFieldDef &column : std::as_const(tableColumns)) {
                    // Result column names are matched to table columns without regard to case.
                    if (column.Name().compare(field.name(), Qt::CaseInsensitive) == 0) {
                        type = column.DataType();
                        size = column.Size();
                        break;
                    }
                }
            }
            if (type == ftUnknown) {
                // On a positioned row the value's own type decides; with no row, or a NULL value,
                // the field's metadata type is used instead.
                const QVariant value = query.isValid() ? query.value(i) : QVariant();
                type = FieldTypeMapping::fromValueType(value.isNull() ? field.metaType()
                                                                      : value.metaType());
            }
        } else if (isMariaDb()) {
            // The driver gives lengths in bytes of the connection's character set, not in
            // characters: a result column's string size stays unknown (0), as for "text".
            type = FieldTypeMapping::fromMariaDbResultType(field.typeID(), field.metaType(),
                                                           int(field.length()));
        } else {
            // The driver's typeID is mapped with the same function as in postgresColumns; a string
            // keeps the driver's length as its size only when that length is positive.
            type = FieldTypeMapping::fromPostgresType(field.typeID());
            if (type == ftUnknown)
                type = ftString;
            if (type == ftString && field.length() > 0)
                size = field.length();
        }
        // Result fields are never marked as required.
        result.append(TFieldDef(nullptr, field.name(), type, size, false));
    }
    return result;
}

QList<TIndexDef> DatabaseConnection::indexes(const QString &table) const
{
    const QString what = tr("Reading the indexes of %1").arg(table);
    // MariaDB and PostgreSQL each answer with one catalogue query; SQLite needs table_info for the
    // primary key, index_list for the other indexes, and then index_info for each of them.
    if (isMariaDb())
        return mariaDbIndexes(table);
    QList<TIndexDef> result;
    if (!isSqlite()) {
        // unnest WITH ORDINALITY keeps each column's position in the key, so the names join with
        // ';' in index order; indisprimary DESC puts the primary key first.
        QSqlQuery query = execute(
            {QStringLiteral(
                 "SELECT i.relname, ix.indisprimary, ix.indisunique, "
                 "(SELECT string_agg(a.attname, ';' ORDER BY k.ord) "
                 " FROM unnest(ix.indkey::int2[]) WITH ORDINALITY AS k(attnum, ord) "
                 " JOIN pg_attribute a ON a.attrelid = ix.indrelid AND a.attnum = k.attnum) "
                 "FROM pg_index ix JOIN pg_class i ON i.oid = ix.indexrelid "
                 "WHERE ix.indrelid = to_regclass(?)::oid "
                 "ORDER BY ix.indisprimary DESC, i.relname"),
             {quoteTableName(table)}},
            true, what);
        while (query.next()) {
            const bool primary = query.value(1).toBool();
            result.append(TIndexDef(primary ? QString() : query.value(0).toString(),
                                    query.value(3).toString(), primary, query.value(2).toBool()));
        }
        return result;
    }

    const QString quoted = quoteTableName(table);
    QStringList primaryFields;
    {
        QSqlQuery info
            = execute({QStringLiteral("PRAGMA table_info(%1)").arg(quoted), {}}, true, what);
        // The QMap orders the key columns by key position, e.g. a key declared as (b, a) yields
        // "b;a" whatever order the columns have in the table.
        QMap<int, QString> byPosition;
        while (info.next()) {
            if (info.value(5).toInt() > 0)
                byPosition.insert(info.value(5).toInt(), info.value(1).toString());
        }
        primaryFields = byPosition.values();
    }
    if (!primaryFields.isEmpty())
        result.append(TIndexDef(QString(), primaryFields.join(u';'), true, true));

    struct Listed {
        QString name;
        bool unique;
    };
    QList<Listed> listed;
    {
        QSqlQuery list
            = execute({QStringLiteral("PRAGMA index_list(%1)").arg(quoted), {}}, true, what);
        while (list.next()) {
            // Origin "pk" marks the automatic index behind the primary key, which the entry built
            // above already covers.
            if (list.value(3).toString() == QLatin1String("pk"))
                continue;
            listed.append({list.value(1).toString(), list.value(2).toBool()});
        }
    }
    // Sorted by name without regard to case, so the other indexes follow the primary key in name
    // order.
    std::sort(listed.begin(), listed.end(), [](const Listed &a, const Listed &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    for (const Listed &index : std::as_const(listed)) {
        QSqlQuery info = execute(
            {QStringLiteral("PRAGMA index_info(%1)").arg(quoteIdentifier(index.name)), {}}, true,
            what);
        QStringList fields;
        bool expression = false;
        while (info.next()) {
            // A NULL column name marks an expression in the index; such an index cannot be given
            // as a list of fields, so it is left out.
            if (info.value(2).isNull())
                expression = true;
            fields.append(info.value(2).toString());
        }
        if (!expression && !fields.isEmpty())
            result.append(TIndexDef(index.name, fields.join(u';'), false, index.unique));
    }
    return result;
}
