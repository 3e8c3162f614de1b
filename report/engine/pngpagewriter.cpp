/*
 * Renders each selected page into a white RGB32 image, scaled from 96 units per inch to the chosen
 * dpi, and saves it under a temporary .png.part name beside its target. finish() renames every
 * recorded image to its zero-padded final name once the run's page count is known. discard()
 * deletes the temporaries not yet renamed, and the destructor calls it so that a run that never
 * finishes leaves none behind.
 */
#include "pngpagewriter.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryFile>

PngPageWriter::PngPageWriter(const QString &fileName, const TReportEditor &report, PageRange range,
                             int dpi)
    : PageWriter(range), m_base(fileName), m_pagePainter(report), m_dpi(dpi)
{
    if (m_base.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        m_base.chop(4);
}

PngPageWriter::~PngPageWriter()
{
    discard();
}

bool PngPageWriter::writeSelectedPage(int index, const TStore &items, const TPStore &bands)
{
    // A dpi of 192 gives a scale of 2: each page unit becomes two image pixels.
    const double scale = m_dpi / 96.0;
    QImage image(m_pagePainter.scaledPageSize(scale), QImage::Format_RGB32);
    // An inch is 0.0254 m, so 96 dpi is stored as about 3780 dots per metre.
    image.setDotsPerMeterX(qRound(m_dpi / 0.0254));
    image.setDotsPerMeterY(qRound(m_dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    m_pagePainter.paintPage(painter, items, bands, scale);
    painter.end();

    QTemporaryFile file(m_base + QStringLiteral("-XXXXXX.png.part"));
    // The file must outlive this object so that finish() can rename it.
    file.setAutoRemove(false);
    if (!file.open() || !image.save(&file, "PNG") || !file.flush()) {
        file.remove();
        return fail(QStringLiteral("%1-%2.png: cannot be written").arg(m_base).arg(index + 1));
    }
    m_written.append({index, file.fileName()});
    return true;
}

bool PngPageWriter::finish(const RunOutcome &outcome)
{
    // The number of digits in the page count: 11 pages give 2, so page 1 becomes BASE-01.png.
    const int digits = int(QString::number(outcome.pageCount).size());
    while (!m_written.isEmpty()) {
        const Written page = m_written.takeFirst();
        const QString name
            = QStringLiteral("%1-%2.png").arg(m_base).arg(page.page + 1, digits, 10, QChar(u'0'));
        // QFile::rename does not replace an existing file, so an older image of that name is
        // removed first.
        QFile::remove(name);
        if (!QFile::rename(page.temporaryName, name)) {
            QFile::remove(page.temporaryName);
            // The images not yet renamed are deleted; those already renamed keep their names.
            discard();
            return fail(QStringLiteral("%1: cannot be written").arg(name));
        }
        m_files.append(name);
    }
    return true;
}

void PngPageWriter::discard()
{
    for (const Written &page : std::as_const(m_written))
        QFile::remove(page.temporaryName);
    m_written.clear();
}
