// LabelAppearance: everything that decides how a printed label looks, taken from the report's
// label when a page is drawn (the page store keeps only texts and positions).
//
// Built once per label and reused for every item of that label on every page: the font is
// converted and measured once. Text extents follow the 96-dpi measuring device, so a page lays
// out alike on a QImage, the screen and a PDF. The text cell is measured as the design surface
// measures it (LabelPainter::textSize): advance width and ascent + descent, each rounded up to
// whole pixels; the baseline lies the font's ascent below the cell's top.
#pragma once

#include "customcontrol.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QList>

#include <optional>

class TRepLabel;

struct LabelAppearance {
    int width = 0;
    int height = 0;
    int angle = 0; // degrees, counter-clockwise
    double cosAngle = 1.0;
    double sinAngle = 0.0;
    QFont font;
    QColor fontColor;
    qreal ascent = 0;
    int textHeight = 0; // ascent + descent, rounded up
    bool transparent = true;
    QColor color; // the background, when not transparent
    TAlignment alignment = taLeftJustify;
    bool text3D = false;
    int xOffs = 0;
    int yOffs = 0;
    QColor shadowColor;
    std::optional<QFontMetricsF> metrics; // of `font` on the 96-dpi device, set by setFont

    // The label's size, font, colours, alignment and shadow; the angle through setAngle.
    static LabelAppearance fromLabel(const TRepLabel &label);

    // Sets the angle and its cosine and sine (the cosine of 90 degrees is a tiny number, not 0,
    // as the Windows version computes it).
    void setAngle(int degrees);
    // Sets the font and measures it.
    void setFont(const TFont &reportFont);
    // The advance width of `text`, rounded up to whole pixels.
    int textWidth(QStringView text) const;
    // Whether textWidth(text) <= width. Measuring shapes the text, which costs about as much
    // as drawing it; a Latin-1 text that is clearly narrower than `width` by the sum of its
    // characters' advances is answered without shaping.
    bool fitsWidth(QStringView text, int width) const;

private:
    // The advance of each Latin-1 character, measured on first use.
    mutable QList<qreal> m_latin1Advances;
};
