/*
 * Paints a stored page of the run through PagePainter, then any highlight boxes over it.
 * setReport, ShowPage and setHighlights only store state and schedule a repaint, and paintEvent
 * reads that state. Highlights belong to the page shown, so moving to another page drops them.
 */
#include "canvaspanel.h"

#include "editor.h"
#include "pagestore.h"

#include <QPainter>

TCanvasPanel::TCanvasPanel(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(false);
    // paintEvent fills the whole rect with white itself, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TCanvasPanel::~TCanvasPanel() = default;

void TCanvasPanel::setReport(const TReportEditor *report, const PageStore *pages)
{
    m_painter = report ? std::make_unique<PagePainter>(*report) : nullptr;
    m_pages = pages;
    update();
}

void TCanvasPanel::ShowPage(int page)
{
    // Showing the same page again keeps its highlights.
    if (page != m_page) {
        m_highlights.clear();
        m_currentHighlight = -1;
    }
    m_page = page;
    update();
}

void TCanvasPanel::setHighlights(const QList<QRect> &boxes, int current)
{
    m_highlights = boxes;
    m_currentHighlight = current;
    update();
}

double TCanvasPanel::scale() const
{
    // Without a report, or with a page of zero width, the scale is 1; a 1588-pixel panel over a
    // 794-pixel page gives 2.
    if (!m_painter || m_painter->pageSize().width() <= 0)
        return 1.0;
    return double(width()) / m_painter->pageSize().width();
}

void TCanvasPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (m_painter && m_pages && m_pages->hasPage(m_page))
        m_painter->paintPage(painter, m_pages->items(m_page), m_pages->bands(m_page), scale());

    if (m_highlights.isEmpty())
        return;
    // Highlight boxes are in page pixels and are scaled by the same factor as the page, so they
    // stay over their texts at any panel width.
    const double s = scale();
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < m_highlights.size(); ++i) {
        const QRect &box = m_highlights.at(i);
        const QRectF scaled(box.left() * s, box.top() * s, box.width() * s, box.height() * s);
        if (i == m_currentHighlight) {
            painter.setBrush(QColor(255, 140, 0, 110));
            painter.setPen(QPen(QColor(230, 100, 0), 1.5));
        } else {
            painter.setBrush(QColor(255, 230, 0, 90));
            painter.setPen(Qt::NoPen);
        }
        painter.drawRect(scaled.adjusted(-1, -1, 1, 1));
    }
}
