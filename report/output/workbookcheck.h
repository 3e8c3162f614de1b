// A check that a workbook file holds every XML part whole.
//
// The spreadsheet library does not check the writes of its working files: on a full disk or
// over a file size limit it can produce a well-formed archive whose parts are cut short, and
// report success. Reading the archive back and finding each XML part's root element closed
// tells a complete workbook from such a one.
#pragma once

#include <QString>

namespace WorkbookCheck {
// False with *reason set when an XML part is cut short or the archive cannot be read.
bool partsComplete(const QString &fileName, QString *reason);
} // namespace WorkbookCheck
