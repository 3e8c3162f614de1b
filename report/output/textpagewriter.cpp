/*
 * Writes each selected page's text as UTF-8 to one output file, with a form feed before every page
 * but the first. The output is flushed after the first page only, and finish adds the file's
 * target to the files written.
 */
#include "textpagewriter.h"

#include <QIODevice>

bool TextPageWriter::begin()
{
    QString error;
    return m_output->open(&error) || fail(error);
}

bool TextPageWriter::writeSelectedPage(int, const TStore &items, const TPStore &)
{
    if (pagesWritten() > 0 && !writeTo(*m_output, QByteArrayLiteral("\f")))
        return false;
    if (!writeTo(*m_output, PageExport::pageText(items).toUtf8()))
        return false;
    QString error;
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
