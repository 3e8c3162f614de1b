/*
 * Writes a result under a target name only once it is complete. prepare() makes a uniquely named
 * temporary file, either beside the destination or, for a device or pipe, in the system's
 * temporary folder. commit() then renames it over the destination after syncing it to disk, or
 * copies it onto the device. SignalCleanup holds the temporary name until commit or discard
 * releases it. An output made on a given device skips all of this, and only open(), flush() and
 * finish() act on it.
 */
#include "outputfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {

QString failure(const QString &target, const QString &reason)
{
    return QStringLiteral("%1: %2").arg(target, reason);
}

QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Data written to a file may still sit in the system's buffers; a rename must not make a file
// visible under the target's name before its bytes are on the disk.
bool syncToDisk(const QString &fileName)
{
    QFile file(fileName);
    // fsync needs an open descriptor; a read-only one is enough to sync the file's data.
    return file.open(QIODevice::ReadOnly) && ::fsync(file.handle()) == 0;
}

} // namespace

OutputFile::OutputFile(const QString &target) : m_target(target) { }

OutputFile::OutputFile(QIODevice *device, const QString &shownName)
    : m_target(shownName), m_device(device), m_external(true)
{
}

OutputFile::~OutputFile()
{
    discard();
}

bool OutputFile::open(QString *error)
{
    if (m_external) {
        // A null device fails with an empty reason.
        if (m_device && m_device->isWritable())
            return true;
        *error = failure(m_target, m_device ? m_device->errorString() : QString());
        return false;
    }
    if (!prepare(error))
        return false;
    m_file = std::make_unique<QFile>(m_temporary);
    if (!m_file->open(QIODevice::WriteOnly)) {
        *error = failure(m_target, m_file->errorString());
        // Removes the temporary file prepare() just made.
        discard();
        return false;
    }
    m_device = m_file.get();
    return true;
}

bool OutputFile::flush(QString *error)
{
    // Only a QFile is flushed. Any other given device counts as flushed.
    auto *file = qobject_cast<QFile *>(m_device);
    if (!file || (file->flush() && file->error() == QFileDevice::NoError))
        return true;
    *error = failure(m_target, failureReason(*file));
    return false;
}

bool OutputFile::finish(QString *error)
{
    // discard() leaves a given device untouched.
    if (!flush(error)) {
        discard();
        return false;
    }
    if (m_external)
        return true;
    m_file->close();
    m_file.reset();
    m_device = nullptr;
    return commit(error);
}

bool OutputFile::prepare(QString *error)
{
    discard();
    const QFileInfo info(m_target);
    // Only a target that exists and is not a regular file is copied to; a missing name is renamed
    // into place.
    m_throughCopy = info.exists() && !info.isFile();
    // For a link whose file exists, the rename replaces the linked file, not the link. A dangling
    // link resolves to its own path and is replaced.
    m_destination
        = info.isSymLink() && info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    const QFileInfo destination(m_destination);
    const QString folder = m_throughCopy ? QDir::tempPath() : destination.absolutePath();
    const QString prefix = m_throughCopy ? QStringLiteral("quill-output-")
                                         : u'.' + destination.fileName() + QStringLiteral(".part-");
    // Up to 100 random 24-bit hex names are tried. NewOnly fails on a name already taken, and any
    // other failure stops at once with its reason.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = QDir(folder).filePath(
            prefix + QString::number(QRandomGenerator::global()->generate() & 0xFFFFFF, 16));
        QFile file(name);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            m_temporary = name;
            m_temporaryCleanup.setPath(name);
            // A replaced file keeps its permissions; a new one gets the usual ones (umask).
            if (!m_throughCopy && destination.exists())
                file.setPermissions(destination.permissions());
            return true;
        }
        if (!QFileInfo::exists(name)) {
            *error = failure(m_target, file.errorString());
            return false;
        }
    }
    *error = failure(m_target,
                     QCoreApplication::translate("OutputFile", "no temporary file can be made"));
    return false;
}

bool OutputFile::commit(QString *error)
{
    if (m_temporary.isEmpty()) {
        *error = failure(m_target, QCoreApplication::translate("OutputFile", "nothing written"));
        return false;
    }
    if (m_throughCopy) {
        const bool copied = copyToTarget(error);
        discard();
        return copied;
    }
    // The temporary file lies beside the destination, so the rename stays on one filesystem.
    if (!syncToDisk(m_temporary)
        || std::rename(QFile::encodeName(m_temporary).constData(),
                       QFile::encodeName(m_destination).constData())
            != 0) {
        *error = failure(m_target, systemReason());
        discard();
        return false;
    }
    m_temporary.clear();
    // Released so the committed file is not removed on a signal.
    m_temporaryCleanup.release();
    return true;
}

bool OutputFile::copyToTarget(QString *error)
{
    QFile in(m_temporary);
    // The target itself is opened, not the resolved destination, because the device is what gets
    // written.
    QFile out(m_target);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = failure(m_target, in.errorString());
        return false;
    }
    // Unbuffered, so that a device's refusal (a full disk) shows on the write that met it.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *error = failure(m_target, out.errorString());
        return false;
    }
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            *error = failure(m_target, in.errorString());
            return false;
        }
        for (qsizetype done = 0; done < chunk.size();) {
            // A device may take part of a chunk; the next write then gives the reason.
            const qint64 count = out.write(chunk.constData() + done, chunk.size() - done);
            if (count <= 0) {
                *error = failure(m_target, out.errorString());
                return false;
            }
            done += count;
        }
    }
    return true;
}

void OutputFile::discard()
{
    if (m_external)
        return;
    m_file.reset();
    m_device = nullptr;
    if (!m_temporary.isEmpty())
        QFile::remove(m_temporary);
    m_temporary.clear();
    m_temporaryCleanup.release();
}

bool OutputFile::write(const QString &target, const QByteArray &bytes, QString *error)
{
    // On any early return the destructor removes the temporary file.
    OutputFile output(target);
    if (!output.prepare(error))
        return false;
    QFile file(output.path());
    if (!file.open(QIODevice::WriteOnly)) {
        *error = failure(target, file.errorString());
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        *error = failure(target, failureReason(file));
        return false;
    }
    file.close();
    return output.commit(error);
}

QString OutputFile::failureReason(QFile &file)
{
    if (file.isOpen() && file.handle() >= 0) {
        // errno is cleared first so a stale value is not taken as the reason.
        errno = 0;
        if (::write(file.handle(), "\n", 1) < 0 && errno != 0)
            return systemReason();
    }
    return file.errorString();
}
