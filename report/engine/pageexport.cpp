/*
 * Exports a chosen range of stored pages as plain text, JSON, one PDF or a set of PNG files.
 * pagesIn turns the range into an ascending list of stored page indexes, and every export walks
 * that list. PDF and PNG pages are drawn by one PagePainter built per call. Files go through
 * OutputFile: it prepares a path, receives the bytes, and is committed only after every write and
 * flush succeeded. A failure returns false with a message naming the file in *error.
 */
#include "pageexport.h"

#include "editor.h"
#include "outputfile.h"
#include "pagepainter.h"
#include "pagestore.h"
#include "printersettings.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Whether everything written to `file` reached it; sets *error ("NAME: reason") when not.
bool flushed(QFile &file, const QString &target, QString *error)
{
    // Both the flush result and the device's error state are checked, so a failure recorded by an
    // earlier write is caught here too.
    if (file.flush() && file.error() == QFileDevice::NoError)
        return true;
    *error = QStringLiteral("%1: %2").arg(target, OutputFile::failureReason(file));
    return false;
}

QString pageText(const TStore &items)
{
    struct Entry {
        int top;
        int left;
        QString text;
    };
    QList<Entry> entries;
    for (const TStore::Item &item : items) {
        // Pictures and empty texts add nothing to the text output.
        if (!item.picture && item.length > 0)
            entries.append({item.top, item.left, item.textString()});
    }
    // Reading order is by top, then by left; stable_sort keeps store order for items at the same
    // spot.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    QString text;
    for (int i = 0; i < entries.size(); ++i) {
        // Items sharing a top make one line, separated by tabs. Example: (top 10, left 50, B),
        // (10, 20, A), (30, 0, C) give A, tab, B, newline, C, newline.
        if (i > 0)
            text += entries.at(i).top == entries.at(i - 1).top ? u'\t' : u'\n';
        text += entries.at(i).text;
    }
    if (!entries.isEmpty())
        text += u'\n';
    return text;
}

} // namespace

