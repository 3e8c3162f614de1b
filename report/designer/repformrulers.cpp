// The designer's rulers and its two scroll bars, which move the contents of the scroll area
// (it does no scrolling of its own).
#include "repform.h"

#include "rulerimage.h"
#include "rulers.h"

#include <QFrame>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

void TRepForm::drawRulers()
{
    const double zoom = m_zoomPercent / 100.0;
    Rulers::drawTopRuler(Image1->image(), Panel2->width(), Panel2->height(), zoom);
    Rulers::drawLeftRuler(Image2->image(), Panel3->width(), Panel3->height(), Panel3->x(), zoom);
    Image1->update();
    Image2->update();
}

void TRepForm::ScrollBar1Scroll(int ScrollPos)
{
    const int m = m_report->height() - ScrollBox1->height() + 50;
    {
        const QSignalBlocker blocker(ScrollBar1);
        ScrollBar1->setMaximum(m > 0 ? m : 0);
    }
    // A position beyond the new maximum is not kept, so the contents never drift away from
    // what the bar shows.
    const int position = qMin(ScrollPos, ScrollBar1->maximum());
    const int d = m_verticalPosition - position;
    m_verticalPosition = position;
    if (ScrollBar1->value() != position) {
        const QSignalBlocker blocker(ScrollBar1);
        ScrollBar1->setValue(position);
    }
    ScrollBox1->scroll(0, d);
    // The top ruler scrolls sideways with the page but stays at the top edge.
    Panel2->move(Panel2->x(), 0);
    Panel2->raise();
    Button1->move(0, 0);
    Button1->raise();
}

void TRepForm::ScrollBar2Scroll(int ScrollPos)
{
    const int m = m_report->width() - ScrollBox1->width() + 50;
    {
        const QSignalBlocker blocker(ScrollBar2);
        ScrollBar2->setMaximum(m > 0 ? m : 100);
    }
    const int position = qMin(ScrollPos, ScrollBar2->maximum());
    const int d = m_horizontalPosition - position;
    m_horizontalPosition = position;
    if (ScrollBar2->value() != position) {
        const QSignalBlocker blocker(ScrollBar2);
        ScrollBar2->setValue(position);
    }
    ScrollBox1->scroll(d, 0);
    Panel3->move(0, Panel3->y());
    Panel3->raise();
    Button1->move(0, 0);
    Button1->raise();
}

void TRepForm::updateGridSurface()
{
    // The part of the report inside the scroll box, in the report's pixels.
    m_report->SetGridSurface(QRect(-m_report->pos(), ScrollBox1->size()));
}

void TRepForm::ResetScrolling()
{
    ScrollBox1->scroll(m_horizontalPosition, 0);
    ScrollBox1->scroll(0, m_verticalPosition);
    m_horizontalPosition = 0;
    m_verticalPosition = 0;
    for (QScrollBar *bar : {ScrollBar1, ScrollBar2}) {
        const QSignalBlocker blocker(bar);
        bar->setValue(0);
        bar->setMaximum(100);
    }
    Panel3->move(0, Panel3->y());
    Panel2->move(Panel2->x(), 0);
    // The corner button was scrolled with everything else; it belongs in the corner.
    Button1->move(0, 0);
    Button1->raise();
}

void TRepForm::Panel4Resize()
{
    ScrollBar1->resize(ScrollBar1->width(), Panel4->height() - 5);
}

void TRepForm::Panel5Resize()
{
    ScrollBar2->resize(Panel5->width() - 7, ScrollBar2->height());
}
