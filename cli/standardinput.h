// What `quill render` reads from standard input: the report file itself (REPORT "-") and the
// date a dated query asks for.
#pragma once

#include "signalcleanup.h"

#include <QDateTime>
#include <QTemporaryFile>

#include <memory>
#include <optional>

struct RenderOptions;

// The report file read from standard input, saved where the report reader can open it.
class StandardInputCopy {
public:
    // Nothing when standard input holds nothing or cannot be saved.
    static std::unique_ptr<StandardInputCopy> save();
    QString fileName() const { return m_file.fileName(); }

private:
    StandardInputCopy();
    QTemporaryFile m_file;
    SignalCleanup m_cleanup;
};

// The date for the query `queryName`: --date, else one line from standard input when that is a
// pipe or a file, else asked for on the terminal. Nothing (the reason on stderr) when there is
// none to be had.
std::optional<QDateTime> queryDate(const QString &queryName, const RenderOptions &options);
