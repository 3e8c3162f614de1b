// PageMarkup: what the markup writers (HTML, SVG) need to show a stored page as the page
// painter draws it: the band boxes and pictures placed by the same PageLook, each text with the
// place the painter gives it, and the CSS/SVG spelling of fonts, colours and numbers.
// Positions are page pixels at 96 dpi; the writers give them in points or as SVG user units.
//
// Fonts are named by family with a generic fallback, so that a reader without the family shows
// the text in a similar one. Pictures are embedded as PNG data URIs; a picture printed on many
// pages (a logo) is encoded once.
#pragma once

#include "pagelook.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QString>

class TStore;

class PageMarkup {
public:
    explicit PageMarkup(const TReportEditor &report) : m_look(report) { }

    QSize pageSize() const { return m_look.pageSize(); }
    const QHash<int, LabelAppearance> &labels() const { return m_look.labels(); }

    // The band backgrounds and border lines of a page, in drawing order.
    QList<PageLook::Box> bandBoxes(const TPStore &bands) const
    {
        return m_look.bandBoxes(bands, 1, 1);
    }
    // The pictures, back to front.
    QList<PageLook::Picture> pictures(const TStore &items) const { return m_look.pictures(items); }

    struct Text {
        int tag;
        QPoint topLeft; // of the label's box
        const LabelAppearance *label;
        QString text; // made safe for XML
        QPoint origin; // where the text starts within the box, as the page painter puts it
    };
    // The text items of a page in store order.
    QList<Text> texts(const TStore &items) const;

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
    // The left edge of a text within its label, as the page painter places it (alignment and
    // angle), and the top of its text cell.
    static QPoint textOrigin(const LabelAppearance &label, QStringView text);

    PageLook m_look;
    QHash<qint64, QByteArray> m_encoded; // by the picture's cache key
};
