/*
 * Resolves a database name to a location through run-time aliases, alias files and SQLite paths,
 * and caches one shared connection per resolved location. allAliases merges m_runtimeAliases with
 * the entries of each file from aliasFiles, and an earlier source wins for a name compared without
 * regard to case. resolve and GetAliasNames both read that merged list, so the alias files are
 * read again on every call. connection reuses a cached connection only while it is open.
 * CloseDatabases, which instance() also registers as a Qt post routine, empties the cache.
 */
#include "session.h"

#include "databaseerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>

// Binds the global to the single instance; calling instance() here also runs its one-time
// registration of the post routine.
TSession &Session = TSession::instance();

namespace {
// A value ends where a ";" after a blank starts a comment ("data/demo.sqlite   ; the demo");
// a ";" inside a value, with no blank before it, belongs to the value.
QString withoutComment(const QString &value)
{
    // The pattern needs a blank directly before the ";": "a;b" stays whole, while "a ;b" becomes
    // "a".
    static const QRegularExpression comment(QStringLiteral(R"(\s;.*$)"));
    QString result = value;
    result.remove(comment);
    return result.trimmed();
}
} // namespace

TSession &TSession::instance()
{
    // A function-local static, so the session is built on the first call and is the same object
    // afterwards.
    static TSession session;
    // The shared connections close with the application object, while Qt's connection
    // registry still exists; only what outlives it is left to the end of the process.
    static const bool closesWithApplication = [] {
        // The initialiser runs once, so the routine is registered once however often instance() is
        // called.
        qAddPostRoutine([] { TSession::instance().CloseDatabases(); });
        return true;
    }();
    Q_UNUSED(closesWithApplication);
    return session;
}

// release() gives up each pointer without deleting it, so no DatabaseConnection destructor runs
// here.
TSession::~TSession()
{
    // Qt's connection registry may already be gone when the process exits; the shared
    // connections simply end with the process.
    for (auto &entry : m_connections)
        (void)entry.second.release();
}

void TSession::setReportDirectory(const QString &directory)
{
    // An empty value stays empty, so aliasFiles and resolve skip the folder. Any other value is
    // made absolute against the working directory at the time of the call.
    m_reportDirectory = directory.isEmpty() ? QString() : QDir(directory).absolutePath();
}

void TSession::setAliasFile(const QString &path)
{
    m_aliasFile = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

QStringList TSession::aliasFiles() const
{
    QStringList files;
    if (!m_aliasFile.isEmpty())
        files << m_aliasFile;
    if (!m_reportDirectory.isEmpty())
        files << QDir(m_reportDirectory).filePath(aliasFileName());
    // The working directory's file is always listed, unlike the other three sources.
    files << QDir::current().absoluteFilePath(aliasFileName());
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (!config.isEmpty())
        files << QDir(config).filePath(QStringLiteral("QuillReports/") + aliasFileName());
    // removeDuplicates keeps the first occurrence. When the report folder is the working
    // directory, that file is read once, at its earlier place.
    files.removeDuplicates();
    return files;
}

QList<TSession::AliasEntry> TSession::readAliasFile(const QString &path)
{
    QList<AliasEntry> entries;
    QFile file(path);
    // A missing or unreadable file yields no entries rather than an error.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entries;
    QTextStream in(&file);
    // The file's own folder becomes the base that relative database paths are later resolved
    // against.
    const QString base = QFileInfo(path).absolutePath();
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // A header "[ ]" gives an empty name, which allAliases then ignores.
            entries.append({line.mid(1, line.size() - 2).trimmed(), {}, base, path});
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // indexOf gives -1 for a line without "=" and 0 for one that starts with it; neither has a
        // key.
        if (equals <= 0 || entries.isEmpty())
            continue; // a stray line outside a section carries no meaning
        // Keys are lowercased, so "Driver" and "driver" are one key, and a later line replaces the
        // earlier value.
        entries.last().values.insert(line.left(equals).trimmed().toLower(),
                                     withoutComment(line.mid(equals + 1)));
    }
    return entries;
}

QList<TSession::AliasEntry> TSession::allAliases() const
{
    // Run-time aliases go first, so they shadow any file alias with the same name.
    QList<AliasEntry> aliases = m_runtimeAliases;
    const auto known = [&](const QString &name) {
        return std::any_of(aliases.cbegin(), aliases.cend(), [&](const AliasEntry &entry) {
            return entry.name.compare(name, Qt::CaseInsensitive) == 0;
        });
    };
    for (const QString &path : aliasFiles()) {
        for (const AliasEntry &entry : readAliasFile(path)) {
            // Once a name is known, later files and later sections with that name are skipped.
            if (!entry.name.isEmpty() && !known(entry.name))
                aliases.append(entry);
        }
    }
    return aliases;
}

void TSession::GetAliasNames(QStringList &list) const
{
    list.clear();
    for (const AliasEntry &entry : allAliases())
        list.append(entry.name);
    list.sort(Qt::CaseInsensitive);
}

