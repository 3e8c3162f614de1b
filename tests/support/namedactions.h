// triggerAction: runs a window's command the way its button or key does, by the name of the
// handler the command stands for ("ToolButton5Click", "DoneClick"). A window without such a
// command fails the test with the window's class and the name.
#pragma once

#include <QAction>
#include <QObject>
#include <QTest>

inline void triggerAction(QObject &window, const char *handlerName)
{
    auto *action = window.findChild<QAction *>(QLatin1String(handlerName));
    QVERIFY2(action,
             qPrintable(QStringLiteral("%1 has no command %2")
                            .arg(QLatin1String(window.metaObject()->className()),
                                 QLatin1String(handlerName))));
    action->trigger();
}
