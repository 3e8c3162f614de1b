// ThumbnailPanel: the preview's side panel of page thumbnails, one column, page numbers under
// the pictures. A click (or Enter on the thumbnail chosen with the arrow keys) shows that page.
//
// The list asks for a thumbnail only when its row is in view (all rows have one size, so the
// list never measures the others), and the thumbnails come from a bounded ThumbnailCache: a
// 20,000-page run scrolls through the panel without 20,000 images in memory. Rows are added as
// the run stores pages (pagesAdded).
#pragma once

#include "thumbnailcache.h"

#include <QListView>

class PageStore;
class TReportEditor;
class ThumbnailModel;

class ThumbnailPanel : public QListView {
    Q_OBJECT

public:
    ThumbnailPanel(const TReportEditor &report, const PageStore &pages, QWidget *parent = nullptr);
    ~ThumbnailPanel() override;

    // The store holds more pages than the panel lists: adds their rows.
    void pagesAdded();
    int pageRows() const;
    // Marks `page` (from 0) as the page shown and scrolls it into view.
    void setCurrentPage(int page);
    // The width the panel wants: a thumbnail, its margins and a scroll bar.
    int preferredWidth() const;

    ThumbnailCache &cache() { return m_cache; }

signals:
    // The user chose `page`: a click, Enter, or moving through the list with the keys.
    void pageClicked(int page);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    const PageStore &m_pages;
    ThumbnailCache m_cache;
    bool m_settingPage = false; // setCurrentPage at work: the page is already shown
    ThumbnailModel *m_model = nullptr;
};
