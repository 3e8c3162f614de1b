// named(): gives a control of a window the name it has on the window's form ("ComboBox1") as
// its object name, by which tests and tools find it while the member stays private.
#pragma once

#include <QObject>

template <class Control> Control *named(Control *control, const char *name)
{
    control->setObjectName(QLatin1String(name));
    return control;
}
