// PageWriter: writes the pages of a run to one output, a page at a time, in page order, so
// that an output can be written while the run is still building (PageStream) as well as from
// a page store after the run (PageExport). Both ways give the same bytes.
//
// A writer is made on the thread that holds the report (it reads what it needs of it then),
// and from begin() on used by one thread at a time. The output appears under its name only
// when finish() succeeds: files are written under a temporary name beside the target and
// renamed at the end, so a failed or abandoned output leaves whatever was there before.
#pragma once

#include "pageexport.h"

#include <QString>
#include <QStringList>

class OutputFile;
class TPStore;
class TStore;

// What the output needs to know of the run once it is over.
struct RunOutcome {
    int pageCount = 0; // of the whole run, also pages outside the range written
    int errorCode = 0;
    QStringList messages;
};

class PageWriter {
public:
    virtual ~PageWriter();

    // Opens the output; false with error() set when it cannot be written.
    virtual bool begin() = 0;
    // Page `index` (from 0) of the run; pages outside the writer's range are skipped. False
    // with error() set when the output cannot take it.
    bool writePage(int index, const TStore &items, const TPStore &bands);
    // Completes the output; false with error() set when it could not be written.
    virtual bool finish(const RunOutcome &outcome) = 0;
    // Gives up the output: nothing of it stays.
    virtual void discard() = 0;

    const QString &error() const { return m_error; }
    // The pages written so far.
    int pagesWritten() const { return m_pagesWritten; }
    // The files the output consists of, once finished.
    const QStringList &filesWritten() const { return m_files; }

protected:
    explicit PageWriter(PageRange range) : m_range(range) { }
    virtual bool writeSelectedPage(int index, const TStore &items, const TPStore &bands) = 0;
    bool fail(const QString &error);
    // Writes `bytes` to the opened `output`; a short write fails with the system's reason (or
    // "cut short" when it gives none).
    bool writeTo(OutputFile &output, const QByteArray &bytes);

    QStringList m_files;

private:
    PageRange m_range;
    QString m_error;
    int m_pagesWritten = 0;
};
