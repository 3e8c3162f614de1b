#include "namedcommands.h"

#include <QAbstractButton>

void NamedCommands::bind(QAbstractButton *button, QAction *command)
{
    button->setEnabled(command->isEnabled());
    QObject::connect(button, &QAbstractButton::clicked, command, [command] { command->trigger(); });
    QObject::connect(command, &QAction::changed, button,
                     [button, command] { button->setEnabled(command->isEnabled()); });
}
