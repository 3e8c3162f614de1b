// LabelTextPainter: draws printed labels — background, turned text, shadow — each at the top
// left corner it is given, clipped to its Width x Height as a control is.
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
// The text stays text on vector devices (a PDF's text is selectable). It draws on a PageCanvas,
// so a QPainter and the PDF page writer get the same calls.
//
// A page holds thousands of labels, and on a PDF every change of the painter's state is written
// out. So one LabelTextPainter draws all labels of a page: it changes the font and the pen only
// when a label needs different ones, and it saves the painter's state and clips only for a label
// whose drawing could leave its rectangle (turned, filled, shadowed, or a text wider or taller
// than the label). Between labels the painter keeps the font and pen of the last label.
//
// Given a ShapedTextCache, unturned texts are drawn as the glyph runs it keeps (shaped once per
// text and font) and their widths come from it; without one, or for turned, underlined and
// struck-out texts, the canvas shapes the text itself.
#pragma once

#include "shapedtextcache.h"

#include <QColor>
#include <QPoint>
#include <QStringView>

class PageCanvas;
class QFont;
class QPainter;
class QString;
struct LabelAppearance;

class LabelTextPainter {
public:
    explicit LabelTextPainter(PageCanvas &canvas, ShapedTextCache *shapes = nullptr)
        : m_canvas(canvas), m_shapes(shapes)
    {
    }

    // Draws `text` as `label` with the label's top left corner at `topLeft`.
    void paint(const LabelAppearance &label, QPoint topLeft, QStringView text);

    // Draws one label with its top left corner at the painter's origin.
    static void paint(QPainter &painter, const LabelAppearance &label, QStringView text);

private:
    void useFont(const QFont &font);
    void usePen(const QColor &color);
    // `shape`: the text's glyphs, else QPainter shapes it.
    void drawText(const LabelAppearance &label, QPoint origin, const QString &text,
                  const ShapedTextCache::Shape *shape, const QColor &color);
    bool usesShapes(const LabelAppearance &label) const;

    PageCanvas &m_canvas;
    ShapedTextCache *m_shapes;
    const QFont *m_font = nullptr; // the last font set, owned by a label's appearance
    QColor m_pen; // invalid until the first pen is set
};
