// PageStore: the completed pages of a run, in page order (the run's Pages and PageBandLists):
// page k's items (TStore) and bands (TPStore), k from 0.
//
// Pages are only ever appended, and a stored page never changes, so a view may draw page k as
// soon as StorePage returns and keep references to it for as long as the store lives.
#pragma once

#include "pstore.h"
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
    // given (after its text items), then the items and bands become page PageCount().
    // `pageItems` may be empty (no band was printed on the page). Returns the new page's index.
    int StorePage(TStore pageItems, TPStore pageBands,
                  const QList<PagePicture> &buildPanelPictures = {});

    int PageCount() const { return int(m_pages.size()); }
    bool isEmpty() const { return m_pages.empty(); }
    bool hasPage(int page) const { return page >= 0 && page < PageCount(); }

    // `page` must be stored (hasPage).
    const TStore &Items(int page) const { return m_pages.at(size_t(page)).items; }
    const TPStore &Bands(int page) const { return m_pages.at(size_t(page)).bands; }

    void clear() { m_pages.clear(); }

private:
    struct Page {
        TStore items;
        TPStore bands;
    };
    // A deque keeps references to stored pages valid while more are appended.
    std::deque<Page> m_pages;
};
