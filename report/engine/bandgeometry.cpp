#include "bandgeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Far beyond any page, small enough that sums of a few such values stay in range.
constexpr double CoordinateLimit = 1 << 28;

} // namespace

int BandGeometry::roundHalfToEven(double value)
{
    if (std::isnan(value))
        return 0;
    // nearbyint rounds in the current mode, which is to nearest, halves to even.
    return int(std::nearbyint(std::clamp(value, -CoordinateLimit, CoordinateLimit)));
}

QRect BandGeometry::background(int top, int width, int height, double sx, double sy)
{
    const int y0 = roundHalfToEven(top * sy);
    const int y1 = roundHalfToEven((double(top) + height) * sy);
    const int x1 = roundHalfToEven(width * sx);
    return QRect(QPoint(0, y0), QPoint(x1 - 1, y1 - 1));
}

QList<BorderRectangle> BandGeometry::borders(const TBandSettings &settings, int top, int width,
                                             int height, double sx, double sy)
{
    // In double: widths and positions come from files and may be anything.
    const double y = top;
    const double w = width;
    const double h = height;
    const int right = roundHalfToEven(w * sx);
    const int yTop = roundHalfToEven(y * sy);
    const int yBottom = roundHalfToEven((y + h) * sy);

    QList<BorderRectangle> rectangles;
    if (settings.hasBorder(pbTop)) {
        const int pw = settings.TopWidth;
        rectangles.append({0, yTop, right, yTop + 1, pw});
        if (settings.TopStyle == 1) {
            const int second = roundHalfToEven((y + pw) * sy);
            rectangles.append({0, second + 1, right, second + 2, pw});
        }
    }
    if (settings.hasBorder(pbBottom)) {
        const int pw = settings.BottomWidth;
        rectangles.append({0, yBottom, right, yBottom - 1, pw});
        if (settings.BottomStyle == 1) {
            const int second = roundHalfToEven((y + h - pw) * sy);
            rectangles.append({0, second - 1, right, second - 2, pw});
        }
    }
    if (settings.hasBorder(pbLeft)) {
        const int pw = settings.LeftWidth;
        rectangles.append({0, yTop, 1, yBottom, pw});
        if (settings.LeftStyle == 1) {
            // The second line's left edge is deliberately unscaled (its right edge is scaled):
            // stored reports have always drawn it there.
            rectangles.append({int(std::clamp(double(pw) + 1, -CoordinateLimit, CoordinateLimit)),
                               yTop, roundHalfToEven(pw * sx) + 2, yBottom, pw});
        }
    }
    if (settings.hasBorder(pbRight)) {
        const int pw = settings.RightWidth;
        rectangles.append({right - 1, yTop, right, yBottom, pw});
        if (settings.RightStyle == 1) {
            const int second = roundHalfToEven((w - pw) * sx);
            rectangles.append({second - 1, yTop, second - 2, yBottom, pw});
        }
    }
    return rectangles;
}

BorderPixels BandGeometry::rasterise(const BorderRectangle &rectangle)
{
    const int left = std::min(rectangle.left, rectangle.right);
    const int top = std::min(rectangle.top, rectangle.bottom);
    // The last pixel column and row the outline's centre runs through.
    const int lastColumn = std::max(left, std::max(rectangle.left, rectangle.right) - 1);
    const int lastRow = std::max(top, std::max(rectangle.top, rectangle.bottom) - 1);

    const int pen = std::clamp(rectangle.penWidth, 1, int(CoordinateLimit));
    const int outwards = pen / 2; // to the top and left of the centre pixel
    const int inwards = (pen - 1) / 2;

    BorderPixels pixels;
    pixels.outline = QRect(QPoint(left - outwards, top - outwards),
                           QPoint(lastColumn + inwards, lastRow + inwards));
    pixels.inside = QRect(QPoint(left + inwards + 1, top + inwards + 1),
                          QPoint(lastColumn - outwards - 1, lastRow - outwards - 1));
    return pixels;
}
