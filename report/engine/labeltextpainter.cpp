#include "labeltextpainter.h"

#include "labelappearance.h"
#include "labelpainter.h"
#include "pagecanvas.h"
#include "shapedtextcache.h"

#include <QGlyphRun>
#include <QPainter>

void LabelTextPainter::paint(QPainter &painter, const LabelAppearance &label, QStringView text)
{
    PainterCanvas canvas(painter);
    LabelTextPainter(canvas).paint(label, QPoint(0, 0), text);
}

void LabelTextPainter::useFont(const QFont &font)
{
    // Labels of one look share their appearance, so most changes are caught by address.
    if (m_font == &font || (m_font && *m_font == font)) {
        m_font = &font;
        return;
    }
    m_canvas.setFont(font);
    m_font = &font;
}

void LabelTextPainter::usePen(const QColor &color)
{
    if (m_pen.isValid() && m_pen == color)
        return;
    m_canvas.setTextColor(color);
    m_pen = color;
}

void LabelTextPainter::drawText(const LabelAppearance &label, QPoint origin, const QString &text,
                                const ShapedTextCache::Shape *shape, const QColor &color)
{
    usePen(color);
    if (shape) {
        const QPointF baseline(origin.x(), origin.y() + label.ascent);
        for (const QGlyphRun &run : shape->runs)
            m_canvas.drawGlyphRun(baseline, run);
        return;
    }
    if (label.angle == 0) {
        m_canvas.drawText(QPointF(origin.x(), origin.y() + label.ascent), text);
        return;
    }
    const QTransform unturned = m_canvas.transform();
    // Counter-clockwise on the page, where y grows downwards.
    m_canvas.setTransform(QTransform::fromTranslate(origin.x(), origin.y()).rotate(-label.angle)
                          * unturned);
    m_canvas.drawText(QPointF(0, label.ascent), text);
    m_canvas.setTransform(unturned);
}

bool LabelTextPainter::usesShapes(const LabelAppearance &label) const
{
    // Glyph runs carry no decoration of their own, and turned texts are rare.
    return m_shapes && label.angle == 0 && !label.font.underline() && !label.font.strikeOut();
}

void LabelTextPainter::paint(const LabelAppearance &label, QPoint topLeft, QStringView text)
{
    const QSize box(label.width, label.height);
    const bool plain = label.transparent && label.angle == 0 && !label.text3D;
    // Measuring shapes the text: skip it when nothing depends on the width.
    const bool needsWidth = !plain || label.alignment != taLeftJustify;
    const ShapedTextCache::Shape *shape
        = usesShapes(label) ? m_shapes->shape(label, text) : nullptr;
    int width = 0;
    if (needsWidth)
        width = shape ? shape->width : label.textWidth(text);
    const QSize extent(width, label.textHeight);
    // The design surface's arithmetic, so a label prints where it was placed.
    const QPoint origin = LabelPainter::textOrigin(box, extent, label.cosAngle, label.sinAngle);
    const QPoint textAt = topLeft
        + QPoint(LabelPainter::textLeft(label.alignment, box.width(), extent.width(), origin.x()),
                 origin.y());
    // Drawn without copying the page's text.
    const QString shown = QString::fromRawData(text.data(), text.size());

    useFont(label.font);
    const bool fitsHeight = origin.y() >= 0 && origin.y() + extent.height() <= box.height();
    const auto fitsWidth = [&] {
        if (shape)
            return shape->width <= box.width();
        return needsWidth ? extent.width() <= box.width() : label.fitsWidth(text, box.width());
    };
    if (plain && fitsHeight && fitsWidth()) {
        drawText(label, textAt, shown, shape, label.fontColor);
        return;
    }

    const QColor pen = m_pen;
    m_canvas.save();
    m_canvas.clipToRect(QRect(topLeft, box));
    if (!label.transparent) {
        m_canvas.fillRect(QRect(topLeft, box), label.color);
        m_canvas.fillPolygon(
            LabelPainter::backgroundPolygon(box, extent, label.cosAngle, label.sinAngle)
                .translated(topLeft),
            label.color);
        // The outline took the pen; the text is drawn with the pen it left, as on a QPainter.
        m_canvas.setTextColor(label.color);
        m_pen = label.color;
    }
    if (label.text3D)
        drawText(label, textAt + QPoint(label.xOffs, label.yOffs), shown, shape, label.shadowColor);
    drawText(label, textAt, shown, shape, label.fontColor);
    m_canvas.restore();
    // The font is the same after restore (it was set before save); the pen is the one before.
    m_pen = pen;
}
