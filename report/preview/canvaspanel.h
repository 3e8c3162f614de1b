// TCanvasPanel: the page canvas of the preview window. It paints the page last shown through
// PagePainter, scaled to the panel's width (a panel as wide as the report shows it at actual
// size), on white; before any page is shown it is plain white. Headless output never needs it.
//
// The panel reads the report and the page store it is given but owns neither: both must outlive
// it, and the report must not change while its pages are shown.
//
// Found texts are marked by translucent boxes over the page, so the text stays readable.
#pragma once

#include "pagepainter.h"

#include <QList>
#include <QRect>
#include <QWidget>

#include <memory>

class PageStore;
class TReportEditor;

class TCanvasPanel : public QWidget {
    Q_OBJECT

public:
    explicit TCanvasPanel(QWidget *parent = nullptr);
    ~TCanvasPanel() override;

    // The report whose labels and bands give the pages their looks, and the run's pages.
    void setReport(const TReportEditor *report, const PageStore *pages);
    // Shows page `page` (from 0) from the next paint; -1 shows none. A page not stored yet
    // paints as white until it is.
    void ShowPage(int page);
    int shownPage() const { return m_page; }

    // Boxes (page pixels) drawn over the page shown, as found texts are marked; `current` is
    // the index of the one drawn stronger, -1 for none. Cleared by showing another page.
    void setHighlights(const QList<QRect> &boxes, int current);
    const QList<QRect> &highlights() const { return m_highlights; }

    // Panel pixels per page pixel: the panel's width over the report's.
    double scale() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const PageStore *m_pages = nullptr;
    std::unique_ptr<PagePainter> m_painter;
    int m_page = -1;
    QList<QRect> m_highlights;
    int m_currentHighlight = -1;
};
