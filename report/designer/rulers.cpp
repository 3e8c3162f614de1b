/*
 * Works out where a ruler's ticks fall at a given zoom and paints them as filled one-pixel marks
 * with small numbers. ticks() does all the arithmetic in 64-bit ten-thousandths of a pixel and
 * rounds each tick only when it is stored. The two draw functions take the same tick list and
 * differ only in orientation, mark length and where the number goes.
 */
#include "rulers.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace Rulers {

namespace {

// Rounded to the nearest pixel; no tick falls on a half.
int roundedPixel(qint64 units)
{
    // Halves round up: 76000 units (7.6 pixels) gives (76000 + 5000) / 10000 = 8.
    return int((units + PixelUnits / 2) / PixelUnits);
}

// A rectangle from (left, top) to (right, bottom), right and bottom excluded, filled black.
void fillMark(QPainter &painter, int left, int top, int right, int bottom)
{
    // QRect's two-point form includes its bottom-right corner, hence the minus one on each side.
    painter.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), Qt::black);
}

QFont rulerFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(6);
    return font;
}

} // namespace

QList<Tick> ticks(int length, double zoom)
{
    // At 100 % every fifth tick falls on a whole pixel; at any zoom it is every fifth that
    // carries a number.
    const qint64 step = qRound64(TickStep * zoom);
    const double numberPixels = PixelsPerNumber * zoom;
    // At 25 % numbers are 33 × 0.25 = 8.25 pixels apart, so numberEvery = ceil(16 / 8.25) = 2 and
    // only 0, 2, 4 … are labelled.
    const int numberEvery = numberPixels < MinimumNumberPixels
        ? int(std::ceil(MinimumNumberPixels / numberPixels))
        : 1;
    const bool shortMarks = zoom >= ShortMarkZoom;
    QList<Tick> result;
    int index = 0;
    // FirstTick is not scaled, so the first tick stays at pixel 1 at every zoom. index also counts
    // the skipped short ticks, which keeps number = index / 5 right at every zoom.
    for (qint64 p = FirstTick; p < qint64(length) * PixelUnits; p += step, ++index) {
        const bool numbered = index % 5 == 0;
        if (!numbered && !shortMarks)
            continue;
        const int number = numbered ? index / 5 : -1;
        result.append({roundedPixel(p), numbered, number, numbered && number % numberEvery == 0});
    }
    return result;
}

void drawTopRuler(QImage &image, int panelWidth, int panelHeight, double zoom)
{
    QPainter painter(&image);
    painter.setFont(rulerFont());
    painter.setPen(Qt::black);
    const int h = panelHeight;
    for (const Tick &tick : ticks(panelWidth, zoom)) {
        const int x = tick.position;
        if (!tick.numbered) {
            fillMark(painter, x, h - 11, x + 1, h);
            continue;
        }
        fillMark(painter, x, h - 15, x + 1, h);
        if (tick.labelled)
            painter.drawText(QRect(x + 2, h - 22, 40, 20), Qt::AlignLeft | Qt::AlignTop,
                             QString::number(tick.number));
    }
    // The silver line is placed at row h - 1 of the panel height and runs across the image's full
    // width.
    painter.fillRect(QRect(0, h - 1, image.width(), 1), QColor(192, 192, 192));
}

void drawLeftRuler(QImage &image, int panelWidth, int panelHeight, int panelLeft, double zoom)
{
    QPainter painter(&image);
    painter.setFont(rulerFont());
    painter.setPen(Qt::black);
    const int w = panelWidth;
    for (const Tick &tick : ticks(panelHeight, zoom)) {
        const int y = tick.position;
        if (!tick.numbered) {
            fillMark(painter, w - 11, y, w, y + 1);
            continue;
        }
        fillMark(painter, w - 22, y, w, y + 1);
        if (tick.labelled)
            painter.drawText(QRect(panelLeft + 5, y + 2, 40, 20), Qt::AlignLeft | Qt::AlignTop,
                             QString::number(tick.number));
    }
    painter.fillRect(QRect(image.width() - 1, 0, 1, image.height()), QColor(192, 192, 192));
}

} // namespace Rulers
