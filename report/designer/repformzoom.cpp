// The zoom of the design surface: the View menu, Ctrl with the wheel, and what follows the zoom
// in the window (rulers, scroll bars, status bar). How the report shows at a zoom is the
// report's own (TReportEditor::SetZoom); nothing here changes the report.
#include "repform.h"

#include "rulerimage.h"

#include <QFrame>
#include <QLabel>
#include <QWheelEvent>

#include <algorithm>
#include <iterator>

namespace {

// The rulers' lengths on the form, for a report of the default size at 100 %.
constexpr int TopRulerLength = 1005;
constexpr int LeftRulerLength = 1011;

} // namespace

void TRepForm::ZoomIn1Click()
{
    const auto *next = std::upper_bound(std::begin(ZoomSteps), std::end(ZoomSteps), m_zoomPercent);
    if (next != std::end(ZoomSteps))
        setZoomPercent(*next);
}

void TRepForm::ZoomOut1Click()
{
    const auto *below = std::lower_bound(std::begin(ZoomSteps), std::end(ZoomSteps), m_zoomPercent);
    if (below != std::begin(ZoomSteps))
        setZoomPercent(*std::prev(below));
}

void TRepForm::ActualSize1Click()
{
    setZoomPercent(100);
}

void TRepForm::zoomByWheel(const QWheelEvent &event)
{
    const int notches = event.angleDelta().y() / 120;
    for (int i = 0; i < qAbs(notches); ++i) {
        if (notches > 0)
            ZoomIn1Click();
        else
            ZoomOut1Click();
    }
}

void TRepForm::setZoomPercent(int percent)
{
    percent = std::clamp(percent, ZoomSteps[0], std::end(ZoomSteps)[-1]);
    if (percent == m_zoomPercent)
        return;
    // The editor lies over a label at the old zoom: what was typed goes into the label first.
    EndCaptionEdit();
    const double before = m_zoomPercent / 100.0;
    const double after = percent / 100.0;
    // The scroll positions are pixels: the same part of the report stays at the top left.
    const int horizontal = qRound(m_horizontalPosition / before * after);
    const int vertical = qRound(m_verticalPosition / before * after);
    m_zoomPercent = percent;
    m_report->SetZoom(after);
    fitRulers();
    ScrollBar2Scroll(horizontal);
    ScrollBar1Scroll(vertical);
    updateGridSurface();
    ZoomLabel->setText(tr("%1 %").arg(percent));
}

void TRepForm::fitRulers()
{
    const int width = std::max(TopRulerLength,
                               m_report->width() + TopRulerLength - TReportEditor::DefaultWidth);
    const int height = std::max(
        LeftRulerLength, m_report->height() + LeftRulerLength - TReportEditor::DefaultHeight);
    Panel2->resize(width, Panel2->height());
    Panel3->resize(Panel3->width(), height);
    Image1->setGeometry(Panel2->contentsRect());
    Image2->setGeometry(Panel3->contentsRect());
    // The marks of the previous zoom are not drawn over: they go.
    Image1->clear();
    Image2->clear();
    drawRulers();
}
