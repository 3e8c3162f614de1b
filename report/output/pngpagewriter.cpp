/*
 * Renders each selected page into an RGB image at m_dpi, encodes it as PNG in memory and hands the
 * bytes to NumberedPageFiles, which keeps them by page index. finish() writes them under numbered
 * names for the run's page count and then clears what was kept.
 */
#include "pngpagewriter.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

PngPageWriter::PngPageWriter(const QString &fileName, const TReportEditor &report, PageRange range,
                             int dpi)
    : PageWriter(range), m_pageFiles(fileName, QStringLiteral("png")), m_pagePainter(report),
      m_dpi(dpi)
{
}

bool PngPageWriter::writeSelectedPage(int index, const TStore &items, const TPStore &bands)
{
    // Pages are laid out at 96 dpi, so 300 dpi gives a scale of 3.125.
    const double scale = m_dpi / 96.0;
    const QSize size = m_pagePainter.scaledPageSize(scale);
    QImage image(size, QImage::Format_RGB32);
    // A null image means that an image of this size could not be made.
    if (image.isNull())
        return fail(QStringLiteral("%1: a page of %2 x %3 pixels is too large for a picture")
                        .arg(m_pageFiles.provisionalName(index))
                        .arg(size.width())
                        .arg(size.height()));
    // Stored in the PNG as dots per meter: 300 dpi gives about 11,811.
    image.setDotsPerMeterX(qRound(m_dpi / 0.0254));
    image.setDotsPerMeterY(qRound(m_dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    m_pagePainter.paintPage(painter, items, bands, scale);
    painter.end();

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // An empty buffer is the only check on whether encoding worked.
    if (png.isEmpty())
        return fail(
            m_pageFiles.provisionalName(index)
            + QStringLiteral(": the picture cannot be encoded (the pages' temporary file)"));
    QString error;
    return m_pageFiles.keep(index, png, &error) || fail(error);
}

bool PngPageWriter::finish(const RunOutcome &outcome)
{
    QStringList names;
    QString error;
    if (!m_pageFiles.writeAll(outcome.pageCount, &names, &error))
        return fail(error);
    m_files = names;
    // Clears the kept page bytes once they have been written.
    discard();
    return true;
}

void PngPageWriter::discard()
{
    m_pageFiles.clear();
}
