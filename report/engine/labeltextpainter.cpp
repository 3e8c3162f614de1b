#include "labeltextpainter.h"

#include "labelappearance.h"
#include "labelpainter.h"
#include "shapedtextcache.h"

#include <QGlyphRun>
#include <QPainter>

void LabelTextPainter::paint(QPainter &painter, const LabelAppearance &label, QStringView text)
{
    LabelTextPainter(painter).paint(label, QPoint(0, 0), text);
}

void LabelTextPainter::useFont(const QFont &font)
{
    // Labels of one look share their appearance, so most changes are caught by address.
    if (m_font == &font || (m_font && *m_font == font)) {
        m_font = &font;
        return;
    }
    m_painter.setFont(font);
    m_font = &font;
}

void LabelTextPainter::usePen(const QColor &color)
{
    if (m_pen.isValid() && m_pen == color)
        return;
    m_painter.setPen(color);
    m_pen = color;
}

void LabelTextPainter::drawText(const LabelAppearance &label, QPoint origin, const QString &text,
                                const ShapedTextCache::Shape *shape, const QColor &color)
{
    usePen(color);
    if (shape) {
        const QPointF baseline(origin.x(), origin.y() + label.ascent);
        for (const QGlyphRun &run : shape->runs)
            m_painter.drawGlyphRun(baseline, run);
        return;
    }
    if (label.angle == 0) {
        m_painter.drawText(QPointF(origin.x(), origin.y() + label.ascent), text);
        return;
    }
    const QTransform unturned = m_painter.transform();
    // Counter-clockwise on the page, where y grows downwards.
    m_painter.setTransform(QTransform::fromTranslate(origin.x(), origin.y()).rotate(-label.angle)
                           * unturned);
    m_painter.drawText(QPointF(0, label.ascent), text);
    m_painter.setTransform(unturned);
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
    m_painter.save();
    m_painter.setClipRect(QRect(topLeft, box), Qt::IntersectClip);
    if (!label.transparent) {
        m_painter.fillRect(QRect(topLeft, box), label.color);
        m_painter.setPen(label.color);
        m_painter.setBrush(label.color);
        m_painter.drawPolygon(
            LabelPainter::backgroundPolygon(box, extent, label.cosAngle, label.sinAngle)
                .translated(topLeft));
        m_painter.setBrush(Qt::NoBrush);
        m_pen = label.color;
    }
    if (label.text3D)
        drawText(label, textAt + QPoint(label.xOffs, label.yOffs), shown, shape, label.shadowColor);
    drawText(label, textAt, shown, shape, label.fontColor);
    m_painter.restore();
    // The font is the same after restore (it was set before save); the pen is the one before.
    m_pen = pen;
}
