// Pages written while the run builds them (PageStream) are the pages written from a finished
// run: the same JSON and text bytes, the same PDF words at the same places. Texts drawn from
// the glyph cache land where QPainter's own shaping puts them. A failed or abandoned output
// leaves nothing under its name, and a slow writer holds the build back instead of piling up
// pages.
#include "jsonpagewriter.h"
#include "pageexport.h"
#include "pagepainter.h"
#include "pagestream.h"
#include "pdfpagewriter.h"
#include "pdfwords.h"
#include "printersettings.h"
#include "registration.h"
#include "runfixture.h"
#include "textpagewriter.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

namespace {

// An unreadable file gives an empty array, so a missing output compares unequal to any real one.
QByteArray contents(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden entries are listed too, so a temporary file left beside a target is seen.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Blocks in writePage until released, so the test sees how many pages the build got rid of.
class HeldWriter : public PageWriter {
public:
    // The empty range passed to PageWriter selects no narrower set of pages.
    HeldWriter() : PageWriter({}) { }
    bool begin() override { return true; }
    bool finish(const RunOutcome &) override { return true; }
    void discard() override { }
    // Starts with no permits: each page written takes one, so the test lets pages through one
    // release at a time.
    QSemaphore release;

protected:
    // Blocks until the test releases a permit, and only then counts as written.
    bool writeSelectedPage(int, const TStore &, const TPStore &) override
    {
        release.acquire();
        return true;
    }
};

} // namespace

class TestPageStream : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void streamedRunWritesTheSamePages_data();
    void streamedRunWritesTheSamePages();
    void glyphRunsLandWhereQPainterShapes();
    void firstPdfPageIsOutWhileTheRunGoesOn();
    void failedOutputLeavesNothing_data();
    void failedOutputLeavesNothing();
    void slowWriterHoldsTheBuildBack();

private:
    // Runs the report with its pages streamed to `writer`.
    bool run(PageWriter *writer, QString *error);

    SqliteFixture m_data;
    std::unique_ptr<TestReportBuilder> m_builder;
    QTemporaryDir m_dir;
};

// The 150 rows cycle through the six names by i % 6, so each name comes back 25 times, which is
// what lets the shaping cache be reused.
void TestPageStream::initTestCase()
{
    registerReportClasses();
    QVERIFY(m_dir.isValid());
    // Texts that kern, join into ligatures, need accents or a fallback face, and amounts.
    const QStringList names{QStringLiteral("AVA Wave Tower"), QStringLiteral("Café Zürich"),
                            QStringLiteral("office fluff"),   QStringLiteral("Ελληνικά Ltd"),
                            QStringLiteral("Yokohama T.A."),  QStringLiteral("plain name")};
    QStringList rows;
    for (int i = 1; i <= 150; ++i)
        rows.append(QStringLiteral("%1, '%2', %3, '%4'")
                        .arg(i)
                        .arg(names.at(i % names.size()))
                        .arg(i * 1234.567 / 7)
                        .arg(QDate(2024, 1, 1).addDays(i).toString(Qt::ISODate)));
    m_data.createTable(QStringLiteral("T"),
                       QStringLiteral("Id INTEGER, Name TEXT, Amount REAL, Sold TEXT"), rows);
    m_builder = std::make_unique<TestReportBuilder>(m_data.path());
    m_builder->addTable(QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("Id"));
    TRepEdit *header = m_builder->addBand(Header, 40);
    m_builder->caption(header, QStringLiteral("Orders by Customer"), 10, 250);
    TRepEdit *detail = m_builder->addBand(DetailBand, 20);
    m_builder->field(detail, QStringLiteral("T"), QStringLiteral("Id"), 2, 10);
    m_builder->field(detail, QStringLiteral("T"), QStringLiteral("Name"), 2, 80);
    m_builder->field(detail, QStringLiteral("T"), QStringLiteral("Sold"), 2, 220);
    TRepLabel *amount
        = m_builder->field(detail, QStringLiteral("T"), QStringLiteral("Amount"), 2, 400);
    amount->Format = QStringLiteral("#,##0.00");
    // Right-justified amounts put right-aligned text into the word comparisons as well.
    amount->SetAlignMent(taRightJustify);
    TRepEdit *footer = m_builder->addBand(Footer, 30);
    m_builder->system(footer, QStringLiteral("Page No"), QString(), 5, 600);
}

