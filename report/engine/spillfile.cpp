/*
 * Keeps bytes in an unnamed temporary file that only grows: append() writes at the end and returns
 * the offset, read() gives back a range by offset and size. The file opens on the first append; a
 * failed open stays failed until close(). Errors leave their text in m_error.
 */
#include "spillfile.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

SpillFile::~SpillFile()
{
    close();
}

SpillFile &SpillFile::operator=(SpillFile &&other) noexcept
{
    // The other object is left with no file and size 0, so it opens a fresh file if used again.
    if (this != &other) {
        close();
        m_directory = std::move(other.m_directory);
        m_fd = std::exchange(other.m_fd, -1);
        m_size = std::exchange(other.m_size, 0);
        m_failed = std::exchange(other.m_failed, false);
    }
    return *this;
}

bool SpillFile::open()
{
    if (m_fd >= 0)
        return true;
    // A failed open is not retried until close() clears the flag.
    if (m_failed)
        return false;
    const QByteArray directory
        = QFile::encodeName(m_directory.isEmpty() ? QDir::tempPath() : m_directory);
#ifdef O_TMPFILE
    // An O_TMPFILE file has no name and disappears when its descriptor closes.
    m_fd = ::open(directory.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#endif
    if (m_fd < 0) {
        // File systems without unnamed files: a name for an instant.
        QByteArray name = directory + "/quill-pages-XXXXXX";
        m_fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (m_fd >= 0)
            ::unlink(name.constData());
    }
    m_failed = m_fd < 0;
    if (m_failed)
        m_error = QString::fromLocal8Bit(std::strerror(errno));
    return m_fd >= 0;
}

qint64 SpillFile::append(const QByteArray &bytes)
{
    if (!open())
        return -1;
    // Appends of 100 and then 40 bytes return offsets 0 and 100 and leave the size at 140.
    const qint64 offset = m_size;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written
            = ::pwrite(m_fd, bytes.constData() + done, size_t(bytes.size() - done), offset + done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            m_error = written < 0 ? QString::fromLocal8Bit(std::strerror(errno))
                                  : QStringLiteral("cut short");
            return -1; // m_size stays: a partial write is overwritten by the next one
        }
        done += written;
    }
    m_size += bytes.size();
    return offset;
}

QByteArray SpillFile::read(qint64 offset, qsizetype size) const
{
    // Only fully appended bytes count, so the tail of a failed write cannot be read.
    if (m_fd < 0 || offset < 0 || offset + size > m_size) {
        m_error = QStringLiteral("no such bytes");
        return {};
    }
    QByteArray bytes(size, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < size) {
        const ssize_t got = ::pread(m_fd, bytes.data() + done, size_t(size - done), offset + done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            m_error = got < 0 ? QString::fromLocal8Bit(std::strerror(errno))
                              : QStringLiteral("cut short");
            return {};
        }
        done += got;
    }
    return bytes;
}

void SpillFile::close()
{
    // Size and failure reset: the next append opens a new empty file, and earlier offsets no
    // longer apply.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_size = 0;
    m_failed = false;
}
