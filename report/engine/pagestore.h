// PageStore: the completed pages of a run, in page order (the run's Pages and PageBandLists):
// page k's items (TStore) and bands (TPStore), k from 0.
//
// Pages are only ever appended, and a stored page never changes, so a view may draw page k as
// soon as StorePage returns.
//
// A run whose pages only go to one output does not keep them: with a sink set, each completed
// page is handed to it and only counted here (hasPage is false for it).
//
// A store that keeps its pages holds them packed in memory up to a bound (64 MB unless told
// otherwise); beyond it, the packed bytes of the oldest pages in memory move to a spill file
// (SpillFile: no name on disk, so nothing is left behind however the process ends) and are
// read back when such a page is drawn. Pictures stay in memory: they are shared with the
// report's labels and fields anyway.
#pragma once

#include "pagesink.h"
#include "pstore.h"
#include "spillfile.h"
#include "store.h"

#include <QImage>

#include <deque>

// A picture printed on the page being built (an image control on the build panel), waiting
// for StorePage to turn it into a picture item.
struct PagePicture {
    QImage picture;
    int tag = 0;
    int top = 0;
    int left = 0;
    int width = 0;
    int height = 0;
};

class PageStore {
public:
    // Completes a page: the pictures are appended to `pageItems` as picture items in the order
    // given (after its text items), then the items and bands become page pageCount().
    // `pageItems` may be empty (no band was printed on the page). Returns the new page's index.
    int StorePage(TStore pageItems, TPStore pageBands,
                  const QList<PagePicture> &buildPanelPictures = {});

    int pageCount() const { return m_pageCount; }
    bool isEmpty() const { return m_pageCount == 0; }
    // Whether page `page` is kept here (not handed to a sink).
    bool hasPage(int page) const { return page >= 0 && page < int(m_pages.size()); }

    // `page` must be kept (hasPage). A copy that shares the stored bytes; a spilled page's
    // bytes are read back from the spill file.
    TStore items(int page) const;
    const TPStore &bands(int page) const { return m_pages.at(size_t(page)).bands; }

    // From now on completed pages go to `sink` (not owned; nullptr: kept here again).
    void setSink(PageSink *sink) { m_sink = sink; }
    // Packed page bytes kept in memory before older pages spill to a file.
    void setMemoryBound(qint64 bytes) { m_memoryBound = bytes; }
    static constexpr qint64 DefaultMemoryBound = 64 * 1024 * 1024;
    // Packed bytes of the pages in memory; pages in the spill file.
    qint64 bytesInMemory() const { return m_bytesInMemory; }
    int spilledPages() const { return m_firstInMemory; }

    void clear();

private:
    struct Page {
        TStore items;
        TPStore bands;
        qint64 spillOffset = -1; // where the packed bytes are, once spilled
    };
    // Moves the packed bytes of the oldest pages in memory to the spill file until the rest
    // fits the bound. A spill file that cannot be written leaves the pages in memory.
    void spillOldPages();

    // A deque keeps references to stored pages valid while more are appended.
    std::deque<Page> m_pages;
    int m_pageCount = 0;
    PageSink *m_sink = nullptr;
    qint64 m_memoryBound = DefaultMemoryBound;
    qint64 m_bytesInMemory = 0;
    int m_firstInMemory = 0; // pages before it are spilled
    SpillFile m_spill;
};
