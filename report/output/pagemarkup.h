// PageMarkup: what the markup writers (HTML, SVG) need to show a stored page as the page
// painter draws it: the page size, the band backgrounds and border lines as filled boxes, and
// each label's look, all read from the report when it is made (by Tag, as PagePainter does).
// Positions are page pixels at 96 dpi; the writers give them in points or as SVG user units.
//
// Fonts are named by family with a generic fallback, so that a reader without the family shows
// the text in a similar one. Pictures are embedded as PNG data URIs; a picture printed on many
// pages (a logo) is encoded once.
#pragma once

#include "labelappearance.h"
#include "panelp.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

class TPStore;
class TReportEditor;

class PageMarkup {
public:
    explicit PageMarkup(const TReportEditor &report);

    QSize pageSize() const { return m_pageSize; }

    struct Box {
        QRect rect;
        QColor color;
    };
    // The band backgrounds (white ones left out: the page is white) and border lines of a page,
    // in drawing order.
    QList<Box> bandBoxes(const TPStore &bands) const;

    // The look of the label with `tag`; nullptr when no label has it (the item is not drawn).
    const LabelAppearance *label(int tag) const;
    const QHash<int, LabelAppearance> &labels() const { return m_labels; }

    // The left edge of a text within its label, as the page painter places it (alignment and
    // angle), and the top of its text cell.
    static QPoint textOrigin(const LabelAppearance &label, QStringView text);
    // The font size in pixels.
    static double fontPixels(const QFont &font);
    // "'Family', generic": the family quoted (characters that could end the quotes dropped),
    // then serif, monospace or sans-serif.
    static QString fontFamilies(const QFont &font);
    // "#rrggbb".
    static QString colorName(const QColor &color);
    // A number as CSS and SVG take it: "12", "7.5".
    static QString number(double value);

    // `text` with the characters XML cannot hold (control characters but tab and line breaks,
    // lone surrogates, U+FFFE and U+FFFF) replaced by U+FFFD, so that a text from the data
    // keeps the file well-formed.
    static QString xmlText(const QString &text);

    // "data:image/png;base64,...".
    QByteArray dataUrl(const QImage &picture);

private:
    struct BandLook {
        TBandSettings settings;
        int width = 0;
        int height = 0;
        QColor color;
    };

    QSize m_pageSize;
    QHash<int, LabelAppearance> m_labels; // by Tag, the last label with it
    QHash<int, BandLook> m_bands; // by Tag, the first band with it
    QHash<qint64, QByteArray> m_encoded; // by the picture's cache key
};
