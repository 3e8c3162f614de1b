/*
 * Computes and draws a report label. textSize measures the unturned text, and textOrigin and
 * backgroundPolygon place the text cell and its background from the box centre and the angle's
 * cosine and sine. textLeft picks where the line starts from the alignment. paint calls them and
 * draws the picture, background, shadow and text in that order, each over the one before.
 */
#include "labelpainter.h"

#include "replabel.h"

#include <QPainter>
#include <QtMath>

#include <cmath>

namespace {

// trunc(length x 0.5 x factor): half a length along a turned axis, cut towards zero.
int halfAlong(int length, double factor)
{
    // For length 11 and factor -0.5: 11 x 0.5 x -0.5 = -2.75, which gives -2, not -3.
    return int(std::trunc(length * 0.5 * factor));
}

} // namespace

QSize LabelPainter::textSize(const QFont &font, const QString &text)
{
    const QFontMetricsF metrics = fontMetrics96(font);
    return QSize(qCeil(metrics.horizontalAdvance(text)),
                 qCeil(metrics.ascent() + metrics.descent()));
}

QPoint LabelPainter::textOrigin(const QSize &box, const QSize &text, double cosAngle,
                                double sinAngle)
{
    // With box 100x40 and text 50x10, angle 0 puts the origin at (25, 15). At 90 degrees (cos 0,
    // sin 1) it is (45, 45), and the 50-wide cell turned up from there is centred on (50, 20).
    const int cx = box.width() / 2;
    const int cy = box.height() / 2;
    return QPoint(cx - halfAlong(text.width(), cosAngle) - halfAlong(text.height(), sinAngle),
                  cy + halfAlong(text.width(), sinAngle) - halfAlong(text.height(), cosAngle));
}

QPolygon LabelPainter::backgroundPolygon(const QSize &box, const QSize &text, double cosAngle,
                                         double sinAngle)
{
    const int cx = box.width() / 2;
    const int cy = box.height() / 2;
    const int wide = text.width() + 7;
    const int high = text.height() + 5;
    const int a = halfAlong(wide, cosAngle);
    const int b = halfAlong(high, sinAngle);
    const int c = halfAlong(wide, sinAngle);
    const int d = halfAlong(high, cosAngle);
    // At angle 0, with box 100x40 and text 50x10: wide is 57, high is 15, and the corners are (22,
    // 13), (78, 13), (78, 27), (22, 27).
    const int lowest = box.height() - 1;
    QPolygon polygon;
    polygon << QPoint(cx - a - b, std::min(cy + c - d, lowest))
            << QPoint(cx + a - b, std::min(cy - c - d, lowest))
            << QPoint(cx + a + b, std::min(cy - c + d, lowest))
            << QPoint(cx - a + b, std::min(cy + c + d, lowest));
    return polygon;
}

int LabelPainter::textLeft(TAlignment alignment, int boxWidth, int textWidth, int originX)
{
    switch (alignment) {
    case taRightJustify:
        return boxWidth - textWidth;
    case taCenter:
        return originX;
    case taLeftJustify:
        break;
    }
    return 0;
}

void LabelPainter::drawTurnedText(QPainter &painter, const QPoint &origin, int angle,
                                  const QFont &font, const QColor &color, const QString &text)
{
    painter.save();
    painter.translate(origin);
    // Screen y grows downwards, so a counter-clockwise turn is a negative Qt rotation.
    if (angle != 0)
        painter.rotate(-angle);
    painter.setFont(font);
    painter.setPen(color);
    // The baseline sits at the ascent, so origin is the cell's top-left, not the baseline; save
    // and restore leave the caller's painter state unchanged.
    painter.drawText(QPointF(0, fontMetrics96(font).ascent()), text);
    painter.restore();
}

void LabelPainter::paint(QPainter &painter, const TRepLabel &label, const QString &text,
                         const QSize &box)
{
    if (!label.Pic().isEmpty())
        painter.drawImage(QRect(QPoint(0, 0), box), label.Pic().image());

    const QFont font = label.Font().toQFont();
    const QSize extent = textSize(font, text);
    const QPoint origin = textOrigin(box, extent, label.FCosAngle, label.FSinAngle);

    if (!label.Transparent()) {
        const QColor background = toQColor(label.Color());
        painter.save();
        // No antialiasing and a cosmetic pen in the background colour, so the edges of the fill
        // fall on whole pixels.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(background, 0));
        painter.setBrush(background);
        painter.drawPolygon(backgroundPolygon(box, extent, label.FCosAngle, label.FSinAngle));
        painter.restore();
    }

    const int x = textLeft(label.AlignMent(), box.width(), extent.width(), origin.x());
    // The shadow is drawn first, shifted by XOffs and YOffs, so the main text covers it.
    if (label.Text3D) {
        drawTurnedText(painter, QPoint(x + label.XOffs, origin.y() + label.YOffs), label.Angle(),
                       font, toQColor(label.ShadowColor, clBlack), text);
    }
    drawTurnedText(painter, QPoint(x, origin.y()), label.Angle(), font,
                   toQColor(label.Font().Color(), clWindowText), text);
}
