/*
 * Binds a push button to a command: it takes the command's text when it has none, triggers the
 * command on click and follows its enabled state.
 */
#include "commandaction.h"

#include <QAbstractButton>

void triggerOnClick(QAbstractButton *button, QAction *command)
{
    if (button->text().isEmpty())
        button->setText(command->text());
    button->setEnabled(command->isEnabled());
    QObject::connect(button, &QAbstractButton::clicked, command, &QAction::trigger);
    // Keeps the button's enabled state in step with later changes to the command.
    QObject::connect(command, &QAction::changed, button,
                     [button, command] { button->setEnabled(command->isEnabled()); });
}