// Sets the stream as the run's page sink before the build, so every page goes to the writer as it
// is made; a first page still held by the run means the pages were kept instead of streamed.
// finish gets the same page count, error code and messages a finished run would give.
bool TestPageStream::run(PageWriter *writer, QString *error)
{
    RecordingHost host;
    PageStream stream(*writer);
    host.run.setPageSink(&stream);
    if (host.runReport(m_builder->report()) != RunResult::Built)
        return false;
    if (host.run.pages().hasPage(0)) {
        *error = QStringLiteral("a streamed run kept its pages");
        return false;
    }
    const bool ok = stream.finish({host.run.pageCount(), int(host.run.errorCode()), host.messages});
    *error = writer->error();
    return ok;
}

void TestPageStream::streamedRunWritesTheSamePages_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    // A last page of -1 runs through the run's final page; other bounds count pages from 0 and
    // include both ends.
    QTest::newRow("pdf, every page") << QStringLiteral("pdf") << 0 << -1;
    QTest::newRow("pdf, pages 2 to 3") << QStringLiteral("pdf") << 1 << 2;
    QTest::newRow("json, every page") << QStringLiteral("json") << 0 << -1;
    QTest::newRow("json, page 2 onwards") << QStringLiteral("json") << 1 << -1;
    QTest::newRow("text, every page") << QStringLiteral("txt") << 0 << -1;
    QTest::newRow("text, the last page") << QStringLiteral("txt") << 3 << 3;
}

void TestPageStream::streamedRunWritesTheSamePages()
{
    QFETCH(QString, format);
    QFETCH(int, first);
    QFETCH(int, last);
    const PageRange range{first, last};
    RecordingHost host;
    // This run has no sink and keeps its pages; the stored outputs are written from it by the
    // PageExport functions.
    QCOMPARE(host.runReport(m_builder->report()), RunResult::Built);
    const ReportRun &kept = host.run;
    // The rows' ranges assume exactly four pages: "the last page" is index 3.
    QCOMPARE(kept.pageCount(), 4);

    const QString stored = m_dir.filePath(QStringLiteral("stored.") + format);
    const QString streamed = m_dir.filePath(QStringLiteral("streamed.") + format);
    QString error;
    std::unique_ptr<PageWriter> writer;
    if (format == u"pdf") {
        QVERIFY2(PageExport::writePdf(stored, m_builder->report(), kept.pages(),
                                      PrinterSettingsRecord(), range, &error),
                 qPrintable(error));
        writer = std::make_unique<PdfPageWriter>(std::make_unique<OutputFile>(streamed),
                                                 m_builder->report(), PrinterSettingsRecord(),
                                                 range, QStringLiteral("stored"));
    } else if (format == u"json") {
        QFile file(stored);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The stored JSON gets the same error code and messages that run() passes to finish, so
        // the two files can match byte for byte.
        file.write(
            PageExport::pagesJson(kept.pages(), int(kept.errorCode()), host.messages, range));
        file.close();
        writer = std::make_unique<JsonPageWriter>(std::make_unique<OutputFile>(streamed), range);
    } else {
        QVERIFY(PageExport::writeText(stored, kept.pages(), range, &error));
        writer = std::make_unique<TextPageWriter>(std::make_unique<OutputFile>(streamed), range);
    }
    QVERIFY2(run(writer.get(), &error), qPrintable(error));
    // The streamed writer reports exactly one file, under the streamed name.
    QCOMPARE(writer->filesWritten(), QStringList{streamed});

    if (format == u"pdf")
        compareWords(pdfWords(streamed), pdfWords(stored), 0.001);
    else
        QCOMPARE(contents(streamed), contents(stored));
    // Rules out both outputs being empty and comparing equal.
    QVERIFY(!contents(stored).isEmpty());
}

