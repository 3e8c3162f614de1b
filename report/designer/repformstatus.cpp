// The designer's status bar and the wheel over its work area.
#include "repform.h"

#include "replabel.h"
#include "rulers.h"

#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Pixels of the report in the rulers' unit.
QString inRulerUnits(int pixels)
{
    return QString::number(double(pixels) / Rulers::PixelsPerNumber, 'f', 2);
}

// Pixels scrolled by one notch of the wheel.
constexpr int WheelNotchPixels = 40;

} // namespace

void TRepForm::buildStatusBar()
{
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    PointerLabel = new QLabel(StatusBar1);
    PointerLabel->setObjectName(QStringLiteral("PointerLabel"));
    PointerLabel->setMinimumWidth(150);
    SelectionLabel = new QLabel(StatusBar1);
    SelectionLabel->setObjectName(QStringLiteral("SelectionLabel"));
    SelectionLabel->setMinimumWidth(300);
    KeysLabel = new QLabel(tr("Arrows move, Ctrl+arrows move, Shift+arrows resize, Delete "
                              "deletes, Ctrl+Z undoes"),
                           StatusBar1);
    KeysLabel->setObjectName(QStringLiteral("KeysLabel"));
    ZoomLabel = new QLabel(tr("%1 %").arg(m_zoomPercent), StatusBar1);
    ZoomLabel->setObjectName(QStringLiteral("ZoomLabel"));
    ZoomLabel->setToolTip(tr("Zoom: Ctrl+wheel, Ctrl+plus, Ctrl+minus, Ctrl+0"));
    StatusBar1->addWidget(PointerLabel);
    StatusBar1->addWidget(SelectionLabel);
    StatusBar1->addWidget(KeysLabel, 1);
    StatusBar1->addPermanentWidget(ZoomLabel);
    showSelection();
}

void TRepForm::showPointer(QPoint reportPosition)
{
    PointerLabel->setText(
        tr("x %1  y %2").arg(inRulerUnits(reportPosition.x()), inRulerUnits(reportPosition.y())));
}

void TRepForm::showSelection()
{
    if (!m_report)
        return;
    const QList<TRepLabel *> selected = m_report->SelectedLabels();
    if (selected.isEmpty()) {
        SelectionLabel->setText(tr("No selection"));
        return;
    }
    // One label's own place on its band; for several, the rectangle around them.
    QRect bounds = selected.first()->BoundsRect();
    for (const TRepLabel *label : selected)
        bounds = bounds.united(label->BoundsRect());
    SelectionLabel->setText(tr("Left %1  Top %2  Width %3  Height %4")
                                .arg(inRulerUnits(bounds.left()), inRulerUnits(bounds.top()),
                                     inRulerUnits(bounds.width()), inRulerUnits(bounds.height())));
}

void TRepForm::scrollByWheel(const QWheelEvent &event)
{
    const QPoint delta = event.angleDelta();
    const bool sideways
        = event.modifiers().testFlag(Qt::ShiftModifier) || qAbs(delta.x()) > qAbs(delta.y());
    const int notches = (sideways && delta.x() != 0 ? delta.x() : delta.y()) / 120;
    if (notches == 0)
        return;
    QScrollBar *bar = sideways ? ScrollBar2 : ScrollBar1;
    // The bars' maxima follow the surface only at their scroll events; they are brought up to
    // date first so that the wheel reaches as far as the bars do.
    const int m = sideways ? m_report->width() - ScrollBox1->width() + 50
                           : m_report->height() - ScrollBox1->height() + 50;
    {
        const QSignalBlocker blocker(bar);
        bar->setMaximum(m > 0 ? m : (sideways ? 100 : 0));
    }
    bar->setValue(std::clamp(bar->value() - notches * WheelNotchPixels, 0, bar->maximum()));
}
