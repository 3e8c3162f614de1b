/*
 * Keeps a growing list of text matches over a page store. search() clears the state and scans from
 * page 0, and update() scans only pages added since. next(), previous() and boxesOnPage() read the
 * list, which stays in page order because pages are scanned in increasing order and matches are
 * appended.
 */
#include "pagesearch.h"

#include "pagestore.h"

#include <algorithm>

namespace {

// Latin-1 texts (nearly all of them) are matched where they lie in the store, without a copy.
bool itemContains(const TStore::Item &item, const QString &text, Qt::CaseSensitivity sensitivity)
{
    // A text longer than the item cannot be inside it, so the length test rejects it without
    // reading the item's characters.
    if (item.picture || item.length < text.size())
        return false;
    if (!item.utf16)
        return QLatin1StringView(item.text, item.length).contains(text, sensitivity);
    return item.textString().contains(text, sensitivity);
}

} // namespace

void PageSearch::search(const PageStore &pages, const QString &text,
                        Qt::CaseSensitivity sensitivity, int fromPage)
{
    clear();
    m_text = text;
    m_sensitivity = sensitivity;
    update(pages);
    if (m_matches.isEmpty())
        return;
    const auto first = std::find_if(m_matches.cbegin(), m_matches.cend(),
                                    [fromPage](const PageMatch &m) { return m.page >= fromPage; });
    // Example: with matches on pages 1, 4 and 4, fromPage 3 makes the second match current;
    // fromPage 6 finds none at or after it and wraps to the first.
    m_current = first == m_matches.cend() ? 0 : int(first - m_matches.cbegin());
}

void PageSearch::update(const PageStore &pages)
{
    if (m_searchedPages >= pages.pageCount())
        return;
    const int firstPage = m_searchedPages;
    // The page count is recorded even when the text is empty, so those pages are not scanned
    // again; a new search() starts over from 0 through clear().
    m_searchedPages = pages.pageCount();
    if (m_text.isEmpty())
        return;
    searchPages(pages, firstPage);
    // When earlier scans found nothing, matches found by a later update make the first one
    // current.
    if (m_current < 0 && !m_matches.isEmpty())
        m_current = 0;
}

void PageSearch::searchPages(const PageStore &pages, int firstPage)
{
    for (int page = firstPage; page < m_searchedPages; ++page) {
        int index = 0;
        for (const TStore::Item &item : pages.items(page)) {
            if (itemContains(item, m_text, m_sensitivity))
                m_matches.append(
                    {page, index, QRect(item.left, item.top, item.width, item.height)});
            // The index counts picture items too, so it is the item's position in the page's
            // store.
            ++index;
        }
    }
}

void PageSearch::clear()
{
    m_text.clear();
    m_matches.clear();
    m_searchedPages = 0;
    m_current = -1;
}

bool PageSearch::next()
{
    if (m_matches.isEmpty())
        return false;
    // From -1, next() lands on the first match.
    m_current = (m_current + 1) % count();
    return true;
}

bool PageSearch::previous()
{
    if (m_matches.isEmpty())
        return false;
    m_current = m_current <= 0 ? count() - 1 : m_current - 1;
    return true;
}

QList<QRect> PageSearch::boxesOnPage(int page) const
{
    // Matches are in page order: a binary search finds the page's run of them.
    const auto first
        = std::lower_bound(m_matches.cbegin(), m_matches.cend(), page,
                           [](const PageMatch &m, int wanted) { return m.page < wanted; });
    QList<QRect> boxes;
    for (auto it = first; it != m_matches.cend() && it->page == page; ++it)
        boxes.append(it->box);
    return boxes;
}
