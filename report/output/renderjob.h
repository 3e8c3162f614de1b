// RenderJob: a report from file (or loaded already) to one output, the one way pages are written.
//
// `quill render` and the preview's exports describe what they want (the format, the target, a
// page range, database aliases, the date a dated query asks for, a progress callback) and read
// an Outcome with its messages. The job picks the writer and decides how the pages reach it:
//  - streamed: each page goes to the writer on a thread of its own while the run builds the
//    next (PageStream), so memory stays flat however long the report;
//  - kept: the run is built first and its stored pages written afterwards. So is a page range
//    on standard output (a range past the last page must leave the output untouched, which
//    only a file can promise), and the workbook on standard output (the spreadsheet library
//    writes to a path only).
// Files appear under their name only when complete (OutputFile); a failed or refused output
// leaves whatever was there before.
#pragma once

#include "pagewriter.h"
#include "printersettings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class PageStore;
class QIODevice;
class RunHost;
class TQuery;
class TReportEditor;

enum class OutputFormat { Pdf, Png, Text, Json, Xlsx, Csv, Html, Svg };

// "PDF", "PNG", "text", ...: the format as messages name it.
QString formatName(OutputFormat format);

struct AliasDefinition {
    QString name;
    QString location; // sqlite:PATH or postgres:key=value;...
};

class RenderJob {
    Q_DECLARE_TR_FUNCTIONS(RenderJob)

public:
    enum class Outcome {
        Written, // the run was clean and the output is complete
        WrittenWithErrors, // the output is complete; the run ended with an error code or messages
        ReportUnusable, // the report did not load or lacks what it needs (a date); nothing written
        PagesOutOfRange, // the range asks for pages the run does not have; nothing written
        DataIncomplete, // the connection went away, or the run failed before its first page;
                        // nothing written
        OutputFailed, // the output could not be written; nothing of it stays
    };

    // Told while the output is written: `done` of `total` (pages, or 0 and 1 around a whole
    // file written at once).
    using Progress = std::function<void(int done, int total)>;

    explicit RenderJob(OutputFormat format);
    ~RenderJob();
    RenderJob(const RenderJob &) = delete;
    RenderJob &operator=(const RenderJob &) = delete;

    // Defines the aliases in the session for the report's databases. False, with one message
    // "NAME: reason" for the first alias refused, when one cannot be defined.
    bool setAliases(const QList<AliasDefinition> &aliases);
    // Reads a report file the way the preview component does; false with the reason in
    // messages(). `shownName` names the file in messages (standard input); the report's
    // databases are found relative to `databaseDirectory`, by default the file's folder.
    bool loadReport(const QString &fileName, const QString &shownName = {},
                    const QString &databaseDirectory = {});
    // A report loaded by the caller, which keeps it alive for the job's lifetime.
    void setReport(TReportEditor &report, const PrinterSettingsRecord &printer);
    const TReportEditor *report() const { return m_report; }

    // The first query with parameters: it takes the date as its first parameter's value, as the
    // preview asks for it before a run. Null when the report has none.
    TQuery *datedQuery() const;
    void setDate(const QDateTime &date) { m_date = date; }

    void setOutputFile(const QString &fileName);
    // An open device, not owned; `shownName` names it in messages ("standard output").
    void setOutputDevice(QIODevice *device, const QString &shownName);
    // Only these pages (from 0; last -1: to the end). run() refuses pages the run does not have.
    void setPages(PageRange range);
    void setDpi(int dpi) { m_dpi = dpi; }
    // The document's title; by default the output file's name without its extension (PDF,
    // HTML).
    void setTitle(const QString &title) { m_title = title; }
    // The field separator of CSV output (a comma by default).
    void setCsvSeparator(QChar separator) { m_csvSeparator = separator; }
    // Which writer makes PDFs: our own (the default) or the PDF engine Qt brings, kept for one
    // release so that the two can be compared.
    enum class PdfEngine { Quill, Qt };
    void setPdfEngine(PdfEngine engine) { m_pdfEngine = engine; }
    void setProgress(Progress progress) { m_progress = std::move(progress); }

    // Runs the report with `host` and writes its pages.
    Outcome run(RunHost &host);
    // Writes pages built before (the preview's exports). Written or OutputFailed.
    Outcome write(const PageStore &pages, const RunOutcome &outcome);

    // Why the job failed or what it refused, one reason per line.
    const QStringList &messages() const { return m_messages; }
    // The pages of the run and the pages written; the files the output consists of (none on a
    // device).
    int pageCount() const { return m_pageCount; }
    int pagesWritten() const { return m_pagesWritten; }
    const QStringList &filesWritten() const { return m_filesWritten; }

private:
    bool streams() const;
    // The writer of the format into `fileName`, or onto `device` when one is given.
    std::unique_ptr<PageWriter> makeWriter(const QString &fileName, QIODevice *device) const;
    bool writeKept(const PageStore &pages, const RunOutcome &outcome);
    bool writeFile(const QString &fileName, const PageStore &pages, const RunOutcome &outcome,
                   QString *error);
    bool copyToDevice(const QString &fileName, QString *error);
    void tell(int done, int total) const;
    Outcome fail(Outcome outcome, const QString &message);

    OutputFormat m_format;
    std::unique_ptr<TReportEditor> m_ownReport;
    TReportEditor *m_report = nullptr;
    PrinterSettingsRecord m_printer;
    std::optional<QDateTime> m_date;
    QString m_outputFile;
    QIODevice *m_device = nullptr;
    QString m_deviceName;
    PageRange m_range;
    bool m_rangeGiven = false;
    int m_dpi = 96;
    QString m_title;
    PdfEngine m_pdfEngine = PdfEngine::Quill;
    QChar m_csvSeparator = u',';
    Progress m_progress;

    QStringList m_messages;
    int m_pageCount = 0;
    int m_pagesWritten = 0;
    QStringList m_filesWritten;
};
