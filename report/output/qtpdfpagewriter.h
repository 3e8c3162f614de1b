// QtPdfPageWriter: pages into a PDF through the PDF engine Qt brings (QPdfWriter), the way PDFs
// were written before PdfPageWriter. It stays for one release behind `--pdf-engine qt`, so the
// two can be compared. The paper comes from the report's printer settings and the report page
// is scaled to the paper's printable width, as printing does; text stays real, selectable text
// in the fonts of the labels.
//
// The PDF engine writes a page out when the next one begins; the first page is then handed to
// the system at once, so that a reader of the file (or of the pipe) has it early.
#pragma once

#include "outputfile.h"
#include "pagepainter.h"
#include "pagewriter.h"

#include <QPageLayout>
#include <QPainter>

#include <memory>

class PrinterSettingsRecord;
class QPdfWriter;

class QtPdfPageWriter : public PageWriter {
public:
    // `title` is the document's title (the output's name without its ending).
    QtPdfPageWriter(std::unique_ptr<OutputFile> output, const TReportEditor &report,
                    const PrinterSettingsRecord &printer, PageRange range, const QString &title);
    ~QtPdfPageWriter() override;

    bool begin() override;
    bool finish(const RunOutcome &outcome) override;
    void discard() override;

protected:
    bool writeSelectedPage(int index, const TStore &items, const TPStore &bands) override;

private:
    bool cannotWrite();

    std::unique_ptr<OutputFile> m_output;
    PagePainter m_pagePainter;
    QPageLayout m_layout;
    QString m_title;
    int m_reportWidth;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    double m_scale = 1.0;
};