namespace PageExport {

QList<int> pagesIn(const PageStore &pages, PageRange range)
{
    QList<int> result;
    // Starting at max(0, range.first) skips pages before the range, and range.contains decides the
    // rest, so the list is ascending and holds only stored pages.
    for (int page = std::max(0, range.first); page < pages.PageCount(); ++page) {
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
        // A form feed separates pages, with none before the first page or after the last.
        if (i > 0)
            text += u'\f';
        text += pageText(pages.Items(selected.at(i)));
    }
    return text;
}

QByteArray pagesJson(const PageStore &pages, int errorCode, const QStringList &messages,
                     PageRange range)
{
    QJsonArray pageArray;
    for (const int page : pagesIn(pages, range)) {
        QJsonArray bands;
        const TPStore &bandStore = pages.Bands(page);
        for (int i = 0; i < bandStore.Count(); ++i)
            bands.append(QJsonObject{{QStringLiteral("tag"), bandStore.Tags(i)},
                                     {QStringLiteral("top"), bandStore.Tops(i)}});
        QJsonArray items;
        for (const TStore::Item &stored : pages.Items(page)) {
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
            items.append(item);
        }
        pageArray.append(
            QJsonObject{{QStringLiteral("bands"), bands}, {QStringLiteral("items"), items}});
    }
    // pageCount counts every stored page, while pages holds only those in the range.
    const QJsonObject root{
        {QStringLiteral("pageCount"), pages.PageCount()},
        {QStringLiteral("errorCode"), errorCode},
        {QStringLiteral("messages"), QJsonArray::fromStringList(messages)},
        {QStringLiteral("pages"), pageArray},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

bool writePdf(const QString &fileName, const TReportEditor &report, const PageStore &pages,
              const PrinterSettingsRecord &printer, PageRange range, QString *error,
              const WriteProgress &progress)
{
    OutputFile output(fileName);
    if (!output.prepare(error))
        return false;
    QFile file(output.path());
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("%1: %2").arg(fileName, file.errorString());
        return false;
    }
    QPdfWriter writer(&file);
    writer.setCreator(QStringLiteral("Quill Reports"));
    writer.setTitle(QFileInfo(fileName).completeBaseName());
    // At 1200 units per inch, writer.width() is the printable width in those units, and the scale
    // below maps the report width onto it.
    writer.setResolution(1200);
    writer.setPageLayout(printer.toPageLayout());
    QPainter painter;
    if (!painter.begin(&writer)) {
        *error = QStringLiteral("%1: cannot be written").arg(fileName);
        return false;
    }
    const PagePainter pagePainter(report);
    // The page is enlarged to the printable width; its height follows its proportions.
    const double scale = double(writer.width()) / std::max(1, report.Width());
    const QList<int> selected = pagesIn(pages, range);
    for (int i = 0; i < selected.size(); ++i) {
        // The writer is already on its first page, so a new page is opened only between pages.
        if (i > 0)
            writer.newPage();
        const int page = selected.at(i);
        pagePainter.paintPage(painter, pages.Items(page), pages.Bands(page), scale);
        // Progress is reported after each page as (pages done, pages selected).
        if (progress)
            progress(i + 1, int(selected.size()));
    }
    painter.end();
    // Flushing before close() lets a write error be reported and leaves the output uncommitted.
    if (!flushed(file, fileName, error))
        return false;
    file.close();
    return output.commit(error);
}

bool writePngs(const QString &fileName, const TReportEditor &report, const PageStore &pages,
               PageRange range, int dpi, QStringList *written, QString *error,
               const WriteProgress &progress)
{
    QString base = fileName;
    // A trailing .png in any case is dropped, so the number comes before the extension: out.PNG
    // gives out-1.png, out-2.png.
    if (base.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        base.chop(4);
    const PagePainter pagePainter(report);
    // Page pixels count as 96 per inch, so dpi 300 gives a scale of 3.125.
    const double scale = dpi / 96.0;
    // Numbers are padded to the digits of the stored page count, not of the selection: with 120
    // stored pages, page 7 becomes base-007.png.
    const int digits = int(QString::number(pages.PageCount()).size());
    const QList<int> selected = pagesIn(pages, range);
    // Every page is written before any takes its name, so a failure leaves none behind.
    std::vector<std::unique_ptr<OutputFile>> outputs;
    QStringList names;
    for (int i = 0; i < selected.size(); ++i) {
        const int page = selected.at(i);
        const QString name
            = QStringLiteral("%1-%2.png").arg(base).arg(page + 1, digits, 10, QChar(u'0'));
        QImage image(pagePainter.scaledPageSize(scale), QImage::Format_RGB32);
        // A null image means no pixel buffer could be made for this size; the export stops before
        // preparing a file for this page.
        if (image.isNull()) {
            *error = QStringLiteral("%1: a page of %2 x %3 pixels is too large for a picture")
                         .arg(name)
                         .arg(pagePainter.scaledPageSize(scale).width())
                         .arg(pagePainter.scaledPageSize(scale).height());
            return false;
        }
        // PNG keeps resolution per metre: 300 dpi is 300 / 0.0254 ≈ 11811.02, rounded to 11811.
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        pagePainter.paintPage(painter, pages.Items(page), pages.Bands(page), scale);
        painter.end();
        auto output = std::make_unique<OutputFile>(name);
        if (!output->prepare(error))
            return false;
        QFile file(output->path());
        if (!file.open(QIODevice::WriteOnly)) {
            *error = QStringLiteral("%1: %2").arg(name, file.errorString());
            return false;
        }
        if (!image.save(&file, "PNG")) {
            *error = QStringLiteral("%1: %2").arg(name, OutputFile::failureReason(file));
            return false;
        }
        if (!flushed(file, name, error))
            return false;
        outputs.push_back(std::move(output));
        names.append(name);
        if (progress)
            progress(i + 1, int(selected.size()));
    }
    for (const std::unique_ptr<OutputFile> &output : outputs) {
        if (!output->commit(error))
            return false;
    }
    // *written grows only after every file was committed, and in page order.
    written->append(names);
    return true;
}

bool writeText(const QString &fileName, const PageStore &pages, PageRange range, QString *error)
{
    return OutputFile::write(fileName, pagesText(pages, range).toUtf8(), error);
}

} // namespace PageExport
