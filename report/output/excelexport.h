// ExcelExport: the stored pages of a run as one Excel worksheet shaped like the data
// (.xlsx, written by libxlsxwriter). The preview's "Excel" target and `quill render --format
// xlsx` both write it.
//
// Columns come from the left edges of the field, calculation and system labels of the detail and
// child bands, in x order (without such labels: of their captions, else of every label); column
// k reaches from its left edge to the next one's. A text printed by any band goes to the
// column its label's left edge lies in (left of the first column: the first). Each line a printed
// band shows is one row, in page order; the page header's lines come once at the top (frozen there)
// and the page footer's once at the bottom, from the first and the last page written. Texts that
// share a cell are joined by a blank.
//
// Field, calculation and system labels that print a number become number cells and a date
// becomes a date cell, each with the label's Format (else the short date format) translated
// to an Excel number format; everything else, captions included, stays text. Bold, italic, the
// font colour and an opaque label's colour are kept. Columns are as wide as their labels.
// Pictures are left out.
#pragma once

#include "pageexport.h"

#include <QList>
#include <QString>
#include <QVariant>

class FormatSettings;
class PageStore;
class TRepLabel;
class TReportEditor;

namespace ExcelExport {

struct Cell {
    QVariant value; // double, QDateTime or QString; null for an empty cell
    QString numberFormat; // Excel's, for numbers and dates; empty: General
    const TRepLabel *label = nullptr; // for its font and colour
};

struct Sheet {
    QList<int> columnWidths; // pixels
    QList<QList<Cell>> rows; // each as long as the longest row needs, not padded
    int headerRows = 0; // the page header's rows at the top
};

Sheet sheetOf(const TReportEditor &report, const PageStore &pages, PageRange range = {});

// A number pattern of the report ("#,##0.00") as an Excel number format; literal characters
// are escaped so that Excel does not read them ("%" would scale the value).
QString excelNumberFormat(const QString &pattern);
// A date and time pattern of the report ("dd/mm/yyyy hh:nn") as an Excel number format
// ("dd/mm/yyyy hh:mm"); the named formats (ddddd, c, t, tt) are expanded from `settings`.
QString excelDateFormat(const QString &pattern, const FormatSettings &settings);

// False with *error set when the workbook cannot be written. A non-empty `title` becomes the
// workbook's title.
bool write(const QString &fileName, const TReportEditor &report, const PageStore &pages,
           PageRange range, QString *error, const PageExport::WriteProgress &progress = {},
           const QString &title = {});

} // namespace ExcelExport
