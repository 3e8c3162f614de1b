/*
 * Checks that a master dataset was named, then builds the preview form with the printer, report
 * and print file settings and runs it maximized and modally. The call returns once the form
 * closes.
 */
#include "runprint.h"

#include "modalexec.h"
#include "printform.h"
#include "prompts.h"
#include <QCoreApplication>

void RunPrint(const QString &MasterName, TReportEditor &Report, RunHost *Caller, bool PrintOnly,
              const PreviewOptions &options)
{
    // With no master the message goes through Caller when one is given, else through Prompts, and
    // no window opens.
    if (MasterName.isEmpty()) {
        if (Caller)
            Caller->showMessage(
                QCoreApplication::translate("RunPrint", "No Tables have been selected!"));
        else
            Prompts::instance().ShowMessage(
                QCoreApplication::translate("RunPrint", "No Tables have been selected!"));
        return;
    }
    TPrintForm form(Report, MasterName, Caller, PrintOnly);
    form.setPrinterSettings(options.printer);
    form.setReportFileName(options.reportFileName);
    form.setPrintFileName(options.printFileName);
    form.setWindowState(form.windowState() | Qt::WindowMaximized);
    ModalExec::run(form);
}
