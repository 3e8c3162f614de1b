// The designer as a program of its own: `quill-designer [REPORT.qlr]` opens the designer
// window on a new report or on that file, with a preview component so that Print and Preview
// work, and ends when the window closes.
#include "application.h"
#include "qtprompts.h"
#include "quillpreview.h"
#include "quillreports.h"

#include <QFileInfo>

int main(int argc, char **argv)
{
    DemoApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("QuillReports"));
    QApplication::setDesktopFileName(QStringLiteral("quill-designer"));
    QtPrompts prompts;
    Prompts::install(&prompts);
    registerDesignerClasses();

    TQuillPreview preview;
    TQuillReports reports;
    reports.SetPreview(&preview);
    const QStringList arguments = app.arguments();
    if (arguments.size() > 1)
        reports.LoadReport(QFileInfo(arguments.at(1)).absoluteFilePath());
    else
        reports.NewReport();
    Prompts::install(nullptr);
    return 0;
}
