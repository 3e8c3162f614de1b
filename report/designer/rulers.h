// The two rulers along the top and the left edge of the design surface.
//
// Ticks lie every 6.6 pixels from pixel 1, counted as a 64-bit position in ten-thousandths of
// a pixel so that no rounding error builds up: every fifth tick falls on a whole pixel (33
// pixels apart) and carries a long mark and a number from 0 up; the others get a short mark.
// The marks are laid out for the ruler panel's outer size (29 pixels across) and drawn on the
// picture inside its border, which clips what falls outside, as the rulers have always looked.
#pragma once

#include <QList>

class QPainter;
class QImage;

namespace Rulers {

inline constexpr qint64 FirstTick = 10000;
inline constexpr qint64 TickStep = 66000;
inline constexpr qint64 PixelUnits = 10000;
// Pixels between two numbers of a ruler: the ruler's unit.
inline constexpr int PixelsPerNumber = int(5 * TickStep / PixelUnits);

struct Tick {
    int position; // pixel along the ruler, rounded to the nearest
    bool numbered; // long mark with a number
    int number; // for numbered ticks, from 0
    bool labelled = true; // a numbered tick shows its number
};

// Below this zoom the short marks (6.6 pixels apart at 100 %) would run together and are left
// out; numbers closer than MinimumNumberPixels show only every second, third ... one.
inline constexpr double ShortMarkZoom = 0.45;
inline constexpr double MinimumNumberPixels = 16.0;

// The ticks of a ruler `length` pixels long that shows the report at `zoom` (screen pixels per
// unit): at 100 % the ticks above; at any other zoom the same ticks of the report's units,
// stretched or shrunk with it.
QList<Tick> ticks(int length, double zoom = 1.0);

// Draws the top ruler on `image` for a panel `panelWidth` wide and `panelHeight` (H) high:
// short marks (r(x), H - 11)-(r(x) + 1, H), long marks from H - 15 with the number at
// (r(x) + 2, H - 22); then a silver line along the image's bottom row.
void drawTopRuler(QImage &image, int panelWidth, int panelHeight, double zoom = 1.0);
// The left ruler for a panel `panelWidth` (W) wide, `panelHeight` high, placed at `panelLeft`:
// short marks (W - 11, r(y))-(W, r(y) + 1), long marks from W - 22 with the number at
// (panelLeft + 5, r(y) + 2); then a silver line along the image's right column.
void drawLeftRuler(QImage &image, int panelWidth, int panelHeight, int panelLeft,
                   double zoom = 1.0);

} // namespace Rulers
