// Gives a control its name on the form as objectName, so that the form's users and tests find it
// by that name; hands the control back so that creating, naming and placing read as one line.
#pragma once

#include <QLatin1String>

template <class Control> Control *named(const char *name, Control *control)
{
    control->setObjectName(QLatin1String(name));
    return control;
}
