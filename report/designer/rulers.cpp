#include "rulers.h"

#include <QFont>
#include <QImage>
#include <QPainter>

namespace Rulers {

namespace {

// Rounded to the nearest pixel; no tick falls on a half.
int roundedPixel(qint64 units)
{
    return int((units + PixelUnits / 2) / PixelUnits);
}

// A rectangle from (left, top) to (right, bottom), right and bottom excluded, filled black.
void fillMark(QPainter &painter, int left, int top, int right, int bottom)
{
    painter.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), Qt::black);
}

QFont rulerFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(6);
    return font;
}

} // namespace

QList<Tick> ticks(int length)
{
    QList<Tick> result;
    int number = 0;
    for (qint64 p = FirstTick; p < qint64(length) * PixelUnits; p += TickStep) {
        const bool whole = p % PixelUnits == 0;
        result.append({roundedPixel(p), whole, whole ? number : -1});
        if (whole)
            ++number;
    }
    return result;
}

void drawTopRuler(QImage &image, int panelWidth, int panelHeight)
{
    QPainter painter(&image);
    painter.setFont(rulerFont());
    painter.setPen(Qt::black);
    const int h = panelHeight;
    for (const Tick &tick : ticks(panelWidth)) {
        const int x = tick.position;
        if (!tick.numbered) {
            fillMark(painter, x, h - 11, x + 1, h);
            continue;
        }
        fillMark(painter, x, h - 15, x + 1, h);
        painter.drawText(QRect(x + 2, h - 22, 40, 20), Qt::AlignLeft | Qt::AlignTop,
                         QString::number(tick.number));
    }
    painter.fillRect(QRect(0, h - 1, image.width(), 1), QColor(192, 192, 192));
}

void drawLeftRuler(QImage &image, int panelWidth, int panelHeight, int panelLeft)
{
    QPainter painter(&image);
    painter.setFont(rulerFont());
    painter.setPen(Qt::black);
    const int w = panelWidth;
    for (const Tick &tick : ticks(panelHeight)) {
        const int y = tick.position;
        if (!tick.numbered) {
            fillMark(painter, w - 11, y, w, y + 1);
            continue;
        }
        fillMark(painter, w - 22, y, w, y + 1);
        painter.drawText(QRect(panelLeft + 5, y + 2, 40, 20), Qt::AlignLeft | Qt::AlignTop,
                         QString::number(tick.number));
    }
    painter.fillRect(QRect(image.width() - 1, 0, 1, image.height()), QColor(192, 192, 192));
}

} // namespace Rulers
