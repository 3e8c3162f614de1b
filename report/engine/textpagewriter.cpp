#include "textpagewriter.h"

bool TextPageWriter::write(const QByteArray &bytes)
{
    if (m_output.device()->write(bytes) == bytes.size())
        return true;
    return fail(QStringLiteral("%1: %2").arg(m_output.name(), m_output.errorString()));
}

bool TextPageWriter::begin()
{
    if (!m_output.open())
        return fail(QStringLiteral("%1: %2").arg(m_output.name(), m_output.errorString()));
    return true;
}

bool TextPageWriter::writeSelectedPage(int, const TStore &items, const TPStore &)
{
    if (pagesWritten() > 0 && !write(QByteArrayLiteral("\f")))
        return false;
    if (!write(PageExport::pageText(items).toUtf8()))
        return false;
    if (pagesWritten() == 0 && !m_output.flush())
        return fail(QStringLiteral("%1: %2").arg(m_output.name(), m_output.errorString()));
    return true;
}

bool TextPageWriter::finish(const RunOutcome &)
{
    if (!m_output.commit())
        return fail(QStringLiteral("%1: %2").arg(m_output.name(), m_output.errorString()));
    m_files.append(m_output.name());
    return true;
}
