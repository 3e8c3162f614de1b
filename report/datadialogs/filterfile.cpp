/*
 * Reads and writes the filter file as UTF-8 lines. load turns CR LF into LF before splitting, and
 * save writes through QSaveFile so the old file is replaced only on commit.
 */
#include "filterfile.h"

#include <QFile>
#include <QSaveFile>

namespace FilterFile {

QStringList load(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.isEmpty())
        return {};
    // Only one trailing line end is dropped, so "a\r\nb\r\n" gives "a" and "b" rather than a
    // third, empty line.
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n');
}

bool save(const QString &fileName, const QStringList &lines, QString *error)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("%1: %2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}

} // namespace FilterFile
