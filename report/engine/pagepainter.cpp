/*
 * Draws stored pages through a PageLook read once from the report. paintPage fills the page white,
 * draws band boxes in unscaled painter units, then draws pictures and texts under one scaling
 * transform. Text goes through LabelTextPainter, which uses the ShapedTextCache when it is on.
 */
#include "pagepainter.h"

#include "bandgeometry.h"
#include "editor.h"
#include "labeltextpainter.h"
#include "pagecanvas.h"
#include "store.h"

#include <QPainter>

PagePainter::PagePainter(const TReportEditor &report) : m_look(report) { }

void PagePainter::prepareFonts() const
{
    for (const LabelAppearance &label : m_look.labels()) {
        // Shaping or measuring one digit is enough to load each label's font.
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
    // Rounding half to even matches the band edges: a page 817 pixels wide at scale 0.5 is 408.5,
    // which rounds to 408.
    return QSize(BandGeometry::roundHalfToEven(page.width() * scale),
                 BandGeometry::roundHalfToEven(page.height() * scale));
}

void PagePainter::paintPage(QPainter &painter, const TStore &items, const TPStore &bands,
                            double scale) const
{
    PainterCanvas canvas(painter);
    paintPage(canvas, items, bands, scale);
}

void PagePainter::paintPage(PageCanvas &canvas, const TStore &items, const TPStore &bands,
                            double scale) const
{
    canvas.fillRect(QRect(QPoint(0, 0), scaledPageSize(scale)), Qt::white);
    // Bands are drawn before drawItems sets its transform, since their rectangles are already in
    // painter units.
    DrawPageBands(canvas, bands, scale, scale);
    drawItems(canvas, items, scale);
}

void PagePainter::paintPage(QPainter &painter, const TReportEditor &report, const TStore &items,
                            const TPStore &bands, double scale)
{
    // The temporary PagePainter reads the report again and starts an empty glyph cache on every
    // call.
    PagePainter(report).paintPage(painter, items, bands, scale);
}

void PagePainter::DrawPageBands(PageCanvas &canvas, const TPStore &bands, double sx,
                                double sy) const
{
    for (const PageLook::Box &box : m_look.bandBoxes(bands, sx, sy))
        canvas.fillRect(box.rect, box.color);
}

void PagePainter::drawItems(PageCanvas &canvas, const TStore &items, double scale) const
{
    // Once per page: the labels change the font, the pen and the transform.
    canvas.save();
    canvas.scale(scale, scale);

    for (const PageLook::Picture &picture : m_look.pictures(items))
        canvas.drawImage(picture.rect, picture.image);

    LabelTextPainter texts(canvas, m_shapes.get());
    for (const TStore::Item &item : items) {
        if (item.picture)
            continue;
        const LabelAppearance *label = m_look.label(item.tag);
        if (!label)
            continue;
        texts.paint(*label, QPoint(item.left, item.top), item.textString());
    }

    canvas.restore();
}
