/*
 * Decides which preview command a key press stands for, in a fixed order of precedence. Ctrl+F2
 * comes before everything; then a typed "." or "," pages unless the focus is the find bar's text;
 * then the keys of anywhere(), which work whatever has the focus; and only with the focus on the
 * page and Control not held, the moving keys of outsideTextFields(). Command::None leaves the key
 * to the focused control.
 */
#include "previewkeys.h"

namespace PreviewKeys {

namespace {

// Keys that work wherever the focus is.
Command anywhere(int key, bool control, bool shift)
{
    switch (key) {
    case Qt::Key_PageDown:
        return Command::NextPage;
    case Qt::Key_PageUp:
        return Command::PriorPage;
    case Qt::Key_F3:
        // Shift turns F3 from next match into previous match.
        return shift ? Command::FindPrevious : Command::FindNext;
    case Qt::Key_F4:
        return Command::ToggleThumbnails;
    case Qt::Key_F:
        // Without Control, F is an ordinary letter and stays with the focused control.
        return control ? Command::ShowFind : Command::None;
    case Qt::Key_Plus:
    // Ctrl+= zooms in just as Ctrl++ does, so the + needs no Shift where it shares a key with =.
    case Qt::Key_Equal:
        return control ? Command::ZoomIn : Command::None;
    case Qt::Key_Minus:
        return control ? Command::ZoomOut : Command::None;
    case Qt::Key_0:
        return control ? Command::ActualSize : Command::None;
    default:
        return Command::None;
    }
}

// Keys a text field uses for editing, and a list for moving.
Command outsideTextFields(int key, bool shift)
{
    switch (key) {
    case Qt::Key_Space:
        return shift ? Command::PriorPage : Command::NextPage;
    case Qt::Key_Backspace:
        return Command::PriorPage;
    case Qt::Key_Home:
        return Command::FirstPage;
    case Qt::Key_End:
        return Command::LastPage;
    case Qt::Key_Down:
        return Command::LineDown;
    case Qt::Key_Up:
        return Command::LineUp;
    case Qt::Key_Right:
        return Command::ColumnRight;
    case Qt::Key_Left:
        return Command::ColumnLeft;
    default:
        return Command::None;
    }
}

} // namespace

Command commandFor(int key, Qt::KeyboardModifiers modifiers, const QString &text, Focus focus)
{
    const bool control = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    if (key == Qt::Key_F2 && control)
        return Command::ShowSizes;
    // The typed text is checked, not the key code, so "." and "," page whatever key produced them.
    if (focus != Focus::FindText && !text.isEmpty()) {
        if (text.front() == u'.')
            return Command::PageForward;
        if (text.front() == u',')
            return Command::PageBack;
    }
    if (const Command command = anywhere(key, control, shift); command != Command::None)
        return command;
    // A text field or the thumbnail list keeps Space, the arrows, Home, End and Backspace for
    // itself, and any of them with Control is left alone too.
    if (focus != Focus::Page || control)
        return Command::None;
    return outsideTextFields(key, shift);
}

} // namespace PreviewKeys
