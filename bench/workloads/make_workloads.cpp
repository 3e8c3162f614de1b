// make_workloads DIRECTORY: writes the benchmark workloads as DIRECTORY/W1.qlr and W2.qlr.
#include "registration.h"
#include "reportfile.h"
#include "workloadreports.h"

#include <QApplication>
#include <QDir>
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
    const QDir directory(app.arguments().at(1));
    for (const QString &name : WorkloadReports::names()) {
        std::unique_ptr<TReportEditor> report = WorkloadReports::build(name);
        const QString fileName = directory.filePath(name + QStringLiteral(".qlr"));
        const ReportFileResult saved = ReportFile::Save(*report, fileName, PrinterSettingsRecord());
        if (saved.failed()) {
            QTextStream(stderr) << "make_workloads: " << fileName << ": " << saved.detail << "\n";
            return 1;
        }
    }
    return 0;
}
