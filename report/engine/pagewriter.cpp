/*
 * Writes only the pages in the writer's range and counts each one written; fail keeps the first
 * error and returns false.
 */
#include "pagewriter.h"

PageWriter::~PageWriter() = default;

bool PageWriter::writePage(int index, const TStore &items, const TPStore &bands)
{
    if (!m_range.contains(index))
        return true;
    if (!writeSelectedPage(index, items, bands))
        return false;
    ++m_pagesWritten;
    return true;
}

bool PageWriter::fail(const QString &error)
{
    if (m_error.isEmpty())
        m_error = error;
    return false;
}
