// CaptionEdit: the designer's in-place caption editor. It tells its window about Enter and Esc
// (as the key codes 13 and 27 of the Windows version's handler, which sets the code to 0 to
// consume the key) and about losing the focus while shown; the window decides what they do.
#pragma once

#include <QLineEdit>

#include <functional>

class CaptionEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    // Enter (13) or Esc (27); a handler that sets the code to 0 consumes the key.
    std::function<void(quint16 &key)> onKeyDown;
    // The editor lost the focus while it was shown.
    std::function<void()> onExit;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
