/*
 * Draws thumbnails of stored pages on demand through PagePainter at a fixed width and keeps them
 * in a QCache keyed by page number. thumbnailSize derives the height from the page's proportions.
 * thumbnail returns a cached image or paints, caches and returns a new one.
 */
#include "thumbnailcache.h"

#include "pagestore.h"

#include <QPainter>

#include <algorithm>
#include <memory>

ThumbnailCache::ThumbnailCache(const TReportEditor &report, const PageStore &pages, int widthPixels,
                               int maxImages)
    : m_painter(report), m_pages(pages), m_widthPixels(std::max(1, widthPixels))
{
    m_images.setMaxCost(std::max(1, maxImages));
}

QSize ThumbnailCache::thumbnailSize() const
{
    const QSize page = m_painter.pageSize();
    // A page side that is zero or negative would divide by zero or give a negative height, so a
    // square is used instead.
    if (page.width() <= 0 || page.height() <= 0)
        return QSize(m_widthPixels, m_widthPixels);
    // The ratio is kept: width 120 on a 595 by 842 page gives 120*842/595 ≈ 169.8, rounded to 170,
    // and never less than 1.
    return QSize(m_widthPixels,
                 std::max(1, qRound(double(m_widthPixels) * page.height() / page.width())));
}

QImage ThumbnailCache::thumbnail(int page)
{
    if (!m_pages.hasPage(page))
        return {};
    if (const QImage *cached = m_images.object(page))
        return *cached;
    const QSize size = thumbnailSize();
    auto image = std::make_unique<QImage>(size, QImage::Format_RGB32);
    image->fill(Qt::white);
    {
        QPainter painter(image.get());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The scale turns page units into pixels, thumbnail width over page width; the max keeps a
        // zero page width from dividing by zero.
        m_painter.paintPage(painter, m_pages.items(page), m_pages.bands(page),
                            double(size.width()) / std::max(1, m_painter.pageSize().width()));
    }
    // QCache owns the image once inserted and may drop it later, so the returned copy is taken
    // first.
    const QImage result = *image;
    m_images.insert(page, image.release());
    return result;
}
