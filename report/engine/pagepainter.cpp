#include "pagepainter.h"

#include "bandgeometry.h"
#include "editor.h"
#include "labeltextpainter.h"
#include "store.h"

#include <QPainter>

PagePainter::PagePainter(const TReportEditor &report) : m_look(report) { }

void PagePainter::prepareFonts() const
{
    for (const LabelAppearance &label : m_look.labels()) {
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
    const QSize page = m_look.pageSize();
    return QSize(BandGeometry::roundHalfToEven(page.width() * scale),
                 BandGeometry::roundHalfToEven(page.height() * scale));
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
    for (const PageLook::Box &box : m_look.bandBoxes(bands, sx, sy))
        painter.fillRect(box.rect, box.color);
}

void PagePainter::drawItems(QPainter &painter, const TStore &items, double scale) const
{
    // Once per page: the labels change the font, the pen and the transform.
    painter.save();
    painter.scale(scale, scale);

    for (const PageLook::Picture &picture : m_look.pictures(items))
        painter.drawImage(picture.rect, picture.image);

    LabelTextPainter texts(painter, m_shapes.get());
    for (const TStore::Item &item : items) {
        if (item.picture)
            continue;
        const LabelAppearance *label = m_look.label(item.tag);
        if (!label)
            continue;
        texts.paint(*label, QPoint(item.left, item.top), item.textString());
    }

    painter.restore();
}
