// quill-sample: a window with the report buttons, or, headless,
//   quill-sample --print-pdf OUT.pdf [--several-only] [REPORT.qlr]
// prints a report (the bundled one unless REPORT is given) to a PDF file and exits, and
//   quill-sample --bundled-report DIR
// writes the bundled report with its data into DIR.
#include "bundledreport.h"
#include "samplewindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QuillReports/qtprompts.h>

#include <cstdio>

namespace {

int printToPdf(const QString &pdfFile, bool severalOnly, QString report)
{
    QTemporaryDir bundleDir;
    if (report.isEmpty()) {
        QString error;
        report = BundledReport::write(bundleDir.path(), &error);
        if (report.isEmpty()) {
            std::fprintf(stderr, "quill-sample: %s\n", qPrintable(error));
            return 1;
        }
    }
    TQuillPreview preview;
    installSampleHandlers(preview, [severalOnly] { return severalOnly; });
    preview.PrintFileName = pdfFile;
    preview.PrintFromFile(report);
    return QFile::exists(pdfFile) ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    registerDesignerClasses();

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption pdfOption(QStringLiteral("print-pdf"),
                                       QStringLiteral("Print the report to FILE and exit."),
                                       QStringLiteral("FILE"));
    const QCommandLineOption severalOption(QStringLiteral("several-only"),
                                           QStringLiteral("Filter the master table."));
    const QCommandLineOption bundleOption(QStringLiteral("bundled-report"),
                                          QStringLiteral("Write the bundled report into DIR."),
                                          QStringLiteral("DIR"));
    parser.addOptions({pdfOption, severalOption, bundleOption});
    parser.addPositionalArgument(QStringLiteral("report"), QStringLiteral("A report file."));
    parser.process(app);
    if (parser.isSet(bundleOption)) {
        QString error;
        QDir().mkpath(parser.value(bundleOption));
        if (BundledReport::write(parser.value(bundleOption), &error).isEmpty()) {
            std::fprintf(stderr, "quill-sample: %s\n", qPrintable(error));
            return 1;
        }
        return 0;
    }
    if (parser.isSet(pdfOption))
        return printToPdf(parser.value(pdfOption), parser.isSet(severalOption),
                          parser.positionalArguments().value(0));

    // Messages and questions of the library go to message boxes and dialogs.
    QtPrompts prompts;
    Prompts::install(&prompts);
    SampleWindow window;
    window.show();
    const int status = app.exec();
    Prompts::install(nullptr);
    return status;
}
