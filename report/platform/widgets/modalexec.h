// ModalExec: runs a modal dialog. Programs get the dialog's own event loop (QDialog::exec);
// a test installs a driver that plays the user instead — it fills the dialog's controls, triggers
// its commands and returns the result the dialog would have ended with — so that code which
// opens a dialog in the middle of its work can be tested without an event loop.
#pragma once

#include <functional>

class QDialog;

namespace ModalExec {

using Driver = std::function<int(QDialog &dialog)>;

// The dialog's result: the installed driver's answer, else QDialog::exec().
int run(QDialog &dialog);
// Makes `driver` the one used (empty: exec again) and returns the one it replaces.
Driver install(Driver driver);

} // namespace ModalExec

// Installs a driver for the lifetime of a scope.
class ScopedModalDriver {
public:
    explicit ScopedModalDriver(ModalExec::Driver driver)
        : m_previous(ModalExec::install(std::move(driver)))
    {
    }
    ~ScopedModalDriver() { ModalExec::install(std::move(m_previous)); }

    ScopedModalDriver(const ScopedModalDriver &) = delete;
    ScopedModalDriver &operator=(const ScopedModalDriver &) = delete;

private:
    ModalExec::Driver m_previous;
};
