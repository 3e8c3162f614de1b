/*
 * Implements the common part of every page writer: skipping pages outside the range, counting
 * written pages, keeping the first error, and turning a short write into an error message.
 */
#include "pagewriter.h"

#include "outputfile.h"

#include <QIODevice>

PageWriter::~PageWriter() = default;

bool PageWriter::writePage(int index, const TStore &items, const TPStore &bands)
{
    // A skipped page counts as success, so callers carry on, and it is not counted as written.
    if (!m_range.contains(index))
        return true;
    if (!writeSelectedPage(index, items, bands))
        return false;
    ++m_pagesWritten;
    return true;
}

bool PageWriter::fail(const QString &error)
{
    // The first error is kept, because later failures usually follow from it.
    if (m_error.isEmpty())
        m_error = error;
    return false;
}

bool PageWriter::writeTo(OutputFile &output, const QByteArray &bytes)
{
    if (output.device()->write(bytes) == bytes.size())
        return true;
    QString error;
    // When the flush succeeds there is no system reason, so "cut short" is used. When it fails,
    // error holds the system's reason.
    if (output.flush(&error))
        error = QStringLiteral("%1: cut short").arg(output.target());
    return fail(error);
}
