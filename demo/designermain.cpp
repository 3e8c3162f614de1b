// The designer as a program of its own: `quill-designer [REPORT.qlr]` opens the designer
// window on a new report or on that file, with a preview component so that Print and Preview
// work, and ends when the window closes.
#include "application.h"
#include "programinfo.h"
#include "qtprompts.h"
#include "quillpreview.h"
#include "quillreports.h"

#include <QFileInfo>

namespace {

const ProgramInfo Designer{
    "quill-designer", "[REPORT.qlr]",
    "Opens the Quill Reports designer on a new report, or on the report file REPORT.qlr, and\n"
    "ends when its window closes. F9 previews the report on screen, F8 prints it.\n",
    "  QuillRep.Ini, HistFile.Mnu\n"
    "                      the grid, key step and backup settings and the recently used\n"
    "                      reports: beside the program when that folder is writable and\n"
    "                      not under /usr, else in ~/.config/QuillReports/\n"
    "  REPORT.Bak          a copy of the open report, saved every few minutes (5 unless\n"
    "                      Options > Report says otherwise)\n"};

} // namespace

int main(int argc, char **argv)
{
    if (const std::optional<int> answered = answerInformationRequest(argc, argv, Designer))
        return *answered;
    DemoApplication app(argc, argv);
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
