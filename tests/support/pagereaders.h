// Readers of built pages for comparisons: every item with its page, one page's texts, the texts
// of one label, one page's bands.
#pragma once

#include "pagestore.h"

#include <QList>
#include <QString>
#include <QStringList>

// One item of a stored page.
struct PageItem {
    int page = 0;
    int tag = 0;
    QString text;
    int top = 0;
    int left = 0;
    int width = 0;
    bool picture = false;
};

inline QList<PageItem> pageItems(const PageStore &pages)
{
    QList<PageItem> items;
    for (int page = 0; page < pages.pageCount(); ++page) {
        const TStore &store = pages.items(page);
        for (int i = 0; i < store.count(); ++i) {
            items.append({page, store.tag(i), store.text(i), store.top(i), store.left(i),
                          store.width(i), store.isPicture(i)});
        }
    }
    return items;
}

// The texts of one page in store order.
inline QStringList pageTexts(const PageStore &pages, int page)
{
    QStringList texts;
    const TStore &store = pages.items(page);
    for (int i = 0; i < store.count(); ++i)
        texts.append(store.text(i));
    return texts;
}

// Every text printed by the label with `tag`, page after page.
inline QStringList textsOf(const PageStore &pages, int tag)
{
    QStringList texts;
    for (const PageItem &item : pageItems(pages)) {
        if (item.tag == tag)
            texts.append(item.text);
    }
    return texts;
}

// "tag@top" for every band of a page, in print order.
inline QStringList pageBands(const PageStore &pages, int page)
{
    QStringList bands;
    const TPStore &store = pages.bands(page);
    for (int i = 0; i < store.count(); ++i)
        bands.append(QStringLiteral("%1@%2").arg(store.tag(i)).arg(store.top(i)));
    return bands;
}
