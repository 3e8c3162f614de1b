/*
 * Turns each stored page into rows of cells by giving every text item to a band above it, converts
 * texts that read as numbers to doubles, and writes the rows to one worksheet per page with
 * libxlsxwriter. pageRows does the layout and can be used on its own; write calls it for each page
 * in the range and handles the workbook's lifetime and errors. The number test reads the current
 * FormatSettings on each call.
 */
#include "excelexport.h"

#include "floatformat.h"
#include "formatsettings.h"
#include "pagestore.h"

#include <QFile>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <algorithm>

namespace {

// A number as the report prints it: plain ("1234.5") or with thousands separators
// ("1,234.50"). Anything else (dates, currency signs, percentages) stays text.
std::optional<double> numberIn(QStringView text)
{
    const FormatSettings &settings = FormatSettings::current();
    double value = 0;
    // The plain form is tried first; thousands separators are considered only when TextToFloat
    // rejects the text.
    if (TextToFloat(text, value, settings))
        return value;
    // Without a thousands separator there is no grouped form to try.
    if (settings.ThousandSeparator.isNull())
        return std::nullopt;
    const QString separator = QRegularExpression::escape(QString(settings.ThousandSeparator));
    const QString decimal = QRegularExpression::escape(QString(settings.DecimalSeparator));
    // The compiled expression is cached per thread and rebuilt only when the separators change,
    // since the settings may differ between calls.
    static thread_local QString lastPattern;
    static thread_local QRegularExpression grouped;
    // With "," and ".", "-1,234.50" matches: one to three digits, then groups of exactly three.
    // "12,34" does not match and stays text.
    const QString pattern
        = QStringLiteral("^\\s*-?\\d{1,3}(%1\\d{3})+(%2\\d*)?\\s*$").arg(separator, decimal);
    if (pattern != lastPattern) {
        lastPattern = pattern;
        grouped.setPattern(pattern);
    }
    if (!grouped.match(text).hasMatch())
        return std::nullopt;
    QString plain = text.toString();
    // Separators are stripped only after the pattern has confirmed their positions, so "1,2,3" is
    // never read as 123.
    plain.remove(settings.ThousandSeparator);
    if (TextToFloat(plain, value, settings))
        return value;
    return std::nullopt;
}

} // namespace

namespace ExcelExport {

QList<QVariantList> pageRows(const PageStore &pages, int page)
{
    const TPStore &bands = pages.Bands(page);
    const TStore &items = pages.Items(page);

    // Bands in print order; a text goes to the last band starting at or above it.
    QList<int> bandTops;
    // A band's row is its index in the page's band store, taken as print order.
    for (int i = 0; i < bands.Count(); ++i)
        bandTops.append(bands.Tops(i));
    struct Cell {
        int row;
        int left;
        int top;
        QString text;
    };
    QList<Cell> cells;
    for (const TStore::Item &item : items) {
        if (item.picture)
            continue;
        int row = 0;
        // Of the bands starting at or above the text, the one with the greatest top wins, and the
        // >= lets a later band with the same top win. With band tops 0, 120 and 300, a text at top
        // 150 goes to row 1; a text above every band stays in row 0.
        int bestTop = INT_MIN;
        for (int b = 0; b < bandTops.size(); ++b) {
            if (bandTops.at(b) <= item.top && bandTops.at(b) >= bestTop) {
                bestTop = bandTops.at(b);
                row = b;
            }
        }
        cells.append({row, item.left, item.top, item.textString()});
    }
    // stable_sort keeps texts with equal row, left and top in store order.
    std::stable_sort(cells.begin(), cells.end(), [](const Cell &a, const Cell &b) {
        if (a.row != b.row)
            return a.row < b.row;
        return a.left != b.left ? a.left < b.left : a.top < b.top;
    });

    // One row per band, even an empty one, so row k stays band k; a page with texts but no bands
    // still gets row 0.
    QList<QVariantList> rows(std::max<qsizetype>(bandTops.size(), cells.isEmpty() ? 0 : 1));
    for (const Cell &cell : cells) {
        const std::optional<double> number = numberIn(cell.text);
        // Cells are appended in sorted order, so column c is the c-th text of the band from the
        // left, not a position on the page.
        rows[cell.row].append(number ? QVariant(*number) : QVariant(cell.text));
    }
    return rows;
}

bool write(const QString &fileName, const TReportEditor &report, const PageStore &pages,
           PageRange range, QString *error, const QString &title)
{
    Q_UNUSED(report);
    const QByteArray path = QFile::encodeName(fileName);
    // workbook_new returns null when the workbook cannot be created; the file itself is written
    // only by workbook_close.
    lxw_workbook *workbook = workbook_new(path.constData());
    if (!workbook) {
        *error = QStringLiteral("%1: cannot be written").arg(fileName);
        return false;
    }
    // titleText is declared outside the if so that the pointer in the properties is valid during
    // workbook_set_properties.
    const QByteArray titleText = title.toUtf8();
    if (!title.isEmpty()) {
        lxw_doc_properties properties = {};
        properties.title = const_cast<char *>(titleText.constData()); // copied by the library
        workbook_set_properties(workbook, &properties);
    }
    // Pages run from the range's first page, not below 0, to the last stored page, and
    // range.contains skips the rest; sheets are named by 1-based page number, so page 0 becomes
    // "Page 1".
    for (int page = std::max(0, range.first); page < pages.PageCount(); ++page) {
        if (!range.contains(page))
            continue;
        const QByteArray sheetName = QStringLiteral("Page %1").arg(page + 1).toUtf8();
        lxw_worksheet *sheet = workbook_add_worksheet(workbook, sheetName.constData());
        const QList<QVariantList> rows = pageRows(pages, page);
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < rows.at(r).size(); ++c) {
                const QVariant &value = rows.at(r).at(c);
                // Only values that pageRows made from numbers are Double; every other value is
                // written as UTF-8 text.
                if (value.typeId() == QMetaType::Double) {
                    worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), value.toDouble(),
                                           nullptr);
                } else {
                    const QByteArray text = value.toString().toUtf8();
                    worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), text.constData(),
                                           nullptr);
                }
            }
        }
    }
    // A workbook needs at least one sheet.
    if (!workbook->num_sheets)
        workbook_add_worksheet(workbook, "Page 1");
    // workbook_close writes the file and frees the workbook whether or not it succeeds, so the
    // workbook is not used after it.
    const lxw_error result = workbook_close(workbook);
    if (result != LXW_NO_ERROR) {
        *error = QStringLiteral("%1: %2").arg(fileName, QString::fromUtf8(lxw_strerror(result)));
        return false;
    }
    return true;
}

} // namespace ExcelExport
