/*
 * Writes the selected pages of a run as CSV through an OutputFile that is opened in begin and
 * completed in finish. SheetRows shapes each page's labels into rows of cells, and
 * writeSelectedPage turns them into lines. On the first page it skips every header row except the
 * last, so that line names the columns. field formats and quotes one cell, and line joins the
 * cells of a row with the separator and ends it with CR LF.
 */
#include "csvpagewriter.h"

#include <QDateTime>
#include <QLocale>

CsvPageWriter::CsvPageWriter(std::unique_ptr<OutputFile> output, const TReportEditor &report,
                             PageRange range, QChar separator)
    : PageWriter(range), m_output(std::move(output)), m_sheet(report), m_separator(separator)
{
}

bool CsvPageWriter::begin()
{
    QString error;
    // When the open fails, fail records the error and its result becomes begin's.
    return m_output->open(&error) || fail(error);
}

QString CsvPageWriter::field(const ExcelExport::Cell &cell, QChar separator)
{
    QString text;
    if (cell.value.typeId() == QMetaType::Double) {
        // The shortest text that reads back as the same number, never with an exponent.
        text = QString::number(cell.value.toDouble(), 'f', QLocale::FloatingPointShortest);
    } else if (cell.value.typeId() == QMetaType::QDateTime) {
        const QDateTime moment = cell.value.toDateTime();
        // A time is written when it is not midnight or the cell's format shows hours, so a
        // midnight value formatted as "dd/mm/yyyy" gives "2024-03-05".
        const bool withTime = moment.time() != QTime(0, 0) || cell.numberFormat.contains(u'h');
        text = moment.toString(withTime ? QStringLiteral("yyyy-MM-ddTHH:mm:ss")
                                        : QStringLiteral("yyyy-MM-dd"));
    } else {
        text = cell.value.toString();
    }
    // With a comma separator, 5,5 becomes "5,5" in quotes and a"b becomes "a""b" in quotes.
    if (text.contains(separator) || text.contains(u'"') || text.contains(u'\n')
        || text.contains(u'\r')) {
        text.replace(u'"', QStringLiteral("\"\""));
        text = u'"' + text + u'"';
    }
    return text;
}

QByteArray CsvPageWriter::line(const SheetRows::Row &row) const
{
    QString text;
    // Padding to the sheet's column count keeps the field count equal across lines: with 3
    // columns, a row of one cell x gives "x,,".
    const int columns = std::max(m_sheet.columnCount(), int(row.size()));
    for (int c = 0; c < columns; ++c) {
        if (c > 0)
            text += m_separator;
        if (c < row.size())
            text += field(row.at(c), m_separator);
    }
    text += QStringLiteral("\r\n");
    return text.toUtf8();
}

bool CsvPageWriter::writeSelectedPage(int, const TStore &items, const TPStore &bands)
{
    QList<SheetRows::Row> rows;
    m_sheet.addPage(items, bands, &rows);
    qsizetype first = 0;
    // pagesWritten() is 0 only while the first page is being written.
    if (pagesWritten() == 0 && m_sheet.headerRows() > 0) {
        // Of the page header's lines, the one just above the data names the columns.
        first = m_sheet.headerRows() - 1;
    }
    QByteArray bytes;
    for (qsizetype r = first; r < rows.size(); ++r)
        bytes += line(rows.at(r));
    if (!writeTo(*m_output, bytes))
        return false;
    QString error;
    // Only the first page is flushed at once; later pages rely on finish.
    if (pagesWritten() == 0 && !m_output->flush(&error))
        return fail(error);
    return true;
}

bool CsvPageWriter::finish(const RunOutcome &)
{
    QString error;
    if (!m_output->finish(&error))
        return fail(error);
    // The target is recorded only once the file is complete.
    m_files.append(m_output->target());
    return true;
}
