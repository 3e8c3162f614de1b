// make_workloads DIRECTORY: writes the benchmark workloads as DIRECTORY/W1.qlr and W2.qlr.
#include "registration.h"
#include "reportbuilder.h"
#include "workloadreports.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Headless: the report's objects are widgets, but nothing is ever shown.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerReportClasses();
    return ReportFiles::writeAllMain(app.arguments(), "make_workloads", WorkloadReports::names(),
                                     WorkloadReports::build);
}
