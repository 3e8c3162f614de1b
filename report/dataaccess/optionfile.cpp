/*
 * Reads a MariaDB connection password from an option file. The file is scanned line by line, with
 * a flag tracking whether the current group is a client group; unquoted strips quotes or a
 * trailing comment from the value.
 */
#include "optionfile.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTextStream>

namespace {
QString unquoted(const QString &text)
{
    const QString value = text.trimmed();
    // A quoted value ends at the next matching quote and ignores what follows it, so "pa#ss" # old
    // gives pa#ss. With no closing quote, the value is handled as unquoted text.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')) {
        const qsizetype end = value.indexOf(value.front(), 1);
        if (end > 0)
            return value.mid(1, end - 1);
    }
    // An unquoted value ends where a comment begins.
    const qsizetype comment = value.indexOf(u'#');
    return (comment >= 0 ? value.left(comment) : value).trimmed();
}
} // namespace

QString OptionFile::defaultPath()
{
    return QDir::home().filePath(QStringLiteral(".my.cnf"));
}

std::optional<QString> OptionFile::password(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    static const QStringList clientGroups{QStringLiteral("client"),
                                          QStringLiteral("client-mariadb")};
    std::optional<QString> result;
    bool inClientGroup = false;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            // Every header resets the flag, so keys after [mysqld] are skipped until the next
            // client group. [Client] still matches, because the group name is lowercased.
            inClientGroup
                = close > 0 && clientGroups.contains(line.mid(1, close - 1).trimmed().toLower());
            continue;
        }
        if (!inClientGroup)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0)
            continue;
        // Keys are lowercased with _ turned into -, and each later password line overwrites the
        // earlier one.
        const QString key = line.left(equals).trimmed().toLower().replace(u'_', u'-');
        if (key == QLatin1String("password"))
            result = unquoted(line.mid(equals + 1));
    }
    return result;
}
