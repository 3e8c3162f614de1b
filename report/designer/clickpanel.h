// ClickPanel: a raised panel with a centred caption, used by the dialogs both as a colour
// swatch (its background is a report colour) and as a button. It takes the focus, and tells
// its owner when it is clicked or pressed with Space, and when it gains or loses the
// focus, so that a dialog can show its caption in bold while it has the focus.
#pragma once

#include "colors.h"

#include <QLabel>

#include <functional>

class ClickPanel : public QLabel {
public:
    explicit ClickPanel(const QString &caption, QWidget *parent = nullptr);

    // The background; clBtnFace until set.
    TColor color() const { return m_color; }
    void setColor(TColor color);
    void setBold(bool bold);

    std::function<void()> onClick;
    std::function<void()> onEnter;
    std::function<void()> onExit;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    TColor m_color = clBtnFace;
};
