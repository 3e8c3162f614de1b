// Writing stored pages out: the JSON page store, the text export, PDF pages checked through
// their text and its positions (pdftotext -bbox), PNG images at a resolution, page ranges.
#include "pageexport.h"
#include "pdfwords.h"
#include "printersettings.h"
#include "registration.h"
#include "reportrun.h"
#include "runfixture.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// One run, built once in initTestCase, serves every slot; the slots only read its pages and write
// into m_dir.
class TestPageExport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void json();
    void textInReadingOrder();
    void pdfTextAndPositions();
    void pngPagesAtAResolution();

private:
    // Declared first, so it is destroyed last, after the builder made from its path and the run.
    SqliteFixture m_data;
    std::unique_ptr<TestReportBuilder> m_builder;
    ReportRun m_run;
    RecordingHost m_host;
    QTemporaryDir m_dir;
};

void TestPageExport::initTestCase()
{
    registerReportClasses();
    QStringList rows;
    // 120 rows of 20-pixel detail lines, enough for at least three pages (checked below).
    for (int i = 1; i <= 120; ++i)
        rows.append(QStringLiteral("%1, 'Row%1', %2").arg(i).arg(i * 1.5));
    m_data.createTable(QStringLiteral("T"), QStringLiteral("Id INTEGER, Name TEXT, Amount REAL"),
                       rows);
    m_builder = std::make_unique<TestReportBuilder>(m_data.path());
    m_builder->addTable(QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("Id"));
    TRepEdit *header = m_builder->addBand(Header, 40);
    m_builder->caption(header, QStringLiteral("Heading"), 10, 300);
    TRepEdit *detail = m_builder->addBand(DetailBand, 20);
    m_builder->field(detail, QStringLiteral("T"), QStringLiteral("Name"), 2, 40);
    // With "0.00" the amount 1.5 of the first row is written "1.50", as the text export expects.
    m_builder->field(detail, QStringLiteral("T"), QStringLiteral("Amount"), 2, 400)->Format
        = QStringLiteral("0.00");
    TRepEdit *footer = m_builder->addBand(Footer, 30);
    m_builder->system(footer, QStringLiteral("Page No"), QString(), 5, 600);
    QCOMPARE(m_run.RunPrint(QStringLiteral("T"), m_builder->report(), m_host), RunResult::Built);
    QVERIFY(m_run.pageCount() >= 3);
    QVERIFY(m_dir.isValid());
}

void TestPageExport::json()
{
    // The error code 0 and the one message go straight into the document; every item of page 0 is
    // then checked field by field against the store.
    const QJsonObject root
        = QJsonDocument::fromJson(PageExport::pagesJson(m_run.pages(), 0, {QStringLiteral("note")}))
              .object();
    QCOMPARE(root.value(u"pageCount").toInt(), m_run.pageCount());
    QCOMPARE(root.value(u"errorCode").toInt(), 0);
    QCOMPARE(root.value(u"messages").toArray(), QJsonArray{QStringLiteral("note")});
    const QJsonArray pages = root.value(u"pages").toArray();
    QCOMPARE(pages.size(), m_run.pageCount());
    const TStore &store = m_run.pages().items(0);
    const QJsonArray items = pages.at(0).toObject().value(u"items").toArray();
    QCOMPARE(items.size(), store.count());
    for (int i = 0; i < store.count(); ++i) {
        const QJsonObject item = items.at(i).toObject();
        QCOMPARE(item.value(u"kind").toString(), QStringLiteral("text"));
        QCOMPARE(item.value(u"text").toString(), QStringView(store.text(i)).toString());
        QCOMPARE(item.value(u"tag").toInt(), store.tag(i));
        QCOMPARE(item.value(u"top").toInt(), store.top(i));
        QCOMPARE(item.value(u"left").toInt(), store.left(i));
        QCOMPARE(item.value(u"width").toInt(), store.width(i));
        QCOMPARE(item.value(u"height").toInt(), store.height(i));
    }
    const QJsonArray bands = pages.at(0).toObject().value(u"bands").toArray();
    // The first band of a page starts at its top, 0.
    QCOMPARE(bands.first().toObject().value(u"top").toInt(), 0);
    // A range keeps the page count of the run and lists only its pages.
    const QJsonObject second
        = QJsonDocument::fromJson(PageExport::pagesJson(m_run.pages(), 0, {}, PageRange{1, 1}))
              .object();
    QCOMPARE(second.value(u"pages").toArray().size(), 1);
    QCOMPARE(second.value(u"pageCount").toInt(), m_run.pageCount());
}

