#include "previewoutput.h"

#include "editor.h"
#include "outputfile.h"
#include "pagepainter.h"
#include "reportrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QRandomGenerator>

#include <algorithm>
#include <memory>

namespace {

// The PDF engine does not report failed writes: a print file cut short by a full disk or a file
// size limit lacks the end-of-file marker that a complete one ends with.
bool endsLikeACompletePdf(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(std::max<qint64>(0, file.size() - 32)))
        return false;
    return file.readAll().contains("%%EOF");
}

void showMessage(const QString &text)
{
    Prompts::instance().ShowMessage(text);
}

} // namespace

const QStringList &PreviewOutput::targetNames()
{
    static const QStringList names = {QStringLiteral("Printer"),
                                      QStringLiteral("Text File"),
                                      QStringLiteral("Windows Print File"),
                                      QStringLiteral("Excel"),
                                      QStringLiteral("CSV File"),
                                      QStringLiteral("Web Page"),
                                      QStringLiteral("SVG Pages")};
    return names;
}

PreviewOutput::PreviewOutput(TReportEditor &report, const ReportRun &run)
    : m_report(report), m_run(run)
{
}

int PreviewOutput::pageCount() const
{
    return m_run.pageCount();
}

QString PreviewOutput::reportName() const
{
    if (!m_reportFileName.isEmpty())
        return QFileInfo(m_reportFileName).completeBaseName();
    return m_report.Name();
}

QString PreviewOutput::documentTitle() const
{
    QString title = reportName();
    if (title.isEmpty())
        title = tr("Report");
    if (m_buildCancelled)
        title += pageCount() == 1 ? tr(" (cancelled after 1 page)")
                                  : tr(" (cancelled after %1 pages)").arg(pageCount());
    return title;
}

QString PreviewOutput::suggestedFileName(const QString &extension) const
{
    QString name = reportName();
    if (name.isEmpty())
        name = tr("Report");
    const QString file = name + u'.' + extension;
    if (m_reportFileName.isEmpty())
        return file;
    return QFileInfo(m_reportFileName).absoluteDir().filePath(file);
}

QList<int> PreviewOutput::pagesInRange(const PrintDialogOptions &options, int pageCount)
{
    int first = 0;
    int last = pageCount - 1;
    if (options.printRange == prPageNums && options.toPage != 0) {
        first = std::max(0, options.fromPage - 1);
        last = std::min(last, options.toPage - 1);
    }
    QList<int> pages;
    for (int page = first; page <= last; ++page)
        pages.append(page);
    return pages;
}

PageRange PreviewOutput::rangeOf(const QList<int> &pages) const
{
    if (pages.isEmpty())
        return {pageCount(), pageCount()}; // selects nothing
    return {pages.first(), pages.last()};
}

bool PreviewOutput::send(Target target, const QList<int> &pages, const PrintDialogOptions &options,
                         const PrintProgress &progress)
{
    switch (target) {
    case Target::Printer:
        return printToPrinter(pages, options, options.outputFileName, progress);
    case Target::TextFile:
        return exportFile(OutputFormat::Text, tr("Text File"), tr("Text Files|*.txt|All Files|*.*"),
                          QStringLiteral("txt"), pages);
    case Target::PrintFile:
        return exportPrintFile(pages, options, progress);
    case Target::Excel:
        return exportFile(OutputFormat::Xlsx, tr("Excel"),
                          tr("Excel Workbooks|*.xlsx|All Files|*.*"), QStringLiteral("xlsx"),
                          pages);
    case Target::Csv:
        return exportFile(OutputFormat::Csv, tr("CSV File"), tr("CSV Files|*.csv|All Files|*.*"),
                          QStringLiteral("csv"), pages);
    case Target::Html:
        return exportFile(OutputFormat::Html, tr("Web Page"), tr("Web Pages|*.html|All Files|*.*"),
                          QStringLiteral("html"), pages);
    case Target::Svg:
        // One file per page, numbered after the name chosen.
        return exportFile(OutputFormat::Svg, tr("SVG Pages"), tr("SVG Images|*.svg|All Files|*.*"),
                          QStringLiteral("svg"), pages);
    }
    return false;
}

std::optional<QString> PreviewOutput::askOutputFile(const QString &title, const QString &filter,
                                                    const QString &extension) const
{
    FileDialogOptions options;
    options.title = title;
    options.filter = filter;
    options.defaultExt = extension;
    options.fileName = suggestedFileName(extension);
    if (!m_reportFileName.isEmpty())
        options.initialDir = QFileInfo(m_reportFileName).absolutePath();
    options.options = TOpenOptions(ofOverwritePrompt) | ofPathMustExist;
    return Prompts::instance().SaveDialog(options);
}

