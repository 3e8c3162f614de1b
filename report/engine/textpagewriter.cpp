/*
 * Writes each selected page's text as UTF-8 through an OutputFile, with a form feed before every
 * page but the first. Each failure's message is passed to fail().
 */
#include "textpagewriter.h"

#include <QIODevice>

bool TextPageWriter::write(const QByteArray &bytes)
{
    if (m_output->device()->write(bytes) == bytes.size())
        return true;
    QString error;
    // If flushing succeeds, the device gave no error of its own, so the message says the target
    // was cut short; otherwise flush's message is kept.
    if (m_output->flush(&error))
        error = QStringLiteral("%1: cut short").arg(m_output->target());
    return fail(error);
}

bool TextPageWriter::begin()
{
    QString error;
    return m_output->open(&error) || fail(error);
}

bool TextPageWriter::writeSelectedPage(int, const TStore &items, const TPStore &)
{
    if (pagesWritten() > 0 && !write(QByteArrayLiteral("\f")))
        return false;
    if (!write(PageExport::pageText(items).toUtf8()))
        return false;
    QString error;
    // The output is flushed once, right after the first page.
    if (pagesWritten() == 0 && !m_output->flush(&error))
        return fail(error);
    return true;
}

bool TextPageWriter::finish(const RunOutcome &)
{
    QString error;
    if (!m_output->finish(&error))
        return fail(error);
    m_files.append(m_output->target());
    return true;
}
