// CsvPageWriter: the workbook's columns and rows as a CSV file (RFC 4180), for programs that
// read data rather than pages.
//
// One header row, the last line of the first page's page header (the column titles above the
// data), then the rows of the other bands in page order; the page footer is left out. Every row
// has one field per column. Fields are quoted when they hold the separator, a double quote or a
// line break, a quote doubled inside; lines end with CR LF; the file is UTF-8. Numbers are
// written plainly with a "." decimal point whatever the label's display pattern, dates as
// ISO 8601 ("2024-03-05", with a time "2024-03-05T14:30:00"). The separator is a comma unless
// told otherwise (";" where the comma is the decimal separator). Written page by page.
#pragma once

#include "outputfile.h"
#include "pagewriter.h"
#include "sheetrows.h"

#include <memory>

class CsvPageWriter : public PageWriter {
public:
    CsvPageWriter(std::unique_ptr<OutputFile> output, const TReportEditor &report, PageRange range,
                  QChar separator = u',');
    ~CsvPageWriter() override { discard(); }

    bool begin() override;
    bool finish(const RunOutcome &outcome) override;
    void discard() override { m_output->discard(); }

    // One cell's field, quoted when it needs to be.
    static QString field(const ExcelExport::Cell &cell, QChar separator);

protected:
    bool writeSelectedPage(int index, const TStore &items, const TPStore &bands) override;

private:
    QByteArray line(const SheetRows::Row &row) const;

    std::unique_ptr<OutputFile> m_output;
    SheetRows m_sheet;
    QChar m_separator;
};
