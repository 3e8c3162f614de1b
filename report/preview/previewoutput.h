// PreviewOutput: where the preview window's print command sends the stored pages — the printer,
// a text file, a print file (PDF), an Excel workbook, a CSV file, a web page (HTML) or SVG
// pages — and the names those documents get.
//
// The printer and the print file go through one print job that paints each page at the
// printer's own resolution, whatever the preview's zoom; a print file is written under a
// temporary name and put in place once complete. The other files are written by a RenderJob
// from the pages already built, through the writers `quill render` uses. A document is titled
// after the report file (or the report's name) and says when the build was cancelled, since its
// last page then carries totals over the records read so far.
//
// Files are asked for and problems told through Prompts; the window only shows the progress of
// a print job and lets the user cancel it between pages (PrintProgress).
#pragma once

#include "printersettings.h"
#include "prompts.h"
#include "renderjob.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QPrinter;
class ReportRun;
class TReportEditor;

class PreviewOutput {
    Q_DECLARE_TR_FUNCTIONS(PreviewOutput)

public:
    // The entries of the output selector, in order.
    enum class Target { Printer, TextFile, PrintFile, Excel, Csv, Html, Svg };
    // "Printer", "Text File", "Windows Print File", "Excel", "CSV File", "Web Page", "SVG Pages".
    static const QStringList &targetNames();

    // What the window does while a print job runs. started() comes once the printer has
    // begun (not when it could not start), printingPage() before each page is painted,
    // mayContinue() after it (the window lets the user act there; false cancels the job),
    // ended() when the job is over, printed or not.
    struct PrintProgress {
        std::function<void()> started;
        std::function<void(int page, int lastPage)> printingPage;
        std::function<bool()> mayContinue;
        std::function<void()> ended;
    };

    // The report and the run must outlive this object.
    PreviewOutput(TReportEditor &report, const ReportRun &run);

    // The paper the pages are printed on (the report file's printer settings).
    void setPrinterSettings(const PrinterSettingsRecord &settings) { m_printerSettings = settings; }
    // The report file the run comes from; empty for a report that was never saved.
    void setReportFileName(const QString &fileName) { m_reportFileName = fileName; }
    // The build was stopped before its end: documents say so in their titles.
    void setBuildCancelled(bool cancelled) { m_buildCancelled = cancelled; }

    // The report file's base name, else the report's name; may be empty.
    QString reportName() const;
    // The title of exported documents: the report's name, and that the build was cancelled.
    QString documentTitle() const;
    // The name proposed for an exported file with `extension`: REPORT.extension in the report's
    // folder.
    QString suggestedFileName(const QString &extension) const;

    // The pages (from 0) the print dialog's range selects out of `pageCount`: all, or
    // first..last as numbered from 1 (a last page of 0 means all).
    static QList<int> pagesInRange(const PrintDialogOptions &options, int pageCount);

    // Sends `pages` to `target`. The printer takes the printer, copies and print file of
    // `options`. False when nothing was written: a cancelled file dialog or print job, or a
    // problem that was shown.
    bool send(Target target, const QList<int> &pages, const PrintDialogOptions &options,
              const PrintProgress &progress);

private:
    // The print job onto the printer, or into `outputFileName` (PDF) when it is not empty.
    bool printToPrinter(const QList<int> &pages, const PrintDialogOptions &options,
                        const QString &outputFileName, const PrintProgress &progress);
    // Paints `pages` onto `printer` in order; false when it could not start or was cancelled
    // (the job is aborted then).
    bool printPages(QPrinter &printer, const QList<int> &pages, const PrintProgress &progress);
    bool exportPrintFile(const QList<int> &pages, const PrintDialogOptions &options,
                         const PrintProgress &progress);
    // Asks for the file (`title`, `filter`) and writes `pages` in `format` into it.
    bool exportFile(OutputFormat format, const QString &title, const QString &filter,
                    const QString &extension, const QList<int> &pages);
    // The pages through a render job into `fileName`; false (the reason shown) when not written.
    bool writePages(OutputFormat format, const QString &fileName, const QList<int> &pages);
    void tellSaved(const QString &fileName);
    std::optional<QString> askOutputFile(const QString &title, const QString &filter,
                                         const QString &extension) const;
    PageRange rangeOf(const QList<int> &pages) const;
    int pageCount() const;

    TReportEditor &m_report;
    const ReportRun &m_run;
    PrinterSettingsRecord m_printerSettings;
    QString m_reportFileName;
    bool m_buildCancelled = false;
};
