// ExcelExport: the stored pages of a run as an Excel workbook (.xlsx, written by libxlsxwriter).
//
// One worksheet per page ("Page 1", "Page 2", ...). Each band printed on the page is one row,
// in the order the bands were printed; each text printed in a band is one cell of that row,
// ordered by its left position (then by its top). A text belongs to the last band that starts
// at or above it. Texts that read fully as numbers in the current number settings (with or
// without thousands separators) are written as numbers, every other text as a string. Pictures
// are left out.
#pragma once

#include "pageexport.h"

#include <QList>
#include <QString>
#include <QVariant>

class PageStore;
class TReportEditor;

namespace ExcelExport {

// The cells of one page: rows of values (double or QString), row k being the k-th band.
QList<QVariantList> pageRows(const PageStore &pages, int page);

// False with *error set when the workbook cannot be written. A non-empty `title` becomes the
// workbook's title.
bool write(const QString &fileName, const TReportEditor &report, const PageStore &pages,
           PageRange range, QString *error, const QString &title = {});

} // namespace ExcelExport
