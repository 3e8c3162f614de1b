// make_examples DIRECTORY: writes the example report files into DIRECTORY.
#include "examplereports.h"
#include "registration.h"
#include "reportbuilder.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Headless: the report's objects are widgets, but nothing is ever shown.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerReportClasses();
    return ReportFiles::writeAllMain(app.arguments(), "make_examples", ExampleReports::names(),
                                     ExampleReports::build);
}
