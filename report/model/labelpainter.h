// LabelPainter: how a label draws what it stands for — its picture, background polygon, shadow
// and text turned by its angle.
//
// The arithmetic is the label's own and must not drift: the text cell is measured unturned
// (advance width and ascent + descent at 96 dpi, in whole pixels rounded up), its top-left
// origin is placed so that the middle of the turned text falls on the middle of the box, and
// the background is the text box widened by 7 and heightened by 5, turned the same way and
// cut at the last pixel row. Halves are cut towards zero one term at a time, so the rounding
// of every corner is fixed. Boxes are in the painter's coordinates with (0, 0) at the label's
// top-left; a caller that draws a label elsewhere translates the painter.
#pragma once

#include "customcontrol.h"

#include <QPoint>
#include <QPolygon>
#include <QSize>

class QFont;
class QPainter;
class TRepLabel;

class LabelPainter {
public:
    // Width (advance) and height (ascent + descent) of `text` in `font`, unturned, in whole
    // pixels at 96 dpi.
    static QSize textSize(const QFont &font, const QString &text);

    // The top-left of the unturned text cell: with cx = W div 2, cy = H div 2,
    // x0 = cx - trunc(tw/2 cos) - trunc(th/2 sin), y0 = cy + trunc(tw/2 sin) - trunc(th/2 cos).
    static QPoint textOrigin(const QSize &box, const QSize &text, double cosAngle, double sinAngle);

    // The four corners of the background, clockwise from the start of the text's top edge;
    // no y below box height - 1.
    static QPolygon backgroundPolygon(const QSize &box, const QSize &text, double cosAngle,
                                      double sinAngle);

    // Where the text line starts: 0 for left, box width - text width for right (negative when
    // the text is wider than the box), originX for centre.
    static int textLeft(TAlignment alignment, int boxWidth, int textWidth, int originX);

    // Draws `text` with its cell's top-left at `origin`, turned `angle` degrees
    // counter-clockwise about that point.
    static void drawTurnedText(QPainter &painter, const QPoint &origin, int angle,
                               const QFont &font, const QColor &color, const QString &text);

    // Everything of the label but its control background, for `text` in the box (0, 0, box):
    // the stretched picture, the background polygon unless Transparent, the shadow when Text3D
    // and the text in the font's colour.
    static void paint(QPainter &painter, const TRepLabel &label, const QString &text,
                      const QSize &box);
};
