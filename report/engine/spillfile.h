// SpillFile: a scratch file for bytes that need not stay in memory, with no name on disk.
//
// The file is created without a name where the system allows it (O_TMPFILE), else created and
// unlinked at once; it is only ever reached through its open descriptor. So nothing is left
// behind when the process ends, however it ends. Bytes are appended and read back by offset.
// Not for use from two threads at once.
#pragma once

#include <QByteArray>
#include <QString>

#include <utility>

class SpillFile {
public:
    // In `directory` (default: the system's temporary directory, $TMPDIR).
    explicit SpillFile(const QString &directory = {}) : m_directory(directory) { }
    ~SpillFile();
    SpillFile(const SpillFile &) = delete;
    SpillFile &operator=(const SpillFile &) = delete;
    SpillFile(SpillFile &&other) noexcept { *this = std::move(other); }
    SpillFile &operator=(SpillFile &&other) noexcept;

    // Where `bytes` went; -1 when the file cannot be created or written.
    qint64 append(const QByteArray &bytes);
    // The `size` bytes at `offset`; null when they cannot be read.
    QByteArray read(qint64 offset, qsizetype size) const;

    bool isOpen() const { return m_fd >= 0; }
    // Why the last append or read failed, as the system says it.
    QString errorString() const { return m_error; }
    qint64 size() const { return m_size; }
    // Closes the file (the system frees its blocks) and starts afresh.
    void close();

private:
    bool open();

    QString m_directory;
    int m_fd = -1;
    qint64 m_size = 0;
    bool m_failed = false; // do not try again after the file could not be made
    mutable QString m_error;
};
