// The designer's two small text files and its backup name.
//
// "QuillRep.Ini" holds exactly five decimal lines ended by CR LF: grid width and height, key
// step width and height, and the backup interval in minutes. Reading stops silently at the
// first line that is missing or not a number; the values read before it are kept.
// "HistFile.Mnu" holds the recently used report files, one per line, the oldest first; at most
// seven are kept.
//
// Both files live in one directory: the program's own when it is writable (the way a copy
// unpacked in a folder keeps its settings beside it), else the user's configuration
// directory, so that an installed program works. A program installed under /usr never writes
// there, not even when root runs it: that tree belongs to the package manager. Tests point the
// directory elsewhere.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class TReportEditor;

namespace DesignerFiles {

inline constexpr char SettingsFileName[] = "QuillRep.Ini";
inline constexpr char HistoryFileName[] = "HistFile.Mnu";
inline constexpr int HistoryLimit = 7;

// Where the two files live, with a trailing separator: the override when one is set, else
// settingsDirectoryFor() the running program's directory.
QString settingsDirectory();
// Where the two files live for a program in `programDirectory`, with a trailing separator: that
// directory when it is writable and not under /usr, else the user's configuration directory
// (created).
QString settingsDirectoryFor(const QString &programDirectory);
// Makes `directory` the place of the files (empty: back to the default choice).
void setSettingsDirectoryOverride(const QString &directory);

// The five values of the settings file; an unread value stays as the caller gave it.
struct Settings {
    int gridX = 10;
    int gridY = 10;
    int stepX = 1;
    int stepY = 1;
    quint8 backTime = 5;
};

// Reads the lines into the report's FGridX, FGridY, FStepX, FStepY and into backTime, in that
// order, until one fails. Returns how many values were stored (5 when the file was whole).
int readSettings(const QString &fileName, TReportEditor &report, quint8 &backTime);
// Writes the five lines, replacing the file; false when it could not be written.
bool writeSettings(const QString &fileName, const TReportEditor &report, quint8 backTime);

// The history kept in memory, oldest first.
class FileHistory {
public:
    // Reads the file. A missing file is an empty history (the first start); an unreadable one
    // gives the error text of the failed open.
    std::optional<QString> load(const QString &fileName);
    // CR LF line ends; false when it could not be written.
    bool save(const QString &fileName) const;

    // Whether no entry equals `name` once the letters a to z of both are capitals.
    bool NotInHistory(const QString &name) const;
    // Appends a new name (not one already present, which does not move either), then drops the
    // oldest entry when more than HistoryLimit remain: one at most per call.
    void add(const QString &name);

    const QStringList &entries() const { return m_entries; }

private:
    QStringList m_entries;
};

// The name of a report's backup copy: ".Bak" appended where the file name (after its last
// path separator) has no ".", else the (at most three) characters that follow its first "."
// replaced by "Bak": "SALES.QLR" gives "SALES.Bak".
QString BackupName(const QString &fileName);

} // namespace DesignerFiles
