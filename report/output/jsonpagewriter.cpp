/*
 * Collects each selected page's JSON in a spill file during the run, and writes the whole document
 * in finish(). The head holds the outcome's fields, then the spilled pages go inside brackets.
 * Since begin() does nothing, the output is opened only at the end.
 */
#include "jsonpagewriter.h"

#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>

bool JsonPageWriter::writeSelectedPage(int, const TStore &items, const TPStore &bands)
{
    QByteArray json = PageExport::pageJson(items, bands);
    // Every page after the first gets a leading comma, so the joined pages form one valid array.
    if (pagesWritten() > 0)
        json.prepend(',');
    if (m_pages.append(json) < 0)
        return fail(QStringLiteral("%1: %2 (the pages' temporary file)")
                        .arg(m_output->target(), m_pages.errorString()));
    return true;
}

bool JsonPageWriter::finish(const RunOutcome &outcome)
{
    QString error;
    if (!m_output->open(&error))
        return fail(error);
    // The keys in the order QJsonDocument writes them (sorted).
    const QByteArray head = "{\"errorCode\":" + QByteArray::number(outcome.errorCode)
        + ",\"messages\":"
        + QJsonDocument(QJsonArray::fromStringList(outcome.messages)).toJson(QJsonDocument::Compact)
        + ",\"pageCount\":" + QByteArray::number(outcome.pageCount) + ",\"pages\":[";
    if (!writeTo(*m_output, head))
        return false;
    // The spill is copied in 1 MiB chunks, so it is never held in memory whole. For example, 2.5
    // MiB is read as 1, 1 and 0.5 MiB.
    constexpr qsizetype Chunk = 1 << 20;
    for (qint64 offset = 0; offset < m_pages.size(); offset += Chunk) {
        const QByteArray bytes
            = m_pages.read(offset, qsizetype(std::min<qint64>(Chunk, m_pages.size() - offset)));
        if (bytes.isNull())
            return fail(QStringLiteral("%1: %2 (the pages' temporary file)")
                            .arg(m_output->target(), m_pages.errorString()));
        if (!writeTo(*m_output, bytes))
            return false;
    }
    if (!writeTo(*m_output, QByteArrayLiteral("]}")))
        return false;
    if (!m_output->finish(&error))
        return fail(error);
    // The spill is closed only after the output was committed.
    m_pages.close();
    m_files.append(m_output->target());
    return true;
}
