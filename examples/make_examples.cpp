// make_examples DIRECTORY: writes the example report files into DIRECTORY.
#include "examplereports.h"
#include "registration.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // Headless: the report's objects are widgets, but nothing is ever shown.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerReportClasses();
    if (app.arguments().size() != 2) {
        QTextStream(stderr) << "usage: make_examples DIRECTORY\n";
        return 2;
    }
    QString error;
    if (!ExampleReports::writeAll(app.arguments().at(1), &error)) {
        QTextStream(stderr) << "make_examples: " << error << "\n";
        return 1;
    }
    return 0;
}
