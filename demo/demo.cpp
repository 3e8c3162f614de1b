// The Demo program: one small window with four buttons that use the report components.
#include "application.h"
#include "programinfo.h"
#include "qtprompts.h"
#include "quillreports.h"
#include "testunit.h"

namespace {

// Help and version texts of quill-demo; the empty arguments text leaves the usage line with the
// name alone.
const ProgramInfo Demo{
    "quill-demo", "",
    "The Quill Reports demo: a small window whose four buttons use the report components.\n"
    "New Report and Load Report open the designer on a new report or on a report file,\n"
    "Preview Report runs a report file in the preview window and Print Report prints one.\n",
    "  QuillRep.Ini, HistFile.Mnu\n"
    "                      the designer's settings and recently used reports, shared with\n"
    "                      quill-designer (see quill-designer(1))\n"};

} // namespace

// Help and version are answered before the application object exists. Prompts are installed before
// the form, so its dialogs go through QtPrompts. They are removed after the loop ends, before the
// local prompts object is destroyed.
int main(int argc, char **argv)
{
    if (const std::optional<int> answered = answerInformationRequest(argc, argv, Demo))
        return *answered;
    DemoApplication app(argc, argv);
    QtPrompts prompts;
    Prompts::install(&prompts);
    registerDesignerClasses();
    TForm1 form;
    form.show();
    const int result = app.exec();
    Prompts::install(nullptr);
    return result;
}
