/*
 * Turns Enter and Esc into the codes 13 and 27 for the owner's onKeyDown handler, which may zero
 * the code to swallow the key, and reports focus loss through onExit only while the editor is
 * visible.
 */
#include "captionedit.h"

#include <QKeyEvent>

void CaptionEdit::keyPressEvent(QKeyEvent *event)
{
    quint16 key = 0;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        key = 13;
    else if (event->key() == Qt::Key_Escape)
        key = 27;
    if (key && onKeyDown) {
        onKeyDown(key);
        if (key == 0) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void CaptionEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (isVisible() && onExit)
        onExit();
}