void TSession::defineAlias(const QString &name, const QString &location)
{
    if (name.trimmed().isEmpty())
        throw EDatabaseError(tr("An alias needs a name"));
    // A relative SQLite path is made absolute now, so a later change of working directory does not
    // move it.
    const QString base = QDir::currentPath();
    // Parsing first reports a malformed location now rather than at first use.
    DatabaseLocation::fromAliasLocation(name, location, base);
    QMap<QString, QString> values;
    // Without a colon, indexOf gives -1, so left(-1) takes the whole text as the driver and mid(0)
    // the whole text as the rest.
    const qsizetype colon = location.indexOf(u':');
    const QString driver = location.left(colon).trimmed().toLower();
    values.insert(QStringLiteral("driver"), driver);
    if (driver == QLatin1String("sqlite")) {
        values.insert(QStringLiteral("database"),
                      QDir(base).absoluteFilePath(location.mid(colon + 1).trimmed()));
    } else {
        // "host=db;port=5432" gives {host: db, port: 5432}. A pair without "=" becomes both key
        // and value, because left(-1) and mid(0) return it whole.
        for (const QString &pair : location.mid(colon + 1).split(u';', Qt::SkipEmptyParts)) {
            const qsizetype equals = pair.indexOf(u'=');
            values.insert(pair.left(equals).trimmed().toLower(), pair.mid(equals + 1).trimmed());
        }
    }
    // Removing first leaves one entry per name, with the new one at the end.
    removeAlias(name);
    m_runtimeAliases.append({name.trimmed(), values, base, QStringLiteral("run time")});
}

void TSession::removeAlias(const QString &name)
{
    m_runtimeAliases.removeIf([&](const AliasEntry &entry) {
        // The name is trimmed to match how defineAlias stores it.
        return entry.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0;
    });
}

DatabaseLocation TSession::resolve(const QString &databaseName) const
{
    const QString name = databaseName.trimmed();
    if (name.isEmpty())
        throw EDatabaseError(tr("No database name given"));
    // Aliases are checked before paths, so an alias wins over a file with the same name.
    for (const AliasEntry &entry : allAliases()) {
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0)
            return DatabaseLocation::fromKeyValues(entry.name, entry.values, entry.baseDirectory);
    }
    const QFileInfo given(name);
    // An absolute path is accepted without checking that the file exists.
    if (given.isAbsolute())
        return DatabaseLocation::forSqliteFile(given.absoluteFilePath());
    QStringList tried;
    // A relative name is tried against the report folder first, then the working directory, and
    // only an existing file is accepted. Both candidates go into the error message, listed once
    // when they are the same.
    if (!m_reportDirectory.isEmpty()) {
        const QString candidate = QDir(m_reportDirectory).absoluteFilePath(name);
        if (QFileInfo::exists(candidate))
            return DatabaseLocation::forSqliteFile(candidate);
        tried << candidate;
    }
    const QString candidate = QDir::current().absoluteFilePath(name);
    if (QFileInfo::exists(candidate))
        return DatabaseLocation::forSqliteFile(candidate);
    if (!tried.contains(candidate))
        tried << candidate;
    throw EDatabaseError(tr("Database %1 is neither an alias nor an existing SQLite "
                            "file (looked for %2)")
                             .arg(name, tried.join(QStringLiteral(", "))));
}

DatabaseConnection &TSession::connection(const QString &databaseName)
{
    const DatabaseLocation location = resolve(databaseName);
    auto it = m_connections.find(location.key());
    // A cached connection that is no longer open is replaced, and the assignment below destroys
    // the old one.
    if (it != m_connections.end() && it->second->database().isOpen())
        return *it->second;
    std::unique_ptr<DatabaseConnection> opened = DatabaseConnection::open(location);
    // The reference is taken before the move; moving the unique_ptr into the map leaves the object
    // where it is.
    DatabaseConnection &result = *opened;
    m_connections[location.key()] = std::move(opened);
    return result;
}

std::unique_ptr<DatabaseConnection> TSession::openConnection(const QString &databaseName)
{
    // Not cached: the caller owns the connection and decides when it closes.
    return DatabaseConnection::open(resolve(databaseName));
}

void TSession::CloseDatabases()
{
    // References returned earlier by connection() must not be used after this.
    m_connections.clear();
}

void TSession::GetTableNames(const QString &databaseName, const QString &pattern, bool extensions,
                             bool systemTables, QStringList &list)
{
    Q_UNUSED(extensions); // no engine's table names carry an extension
    list = connection(databaseName).tableNames(systemTables);
    if (!pattern.isEmpty()) {
        // wildcardToRegularExpression anchors the whole name, so "ord*" matches "Orders" but not
        // "MyOrders".
        const QRegularExpression wildcard(QRegularExpression::wildcardToRegularExpression(pattern),
                                          QRegularExpression::CaseInsensitiveOption);
        list.removeIf([&](const QString &table) { return !wildcard.match(table).hasMatch(); });
    }
}
