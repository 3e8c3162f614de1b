/*
 * Opens, flushes, commits or cancels the output: a named file is written through a QSaveFile made
 * at open(), a device given to the constructor is only checked and flushed.
 */
#include "outputfile.h"

bool OutputFile::open()
{
    if (m_device && !m_file)
        return m_device->isWritable();
    m_file = std::make_unique<QSaveFile>(m_name);
    m_device = m_file.get();
    return m_file->open(QIODevice::WriteOnly);
}

bool OutputFile::flush()
{
    if (auto *file = qobject_cast<QFileDevice *>(m_device))
        return file->flush();
    return true;
}

bool OutputFile::commit()
{
    if (m_file)
        return m_file->commit();
    return flush();
}

void OutputFile::cancel()
{
    if (m_file)
        m_file->cancelWriting();
    // With both pointers cleared, a later open() makes a new save file under m_name.
    m_file.reset();
    m_device = nullptr;
}

QString OutputFile::errorString() const
{
    return m_device ? m_device->errorString() : QString();
}
