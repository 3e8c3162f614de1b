// The commands of a window: each is a QAction named after the handler it runs
// ("ToolButton5Click"), parented to the window. The window's buttons and keys trigger it, so
// that a click, a key and a test that triggers the command by name all take the one way to the
// handler, which stays private, and a disabled command is refused alike on every way.
#pragma once

#include <QAction>

class QAbstractButton;

// A command of `window` that runs `handler`; its object name is `handlerName`.
template <class Window>
QAction *addCommand(Window *window, const char *handlerName, void (Window::*handler)())
{
    auto *action = new QAction(window);
    action->setObjectName(QLatin1String(handlerName));
    QObject::connect(action, &QAction::triggered, window,
                     [window, handler] { (window->*handler)(); });
    return action;
}

// A push button (which, unlike a tool button, cannot take a default action) that triggers
// `command` when clicked, shows the command's text unless it has one of its own, and is
// enabled with it.
void triggerOnClick(QAbstractButton *button, QAction *command);
