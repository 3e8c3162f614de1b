// Writing the stored pages of a run to files: PDF, PNG images, text and JSON.
//
// Every picture goes through PagePainter, so the files show what the preview shows. PDF pages
// take their paper from the report's printer settings and the report page is scaled to the
// paper's printable width, as printing does; text stays real text. The text export lists each
// page's texts in reading order (top to bottom, left to right; texts on the same line joined by
// a tab), pages separated by a form feed. The JSON export is the page store as it is, items in
// store order:
//   {"pageCount":N,"errorCode":C,"messages":["..."],
//    "pages":[{"bands":[{"tag":T,"top":Y}],
//              "items":[{"kind":"text","tag":T,"text":"...","top":Y,"left":X,"width":W,
//                        "height":H},{"kind":"picture",...}]}]}
// Other programs read that format: keep it stable.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class PageStore;
class PageWriter;
class PrinterSettingsRecord;
class TPStore;
class TReportEditor;
class TStore;
struct RunOutcome;

// Pages first to last, 0-based and inclusive; last -1 means to the last page. Pages outside
// the store are left out.
struct PageRange {
    int first = 0;
    int last = -1;

    bool contains(int page) const { return page >= first && (last < 0 || page <= last); }
};

namespace PageExport {

// Told after each page written: the pages written so far and the pages to write.
using WriteProgress = std::function<void(int done, int total)>;

// The pages of `range` the store has, in order.
QList<int> pagesIn(const PageStore &pages, PageRange range);

QString pagesText(const PageStore &pages, PageRange range = {});
QByteArray pagesJson(const PageStore &pages, int errorCode, const QStringList &messages,
                     PageRange range = {});
// One page of each: the texts in reading order, ending with a line break unless empty; the
// page's object of the JSON export.
QString pageText(const TStore &items);
QByteArray pageJson(const TStore &items, const TPStore &bands);

// The stored pages of `range` through `writer` (made with the same range), from begin() to
// finish(); on failure the writer's output is discarded and *error set.
bool writePages(PageWriter &writer, const PageStore &pages, PageRange range,
                const RunOutcome &outcome, QString *error, const WriteProgress &progress = {});

// False with *error set when the file cannot be written.
bool writePdf(const QString &fileName, const TReportEditor &report, const PageStore &pages,
              const PrinterSettingsRecord &printer, PageRange range, QString *error,
              const WriteProgress &progress = {});
// Page k goes to BASE-k.png (k from 1, zero-padded to the width of the store's page count so
// the names sort: BASE-01.png ... BASE-11.png), BASE being the file name without its .png
// ending; the names written are appended to *written.
bool writePngs(const QString &fileName, const TReportEditor &report, const PageStore &pages,
               PageRange range, int dpi, QStringList *written, QString *error,
               const WriteProgress &progress = {});
// A text file, UTF-8.
bool writeText(const QString &fileName, const PageStore &pages, PageRange range, QString *error);

} // namespace PageExport
