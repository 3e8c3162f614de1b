#include "namedcommands.h"

#include <QAbstractButton>

void NamedCommands::bind(QAbstractButton *button, QAction *command)
{
    // A push button made for the command alone shows the command's text.
    if (button->text().isEmpty() && button->icon().isNull())
        button->setText(command->text());
    button->setEnabled(command->isEnabled());
    QObject::connect(button, &QAbstractButton::clicked, command, [command] { command->trigger(); });
    QObject::connect(command, &QAction::changed, button,
                     [button, command] { button->setEnabled(command->isEnabled()); });
}
