#include "pagestore.h"

int PageStore::StorePage(TStore pageItems, TPStore pageBands,
                         const QList<PagePicture> &buildPanelPictures)
{
    for (const PagePicture &picture : buildPanelPictures) {
        pageItems.AddPicture(picture.picture, picture.tag, picture.top, picture.left, picture.width,
                             picture.height);
    }
    // A run keeps all of its pages: compress the items, drop the growth reserve of the bands.
    pageItems.pack();
    pageBands.squeeze();
    m_pages.push_back({std::move(pageItems), std::move(pageBands)});
    return PageCount() - 1;
}
