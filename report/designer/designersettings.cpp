/*
 * Reads and writes the designer's settings and history files and works out their directory, which
 * is the override when one is set, else the choice made from the program directory. Both files are
 * written by writeLines in the local 8-bit encoding with CR LF line ends, and are read back with
 * the same encoding.
 */
#include "designersettings.h"

#include "editor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace DesignerFiles {

namespace {

QString &directoryOverride()
{
    // A function-local static, so the override is empty until set and is shared by every call.
    static QString directory;
    return directory;
}

QString withSeparator(const QString &directory)
{
    return directory.endsWith(QLatin1Char('/')) ? directory : directory + QLatin1Char('/');
}

bool writeLines(const QString &fileName, const QStringList &lines)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QString &line : lines)
        file.write(line.toLocal8Bit() + "\r\n");
    // QSaveFile writes to a temporary file and only commit() replaces the target, so a write that
    // fails part way leaves the old file whole.
    return file.commit();
}

// The letters a to z made capitals, nothing else: the comparison the history has always used.
QString upperAscii(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        // Other letters such as "é" are left as they are, so "é" and "É" still differ.
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return result;
}

// A decimal line as the settings file holds it: blanks around it are allowed.
std::optional<int> parseLine(const QString &line)
{
    bool ok = false;
    // trimmed() also drops a stray carriage return, so "12\r" reads as 12.
    const int value = line.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

QString settingsDirectory()
{
    if (!directoryOverride().isEmpty())
        return withSeparator(directoryOverride());
    return settingsDirectoryFor(QCoreApplication::applicationDirPath());
}

QString settingsDirectoryFor(const QString &programDirectory)
{
    const QString path = QDir::cleanPath(programDirectory);
    // The path is cleaned first, so "/usr/bin/../lib" counts as installed, while "/usrx" does not.
    const bool installed = path == u"/usr" || path.startsWith(u"/usr/");
    if (!installed && QFileInfo(path).isWritable())
        return withSeparator(path);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(config);
    return withSeparator(config);
}

void setSettingsDirectoryOverride(const QString &directory)
{
    directoryOverride() = directory;
}

int readSettings(const QString &fileName, TReportEditor &report, quint8 &backTime)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    const QStringList lines = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'));
    // Pointers to the four report fields let one loop fill them in file order. A value is stored
    // only after its line parses, so a bad third line leaves FStepX and FStepY untouched and
    // returns 2.
    int *const targets[] = {&report.FGridX, &report.FGridY, &report.FStepX, &report.FStepY};
    int stored = 0;
    for (int *target : targets) {
        if (stored >= lines.size())
            return stored;
        const std::optional<int> value = parseLine(lines.at(stored));
        if (!value)
            return stored;
        *target = *value;
        ++stored;
    }
    if (stored >= lines.size())
        return stored;
    const std::optional<int> minutes = parseLine(lines.at(stored));
    // The interval must fit in quint8. A line such as "300" stops reading, returns 4 and leaves
    // backTime unchanged.
    if (!minutes || *minutes < 0 || *minutes > 255)
        return stored;
    backTime = quint8(*minutes);
    return stored + 1;
}

bool writeSettings(const QString &fileName, const TReportEditor &report, quint8 backTime)
{
    return writeLines(fileName,
                      {QString::number(report.FGridX), QString::number(report.FGridY),
                       QString::number(report.FStepX), QString::number(report.FStepY),
                       QString::number(backTime)});
}

std::optional<QString> FileHistory::load(const QString &fileName)
{
    // Cleared first, so a missing or unreadable file leaves an empty history.
    m_entries.clear();
    QFile file(fileName);
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return file.errorString();
    const QString text = QString::fromLocal8Bit(file.readAll());
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // A trailing CR left on a line is removed. Empty lines, including the one after a final
        // newline, are skipped.
        const QString name = line.endsWith(QLatin1Char('\r')) ? line.chopped(1) : line;
        if (!name.isEmpty())
            m_entries << name;
    }
    return std::nullopt;
}

bool FileHistory::save(const QString &fileName) const
{
    return writeLines(fileName, m_entries);
}

bool FileHistory::NotInHistory(const QString &name) const
{
    const QString key = upperAscii(name);
    for (const QString &entry : m_entries) {
        if (upperAscii(entry) == key)
            return false;
    }
    return true;
}

void FileHistory::add(const QString &name)
{
    // A name differing from an entry only in a to z case is not added, for example "sales.qlr"
    // when "SALES.QLR" is present.
    if (!name.isEmpty() && NotInHistory(name))
        m_entries << name;
    // The limit check runs even when nothing was added. Since it removes one entry per call, a
    // loaded file with ten entries needs several calls to come down to seven.
    if (m_entries.size() > HistoryLimit)
        m_entries.removeFirst();
}

QString BackupName(const QString &fileName)
{
    // lastIndexOf gives -1 without a "/", so nameStart is 0 and the whole name is searched.
    const qsizetype nameStart = fileName.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = fileName.indexOf(QLatin1Char('.'), nameStart);
    if (dot < 0)
        return fileName + QStringLiteral(".Bak");
    // Example: "x.tar.gz" has its dot at 1 and 3 characters replaced, giving "x.Bak.gz". "b.tx"
    // replaces only 2, giving "b.Bak".
    const qsizetype replaced = qMin<qsizetype>(3, fileName.size() - dot - 1);
    return fileName.left(dot + 1) + QStringLiteral("Bak") + fileName.mid(dot + 1 + replaced);
}

} // namespace DesignerFiles
