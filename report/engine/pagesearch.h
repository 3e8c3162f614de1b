// PageSearch: finds a text in the stored pages of a run, for the preview's find bar.
//
// It reads the texts the page store already holds (no page is drawn) and keeps every match in
// page order, then store order within a page: a match is one text item that contains the
// searched text, with the item's box on the page in page pixels, so a view can draw a
// highlight over it. Pictures never match. Searching is case-insensitive unless asked
// otherwise.
//
// A run may still be adding pages while the user searches: update() searches the pages stored
// since the last search and appends their matches, so the list grows with the store without
// searching a page twice.
//
// The current match moves with next() and previous(), wrapping at both ends; -1 means none
// (no search yet, or nothing found).
#pragma once

#include <QList>
#include <QRect>
#include <QString>

class PageStore;

struct PageMatch {
    int page = 0; // from 0
    int item = 0; // index of the text item in its page's store
    QRect box; // the item's Left, Top, Width, Height on the page, in page pixels

    bool operator==(const PageMatch &) const = default;
};

class PageSearch {
public:
    // Searches every stored page for `text`; an empty text finds nothing. The current match
    // becomes the first one on `fromPage` or after it (wrapping to the first match).
    void search(const PageStore &pages, const QString &text,
                Qt::CaseSensitivity sensitivity = Qt::CaseInsensitive, int fromPage = 0);
    // Searches the pages stored since the last search or update.
    void update(const PageStore &pages);
    void clear();

    const QString &text() const { return m_text; }
    Qt::CaseSensitivity sensitivity() const { return m_sensitivity; }
    const QList<PageMatch> &matches() const { return m_matches; }
    int count() const { return int(m_matches.size()); }
    int currentIndex() const { return m_current; }
    // The current match; only valid when currentIndex() >= 0.
    const PageMatch &current() const { return m_matches.at(m_current); }

    // Move to the next or previous match, wrapping; false when there is none.
    bool next();
    bool previous();

    // The boxes of the matches on `page`, in store order.
    QList<QRect> boxesOnPage(int page) const;

private:
    void searchPages(const PageStore &pages, int firstPage);

    QString m_text;
    Qt::CaseSensitivity m_sensitivity = Qt::CaseInsensitive;
    QList<PageMatch> m_matches;
    int m_searchedPages = 0;
    int m_current = -1;
};
