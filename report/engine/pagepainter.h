// PagePainter: draws a stored page onto any QPainter at any scale — the preview at a zoom, a
// printer, a QImage — or onto any other PageCanvas, such as the PDF page writer's. It is the one
// routine every output that draws pages uses.
//
// A page is drawn in three layers: the white page with the band backgrounds and borders
// (DrawPageBands), then the picture items, each stretched to its label's Width x Height at the
// item's position (a later picture lies behind an earlier one, as each new picture control
// went behind the others), then the text items in store order, each painted like its label
// (LabelTextPainter). Looks are read from the report by Tag: an item whose Tag matches no label
// and a band entry whose Tag matches no band are not drawn.
//
// Coordinates: the page's top left corner is the painter's origin, and one page pixel is
// `scale` painter units. Band geometry is computed in painter units with fixed
// rounding (BandGeometry); texts and pictures are drawn through a scaling transform, so vector
// devices keep text as text. Text is measured on the 96-dpi device whatever the target.
//
// The painter caches each label's look when it is built: the report must not change while a
// PagePainter drawing its pages is alive. It also keeps the glyphs of the texts it has drawn
// (ShapedTextCache), so one PagePainter serves one thread at a time; it may be built on
// another thread than the one that draws with it.
#pragma once

#include "pagelook.h"
#include "shapedtextcache.h"

#include <QSize>

#include <memory>

class PageCanvas;
class QPainter;
class TPStore;
class TReportEditor;
class TStore;

class PagePainter {
public:
    explicit PagePainter(const TReportEditor &report);

    // The page in page pixels: the report's Width x Height.
    QSize pageSize() const { return m_look.pageSize(); }
    // The page in painter units at a scale, rounded as band edges are.
    QSize scaledPageSize(double scale) const;

    // White page, bands, pictures and texts.
    void paintPage(QPainter &painter, const TStore &items, const TPStore &bands,
                   double scale) const;
    void paintPage(PageCanvas &canvas, const TStore &items, const TPStore &bands,
                   double scale) const;
    // Builds a PagePainter for one page; keep one instead when drawing many pages.
    static void paintPage(QPainter &painter, const TReportEditor &report, const TStore &items,
                          const TPStore &bands, double scale);

    // The band backgrounds and borders of a page, in painter units at sx, sy, on the white page:
    // a white background is not painted again.
    void DrawPageBands(PageCanvas &canvas, const TPStore &bands, double sx, double sy) const;
    // The picture items, then the text items.
    void drawItems(PageCanvas &canvas, const TStore &items, double scale) const;

    // Loads the fonts of every label and shapes a character in each, so that the first page
    // drawn does not wait for that; an output calls it while the run opens its data.
    void prepareFonts() const;

    // Whether texts are drawn from the glyph cache (the default) or shaped by QPainter each
    // time they are drawn; the cache, null when off.
    void setShapingCache(bool enabled);
    const ShapedTextCache *shapingCache() const { return m_shapes.get(); }

private:
    PageLook m_look;
    // Keyed by the addresses of the looks in m_look, which never changes after construction.
    std::unique_ptr<ShapedTextCache> m_shapes = std::make_unique<ShapedTextCache>();
};
