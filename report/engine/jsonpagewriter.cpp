/*
 * Builds one JSON document from a run's pages. writeSelectedPage spools each page's JSON into a
 * temporary store. finish writes the head, copies the spooled pages back in chunks, closes the
 * array and commits the output. The output file's name is recorded only when every step succeeded.
 */
#include "jsonpagewriter.h"

#include <QJsonArray>
#include <QJsonDocument>

bool JsonPageWriter::writeSelectedPage(int, const TStore &items, const TPStore &bands)
{
    QByteArray json = PageExport::pageJson(items, bands);
    // A comma before every page but the first keeps the joined pages a valid array body.
    if (pagesWritten() > 0)
        json.prepend(',');
    // A negative answer means the temporary store could not take the bytes.
    if (m_pages.append(json) < 0)
        return fail(QStringLiteral("%1: no room for the pages in the temporary folder")
                        .arg(m_output.name()));
    return true;
}

bool JsonPageWriter::write(const QByteArray &bytes)
{
    if (m_output.device()->write(bytes) == bytes.size())
        return true;
    return fail(QStringLiteral("%1: %2").arg(m_output.name(), m_output.errorString()));
}

bool JsonPageWriter::finish(const RunOutcome &outcome)
{
    if (!m_output.open())
        return fail(QStringLiteral("%1: %2").arg(m_output.name(), m_output.errorString()));
    // The keys in the order QJsonDocument writes them (sorted).
    const QByteArray head = "{\"errorCode\":" + QByteArray::number(outcome.errorCode)
        + ",\"messages\":"
        + QJsonDocument(QJsonArray::fromStringList(outcome.messages)).toJson(QJsonDocument::Compact)
        + ",\"pageCount\":" + QByteArray::number(outcome.pageCount) + ",\"pages\":[";
    if (!write(head))
        return false;
    // Copying 1 MiB at a time keeps memory bounded however many pages were spooled.
    constexpr qsizetype Chunk = 1 << 20;
    for (qint64 offset = 0; offset < m_pages.size(); offset += Chunk) {
        const QByteArray bytes
            = m_pages.read(offset, qsizetype(std::min<qint64>(Chunk, m_pages.size() - offset)));
        // A null array is how the store reports a failed read.
        if (bytes.isNull())
            return fail(QStringLiteral("%1: the pages cannot be read back from the temporary "
                                       "folder")
                            .arg(m_output.name()));
        if (!write(bytes))
            return false;
    }
    // The output is committed only after the closing brackets are written, so a failed run leaves
    // no partial document under that name.
    if (!write(QByteArrayLiteral("]}")) || !m_output.commit())
        return fail(QStringLiteral("%1: %2").arg(m_output.name(), m_output.errorString()));
    m_pages.close();
    // Listed only once the document is complete.
    m_files.append(m_output.name());
    return true;
}
