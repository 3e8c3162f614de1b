#include "labeltextpainter.h"

#include "labelappearance.h"
#include "labelpainter.h"

#include <QPainter>

namespace {

void drawText(QPainter &painter, const LabelAppearance &label, QPoint origin, const QString &text,
              const QColor &color)
{
    painter.setPen(color);
    if (label.angle == 0) {
        painter.drawText(QPointF(origin.x(), origin.y() + label.ascent), text);
        return;
    }
    const QTransform unturned = painter.transform();
    // Counter-clockwise on the page, where y grows downwards.
    painter.setTransform(QTransform::fromTranslate(origin.x(), origin.y()).rotate(-label.angle)
                         * unturned);
    painter.drawText(QPointF(0, label.ascent), text);
    painter.setTransform(unturned);
}

} // namespace

void LabelTextPainter::paint(QPainter &painter, const LabelAppearance &label, QStringView text)
{
    const QSize box(label.width, label.height);
    // Measuring shapes the text: skip it when nothing depends on the width.
    const bool needsWidth = !label.transparent || label.alignment != taLeftJustify
        || label.sinAngle != 0.0 || label.cosAngle != 1.0;
    const QSize extent(needsWidth ? label.textWidth(text) : 0, label.textHeight);
    // The design surface's arithmetic, so a label prints where it was placed.
    const QPoint origin = LabelPainter::textOrigin(box, extent, label.cosAngle, label.sinAngle);

    painter.save();
    painter.setClipRect(QRect(QPoint(0, 0), box), Qt::IntersectClip);
    painter.setFont(label.font);

    if (!label.transparent) {
        painter.fillRect(QRect(QPoint(0, 0), box), label.color);
        painter.setPen(label.color);
        painter.setBrush(label.color);
        painter.drawPolygon(
            LabelPainter::backgroundPolygon(box, extent, label.cosAngle, label.sinAngle));
        painter.setBrush(Qt::NoBrush);
    }

    const int x = LabelPainter::textLeft(label.alignment, box.width(), extent.width(), origin.x());
    // Drawn without copying the page's text.
    const QString shown = QString::fromRawData(text.data(), text.size());
    if (label.text3D)
        drawText(painter, label, QPoint(x + label.xOffs, origin.y() + label.yOffs), shown,
                 label.shadowColor);
    drawText(painter, label, QPoint(x, origin.y()), shown, label.fontColor);
    painter.restore();
}
