// PageLook: how the items and bands of a stored page look, read from the report once: each
// label's look and each band's settings by Tag, and the page size. Every output that draws a
// page (PagePainter for the preview, printer, PDF and PNG; PageMarkup for HTML and SVG) places
// band boxes and pictures through it, so they cannot drift apart.
//
// An item whose Tag matches no label and a band entry whose Tag matches no band are not drawn.
// The report must not change while a PageLook read from it is in use.
#pragma once

#include "labelappearance.h"
#include "panelp.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

class TPStore;
class TReportEditor;
class TStore;

class PageLook {
public:
    explicit PageLook(const TReportEditor &report);

    // The page in page pixels: the report's Width x Height.
    QSize pageSize() const { return m_pageSize; }

    // The look of the label with `tag`; nullptr when no label has it.
    const LabelAppearance *label(int tag) const;
    const QHash<int, LabelAppearance> &labels() const { return m_labels; }

    struct Box {
        QRect rect;
        QColor color;
    };
    // The band backgrounds and border lines of a page in drawing order, in units of sx, sy
    // per page pixel. White backgrounds are left out: the page is white already, and on a PDF
    // each fill would be written out.
    QList<Box> bandBoxes(const TPStore &bands, double sx, double sy) const;

    struct Picture {
        QRect rect; // the item's position, its label's size
        QImage image;
    };
    // The picture items of a page back to front: a later picture lies behind an earlier one, as
    // each new picture control went behind the others.
    QList<Picture> pictures(const TStore &items) const;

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
};
