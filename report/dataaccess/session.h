// TSession: the process-wide catalogue of databases (the global `Session`).
//
// A dataset's DatabaseName is resolved here:
//  1. an alias defined at run time with defineAlias() (the command-line tool's --alias);
//  2. an alias from an aliases file "quill-aliases.ini", looked up in this order: the folder
//     of the report being read (setReportDirectory), the working directory, and the user's
//     configuration folder (QStandardPaths::GenericConfigLocation + "/QuillReports"); the
//     first file that defines a name wins;
//  3. otherwise a path to an SQLite file: absolute, or relative to the report's folder, then
//     to the working directory.
// Alias names are matched without regard to case.
//
// The aliases file is plain text: "[NAME]" starts an alias, "key = value" lines describe it,
// lines starting with ";" or "#" are comments, and so is the rest of a line from a ";" that
// follows a blank ("database = data/demo.sqlite   ; beside this file"). Keys: driver (sqlite,
// postgres or mysql, also called mariadb); for SQLite database (a path, relative to the aliases
// file's folder); for PostgreSQL host, port, dbname, user, passwordEnv (the name of an environment
// variable holding the password) and the libpq options sslmode, sslrootcert, sslcert, sslkey,
// connect_timeout, passfile, application_name; for MariaDB host and port or socket, dbname, user,
// passwordEnv and optionFile. A "password" key is refused: passwords come from ~/.pgpass (libpq's
// own file), from an option file (optionFile, else ~/.my.cnf) or from the variable that
// passwordEnv names.
//
// The session keeps one shared connection per database for catalogue, count and lookup
// questions; datasets get a private connection per open cursor (see DatabaseConnection).
#pragma once

#include "databaseconnection.h"
#include "quillglobal.h"

#include <QCoreApplication>
#include <QMap>
#include <QStringList>

#include <map>
#include <memory>

class QUILL_REPORTS_EXPORT TSession {
    Q_DECLARE_TR_FUNCTIONS(TSession)

public:
    static TSession &instance();

    // Names of every alias that resolution knows, sorted case-insensitively.
    void GetAliasNames(QStringList &list) const;
    // Tables of the database (resolved as above). `pattern` is a wildcard ("*" and "?"),
    // empty for all; `extensions` keeps a name's extension, which SQLite, PostgreSQL and
    // MariaDB table names do not have; `systemTables` adds the engine's own tables. Throws
    // EDatabaseError when the database cannot be opened.
    void GetTableNames(const QString &databaseName, const QString &pattern, bool extensions,
                       bool systemTables, QStringList &list);

    // Adds or replaces a run-time alias; location is "sqlite:PATH", "postgres:key=value;..." or
    // "mysql:key=value;..." ("mariadb:" alike).
    // Throws EDatabaseError for a malformed location or one that holds a password.
    void defineAlias(const QString &name, const QString &location);
    void removeAlias(const QString &name);

    // The folder of the report being read or run: relative database paths and the first
    // aliases file are looked up there. Empty: none.
    void setReportDirectory(const QString &directory);
    QString reportDirectory() const { return m_reportDirectory; }

    // An aliases file read before those of the report's folder, the working directory and the
    // user's configuration (`quill render --aliases`, the aliases of `quill serve`). Empty: none.
    void setAliasFile(const QString &path);
    QString aliasFile() const { return m_aliasFile; }

    // The aliases files that resolution reads, in order of precedence (existing or not).
    QStringList aliasFiles() const;
    // Throws EDatabaseError when the name is neither an alias nor an existing SQLite file,
    // or when its alias is malformed.
    DatabaseLocation resolve(const QString &databaseName) const;

    // The shared connection of a database, opened on first use. Throws EDatabaseError.
    DatabaseConnection &connection(const QString &databaseName);
    // A new private connection (for one dataset's cursor). Throws EDatabaseError.
    std::unique_ptr<DatabaseConnection> openConnection(const QString &databaseName);
    // Closes the shared connections; datasets keep their private ones until they close.
    void CloseDatabases();

    // The alias file name looked up in each folder.
    static QString aliasFileName() { return QStringLiteral("quill-aliases.ini"); }

private:
    TSession() = default;
    ~TSession();
    struct AliasEntry {
        QString name;
        QMap<QString, QString> values; // keys in lower case
        QString baseDirectory;
        QString origin; // the file, or "run time"
    };
    QList<AliasEntry> allAliases() const;
    static QList<AliasEntry> readAliasFile(const QString &path);

    QList<AliasEntry> m_runtimeAliases;
    QString m_reportDirectory;
    QString m_aliasFile;
    std::map<QString, std::unique_ptr<DatabaseConnection>> m_connections; // by location key
};

// The global session, as the Windows version's `Session`.
extern QUILL_REPORTS_EXPORT TSession &Session;
