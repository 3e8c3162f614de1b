/*
 * Reads the report once into two hashes keyed by Tag, one of label looks and one of band looks. It
 * then turns a stored page's band entries into filled boxes and its picture items into placed
 * images for the page outputs to draw.
 */
#include "pagelook.h"

#include "bandgeometry.h"
#include "colors.h"
#include "editor.h"
#include "pstore.h"
#include "store.h"
#include "tagindex.h"

PageLook::PageLook(const TReportEditor &report) : m_pageSize(report.Width(), report.Height())
{
    const TagIndex index(report);
    // QHash::insert replaces an earlier value with the same Tag, so for a repeated Tag the label
    // met last in the index is kept.
    for (auto it = index.labels().cbegin(); it != index.labels().cend(); ++it)
        m_labels.insert(it.key(), LabelAppearance::fromLabel(*it.value()));
    for (auto it = index.bands().cbegin(); it != index.bands().cend(); ++it) {
        const TRepEdit &band = *it.value();
        m_bands.insert(
            it.key(),
            {band.FSettings, band.Width(), band.Height(), toQColor(band.FSettings.BandColor)});
    }
}

const LabelAppearance *PageLook::label(int tag) const
{
    const auto found = m_labels.constFind(tag);
    return found == m_labels.cend() ? nullptr : &*found;
}

QList<PageLook::Box> PageLook::bandBoxes(const TPStore &bands, double sx, double sy) const
{
    QList<Box> boxes;
    for (int i = 0; i < bands.count(); ++i) {
        const auto band = m_bands.constFind(bands.tag(i));
        if (band == m_bands.cend())
            continue;
        const int top = bands.top(i);
        if (band->color != Qt::white)
            boxes.append(
                {BandGeometry::background(top, band->width, band->height, sx, sy), band->color});
        const QList<BorderRectangle> borders
            = BandGeometry::borders(band->settings, top, band->width, band->height, sx, sy);
        for (const BorderRectangle &rectangle : borders) {
            // Outlined in black with the side's pen, the inside in the band colour.
            const BorderPixels pixels = BandGeometry::rasterise(rectangle);
            boxes.append({pixels.outline, QColor(Qt::black)});
            if (!pixels.inside.isEmpty())
                boxes.append({pixels.inside, band->color});
        }
    }
    return boxes;
}

QList<PageLook::Picture> PageLook::pictures(const TStore &items) const
{
    QList<Picture> pictures;
    if (items.pictureCount() == 0)
        return pictures;
    // Walking from the last item to the first puts later pictures first in the list, so they are
    // drawn first and lie under earlier ones.
    for (int i = items.count() - 1; i >= 0; --i) {
        if (!items.isPicture(i))
            continue;
        const LabelAppearance *look = label(items.tag(i));
        QImage image = items.picture(i);
        if (!look || image.isNull())
            continue;
        pictures.append(
            {QRect(items.left(i), items.top(i), look->width, look->height), std::move(image)});
    }
    return pictures;
}
