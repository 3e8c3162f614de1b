// LabelTextPainter: draws one printed label — background, turned text, shadow — in the
// label's own coordinates (0, 0 is its top left corner; the caller translates), clipped to its
// Width x Height as a control is.
//
// The arithmetic is the design surface's (LabelPainter), so a label prints as it was laid
// out. With W x H the label's size, cx = W div 2 and cy = H div 2, tw and th the text's width and
// height, and Trunc cutting towards zero:
//   - the text's top left corner (the point it turns about) is
//     x = cx - Trunc(tw/2 cos) - Trunc(th/2 sin),  y = cy + Trunc(tw/2 sin) - Trunc(th/2 cos),
//     which puts the middle of the turned text on the middle of the label;
//   - a label that is not transparent fills its rectangle with its colour, and the turned text
//     box widened by 7 and heightened by 5 about the centre;
//   - alignment then sets x: left 0, right W - tw, centred keeps it; y stays;
//   - a Text3D label writes the text in ShadowColor at (x + XOffs, y + YOffs) first;
//   - the text is written at (x, y) in the font's colour, turned by the angle.
// The text stays text on vector devices (a PDF's text is selectable).
#pragma once

#include <QStringView>

class QPainter;
struct LabelAppearance;

class LabelTextPainter {
public:
    static void paint(QPainter &painter, const LabelAppearance &label, QStringView text);
};
