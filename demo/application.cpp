#include "application.h"

#include "converterror.h"
#include "prompts.h"
#include "quilltranslation.h"

DemoApplication::DemoApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    // Not the program's file name: both programs run the one designer, whose settings and
    // file history they share in ~/.config/QuillReports/ when they cannot sit beside the
    // programs.
    setApplicationName(QStringLiteral("QuillReports"));
    // The designer, its dialogs and the preview window show the Windows version's texts with
    // their spelling corrected, unless the user's language is C.
    QuillTranslation::install(*this);
}

bool DemoApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        AppException(error);
    } catch (...) {
        AppException(std::runtime_error("Unknown error"));
    }
    return false;
}

void DemoApplication::AppException(const std::exception &error)
{
    if (const auto *convert = dynamic_cast<const EConvertError *>(&error))
        Prompts::instance().ShowMessage(convert->message());
    else
        Prompts::instance().ShowMessage(QString::fromUtf8(error.what()));
}
