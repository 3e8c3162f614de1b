/*
 * Writes report pages into an xlsx workbook through libxlsxwriter, filling one worksheet row by
 * row. begin() opens the workbook on OutputFile's temporary path in constant-memory mode and sets
 * the column widths. Each page's rows, produced by SheetRows, are then appended, and m_nextRow
 * carries on from page to page. finish() adds the footer rows, closes and checks the workbook,
 * then commits the file. XlsxFormats hands out one shared format per distinct cell look, and
 * discard(), also run by the destructor, closes any still-open workbook before dropping the
 * output.
 */
#include "xlsxpagewriter.h"

#include "workbookcheck.h"

#include <QDateTime>
#include <QFile>
#include <QHash>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstring>

// One xlsx format per combination of number format, font style and colours.
class XlsxFormats {
public:
    XlsxFormats(lxw_workbook *workbook, const SheetRows &sheet)
        : m_workbook(workbook), m_sheet(sheet)
    {
    }

    lxw_format *of(const ExcelExport::Cell &cell)
    {
        const SheetRows::LabelFacts *facts = m_sheet.facts(cell.label);
        const bool bold = facts && facts->bold;
        const bool italic = facts && facts->italic;
        const QColor font = facts ? facts->fontColor : QColor(Qt::black);
        const bool filled = facts && facts->filled;
        const QColor fill = filled ? facts->fill : QColor();
        // Two bits fold the font style into one field: bold alone gives 1 and bold with italic
        // gives 3. The fill colour is written as 0 when the cell is unfilled, so two unfilled
        // cells that differ only in a stale colour share one key.
        const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                                .arg(cell.numberFormat)
                                .arg(int(bold) + 2 * int(italic))
                                .arg(font.rgb())
                                .arg(filled ? fill.rgb() : 0u)
                                .arg(int(filled));
        // A cell with no number format, no style, black font and no fill gets no format at all.
        // The library then uses its default, and no format is added to the workbook.
        if (key == m_plainKey)
            return nullptr;
        if (lxw_format *known = m_formats.value(key))
            return known;
        lxw_format *format = workbook_add_format(m_workbook);
        if (!cell.numberFormat.isEmpty())
            format_set_num_format(format, cell.numberFormat.toUtf8().constData());
        if (bold)
            format_set_bold(format);
        if (italic)
            format_set_italic(format);
        // lxw_color_t is 0xRRGGBB, so the alpha byte of QRgb is masked off; opaque red 0xFFFF0000
        // becomes 0xFF0000.
        if (font != QColor(Qt::black))
            format_set_font_color(format, lxw_color_t(font.rgb() & 0xFFFFFF));
        if (filled) {
            format_set_pattern(format, LXW_PATTERN_SOLID);
            format_set_bg_color(format, lxw_color_t(fill.rgb() & 0xFFFFFF));
        }
        m_formats.insert(key, format);
        return format;
    }

private:
    lxw_workbook *m_workbook;
    const SheetRows &m_sheet;
    const QString m_plainKey = QStringLiteral("|0|%1|0|0").arg(QColor(Qt::black).rgb());
    QHash<QString, lxw_format *> m_formats;
};

namespace {

lxw_datetime toLxw(const QDateTime &moment)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    // Milliseconds are folded into fractional seconds: 12:30:05.250 gives hour 12, minute 30,
    // second 5.25.
    return lxw_datetime{date.year(), date.month(),  date.day(),
                        time.hour(), time.minute(), time.second() + time.msec() / 1000.0};
}

} // namespace

XlsxPageWriter::XlsxPageWriter(const QString &fileName, const TReportEditor &report,
                               PageRange range, const QString &title)
    : PageWriter(range), m_output(fileName), m_sheet(report), m_title(title)
{
}

XlsxPageWriter::~XlsxPageWriter()
{
    discard();
}

bool XlsxPageWriter::begin()
{
    QString error;
    if (!m_output.prepare(&error))
        return fail(error);
    const QByteArray path = QFile::encodeName(m_output.path());
    lxw_workbook_options options = {};
    // In this mode rows must arrive in ascending order, which writeRows keeps by advancing
    // m_nextRow only forward.
    options.constant_memory = LXW_TRUE;
    m_workbook = workbook_new_opt(path.constData(), &options);
    if (!m_workbook)
        return fail(QStringLiteral("%1: cannot be written").arg(m_output.target()));
    const QByteArray titleText = m_title.toUtf8();
    if (!m_title.isEmpty()) {
        lxw_doc_properties properties = {};
        properties.title = const_cast<char *>(titleText.constData()); // copied by the library
        workbook_set_properties(m_workbook, &properties);
    }
    m_worksheet = workbook_add_worksheet(m_workbook, "Report");
    m_formats = std::make_unique<XlsxFormats>(m_workbook, m_sheet);
    const QList<int> &widths = m_sheet.columnWidths();
    for (int c = 0; c < widths.size(); ++c)
        worksheet_set_column_pixels(m_worksheet, lxw_col_t(c), lxw_col_t(c), uint32_t(widths.at(c)),
                                    nullptr);
    return true;
}

