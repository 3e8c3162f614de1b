// Where a DatabaseName leads: an SQLite file, a PostgreSQL server or a MariaDB server, with
// what is needed to connect, but never a password. A PostgreSQL password comes from libpq's own
// password file (~/.pgpass, or the file named by a `passfile` option), a MariaDB password from
// the [client] section of an option file (`optionFile`, else ~/.my.cnf); on both, an
// environment variable that the alias names (`passwordEnv`) comes first.
//
// Two textual forms exist:
//  - an alias location, as the command-line tool passes it to TSession::defineAlias:
//        sqlite:PATH
//        postgres:host=HOST;port=5432;dbname=NAME;user=USER;passwordEnv=VARIABLE;sslmode=require
//        mysql:host=HOST;port=3306;dbname=NAME;user=USER;passwordEnv=VARIABLE
//        mysql:socket=PATH;dbname=NAME;user=USER;optionFile=PATH   ("mariadb:" alike)
//  - an alias section of the aliases file (see TSession), with the same keys one per line
//    and `driver=sqlite` + `database=PATH`, or `driver=postgres` / `driver=mysql` + the keys
//    above.
// A relative SQLite path is taken relative to `baseDirectory` (the folder of the aliases
// file, or the working directory for an alias defined at run time).
#pragma once

#include <QCoreApplication>
#include <QMap>
#include <QString>

struct DatabaseLocation {
    Q_DECLARE_TR_FUNCTIONS(DatabaseLocation)
public:
    enum class Engine { SQLite, PostgreSQL, MariaDB };

    Engine engine = Engine::SQLite;
    QString aliasName; // empty when the database name was a file path
    QString filePath; // SQLite: absolute path of the file
    QString host; // PostgreSQL: host name, address or socket directory; MariaDB: host name
    QString socketPath; // MariaDB: the server's unix socket, in place of host and port
    int port = -1;
    QString databaseName;
    QString userName;
    QString passwordVariable; // name of the environment variable holding the password
    QString optionFile; // MariaDB: the option file holding the password; empty: ~/.my.cnf
    QMap<QString, QString> options; // further libpq options (sslmode, connect_timeout, ...)

    // For messages: "alias DEMO (SQLite file /data/demo.sqlite)", "SQLite file /data/x.db",
    // "alias SALES (PostgreSQL database sales on db.example.com:5432)",
    // "alias SHOP (MariaDB database shop on /run/mysqld/mysqld.sock)".
    QString description() const;
    // Identity of the target, for sharing one catalogue connection per database.
    QString key() const;

    // Throws EDatabaseError naming the alias when the location is malformed, names an unknown
    // driver or key, or holds a password.
    static DatabaseLocation fromAliasLocation(const QString &alias, const QString &location,
                                              const QString &baseDirectory);
    static DatabaseLocation fromKeyValues(const QString &alias,
                                          const QMap<QString, QString> &values,
                                          const QString &baseDirectory);
    static DatabaseLocation forSqliteFile(const QString &absolutePath);
};
