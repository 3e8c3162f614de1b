/*
 * Turns the two textual forms of a database alias into a DatabaseLocation, and renders a location
 * back as message text and as a sharing key. fromAliasLocation only splits the one-line
 * `driver:rest` form into a key/value map and hands it to fromKeyValues, where every check is
 * made, so both forms obey the same rules. forSqliteFile skips both for a plain file path. Every
 * rejection goes through aliasError, which throws EDatabaseError prefixed with the alias, so a
 * partly filled location is never returned.
 */
#include "databaselocation.h"

#include "databaseerror.h"

#include <QDir>
#include <QStringList>

namespace {
// libpq options an alias may pass on; values may not contain blanks or quotes, because the
// driver joins them into one connection string.
const QStringList kPostgresOptions{
    QStringLiteral("sslmode"),          QStringLiteral("sslrootcert"),
    QStringLiteral("sslcert"),          QStringLiteral("sslkey"),
    QStringLiteral("connect_timeout"),  QStringLiteral("passfile"),
    QStringLiteral("application_name"),
};

// Names of the MariaDB driver in an alias; Qt's driver for it is QMYSQL.
const QStringList kMariaDbDrivers{QStringLiteral("mysql"), QStringLiteral("mariadb"),
                                  QStringLiteral("qmysql")};

// Marked noreturn so a failed check can end with it; the text reads like "Alias SALES: no dbname
// given".
[[noreturn]] void aliasError(const QString &alias, const QString &reason)
{
    throw EDatabaseError(
        QCoreApplication::translate("DatabaseLocation", "Alias %1: %2").arg(alias, reason));
}
} // namespace

QString DatabaseLocation::description() const
{
    QString target;
    if (engine == Engine::SQLite) {
        target = tr("SQLite file %1").arg(filePath);
    } else {
        // A socket replaces the host in the text, and an unset port (-1) is left out: empty host
        // and port 5432 give "localhost:5432".
        QString server = host.isEmpty() ? QStringLiteral("localhost") : host;
        if (!socketPath.isEmpty())
            server = socketPath;
        else if (port > 0)
            server += QStringLiteral(":%1").arg(port);
        target = engine == Engine::PostgreSQL
            ? tr("PostgreSQL database %1 on %2").arg(databaseName, server)
            : tr("MariaDB database %1 on %2").arg(databaseName, server);
    }
    if (aliasName.isEmpty())
        return target;
    return tr("alias %1 (%2)").arg(aliasName, target);
}

QString DatabaseLocation::key() const
{
    if (engine == Engine::SQLite)
        return QStringLiteral("sqlite:") + filePath;
    // Every field that changes where or as whom the connection goes is in the key, the password
    // variable and option file included, so aliases differing only in those do not share a
    // connection; an unset port shows as -1.
    QStringList parts{engine == Engine::PostgreSQL ? QStringLiteral("postgres:")
                                                   : QStringLiteral("mysql:"),
                      host,
                      QString::number(port),
                      socketPath,
                      databaseName,
                      userName,
                      passwordVariable,
                      optionFile};
    // QMap iterates in key order, so the same options give the same key whatever order the alias
    // listed them in.
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        parts << it.key() + u'=' + it.value();
    // A control character rather than a printable separator, so ordinary colons, semicolons or
    // slashes inside a value do not blur the boundaries between fields.
    return parts.join(u'\x1f');
}

DatabaseLocation DatabaseLocation::forSqliteFile(const QString &absolutePath)
{
    DatabaseLocation location;
    location.engine = Engine::SQLite;
    location.filePath = QDir::cleanPath(absolutePath);
    return location;
}

DatabaseLocation DatabaseLocation::fromAliasLocation(const QString &alias, const QString &text,
                                                     const QString &baseDirectory)
{
    // colon <= 0 rejects both text without a colon (-1) and text starting with one (0), where the
    // driver name would be empty.
    const qsizetype colon = text.indexOf(u':');
    if (colon <= 0)
        aliasError(alias,
                   tr("expected sqlite:PATH, postgres:key=value;... or mysql:key=value;..."));
    const QString driver = text.left(colon).trimmed().toLower();
    const QString rest = text.mid(colon + 1);
    QMap<QString, QString> values;
    // For sqlite the whole remainder is the path, unsplit, so it may contain ';' or '='; for
    // server drivers it is split on ';' and empty segments such as a trailing ';' are skipped.
    if (driver == QLatin1String("sqlite")) {
        values.insert(QStringLiteral("driver"), driver);
        values.insert(QStringLiteral("database"), rest.trimmed());
    } else {
        values.insert(QStringLiteral("driver"), driver);
        for (const QString &pair : rest.split(u';', Qt::SkipEmptyParts)) {
            const qsizetype equals = pair.indexOf(u'=');
            if (equals <= 0)
                aliasError(alias, QStringLiteral("\"%1\" is not key=value").arg(pair.trimmed()));
            // Keys are lower-cased, which is why fromKeyValues compares with "passwordenv" and
            // "optionfile"; a repeated key keeps its last value because QMap::insert replaces.
            values.insert(pair.left(equals).trimmed().toLower(), pair.mid(equals + 1).trimmed());
        }
    }
    return fromKeyValues(alias, values, baseDirectory);
}