bool XlsxPageWriter::writeSelectedPage(int, const TStore &items, const TPStore &bands)
{
    QList<SheetRows::Row> rows;
    m_sheet.addPage(items, bands, &rows);
    // Panes are frozen once, before the first page is counted, so the header rows stay visible
    // while scrolling.
    if (pagesWritten() == 0 && m_sheet.headerRows() > 0)
        worksheet_freeze_panes(m_worksheet, lxw_row_t(m_sheet.headerRows()), 0);
    return writeRows(rows);
}

bool XlsxPageWriter::writeRows(const QList<SheetRows::Row> &rows)
{
    for (const SheetRows::Row &row : rows) {
        // The row index advances even when every cell is null, so an empty row stays as a blank
        // line in the sheet.
        const auto rowIndex = lxw_row_t(m_nextRow++);
        for (int c = 0; c < row.size(); ++c) {
            const ExcelExport::Cell &cell = row.at(c);
            if (cell.value.isNull())
                continue;
            lxw_format *format = m_formats->of(cell);
            const auto columnIndex = lxw_col_t(c);
            lxw_error result = LXW_NO_ERROR;
            // Doubles become numeric cells and QDateTime values become date cells. Every other
            // type goes in as its string form.
            if (cell.value.typeId() == QMetaType::Double) {
                result = worksheet_write_number(m_worksheet, rowIndex, columnIndex,
                                                cell.value.toDouble(), format);
            } else if (cell.value.typeId() == QMetaType::QDateTime) {
                lxw_datetime moment = toLxw(cell.value.toDateTime());
                result
                    = worksheet_write_datetime(m_worksheet, rowIndex, columnIndex, &moment, format);
            } else {
                const QByteArray text = cell.value.toString().toUtf8();
                result = worksheet_write_string(m_worksheet, rowIndex, columnIndex,
                                                text.constData(), format);
            }
            // Past the sheet's last row (about a million) the library refuses the cell.
            if (result != LXW_NO_ERROR)
                return fail(QStringLiteral("%1: %2").arg(m_output.target(),
                                                         QString::fromUtf8(lxw_strerror(result))));
        }
    }
    return true;
}

bool XlsxPageWriter::finish(const RunOutcome &)
{
    // The footer is written only here, after the last page's rows, so it appears once at the end
    // of the sheet.
    if (!writeRows(m_sheet.footer()))
        return false;
    // The workbook must be closed and checked before commit, so the target name is only ever given
    // to a complete file.
    if (!closeWorkbook())
        return false;
    QString error;
    if (!m_output.commit(&error))
        return fail(error);
    m_files.append(m_output.target());
    return true;
}

bool XlsxPageWriter::closeWorkbook()
{
    // errno is cleared first, so a value left over from earlier calls is not taken for a failure
    // of this close.
    errno = 0;
    const lxw_error result = workbook_close(m_workbook);
    // workbook_close frees the workbook whatever its result. Clearing the pointers keeps discard()
    // from closing it a second time.
    m_workbook = nullptr;
    m_worksheet = nullptr;
    // The library does not check every write of its working files: a full disk or a file size
    // limit can leave a well-formed archive of cut parts and no error. The system's error number
    // still tells.
    const int writeError
        = errno == ENOSPC || errno == EFBIG || errno == EDQUOT || errno == EIO ? errno : 0;
    const QString fileName = m_output.target();
    QString cutShort;
    // The archive is reread only when neither the library nor errno reported a failure.
    if (result == LXW_NO_ERROR && writeError == 0
        && !WorkbookCheck::partsComplete(m_output.path(), &cutShort))
        return fail(QStringLiteral("%1: %2").arg(fileName, cutShort));
    if (result != LXW_NO_ERROR || writeError != 0) {
        // The library's text names the step that failed; the system's says why.
        QStringList reasons;
        if (result != LXW_NO_ERROR)
            reasons.append(QString::fromUtf8(lxw_strerror(result)));
        // With no library error and errno ENOSPC, the message reads "target: No space left on
        // device".
        if (errno != 0)
            reasons.append(QString::fromLocal8Bit(std::strerror(errno)));
        return fail(QStringLiteral("%1: %2").arg(fileName, reasons.join(QStringLiteral(": "))));
    }
    return true;
}

void XlsxPageWriter::discard()
{
    // A workbook is still open here only when begin() succeeded but finish() never closed it.
    if (m_workbook) {
        // The library has no way to drop a workbook but to write it: it goes to the temporary
        // file, which is removed.
        workbook_close(m_workbook);
        m_workbook = nullptr;
        m_worksheet = nullptr;
    }
    m_output.discard();
}
