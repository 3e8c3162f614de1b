#include "modalexec.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

namespace {

// A dialog made without a parent is a window of its own, which a window manager may put behind
// the window it was opened from. For the time it runs it is lent the window the user works in
// as its parent: it stays in front of it and opens centred over it.
class LentParent {
public:
    explicit LentParent(QDialog &dialog) : m_dialog(dialog)
    {
        if (dialog.parentWidget())
            return;
        QWidget *owner = QApplication::activeModalWidget();
        if (!owner)
            owner = QApplication::activeWindow();
        if (!owner || owner == &dialog)
            return;
        m_owner = owner;
        dialog.setParent(owner, dialog.windowFlags());
    }
    ~LentParent()
    {
        if (m_owner)
            m_dialog.setParent(nullptr, m_dialog.windowFlags());
    }
    LentParent(const LentParent &) = delete;
    LentParent &operator=(const LentParent &) = delete;

private:
    QDialog &m_dialog;
    QPointer<QWidget> m_owner;
};

ModalExec::Driver &installedDriver()
{
    static ModalExec::Driver driver;
    return driver;
}

} // namespace

namespace ModalExec {

int run(QDialog &dialog)
{
    const LentParent parent(dialog);
    if (const Driver &driver = installedDriver())
        return driver(dialog);
    return dialog.exec();
}

Driver install(Driver driver)
{
    Driver previous = std::move(installedDriver());
    installedDriver() = std::move(driver);
    return previous;
}

} // namespace ModalExec
