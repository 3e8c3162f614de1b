// make_workloads DIRECTORY: writes the benchmark workloads as DIRECTORY/W1.qlr and W2.qlr.
#include "registration.h"
#include "reportbuilder.h"
#include "workloadreports.h"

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
        QTextStream(stderr) << "usage: make_workloads DIRECTORY\n";
        return 2;
    }
    QString error;
    if (!ReportFiles::writeAll(app.arguments().at(1), WorkloadReports::names(),
                               WorkloadReports::build, &error)) {
        QTextStream(stderr) << "make_workloads: " << error << "\n";
        return 1;
    }
    return 0;
}
