#include "pngpagewriter.h"

#include "outputfile.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <memory>
#include <vector>

PngPageWriter::PngPageWriter(const QString &fileName, const TReportEditor &report, PageRange range,
                             int dpi)
    : PageWriter(range), m_base(fileName), m_pagePainter(report), m_dpi(dpi)
{
    if (m_base.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        m_base.chop(4);
}

bool PngPageWriter::writeSelectedPage(int index, const TStore &items, const TPStore &bands)
{
    const double scale = m_dpi / 96.0;
    const QSize size = m_pagePainter.scaledPageSize(scale);
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return fail(QStringLiteral("%1-%2.png: a page of %3 x %4 pixels is too large for a picture")
                        .arg(m_base)
                        .arg(index + 1)
                        .arg(size.width())
                        .arg(size.height()));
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
    const qint64 offset = m_images.append(png);
    if (png.isEmpty() || offset < 0)
        return fail(QStringLiteral("%1-%2.png: %3 (the pages' temporary file)")
                        .arg(m_base)
                        .arg(index + 1)
                        .arg(png.isEmpty() ? QStringLiteral("the picture cannot be encoded")
                                           : m_images.errorString()));
    m_encoded.append({index, offset, png.size()});
    return true;
}

bool PngPageWriter::finish(const RunOutcome &outcome)
{
    const int digits = int(QString::number(outcome.pageCount).size());
    std::vector<std::unique_ptr<OutputFile>> outputs;
    QStringList names;
    QString error;
    for (const Encoded &page : std::as_const(m_encoded)) {
        const QString name
            = QStringLiteral("%1-%2.png").arg(m_base).arg(page.page + 1, digits, 10, QChar(u'0'));
        auto output = std::make_unique<OutputFile>(name);
        if (!output->prepare(&error))
            return fail(error);
        const QByteArray png = m_images.read(page.offset, page.size);
        if (png.isNull())
            return fail(QStringLiteral("%1: %2 (the pages' temporary file)")
                            .arg(name, m_images.errorString()));
        // Closed at once: a long report has more pages than a process may hold files open.
        QFile file(output->path());
        if (!file.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("%1: %2").arg(name, file.errorString()));
        if (file.write(png) != png.size() || !file.flush() || file.error() != QFileDevice::NoError)
            return fail(QStringLiteral("%1: %2").arg(name, OutputFile::failureReason(file)));
        file.close();
        outputs.push_back(std::move(output));
        names.append(name);
    }
    for (const std::unique_ptr<OutputFile> &output : outputs) {
        if (!output->commit(&error))
            return fail(error);
    }
    m_files = names;
    discard();
    return true;
}

void PngPageWriter::discard()
{
    m_images.close();
    m_encoded.clear();
}
