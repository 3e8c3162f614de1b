/*
 * Implements the raised caption panel. setColor sets the palette background and a contrasting
 * caption colour. The event overrides turn a left click released inside the panel, or Space, into
 * onClick, and turn focus changes into onEnter and onExit. Any callback that is unset is skipped.
 */
#include "clickpanel.h"

#include <QKeyEvent>
#include <QMouseEvent>

ClickPanel::ClickPanel(const QString &caption, QWidget *parent) : QLabel(caption, parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setAlignment(Qt::AlignCenter);
    // Without autoFillBackground the label would not paint the palette's Window colour, and the
    // swatch would show no colour.
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    setColor(clBtnFace);
}

void ClickPanel::setColor(TColor color)
{
    m_color = color;
    QPalette palette = this->palette();
    const QColor background = toQColor(color);
    palette.setColor(QPalette::Window, background);
    // The caption stays readable on dark colours.
    palette.setColor(QPalette::WindowText, background.lightness() < 110 ? Qt::white : Qt::black);
    setPalette(palette);
}

void ClickPanel::setBold(bool bold)
{
    QFont font = this->font();
    font.setBold(bold);
    setFont(font);
}

void ClickPanel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // The release must fall inside the panel, so pressing, dragging off and releasing elsewhere is
    // no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
        && onClick)
        onClick();
}

void ClickPanel::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Space) && onClick) {
        onClick();
        return;
    }
    QLabel::keyPressEvent(event);
}

void ClickPanel::focusInEvent(QFocusEvent *event)
{
    QLabel::focusInEvent(event);
    if (onEnter)
        onEnter();
}

void ClickPanel::focusOutEvent(QFocusEvent *event)
{
    QLabel::focusOutEvent(event);
    if (onExit)
        onExit();
}
