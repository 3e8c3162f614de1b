#include "pagestore.h"

PageSink::~PageSink() = default;

int PageStore::StorePage(TStore pageItems, TPStore pageBands,
                         const QList<PagePicture> &buildPanelPictures)
{
    for (const PagePicture &picture : buildPanelPictures) {
        pageItems.addPicture(picture.picture, picture.tag, picture.top, picture.left, picture.width,
                             picture.height);
    }
    const int index = m_pageCount++;
    if (m_sink) {
        // The page is written and dropped soon: packing it would be work for nothing.
        m_sink->takePage(index, std::move(pageItems), std::move(pageBands));
        return index;
    }
    // A run keeps all of its pages: compress the items, drop the growth reserve of the bands.
    pageItems.pack();
    pageBands.squeeze();
    m_bytesInMemory += pageItems.encodedSize();
    m_pages.push_back({std::move(pageItems), std::move(pageBands)});
    if (m_bytesInMemory > m_memoryBound)
        spillOldPages();
    return index;
}

TStore PageStore::items(int page) const
{
    const Page &stored = m_pages.at(size_t(page));
    if (stored.spillOffset < 0)
        return stored.items;
    TStore items = stored.items;
    const QByteArray bytes = m_spill.read(stored.spillOffset, items.spilledSize());
    if (bytes.isNull())
        qFatal("Page store: page %d cannot be read back from the spill file", page + 1);
    items.restoreBytes(bytes);
    return items;
}

void PageStore::spillOldPages()
{
    // Not the page just stored: a view is about to draw it.
    while (m_bytesInMemory > m_memoryBound && m_firstInMemory + 1 < int(m_pages.size())) {
        Page &oldest = m_pages[size_t(m_firstInMemory)];
        const qint64 offset = m_spill.append(oldest.items.bytes());
        if (offset < 0)
            return; // no room on disk: memory it is
        m_bytesInMemory -= oldest.items.encodedSize();
        oldest.items.dropBytes();
        m_bytesInMemory += oldest.items.encodedSize();
        oldest.spillOffset = offset;
        ++m_firstInMemory;
    }
}

void PageStore::clear()
{
    m_pages.clear();
    m_pageCount = 0;
    m_bytesInMemory = 0;
    m_firstInMemory = 0;
    m_spill.close();
}