bool PreviewOutput::printToPrinter(const QList<int> &pages, const PrintDialogOptions &options,
                                   const QString &outputFileName, const PrintProgress &progress)
{
    QPrinter printer(QPrinter::HighResolution);
    // A print file is written under a temporary name and put under its own once complete: a
    // cancelled job or a full disk leaves whatever file had the name before.
    std::unique_ptr<OutputFile> output;
    if (!outputFileName.isEmpty()) {
        output = std::make_unique<OutputFile>(outputFileName);
        QString error;
        if (!output->prepare(&error)) {
            showMessage(error);
            return false;
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(output->path());
    } else if (!options.printerName.isEmpty()) {
        printer.setPrinterName(options.printerName);
    }
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty()) {
        showMessage(tr("No printer is installed: choose a print file in Print Setup"));
        return false;
    }
    printer.setCopyCount(std::max(1, options.copies));
    printer.setPageLayout(m_printerSettings.toPageLayout());
    const bool printed = printPages(printer, pages, progress);
    if (!printed || !output)
        return printed;
    QString error;
    if (!endsLikeACompletePdf(output->path())) {
        output->discard(); // the space goes back before the user reads why
        showMessage(tr("%1: cut short (a full disk or a file size limit)").arg(outputFileName));
        return false;
    }
    if (!output->commit(&error)) {
        showMessage(error);
        return false;
    }
    return true;
}

bool PreviewOutput::printPages(QPrinter &printer, const QList<int> &pages,
                               const PrintProgress &progress)
{
    // A print file is a document of its own: it is titled after the report. A printer job
    // keeps the job name printer queues have always shown.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        printer.setDocName(documentTitle());
        printer.setCreator(QStringLiteral("Quill Reports"));
    } else {
        printer.setDocName(
            QStringLiteral("Print%1").arg(QRandomGenerator::global()->bounded(100000)));
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        showMessage(tr("The printer could not be started"));
        return false;
    }
    progress.started();

    // The page is enlarged to the printable width whatever the zoom: the printout does not
    // depend on how the page is shown.
    const PagePainter pagePainter(m_report);
    const double scale = double(printer.width()) / std::max(1, m_report.Width());
    const int lastPage = pages.isEmpty() ? 0 : pages.last();
    bool cancelled = false;
    for (int i = 0; i < pages.size(); ++i) {
        const int page = pages.at(i);
        progress.printingPage(page, lastPage);
        pagePainter.paintPage(painter, m_run.pages().items(page), m_run.pages().bands(page), scale);
        if (!progress.mayContinue()) { // Cancel can be pressed between pages
            cancelled = true;
            break;
        }
        if (i + 1 < pages.size())
            printer.newPage();
    }
    // Nothing of an aborted print file is kept: printToPrinter() discards it.
    if (cancelled)
        printer.abort();
    painter.end();
    progress.ended();
    return !cancelled;
}

bool PreviewOutput::exportFile(OutputFormat format, const QString &title, const QString &filter,
                               const QString &extension, const QList<int> &pages)
{
    const std::optional<QString> fileName = askOutputFile(title, filter, extension);
    return fileName && writePages(format, *fileName, pages);
}

bool PreviewOutput::exportPrintFile(const QList<int> &pages, const PrintDialogOptions &options,
                                    const PrintProgress &progress)
{
    const std::optional<QString> fileName = askOutputFile(
        tr("Windows Print File"), tr("PDF Files|*.pdf|All Files|*.*"), QStringLiteral("pdf"));
    if (!fileName)
        return false;
    if (!printToPrinter(pages, options, *fileName, progress))
        return false;
    tellSaved(*fileName);
    return true;
}

bool PreviewOutput::writePages(OutputFormat format, const QString &fileName,
                               const QList<int> &pages)
{
    RenderJob job(format);
    job.setReport(m_report, m_printerSettings);
    job.setOutputFile(fileName);
    job.setPages(rangeOf(pages));
    job.setTitle(documentTitle());
    const RunOutcome outcome{pageCount(), int(m_run.errorCode()), {}};
    if (job.write(m_run.pages(), outcome) != RenderJob::Outcome::Written) {
        showMessage(job.messages().join(u'\n'));
        return false;
    }
    // SVG pages are files of their own, named after the one chosen: the first tells where.
    tellSaved(job.filesWritten().value(0, fileName));
    return true;
}

void PreviewOutput::tellSaved(const QString &fileName)
{
    // The window closes after the print command: the user learns here where the pages went.
    showMessage(tr("The report was saved to %1").arg(QDir::toNativeSeparators(fileName)));
}
