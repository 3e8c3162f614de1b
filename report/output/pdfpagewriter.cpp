/*
 * Writes report pages as a PDF through PdfFile, drawing each page onto one PdfCanvas and handing
 * its content to a PageDeflater that compresses on other threads. begin() opens the output,
 * reserves the page-tree and resources objects, and builds the canvas, font set, image set and
 * deflater. writeSelectedPage() draws each page and writes the compressed pages in order. finish()
 * drains the deflater and then writes the fonts, resources, page tree, info and catalog. While
 * m_file is set a document is in progress: close() resets it, and the destructor discards any
 * output still open.
 */
#include "pdfpagewriter.h"

#include "editor.h"
#include "pagedeflater.h"
#include "pdfcanvas.h"
#include "pdffile.h"
#include "pdffontset.h"
#include "pdfimageset.h"
#include "printersettings.h"

#include <QDateTime>
#include <QThread>

#include <algorithm>

namespace {

// QPdfWriter's resolution in QtPdfPageWriter: the page is laid out in its dots.
constexpr int Resolution = 1200;

} // namespace

PdfPageWriter::PdfPageWriter(std::unique_ptr<OutputFile> output, const TReportEditor &report,
                             const PrinterSettingsRecord &printer, PageRange range,
                             const QString &title)
    : PageWriter(range), m_output(std::move(output)), m_pagePainter(report),
      m_layout(printer.toPageLayout()), m_title(title), m_reportWidth(std::max(1, report.Width()))
{
}

PdfPageWriter::~PdfPageWriter()
{
    // Set only between a successful begin() and close(), so a writer destroyed in mid-document
    // removes its partial output.
    if (m_file)
        discard();
}

bool PdfPageWriter::cannotWrite()
{
    // The device took fewer bytes than given: the system's reason, else "cut short".
    QString error;
    if (m_output->flush(&error))
        error = QStringLiteral("%1: cut short").arg(m_output->target());
    return fail(error);
}

void PdfPageWriter::setCompression(int threads, int level)
{
    // Negative counts become 0, so only the default -1 makes begin() choose the thread count from
    // the machine.
    m_threads = std::max(0, threads);
    m_level = level;
}

bool PdfPageWriter::begin()
{
    QString error;
    if (!m_output->open(&error))
        return fail(error);
    m_file = std::make_unique<PdfFile>(m_output->device());
    if (!m_file->begin())
        return cannotWrite();
    // Reserved now so that each page object can point at them; both are written in finish(), once
    // the fonts and images are known.
    m_pagesObject = m_file->reserve();
    m_resourcesObject = m_file->reserve();

    const QRect paper = m_layout.fullRectPoints();
    const QRect printable = m_layout.paintRectPixels(Resolution);
    m_mediaBox = "[0 0 " + QByteArray::number(paper.width()) + ' '
        + QByteArray::number(paper.height()) + ']';
    // The page is enlarged to the printable width; its height follows its proportions.
    m_scale = double(printable.width()) / m_reportWidth;
    const double point = 72.0 / Resolution;
    // Maps dots to points at 0.06 points per dot and flips y, since PDF counts up from the bottom:
    // dot (0, 0) lands on the printable area's top-left corner.
    const QTransform device(point, 0, 0, -point, printable.left() * point,
                            paper.height() - printable.top() * point);

    m_fonts = std::make_unique<PdfFontSet>();
    m_images = std::make_unique<PdfImageSet>(*m_file);
    m_canvas = std::make_unique<PdfCanvas>(*m_fonts, *m_images, device);
    // This thread draws; the others compress (the run builds pages on one of them too).
    const int threads = m_threads >= 0 ? m_threads : std::max(1, QThread::idealThreadCount() - 1);
    m_deflater = std::make_unique<PageDeflater>(threads, m_level);
    // Bounds how many pages are drawn ahead of the file: with 3 threads, up to 7 may wait.
    m_pendingLimit = std::max(1, 2 * threads + 1);
    m_pagePainter.prepareFonts();
    return true;
}