// The cache draws a text as the glyphs QPainter::drawText would draw: the PDF's words (texts
// that kern, ligatures, accents, a fallback face, amounts and dates put together from their
// characters) stay where they were, within 0.1 pt, and stay real text.
void TestPageStream::glyphRunsLandWhereQPainterShapes()
{
    RecordingHost host;
    QCOMPARE(host.runReport(m_builder->report()), RunResult::Built);
    const ReportRun &kept = host.run;

    // Paints every page of the kept run into a 1200 dpi PDF, with the shaping cache on or off;
    // scale maps the report width onto the page width in device pixels. The cache's statistics
    // come back only when a cache exists, default ones otherwise.
    const auto write = [&](const QString &name, bool cached) {
        PagePainter painter(m_builder->report());
        painter.setShapingCache(cached);
        QPdfWriter writer(m_dir.filePath(name));
        writer.setResolution(1200);
        writer.setPageLayout(PrinterSettingsRecord().toPageLayout());
        QPainter device(&writer);
        const double scale = double(writer.width()) / m_builder->report().Width();
        for (int page = 0; page < kept.pageCount(); ++page) {
            // A new page only between pages, so the document has no blank first or last page.
            if (page > 0)
                writer.newPage();
            painter.paintPage(device, kept.pages().items(page), kept.pages().bands(page), scale);
        }
        // Ending the painter completes the PDF before pdftotext reads it.
        device.end();
        return painter.shapingCache() ? painter.shapingCache()->statistics()
                                      : ShapedTextCache::Statistics();
    };
    write(QStringLiteral("shaped.pdf"), false);
    const ShapedTextCache::Statistics used = write(QStringLiteral("cached.pdf"), true);
    QVERIFY(used.composed > 300); // ids, dates, amounts, page numbers
    QVERIFY(used.cached > 50); // names that kern, again and again
    QVERIFY(used.shaped >= 4); // texts that kern or join, once each
    const QList<PdfWord> words = pdfWords(m_dir.filePath(QStringLiteral("cached.pdf")));
    // The cached PDF's words must lie within 0.1 pt of those that QPainter shaped itself.
    compareWords(words, pdfWords(m_dir.filePath(QStringLiteral("shaped.pdf"))), 0.1);
    QVERIFY(std::any_of(words.begin(), words.end(),
                        [](const PdfWord &word) { return word.text == u"Zürich"; }));
}

// A reader of the file (or of the pipe) sees page 1 as soon as page 2 is under way, however
// long the rest of the run takes.
void TestPageStream::firstPdfPageIsOutWhileTheRunGoesOn()
{
    RecordingHost host;
    QCOMPARE(host.runReport(m_builder->report()), RunResult::Built);
    const ReportRun &kept = host.run;
    QTemporaryDir folder;
    // The writer is driven directly, page by page, without a PageStream, so the test can stop
    // between pages.
    PdfPageWriter writer(std::make_unique<OutputFile>(folder.filePath(QStringLiteral("out.pdf"))),
                         m_builder->report(), PrinterSettingsRecord(), PageRange{},
                         QStringLiteral("out"));
    QVERIFY2(writer.begin(), qPrintable(writer.error()));
    // Reads the one file in the folder under whatever name it has at that moment; anything other
    // than one entry gives an empty array.
    const auto written = [&folder] {
        const QStringList names = entries(folder.path());
        return names.size() == 1 ? contents(folder.filePath(names.first())) : QByteArray();
    };
    QVERIFY(writer.writePage(0, kept.pages().items(0), kept.pages().bands(0)));
    QVERIFY(writer.writePage(1, kept.pages().items(1), kept.pages().bands(1)));

    // The run is held here, after page 1.
    const QByteArray sofar = written();
    QVERIFY2(sofar.startsWith("%PDF"), sofar.left(20).constData());
    // Exactly one page object is out: the first page is complete while the second is still open.
    QCOMPARE(sofar.count("/Type/Page/"), 1);

    // Discarding drops the unfinished output.
    writer.discard();
}

