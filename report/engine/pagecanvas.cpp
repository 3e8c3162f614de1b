/*
 * Hands each PageCanvas call unchanged to the caller's QPainter, so previews, printers, PNG and
 * Qt's PDF engine share one drawing path.
 */
#include "pagecanvas.h"

#include <QGlyphRun>
#include <QPainter>

PageCanvas::~PageCanvas() = default;

void PainterCanvas::save()
{
    m_painter.save();
}

void PainterCanvas::restore()
{
    m_painter.restore();
}

QTransform PainterCanvas::transform() const
{
    return m_painter.transform();
}

void PainterCanvas::setTransform(const QTransform &transform)
{
    m_painter.setTransform(transform);
}

void PainterCanvas::clipToRect(const QRect &rect)
{
    // Intersecting keeps any clip already set, so the result lies within both rectangles.
    m_painter.setClipRect(rect, Qt::IntersectClip);
}

void PainterCanvas::fillRect(const QRect &rect, const QColor &color)
{
    m_painter.fillRect(rect, color);
}

void PainterCanvas::fillPolygon(const QPolygon &polygon, const QColor &color)
{
    // The pen is left set to `color` afterwards, and it is also the text colour (setTextColor sets
    // the pen); the brush is reset so later outlines are not filled.
    m_painter.setPen(color);
    m_painter.setBrush(color);
    m_painter.drawPolygon(polygon);
    m_painter.setBrush(Qt::NoBrush);
}

void PainterCanvas::drawImage(const QRect &rect, const QImage &image)
{
    m_painter.drawImage(rect, image);
}

void PainterCanvas::setFont(const QFont &font)
{
    m_painter.setFont(font);
}

void PainterCanvas::setTextColor(const QColor &color)
{
    m_painter.setPen(color);
}

void PainterCanvas::drawGlyphRun(const QPointF &baseline, const QGlyphRun &run)
{
    m_painter.drawGlyphRun(baseline, run);
}

void PainterCanvas::drawText(const QPointF &baseline, const QString &text)
{
    m_painter.drawText(baseline, text);
}
