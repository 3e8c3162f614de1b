#include "pagepainter.h"

#include "bandgeometry.h"
#include "editor.h"
#include "labeltextpainter.h"
#include "pstore.h"
#include "store.h"
#include "tagindex.h"

#include <QPainter>

PagePainter::PagePainter(const TReportEditor &report) : m_pageSize(report.Width(), report.Height())
{
    const TagIndex index(report);
    for (auto it = index.labels().cbegin(); it != index.labels().cend(); ++it)
        m_labels.insert(it.key(), LabelAppearance::fromLabel(*it.value()));
    for (auto it = index.bands().cbegin(); it != index.bands().cend(); ++it) {
        const TRepEdit &band = *it.value();
        m_bands.insert(
            it.key(),
            {band.FSettings, band.Width(), band.Height(), toQColor(band.FSettings.BandColor)});
    }
}

void PagePainter::prepareFonts() const
{
    for (const LabelAppearance &label : m_labels) {
        if (m_shapes)
            m_shapes->shape(label, u"0");
        else
            label.textWidth(u"0");
    }
}

void PagePainter::setShapingCache(bool enabled)
{
    if (!enabled)
        m_shapes.reset();
    else if (!m_shapes)
        m_shapes = std::make_unique<ShapedTextCache>();
}

QSize PagePainter::scaledPageSize(double scale) const
{
    return QSize(BandGeometry::roundHalfToEven(m_pageSize.width() * scale),
                 BandGeometry::roundHalfToEven(m_pageSize.height() * scale));
}

void PagePainter::paintPage(QPainter &painter, const TStore &items, const TPStore &bands,
                            double scale) const
{
    painter.fillRect(QRect(QPoint(0, 0), scaledPageSize(scale)), Qt::white);
    DrawPageBands(painter, bands, scale, scale);
    drawItems(painter, items, scale);
}

void PagePainter::paintPage(QPainter &painter, const TReportEditor &report, const TStore &items,
                            const TPStore &bands, double scale)
{
    PagePainter(report).paintPage(painter, items, bands, scale);
}

void PagePainter::DrawPageBands(QPainter &painter, const TPStore &bands, double sx, double sy) const
{
    for (int i = 0; i < bands.count(); ++i) {
        const auto band = m_bands.constFind(bands.tag(i));
        if (band == m_bands.cend())
            continue;
        const int top = bands.top(i);
        // The page is white already; on a PDF each fill would be written out.
        if (band->color != Qt::white)
            painter.fillRect(BandGeometry::background(top, band->width, band->height, sx, sy),
                             band->color);
        const QList<BorderRectangle> borders
            = BandGeometry::borders(band->settings, top, band->width, band->height, sx, sy);
        for (const BorderRectangle &rectangle : borders) {
            // Outlined in black with the side's pen, the inside in the band colour.
            const BorderPixels pixels = BandGeometry::rasterise(rectangle);
            painter.fillRect(pixels.outline, Qt::black);
            if (!pixels.inside.isEmpty())
                painter.fillRect(pixels.inside, band->color);
        }
    }
}

void PagePainter::drawItems(QPainter &painter, const TStore &items, double scale) const
{
    // Once per page: the labels change the font, the pen and the transform.
    painter.save();
    painter.scale(scale, scale);

    if (items.pictureCount() > 0) {
        // Back to front: the first picture lies on top.
        for (int i = items.count() - 1; i >= 0; --i) {
            if (!items.isPicture(i))
                continue;
            const auto label = m_labels.constFind(items.tag(i));
            const QImage picture = items.picture(i);
            if (label == m_labels.cend() || picture.isNull())
                continue;
            painter.drawImage(QRect(items.left(i), items.top(i), label->width, label->height),
                              picture);
        }
    }

    LabelTextPainter texts(painter, m_shapes.get());
    for (const TStore::Item &item : items) {
        if (item.picture)
            continue;
        const auto label = m_labels.constFind(item.tag);
        if (label == m_labels.cend())
            continue;
        texts.paint(*label, QPoint(item.left, item.top), item.textString());
    }

    painter.restore();
}