void TestPageStream::failedOutputLeavesNothing_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("abandon");
    QTest::newRow("pdf abandoned (a range past the last page)") << QStringLiteral("pdf") << true;
    QTest::newRow("json abandoned") << QStringLiteral("json") << true;
    QTest::newRow("text abandoned") << QStringLiteral("txt") << true;
    QTest::newRow("pdf into a folder that does not exist") << QStringLiteral("pdf") << false;
    QTest::newRow("json into a folder that does not exist") << QStringLiteral("json") << false;
}

void TestPageStream::failedOutputLeavesNothing()
{
    QFETCH(QString, format);
    QFETCH(bool, abandon);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // A target in a subfolder that does not exist makes the output fail when it is opened.
    const QString target = abandon ? folder.filePath(QStringLiteral("out.") + format)
                                   : folder.filePath(QStringLiteral("missing/out.") + format);
    std::unique_ptr<PageWriter> writer;
    if (format == u"pdf")
        writer = std::make_unique<PdfPageWriter>(std::make_unique<OutputFile>(target),
                                                 m_builder->report(), PrinterSettingsRecord(),
                                                 PageRange{}, QStringLiteral("out"));
    else if (format == u"json")
        writer
            = std::make_unique<JsonPageWriter>(std::make_unique<OutputFile>(target), PageRange{});
    else
        writer
            = std::make_unique<TextPageWriter>(std::make_unique<OutputFile>(target), PageRange{});

    RecordingHost host;
    PageStream stream(*writer);
    host.run.setPageSink(&stream);
    // The build reports Built even though its output failed or will be abandoned.
    QCOMPARE(host.runReport(m_builder->report()), RunResult::Built);
    // The build went through to its end however the output fared.
    QCOMPARE(host.run.pageCount(), 4);
    if (abandon) {
        stream.abandon();
    } else {
        // Finishing must fail, and the error must begin with the target path.
        QVERIFY(!stream.finish({host.run.pageCount(), 0, {}}));
        QVERIFY2(writer->error().startsWith(target), qPrintable(writer->error()));
    }
    // Neither an abandoned nor a failed output leaves any file in the folder.
    QCOMPARE(entries(folder.path()), QStringList());
    QVERIFY(writer->filesWritten().isEmpty());
}

// The queue holds a few pages: once it is full, the build waits for the writer.
void TestPageStream::slowWriterHoldsTheBuildBack()
{
    HeldWriter writer;
    // The stream holds at most 3 pages before takePage waits.
    PageStream stream(writer, 3);
    std::atomic<int> taken{0};
    std::thread build([&] {
        for (int page = 0; page < 8; ++page) {
            TStore items;
            items.addText(QString::number(page), 1, 0, 0, 10, 10);
            stream.takePage(page, std::move(items), {});
            ++taken;
        }
    });
    // With no permits, takePage returns three times and the fourth call blocks; after 100 ms the
    // count is still 3 and nothing has been written.
    QTRY_COMPARE(taken.load(), 3);
    QTest::qWait(100);
    QCOMPARE(taken.load(), 3); // waiting for room
    QCOMPARE(stream.pagesWritten(), 0);
    writer.release.release(2);
    // Two permits let two pages be written, which makes room for two more: 3 + 2 = 5.
    QTRY_COMPARE(taken.load(), 5);
    // Six more permits cover the remaining pages: 8 in all, 2 already written.
    writer.release.release(6);
    build.join();
    QVERIFY(stream.finish({8, 0, {}}));
    // All eight pages reached the writer.
    QCOMPARE(writer.pagesWritten(), 8);
}

QTEST_MAIN(TestPageStream)
#include "tst_pagestream.moc"
