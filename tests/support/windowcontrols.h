// findControl: a control of a window by its object name, the name the control has on the
// window's form ("SpinEdit1", "ComboBox1"), for tests that read it or operate it as a user
// would. A window without that control ends the test program with the window's class, the name
// and the type looked for: nothing useful can follow.
#pragma once

#include <QObject>
#include <QtGlobal>

template <class Control> Control *findControl(const QObject &window, const char *name)
{
    auto *control = window.findChild<Control *>(QLatin1String(name));
    if (!control)
        qFatal("%s has no %s named %s", window.metaObject()->className(),
               Control::staticMetaObject.className(), name);
    return control;
}
