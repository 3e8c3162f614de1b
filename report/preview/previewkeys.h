// PreviewKeys: what a key does in the preview window. The window sees every key before its
// controls and asks here which of its commands the key stands for, from the key, its modifiers,
// the text it types and where the focus is. Keys that edit text or move in a list stay with the
// control that has the focus; "." and "," page even in the page number box, but are typed in
// the find bar.
//
//   Ctrl+F2                 the memory sizes of the report and the window
//   "." ","                 page forward and back by the page number box
//   PageDown PageUp         next and prior page, wherever the focus is
//   Space, Shift+Space      next and prior page            (not in a text field)
//   Backspace Home End      prior, first and last page     (not in a text field)
//   arrows                  scroll, and page at the ends   (not in a text field)
//   Ctrl +  Ctrl =  Ctrl -  zoom steps; Ctrl+0 100 %
//   Ctrl+F, F3, Shift+F3    find, next and previous match
//   F4                      thumbnails on and off
#pragma once

#include <QString>
#include <Qt>

namespace PreviewKeys {

enum class Focus {
    Page, // the page, the scroll box or a button
    TextField, // the page number box, the output selector, the thumbnail list
    FindText, // the find bar's text: "." and "," are typed there
};

enum class Command {
    None, // the key is not the window's: the control with the focus gets it
    ShowSizes,
    PageForward, // "."
    PageBack, // ","
    NextPage,
    PriorPage,
    FirstPage,
    LastPage,
    LineDown,
    LineUp,
    ColumnRight,
    ColumnLeft,
    ZoomIn,
    ZoomOut,
    ActualSize,
    ShowFind,
    FindNext,
    FindPrevious,
    ToggleThumbnails,
};

Command commandFor(int key, Qt::KeyboardModifiers modifiers, const QString &text, Focus focus);

} // namespace PreviewKeys
