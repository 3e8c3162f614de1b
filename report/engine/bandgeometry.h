// BandGeometry: where a printed band's background and border lines go on a page drawn at a
// scale, in device pixels (page pixels times sx horizontally and sy vertically).
//
// The arithmetic is fixed, rounding included (half to even), so that a page drawn at
// any zoom lands on the same pixels: the background runs from the page's left edge to the
// band's Width and from its top to its bottom. Each border side is one or two rectangles
// outlined with a pen of the side's width; the second rectangle of a double line (style 1)
// lies the pen width further inside the band. Sides come in the order Top, Bottom, Left,
// Right. Rectangles keep their corners as computed, so right may be less than left and
// bottom less than top; rasterise() turns one into the pixels it covers.
#pragma once

#include "panelp.h"

#include <QList>
#include <QRect>

class TRepEdit;

struct BorderRectangle {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int penWidth = 1;

    friend bool operator==(const BorderRectangle &, const BorderRectangle &) = default;
};

// The pixels a border rectangle covers: the outline drawn with the pen, and the inside that
// the band colour fills (empty when the outline covers everything).
struct BorderPixels {
    QRect outline; // the outline's outer bounds; the inside is painted over it
    QRect inside;
};

class BandGeometry {
public:
    // Round half to even; values far beyond any page (and NaN) are clamped.
    static int roundHalfToEven(double value);

    // The band colour's rectangle for a band printed at `top` (page pixels), right and bottom
    // edges excluded.
    static QRect background(int top, int width, int height, double sx, double sy);
    // The border rectangles of every side in the band's Borders.
    static QList<BorderRectangle> borders(const TBandSettings &settings, int top, int width,
                                          int height, double sx, double sy);

    // A rectangle given by two corners, drawn with a pen of its width: like the platform's
    // rectangle, the outline's centre runs through the pixels left .. right - 1 and
    // top .. bottom - 1 (corners normalised first; a rectangle with no width or height still
    // covers one pixel), and a wider pen grows around that line, the odd pixel towards the
    // top and left. A pen width below 1 draws as 1.
    static BorderPixels rasterise(const BorderRectangle &rectangle);
};
