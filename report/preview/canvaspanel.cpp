#include "canvaspanel.h"

#include "editor.h"
#include "pagestore.h"

#include <QPainter>

TCanvasPanel::TCanvasPanel(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(false);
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
    m_page = page;
    update();
}

double TCanvasPanel::scale() const
{
    if (!m_painter || m_painter->pageSize().width() <= 0)
        return 1.0;
    return double(width()) / m_painter->pageSize().width();
}

void TCanvasPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (m_painter && m_pages && m_pages->hasPage(m_page))
        m_painter->paintPage(painter, m_pages->Items(m_page), m_pages->Bands(m_page), scale());
}