bool PdfPageWriter::writeFrontPage()
{
    const int content = m_file->reserve();
    const int page = m_file->reserve();
    // Objects are reserved as each page is written from the front, so their numbers follow page
    // order.
    m_file->writeStream(content, "/Filter/FlateDecode", m_deflater->takeFront());
    m_file->writeObject(page,
                        "<</Type/Page/Parent " + QByteArray::number(m_pagesObject) + " 0 R/MediaBox"
                            + m_mediaBox + "/Resources " + QByteArray::number(m_resourcesObject)
                            + " 0 R/Contents " + QByteArray::number(content) + " 0 R>>");
    // Collected for the /Kids array of the page tree that finish() writes.
    m_pageObjects.append(page);
    // cannotWrite() returns false, so this is true only while the file stays good.
    return m_file->isGood() || cannotWrite();
}

bool PdfPageWriter::writeSelectedPage(int, const TStore &items, const TPStore &bands)
{
    m_pagePainter.paintPage(*m_canvas, items, bands, m_scale);
    m_deflater->give(m_canvas->takeContent());
    if (m_pageObjects.isEmpty()) {
        // The first page goes out at once: let readers of the file see it now.
        QString error;
        if (!writeFrontPage())
            return false;
        if (!m_output->flush(&error))
            return fail(error);
        return true;
    }
    // Drawing waits only when more than m_pendingLimit pages are queued; otherwise only front
    // pages already compressed are written, which keeps page order.
    while (m_deflater->pending() > m_pendingLimit || m_deflater->frontReady()) {
        if (!writeFrontPage())
            return false;
    }
    return true;
}

bool PdfPageWriter::finish(const RunOutcome &)
{
    // Every queued page is written before the trailer objects, so the page list is complete.
    while (m_deflater->pending() > 0) {
        if (!writeFrontPage()) {
            discard();
            return false;
        }
    }
    if (m_pageObjects.isEmpty()) {
        // A PDF holds at least one page: an empty range gives a blank one.
        m_deflater->give(QByteArray());
        if (!writeFrontPage()) {
            discard();
            return false;
        }
    }

    QStringList notEmbedded;
    // The fonts are written only here, after every page has drawn its text.
    const QByteArray fonts = m_fonts->write(*m_file, &notEmbedded);
    m_file->writeObject(m_resourcesObject,
                        "<</ProcSet[/PDF/Text/ImageC/ImageB]/Font<<" + fonts + ">>/XObject<<"
                            + m_images->resources() + ">>>>");
    QByteArray kids;
    // Reserves about 8 bytes for each "N 0 R " entry.
    kids.reserve(m_pageObjects.size() * 8);
    for (int page : std::as_const(m_pageObjects))
        kids += QByteArray::number(page) + " 0 R ";
    m_file->writeObject(m_pagesObject,
                        "<</Type/Pages/Count " + QByteArray::number(m_pageObjects.size()) + "/Kids["
                            + kids + "]>>");
    const int info = m_file->reserve();
    const QByteArray quill = PdfFile::textString(QStringLiteral("Quill Reports"));
    // The creation date is the current UTC time in the PDF form D:yyyyMMddHHmmssZ.
    m_file->writeObject(info,
                        "<</Title " + PdfFile::textString(m_title) + "/Creator " + quill
                            + "/Producer " + quill + "/CreationDate (D:"
                            + QDateTime::currentDateTimeUtc().toString(u"yyyyMMddHHmmss").toLatin1()
                            + "Z)>>");
    const int catalog = m_file->reserve();
    m_file->writeObject(catalog,
                        "<</Type/Catalog/Pages " + QByteArray::number(m_pagesObject) + " 0 R>>");
    // PdfFile ends the document from the catalog and info objects; on failure the partial output
    // is removed.
    if (!m_file->finish(catalog, info)) {
        cannotWrite();
        discard();
        return false;
    }
    // Everything writing to the device is released before the output itself is finished.
    close();
    QString error;
    if (!m_output->finish(&error))
        return fail(error);
    m_files.append(m_output->target());
    return true;
}

void PdfPageWriter::close()
{
    // The deflater goes first, which stops its threads, and the file goes last, because the image
    // set holds a reference to it.
    m_deflater.reset();
    m_canvas.reset();
    m_images.reset();
    m_fonts.reset();
    m_file.reset();
}

void PdfPageWriter::discard()
{
    close();
    m_output->discard();
}
