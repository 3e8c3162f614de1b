// quill: the command-line tool. Until the run engine exists it can only describe a report.
#include "componentstreamer.h"
#include "registration.h"
#include "reportfile.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>

namespace {

int usage()
{
    QTextStream(stderr) << "usage: quill render REPORT.qlr -o OUT [--format pdf|png|txt|json]\n"
                           "       quill info REPORT.qlr\n";
    return 2;
}

// Prints the report's stream in its text form, then its datasets and band records.
int info(const QString &fileName)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!QFileInfo::exists(fileName)) {
        err << "quill: " << ErrorMessage(Errors::erNoFile) << ": " << fileName << "\n";
        return 2;
    }
    PrinterSettingsRecord printer;
    ReportFileResult result = ReportFile::LoadForPreview(fileName, nullptr, &printer);
    std::unique_ptr<TReportEditor> report(result.report);
    if (result.failed() || !report) {
        err << "quill: " << ErrorMessage(result.code) << ": " << result.detail << "\n";
        return 2;
    }
    out << ComponentStreamer::toText(*report);
    out << "Master table: " << report->FMasterTable << "\n";
    for (int i = 0; i < report->FTables.Count(); ++i)
        out << ComponentStreamer::toText(*report->FTables.Objects(i));
    const QList<TRepEdit *> bands = report->Bands();
    for (const TRepEdit *band : bands) {
        const TBandSettings &s = band->FSettings;
        out << band->Name() << ": type " << int(s.BandType) << ", borders " << int(s.Borders)
            << ", page break " << (s.PageBreak ? "yes" : "no") << ", colour 0x"
            << QString::number(quint32(s.BandColor), 16) << "\n";
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    registerReportClasses();
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty())
        return usage();
    const QString command = arguments.first();
    if (command == u"info" && arguments.size() == 2)
        return info(arguments.at(1));
    if (command == u"render") {
        QTextStream(stderr) << "quill: the renderer is not built yet: reports cannot be rendered "
                               "until the run engine exists; 'quill info' describes a report\n";
        return 2;
    }
    return usage();
}
