/*
 * Writes report pages as a PDF through QPdfWriter on the output's device, painting each page with
 * PagePainter through one QPainter that stays open from begin() to finish(). The writer's page
 * layout at 1,200 dpi sets the page width in dots, and that width sets the scale. If the writer is
 * still set when the object is destroyed, the document is unfinished and discard() removes it.
 */
#include "qtpdfpagewriter.h"

#include "editor.h"
#include "printersettings.h"

#include <QPdfWriter>

#include <algorithm>

QtPdfPageWriter::QtPdfPageWriter(std::unique_ptr<OutputFile> output, const TReportEditor &report,
                                 const PrinterSettingsRecord &printer, PageRange range,
                                 const QString &title)
    : PageWriter(range), m_output(std::move(output)), m_pagePainter(report),
      m_layout(printer.toPageLayout()), m_title(title), m_reportWidth(std::max(1, report.Width()))
{
}

QtPdfPageWriter::~QtPdfPageWriter()
{
    if (m_writer)
        discard();
}

bool QtPdfPageWriter::cannotWrite()
{
    return fail(QStringLiteral("%1: cannot be written").arg(m_output->target()));
}

bool QtPdfPageWriter::begin()
{
    QString error;
    if (!m_output->open(&error))
        return fail(error);
    m_writer = std::make_unique<QPdfWriter>(m_output->device());
    m_writer->setCreator(QStringLiteral("Quill Reports"));
    m_writer->setTitle(m_title);
    // 1,200 dots per inch, the same resolution PdfPageWriter lays its pages out in.
    m_writer->setResolution(1200);
    m_writer->setPageLayout(m_layout);
    if (!m_painter.begin(m_writer.get()))
        return cannotWrite();
    // The page is enlarged to the printable width; its height follows its proportions.
    m_scale = double(m_writer->width()) / m_reportWidth;
    m_pagePainter.prepareFonts();
    return true;
}

bool QtPdfPageWriter::writeSelectedPage(int, const TStore &items, const TPStore &bands)
{
    // No newPage() before the first page, because QPainter::begin() has already opened it.
    if (pagesWritten() > 0) {
        m_writer->newPage();
        // The first page went out with newPage(): let readers of the file see it now.
        QString error;
        // pagesWritten() is 1 only on the second page, the one whose newPage() pushed the first
        // page out.
        if (pagesWritten() == 1 && !m_output->flush(&error))
            return fail(error);
    }
    m_pagePainter.paintPage(m_painter, items, bands, m_scale);
    return true;
}

bool QtPdfPageWriter::finish(const RunOutcome &)
{
    // Ending the painter writes the last page and the rest of the document before the output is
    // finished.
    m_painter.end();
    m_writer.reset();
    QString error;
    if (!m_output->finish(&error))
        return fail(error);
    m_files.append(m_output->target());
    return true;
}

void QtPdfPageWriter::discard()
{
    if (m_painter.isActive())
        m_painter.end();
    m_writer.reset();
    m_output->discard();
}
