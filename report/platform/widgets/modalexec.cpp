#include "modalexec.h"

#include <QDialog>

namespace {

ModalExec::Driver &installedDriver()
{
    static ModalExec::Driver driver;
    return driver;
}

} // namespace

namespace ModalExec {

int run(QDialog &dialog)
{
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
