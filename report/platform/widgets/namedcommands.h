// The commands of a window as QActions named after their handlers.
//
// A window keeps its handlers private and offers each command (menu item, tool button, push
// button) as a QAction child whose objectName is the handler's name ("New1Click", "eClick"):
// the control that shows the command triggers the action, and a test or an application finds the
// command by that name. The handler is called with the window as the receiver of the connection,
// so a command never outlives its window.
#pragma once

#include <QAction>
#include <QLatin1String>

class QAbstractButton;
class QWidget;

namespace NamedCommands {

// A new command of `window` named `handlerName` that runs `handler` (a member function of the
// window without arguments, or any callable) when triggered.
template <class Window, class Handler>
QAction *add(Window *window, const char *handlerName, Handler handler)
{
    auto *action = new QAction(window);
    action->setObjectName(QLatin1String(handlerName));
    QObject::connect(action, &QAction::triggered, window, handler);
    return action;
}

// `button` runs `command` when clicked and is enabled exactly while the command is; a button
// without text or icon takes the command's text. For push buttons, which unlike tool buttons
// take no default action.
void bind(QAbstractButton *button, QAction *command);

} // namespace NamedCommands
