// The Demo program: one small window with four buttons that use the report components.
#include "application.h"
#include "qtprompts.h"
#include "quillreports.h"
#include "testunit.h"

int main(int argc, char **argv)
{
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
