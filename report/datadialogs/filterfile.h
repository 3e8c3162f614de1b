// The filter file ("Filter.flt" by default): named filters as pairs of lines, each line ended
// by CR LF, in saving order — line 1 of a pair is the filter's name, line 2 its filter text.
// Names need not be unique and may be empty; there is no header and no count.
#pragma once

#include <QString>
#include <QStringList>

namespace FilterFile {

// The file's lines; a missing or unreadable file reads as an empty list. A last line without
// its line end counts as a line.
QStringList load(const QString &fileName);
// Writes every line followed by CR LF (an empty list makes an empty file). False with *error
// set when the file cannot be written; the previous file is then left as it was.
bool save(const QString &fileName, const QStringList &lines, QString *error);

} // namespace FilterFile
