// Placing controls at the fixed positions the Windows forms give them (pixels at 96 dpi), as the
// dialogs of the designer and the data dialogs do.
#pragma once

#include <QLabel>
#include <QString>

namespace FixedLayout {

// A label with `text` whose top-left corner is at (left, top), as wide as its text.
inline QLabel *caption(const QString &text, QWidget *parent, int left, int top)
{
    auto *label = new QLabel(text, parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

// Gives `control` its bounds and hands it back, so that creating and placing read as one line.
template <class Control> Control *place(Control *control, int left, int top, int width, int height)
{
    control->setGeometry(left, top, width, height);
    return control;
}

} // namespace FixedLayout
