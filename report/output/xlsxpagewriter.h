// XlsxPageWriter: the workbook of excelexport.h written while the pages arrive.
//
// The worksheet is written row by row in the library's constant-memory mode: each row goes to
// the library's working file as soon as the next one starts, so memory stays flat however long
// the report. The page header's rows come from the first page written; the page footer's rows,
// kept from each page until the next one replaces them, are written by finish(), when the last
// page is known. Strings are stored in their cells (inline), which that mode requires.
//
// The library writes to a path: the workbook goes to a temporary file beside the target
// (OutputFile) and takes its name once complete and checked whole.
#pragma once

#include "outputfile.h"
#include "pagewriter.h"
#include "sheetrows.h"

#include <memory>

struct lxw_workbook;
struct lxw_worksheet;
class XlsxFormats;

class XlsxPageWriter : public PageWriter {
public:
    // A non-empty `title` becomes the workbook's title.
    XlsxPageWriter(const QString &fileName, const TReportEditor &report, PageRange range,
                   const QString &title);
    ~XlsxPageWriter() override;

    bool begin() override;
    bool finish(const RunOutcome &outcome) override;
    void discard() override;

protected:
    bool writeSelectedPage(int index, const TStore &items, const TPStore &bands) override;

private:
    bool writeRows(const QList<SheetRows::Row> &rows);
    bool closeWorkbook();

    OutputFile m_output;
    SheetRows m_sheet;
    QString m_title;
    lxw_workbook *m_workbook = nullptr;
    lxw_worksheet *m_worksheet = nullptr;
    std::unique_ptr<XlsxFormats> m_formats;
    int m_nextRow = 0;
};