void TestPageExport::textInReadingOrder()
{
    const QString text = PageExport::pagesText(m_run.pages());
    // Pages are separated by form feeds, so a page count of parts means no form feed follows the
    // last page.
    const QStringList pages = text.split(u'\f');
    QCOMPARE(pages.size(), m_run.pageCount());
    const QStringList lines = pages.first().split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.first(), QStringLiteral("Heading"));
    // A detail line joins its texts with a tab, the amount in its label's format.
    QCOMPARE(lines.at(1), QStringLiteral("Row1\t1.50"));
    // The last line of the first page is the footer's page number, counted from 1.
    QCOMPARE(lines.last(), QStringLiteral("1"));
    // The header repeats at the top of each page.
    QVERIFY(pages.at(1).startsWith(QStringLiteral("Heading\n")));
}

void TestPageExport::pdfTextAndPositions()
{
    const QString fileName = m_dir.filePath(QStringLiteral("pages.pdf"));
    QString error;
    QVERIFY2(PageExport::writePdf(fileName, m_builder->report(), m_run.pages(),
                                  PrinterSettingsRecord(), PageRange{0, 1}, &error),
             qPrintable(error));
    const QList<PdfWord> words = pdfWords(fileName);
    QVERIFY2(!words.isEmpty(), "pdftotext read no text");
    // pdfWords numbers pages from 0, so a last word on page 1 means exactly the two pages of
    // PageRange{0, 1}.
    QCOMPARE(words.last().page, 1); // two pages: the range
    // A4 in points over the 701-pixel report width: the page is scaled to the paper's width.
    const double scale = 595.276 / 701.0;
    const TStore &store = m_run.pages().items(0);
    int checked = 0;
    for (int i = 0; i < store.count(); ++i) {
        const QString text = QStringView(store.text(i)).toString();
        const auto found = std::find_if(words.begin(), words.end(), [&](const PdfWord &word) {
            return word.page == 0 && word.text == text;
        });
        QVERIFY2(found != words.end(), qPrintable(text));
        // Left-aligned text starts at the label's left; its glyphs lie within the label.
        QVERIFY2(qAbs(found->box.left() - store.left(i) * scale) < 1.5, qPrintable(text));
        QVERIFY(found->box.top() >= store.top(i) * scale - 1.0);
        QVERIFY(found->box.bottom() <= (store.top(i) + store.height(i)) * scale + 1.0);
        ++checked;
    }
    // Guards against a page with almost nothing on it passing the loop.
    QVERIFY(checked > 40);
}

void TestPageExport::pngPagesAtAResolution()
{
    QStringList written;
    QString error;
    const QString base = m_dir.filePath(QStringLiteral("page.png"));
    // Only the first page is written, at 192 dots per inch; the file name gets the page number,
    // counted from 1, before its extension.
    QVERIFY(PageExport::writePngs(base, m_builder->report(), m_run.pages(), PageRange{0, 0}, 192,
                                  &written, &error));
    QCOMPARE(written, QStringList{m_dir.filePath(QStringLiteral("page-1.png"))});
    const QImage image(written.first());
    // 192 dpi is twice 96, so the 701-pixel report width becomes 1402 pixels and the height
    // doubles likewise.
    QCOMPARE(image.size(), QSize(1402, 1956));
    // The page background is painted white, not left transparent.
    QCOMPARE(image.pixelColor(5, 5), QColor(Qt::white));
}

QTEST_MAIN(TestPageExport)
#include "tst_pageexport.moc"
