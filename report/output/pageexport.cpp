/*
 * Turns a page store into reading-order text, JSON or files made by a PageWriter. pagesIn chooses
 * the stored pages of a range, and every export walks those pages in that order. pageText and
 * pageObject convert one page's items; pagesText and pagesJson join the converted pages.
 * writePages takes any writer through begin, each chosen page and finish, and discards the output
 * when any step fails. writePdf, writePngs and writeText build their writer and pass it an outcome
 * made of the store's page count, error code 0 and no messages.
 */
#include "pageexport.h"

#include "outputfile.h"
#include "pagestore.h"
#include "pdfpagewriter.h"
#include "pngpagewriter.h"
#include "textpagewriter.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// Bands keep their store index order. Items keep store order. Pictures get no "text" key, so a
// reader tells the two kinds apart by "kind".
QJsonObject pageObject(const TStore &items, const TPStore &bandStore)
{
    QJsonArray bands;
    for (int i = 0; i < bandStore.count(); ++i)
        bands.append(QJsonObject{{QStringLiteral("tag"), bandStore.tag(i)},
                                 {QStringLiteral("top"), bandStore.top(i)}});
    QJsonArray itemArray;
    for (const TStore::Item &stored : items) {
        QJsonObject item;
        item.insert(QStringLiteral("kind"),
                    stored.picture ? QStringLiteral("picture") : QStringLiteral("text"));
        item.insert(QStringLiteral("tag"), stored.tag);
        if (!stored.picture)
            item.insert(QStringLiteral("text"), stored.textString());
        item.insert(QStringLiteral("top"), stored.top);
        item.insert(QStringLiteral("left"), stored.left);
        item.insert(QStringLiteral("width"), stored.width);
        item.insert(QStringLiteral("height"), stored.height);
        itemArray.append(item);
    }
    return QJsonObject{{QStringLiteral("bands"), bands}, {QStringLiteral("items"), itemArray}};
}

} // namespace

namespace PageExport {

// Only text items with a nonzero length are kept, so an empty text adds no stray tab or line
// break.
QString pageText(const TStore &items)
{
    struct Entry {
        int top;
        int left;
        QString text;
    };
    QList<Entry> entries;
    for (const TStore::Item &item : items) {
        if (!item.picture && item.length > 0)
            entries.append({item.top, item.left, item.textString()});
    }
    // Sorts by top and then by left. stable_sort keeps store order for items at the same top and
    // left.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    QString text;
    for (int i = 0; i < entries.size(); ++i) {
        // Only an equal top joins with a tab, and any difference in top starts a new line.
        // Example: (top 10, left 50, "B"), (10, 5, "A"), (30, 0, "C") gives "A\tB\nC\n".
        if (i > 0)
            text += entries.at(i).top == entries.at(i - 1).top ? u'\t' : u'\n';
        text += entries.at(i).text;
    }
    if (!entries.isEmpty())
        text += u'\n';
    return text;
}

QByteArray pageJson(const TStore &items, const TPStore &bands)
{
    return QJsonDocument(pageObject(items, bands)).toJson(QJsonDocument::Compact);
}

// Starting at max(0, first) stops a negative first from producing negative pages. Stopping at
// pageCount drops the range's pages the store lacks. Example: 5 pages with range {3, -1} gives 3
// and 4, and range {-2, 1} gives 0 and 1.
QList<int> pagesIn(const PageStore &pages, PageRange range)
{
    QList<int> result;
    for (int page = std::max(0, range.first); page < pages.pageCount(); ++page) {
        if (range.contains(page))
            result.append(page);
    }
    return result;
}

QString pagesText(const PageStore &pages, PageRange range)
{
    QString text;
    const QList<int> selected = pagesIn(pages, range);
    for (int i = 0; i < selected.size(); ++i) {
        // The form feed goes between pages and not after the last. A page with no text adds
        // nothing, so two form feeds in a row mark an empty page.
        if (i > 0)
            text += u'\f';
        text += pageText(pages.items(selected.at(i)));
    }
    return text;
}

QByteArray pagesJson(const PageStore &pages, int errorCode, const QStringList &messages,
                     PageRange range)
{
    QJsonArray pageArray;
    for (const int page : pagesIn(pages, range))
        pageArray.append(pageObject(pages.items(page), pages.bands(page)));
    // pageCount counts the whole store, not only the pages in the range.
    const QJsonObject root{
        {QStringLiteral("pageCount"), pages.pageCount()},
        {QStringLiteral("errorCode"), errorCode},
        {QStringLiteral("messages"), QJsonArray::fromStringList(messages)},
        {QStringLiteral("pages"), pageArray},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

bool writePages(PageWriter &writer, const PageStore &pages, PageRange range,
                const RunOutcome &outcome, QString *error, const WriteProgress &progress)
{
    // When begin fails, no page is written and the output is still discarded below.
    bool ok = writer.begin();
    // The writer skips pages outside its range; those are not even read.
    const QList<int> selected = pagesIn(pages, range);
    // Stops at the first failed page. Progress is told only after a page succeeds, and its total
    // is the number of chosen pages.
    for (int i = 0; ok && i < selected.size(); ++i) {
        const int page = selected.at(i);
        ok = writer.writePage(page, pages.items(page), pages.bands(page));
        if (ok && progress)
            progress(i + 1, int(selected.size()));
    }
    // finish runs only when begin and every page succeeded. error must point somewhere, since it
    // is written on failure.
    ok = ok && writer.finish(outcome);
    if (!ok) {
        writer.discard();
        *error = writer.error();
    }
    return ok;
}

bool writePdf(const QString &fileName, const TReportEditor &report, const PageStore &pages,
              const PrinterSettingsRecord &printer, PageRange range, QString *error,
              const WriteProgress &progress)
{
    PdfPageWriter writer(std::make_unique<OutputFile>(fileName), report, printer, range,
                         QFileInfo(fileName).completeBaseName());
    return writePages(writer, pages, range, {pages.pageCount(), 0, {}}, error, progress);
}

bool writePngs(const QString &fileName, const TReportEditor &report, const PageStore &pages,
               PageRange range, int dpi, QStringList *written, QString *error,
               const WriteProgress &progress)
{
    PngPageWriter writer(fileName, report, range, dpi);
    const bool ok = writePages(writer, pages, range, {pages.pageCount(), 0, {}}, error, progress);
    // The writer's file list is appended whether or not the write succeeded.
    written->append(writer.filesWritten());
    return ok;
}

bool writeText(const QString &fileName, const PageStore &pages, PageRange range, QString *error)
{
    TextPageWriter writer(std::make_unique<OutputFile>(fileName), range);
    return writePages(writer, pages, range, {pages.pageCount(), 0, {}}, error);
}

} // namespace PageExport