DatabaseLocation DatabaseLocation::fromKeyValues(const QString &alias,
                                                 const QMap<QString, QString> &values,
                                                 const QString &baseDirectory)
{
    const QString driver = values.value(QStringLiteral("driver")).toLower();
    const bool mariaDb = kMariaDbDrivers.contains(driver);
    // Checked first and for every driver, so a clear-text password is refused even when the rest
    // of the alias is also wrong.
    if (values.contains(QStringLiteral("password")))
        aliasError(alias,
                   mariaDb ? tr("a password may not be written in clear text; use an option "
                                "file (~/.my.cnf or optionFile) or passwordEnv")
                           : tr("a password may not be written in clear text; use the "
                                "driver's password file (~/.pgpass) or passwordEnv"));
    DatabaseLocation location;
    location.aliasName = alias;
    if (driver == QLatin1String("sqlite") || driver == QLatin1String("qsqlite")) {
        const QString path = values.value(QStringLiteral("database"));
        if (path.isEmpty())
            aliasError(alias, tr("no database file given"));
        location.engine = Engine::SQLite;
        // A relative path is resolved against baseDirectory: "data/demo.sqlite" under
        // "/srv/reports" becomes "/srv/reports/data/demo.sqlite"; an absolute path stays as given.
        location.filePath = QDir::cleanPath(QDir(baseDirectory).absoluteFilePath(path));
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (it.key() != QLatin1String("driver") && it.key() != QLatin1String("database"))
                aliasError(alias, QStringLiteral("unknown key \"%1\"").arg(it.key()));
        }
        return location;
    }
    if (!mariaDb && driver != QLatin1String("postgres") && driver != QLatin1String("postgresql")
        && driver != QLatin1String("qpsql"))
        aliasError(alias,
                   QStringLiteral("unknown driver \"%1\" (sqlite, postgres or mysql)").arg(driver));
    location.engine = mariaDb ? Engine::MariaDB : Engine::PostgreSQL;
    // Keys come in sorted order, so when both "database" and "dbname" are given, "dbname" is
    // visited later and its value wins.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString &key = it.key();
        const QString &value = it.value();
        if (key == QLatin1String("driver")) {
            continue;
        } else if (key == QLatin1String("host")) {
            location.host = value;
        } else if (key == QLatin1String("port")) {
            bool ok = false;
            location.port = value.toInt(&ok);
            // toInt fails on non-digits; 1..65535 is the TCP port range, and -1 remains the marker
            // for no port given.
            if (!ok || location.port <= 0 || location.port > 65535)
                aliasError(alias, QStringLiteral("port \"%1\" is not a port number").arg(value));
        } else if (key == QLatin1String("dbname") || key == QLatin1String("database")) {
            location.databaseName = value;
        } else if (key == QLatin1String("user")) {
            location.userName = value;
        } else if (key == QLatin1String("passwordenv")) {
            location.passwordVariable = value;
        } else if (mariaDb && key == QLatin1String("socket")) {
            location.socketPath = value;
        } else if (mariaDb && key == QLatin1String("optionfile")) {
            location.optionFile = QDir::cleanPath(QDir(baseDirectory).absoluteFilePath(value));
        } else if (!mariaDb && kPostgresOptions.contains(key)) {
            for (QChar c : value) {
                // ';' must be refused here as well: the split removes it from one-line alias text,
                // but a value from the aliases file reaches this loop unsplit.
                if (c.isSpace() || c == u'\'' || c == u'"' || c == u'\\' || c == u';')
                    aliasError(alias,
                               QStringLiteral("the value of %1 may not contain blanks, "
                                              "quotes or semicolons")
                                   .arg(key));
            }
            location.options.insert(key, value);
        } else {
            aliasError(alias, QStringLiteral("unknown key \"%1\"").arg(key));
        }
    }
    if (location.databaseName.isEmpty())
        aliasError(alias, tr("no dbname given"));
    // These checks follow the loop because the keys they compare can come in any order.
    if (!location.socketPath.isEmpty() && (!location.host.isEmpty() || location.port > 0))
        aliasError(alias, tr("socket is given in place of host and port, not with them"));
    return location;
}
