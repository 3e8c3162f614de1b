// PdfPageWriter: pages into a PDF written by our own writer. The paper comes from the report's
// printer settings and the report page is scaled to the paper's printable width, as printing
// does; text stays real, selectable text in embedded subsets of the labels' fonts.
//
// Each page is drawn by PagePainter onto a PdfCanvas, the same calls the preview gets, into an
// uncompressed content stream. The streams are compressed on other threads (PageDeflater) while
// the next pages are drawn and are written in page order; the fonts, the page tree and the
// cross-reference table follow the last page. The first page is handed to the system as soon as
// it is written, so that a reader of the file (or of the pipe) has it early.
//
// Pages are placed where QPdfWriter places them at 1,200 dots per inch (QtPdfPageWriter), so a
// word lies at the same point in either file.
#pragma once

#include "outputfile.h"
#include "pagepainter.h"
#include "pagewriter.h"

#include <QList>
#include <QPageLayout>

#include <memory>

class PageDeflater;
class PdfCanvas;
class PdfFile;
class PdfFontSet;
class PdfImageSet;
class PrinterSettingsRecord;

class PdfPageWriter : public PageWriter {
public:
    // `title` is the document's title (the output's name without its ending).
    PdfPageWriter(std::unique_ptr<OutputFile> output, const TReportEditor &report,
                  const PrinterSettingsRecord &printer, PageRange range, const QString &title);
    ~PdfPageWriter() override;

    // The threads compressing page content beside the writing one, and libdeflate's level
    // (1 to 12); before begin(). By default one thread less than the machine has (at least
    // one) and the level ContentLevel; bench_pdf_writer compares others.
    void setCompression(int threads, int level);
    // Measured on a grouped listing of 2,059 pages: level 3 compresses in 0.12 s to 5.2 MB,
    // level 6 in 0.29 s to 4.8 MB, level 9 in 1.4 s to 4.4 MB (QPdfWriter's file: 7.3 MB).
    // The time goes to the run's own thread on a small machine, the bytes are few.
    static constexpr int ContentLevel = 3;

    bool begin() override;
    bool finish(const RunOutcome &outcome) override;
    void discard() override;

protected:
    bool writeSelectedPage(int index, const TStore &items, const TPStore &bands) override;

private:
    bool cannotWrite();
    // Writes the front page of the deflater, waiting for it when it is not compressed yet.
    bool writeFrontPage();
    void close();

    std::unique_ptr<OutputFile> m_output;
    PagePainter m_pagePainter;
    QPageLayout m_layout;
    QString m_title;
    int m_reportWidth;
    double m_scale = 1.0;

    std::unique_ptr<PdfFile> m_file;
    std::unique_ptr<PdfFontSet> m_fonts;
    std::unique_ptr<PdfImageSet> m_images;
    std::unique_ptr<PdfCanvas> m_canvas;
    std::unique_ptr<PageDeflater> m_deflater;
    int m_threads = -1; // -1: by the machine
    int m_level = ContentLevel;
    int m_pendingLimit = 1; // pages waiting for compression before drawing waits
    int m_pagesObject = 0;
    int m_resourcesObject = 0;
    QByteArray m_mediaBox;
    QList<int> m_pageObjects;
};
