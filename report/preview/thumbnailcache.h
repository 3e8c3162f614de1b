// ThumbnailCache: small pictures of the stored pages for the preview's thumbnail panel.
//
// A thumbnail is drawn through PagePainter, like every other view of a page, the first time it
// is asked for, and kept in a cache bounded by a number of images: a run of 20,000 pages never
// holds more than maxImages() thumbnails (about 80 KB each at the default width); the ones not
// used for longest are dropped and drawn again when they come back into view.
//
// The cache reads the report and the page store but owns neither: both must outlive it.
#pragma once

#include "pagepainter.h"

#include <QCache>
#include <QImage>

class PageStore;
class TReportEditor;

class ThumbnailCache {
public:
    static constexpr int DefaultWidthPixels = 120;
    static constexpr int DefaultMaxImages = 200;

    ThumbnailCache(const TReportEditor &report, const PageStore &pages,
                   int widthPixels = DefaultWidthPixels, int maxImages = DefaultMaxImages);

    // Page `page` (from 0) drawn widthPixels() wide; a null image when the page is not stored.
    QImage thumbnail(int page);
    // The size of every thumbnail, the page's proportions kept.
    QSize thumbnailSize() const;

    bool contains(int page) const { return m_images.contains(page); }
    int count() const { return int(m_images.count()); }
    int maxImages() const { return int(m_images.maxCost()); }
    int widthPixels() const { return m_widthPixels; }
    void clear() { m_images.clear(); }

private:
    PagePainter m_painter;
    const PageStore &m_pages;
    int m_widthPixels;
    QCache<int, QImage> m_images; // cost 1 per image: the bound counts images
};
