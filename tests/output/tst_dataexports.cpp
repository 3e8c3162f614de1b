// The outputs read back by other programs' readers: CSV through Python's csv module (columns,
// quoting of separators, quotes and line breaks, plain numbers, ISO dates), HTML and SVG as XML
// with the texts and positions of a page equal to the JSON page store's, and a text that looks
// like markup staying text.
#include "registration.h"
#include "renderjob.h"
#include "runfixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

// Tags, quotes and an ampersand in one header caption; it must come back as the same text and must
// never produce a script element.
const QString Markup = QStringLiteral("<script>alert(\"x\")</script> & more");

// An unreadable file gives an empty array, so the checks that follow fail instead of crashing.
QByteArray contents(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A text item as a reader finds it: its text and its top left corner in page pixels.
struct PlacedText {
    QString text;
    double left = 0;
    double top = 0;

    // qFuzzyCompare cannot compare values near zero, so 1 is added to both sides; this lets a
    // position of 0 equal 0.
    friend bool operator==(const PlacedText &a, const PlacedText &b)
    {
        return a.text == b.text && qFuzzyCompare(1 + a.left, 1 + b.left)
            && qFuzzyCompare(1 + a.top, 1 + b.top);
    }
};

// QCOMPARE of two lists compares them item by item and shows the first pair that differs.
char *toString(const PlacedText &t)
{
    // QTest frees the returned string with delete[], hence the qstrdup copy.
    return qstrdup(
        QStringLiteral("%1 @%2,%3").arg(t.text).arg(t.left).arg(t.top).toUtf8().constData());
}

// Page 1's text items of the JSON page store.
QList<PlacedText> jsonTexts(const QByteArray &json)
{
    QList<PlacedText> texts;
    // Missing keys give empty values along the chain, so a malformed store yields an empty list
    // rather than an error.
    const QJsonArray items = QJsonDocument::fromJson(json)
                                 .object()
                                 .value(QStringLiteral("pages"))
                                 .toArray()
                                 .at(0)
                                 .toObject()
                                 .value(QStringLiteral("items"))
                                 .toArray();
    for (const QJsonValue &value : items) {
        const QJsonObject item = value.toObject();
        // Only text items count; items of other kinds on the page are skipped.
        if (item.value(QStringLiteral("kind")) == QStringLiteral("text"))
            texts.append({item.value(QStringLiteral("text")).toString(),
                          item.value(QStringLiteral("left")).toDouble(),
                          item.value(QStringLiteral("top")).toDouble()});
    }
    return texts;
}

// "left:7.5pt;top:30pt" in page pixels.
QPointF placeIn(QStringView style)
{
    // Points become pixels by dividing by 0.75, e.g. "left:7.5pt;top:30pt" gives 10,40. A style
    // without a place gives -1,-1, which no expected item has.
    static const QRegularExpression place(QStringLiteral("left:([\\d.]+)pt;top:([\\d.]+)pt"));
    const QRegularExpressionMatch match = place.match(style);
    return match.hasMatch()
        ? QPointF(match.captured(1).toDouble() / 0.75, match.captured(2).toDouble() / 0.75)
        : QPointF(-1, -1);
}

// The text boxes of the HTML file's first page; *elements counts the elements by name.
QList<PlacedText> htmlTexts(const QByteArray &html, QHash<QString, int> *elements, QString *error)
{
    QList<PlacedText> texts;
    QXmlStreamReader xml(html);
    int pages = 0;
    // Every start element in the file is counted by name, on all pages, but texts are collected
    // only while the first page is current.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        ++(*elements)[xml.name().toString()];
        const QXmlStreamAttributes attributes = xml.attributes();
        const QString cls = attributes.value(QStringLiteral("class")).toString();
        if (cls == u"page")
            ++pages;
        // Text boxes carry a class that begins with "t " and are taken only on page 1.
        if (pages == 1 && cls.startsWith(QStringLiteral("t "))) {
            const QPointF place = placeIn(attributes.value(QStringLiteral("style")));
            xml.readNextStartElement(); // the span
            // readElementText returns the text with entities decoded, so "&amp;" in the file
            // compares equal to "&".
            texts.append({xml.readElementText(), place.x(), place.y()});
        }
    }
    // Markup that is not well-formed XML stops the reader; the error goes to the caller, which
    // fails on it.
    if (xml.hasError())
        *error = xml.errorString();
    return texts;
}

// The text items of an SVG page: nested <svg> elements at their positions holding a <text>.
QList<PlacedText> svgTexts(const QByteArray &svg, QHash<QString, int> *elements, QString *error)
{
    QList<PlacedText> texts;
    QXmlStreamReader xml(svg);
    // The outer svg element is depth 1 (the page), and each text box is a nested svg at depth 2.
    // The end tag is counted before the start check, so depth falls back as boxes close.
    int depth = 0;
    QPointF place;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == u"svg")
            --depth;
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++(*elements)[xml.name().toString()];
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == u"svg") {
            // The box position is stored on entering depth 2 and is used by the text element
            // inside it.
            if (++depth == 2)
                place = QPointF(attributes.value(QStringLiteral("x")).toDouble(),
                                attributes.value(QStringLiteral("y")).toDouble());
        } else if (xml.name() == u"text" && depth == 2) {
            texts.append({xml.readElementText(), place.x(), place.y()});
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return texts;
}

} // namespace

class TestDataExports : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void csvReadByPython_data();
    void csvReadByPython();
    void markupPlacesTextsAsThePageStore_data();
    void markupPlacesTextsAsThePageStore();

private:
    RenderJob::Outcome write(OutputFormat format, const QString &fileName, QChar separator = u',');

    SqliteFixture m_data;
    std::unique_ptr<TestReportBuilder> m_builder;
    RecordingHost m_host;
    QTemporaryDir m_dir;
};

void TestDataExports::initTestCase()
{
    registerReportClasses();
    // The report is run with default format settings; the guard puts the previous ones back when
    // initTestCase returns, after the pages are built.
    FormatSettingsGuard formats;
    FormatSettings::setCurrent(FormatSettings());
    // Rows 1 to 5 hold the CSV hard cases: a comma, doubled quotes, a semicolon and, through
    // char(10), a line break.
    QStringList rows = {
        QStringLiteral("1, 'plain', 1234.5, '2024-03-05'"),
        QStringLiteral("2, 'a, b', -0.25, '2024-12-31'"),
        QStringLiteral("3, 'say \"hi\"', 1000000, '2023-01-01'"),
        QStringLiteral("4, 'semi;colon', 7, '2020-02-29'"),
        QStringLiteral("5, 'two' || char(10) || 'lines', 0.1, '1999-07-04'"),
    };
    // Rows 6 to 60 fill several pages; the day is i % 28 + 1 padded to two digits, so row 60 gives
    // 60 % 28 + 1 = 5, "2024-01-05", with price "60.5".
    for (int i = 6; i <= 60; ++i)
        rows.append(QStringLiteral("%1, 'item %1', %1.5, '2024-01-%2'")
                        .arg(i)
                        .arg(i % 28 + 1, 2, 10, QChar(u'0')));
    m_data.createTable(QStringLiteral("items"),
                       QStringLiteral("Id INTEGER, Name TEXT, Price REAL, Sold DATE"), rows);
    m_builder = std::make_unique<TestReportBuilder>(m_data.path());
    m_builder->report().SetBounds(0, 0, 701, 400);
    m_builder->addTable(QStringLiteral("I"), QStringLiteral("items"), QStringLiteral("Id"));
    TRepEdit *header = m_builder->addBand(Header, 60);
    m_builder->caption(header, Markup, 0, 10)->SetWidth(400);
    m_builder->caption(header, QStringLiteral("Name"), 40, 10);
    m_builder->caption(header, QStringLiteral("Price"), 40, 200);
    m_builder->caption(header, QStringLiteral("Sold"), 40, 320);
    TRepEdit *detail = m_builder->addBand(DetailBand, 20);
    m_builder->field(detail, QStringLiteral("I"), QStringLiteral("Name"), 2, 10)->SetWidth(150);
    // Although Price has a display format, the CSV rows expected below carry the plain value, e.g.
    // "1234.5".
    m_builder->field(detail, QStringLiteral("I"), QStringLiteral("Price"), 2, 200)->Format
        = QStringLiteral("#,##0.00");
    m_builder->field(detail, QStringLiteral("I"), QStringLiteral("Sold"), 2, 320);
    TRepEdit *footer = m_builder->addBand(Footer, 30);
    // A page number in the footer: the CSV must contain no row for it.
    m_builder->system(footer, QStringLiteral("Page No"), {}, 5, 200);
    // The report runs once here; every test writes its output from these recorded pages.
    QCOMPARE(m_host.runReport(m_builder->report()), RunResult::Built);
    QCOMPARE(m_host.messages, QStringList());
    // At least three pages, so per-page output and page blocks are exercised.
    QVERIFY(m_host.run.pageCount() >= 3);
}

RenderJob::Outcome TestDataExports::write(OutputFormat format, const QString &fileName,
                                          QChar separator)
{
    RenderJob job(format);
    job.setReport(m_builder->report(), PrinterSettingsRecord());
    job.setOutputFile(fileName);
    job.setCsvSeparator(separator);
    // The title holds "&" and "<co>" so the HTML test can check their escaping in the title
    // element.
    job.setTitle(QStringLiteral("Items & <co>"));
    return job.write(m_host.run.pages(), {m_host.run.pageCount(), 0, {}});
}

void TestDataExports::csvReadByPython_data()
{
    QTest::addColumn<QString>("separator");
    QTest::newRow("comma") << QStringLiteral(",");
    QTest::newRow("semicolon") << QStringLiteral(";");
    QTest::newRow("tab") << QStringLiteral("\t");
}

void TestDataExports::csvReadByPython()
{
    QFETCH(QString, separator);
    const QString fileName = m_dir.filePath(QStringLiteral("items.csv"));
    QCOMPARE(write(OutputFormat::Csv, fileName, separator.at(0)), RenderJob::Outcome::Written);

    QProcess python;
    // newline='' lets the csv module read quoted line breaks itself, and strict=True makes bad
    // quoting raise, which gives a nonzero exit code. The rows go to standard output as JSON.
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, json, sys\n"
                                 "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                 "    print(json.dumps(list(csv.reader(f, delimiter=sys.argv[2],"
                                 " strict=True))))\n"),
                  fileName, separator});
    QVERIFY(python.waitForFinished(30000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    const QJsonArray rows = QJsonDocument::fromJson(python.readAllStandardOutput()).array();

    // One header row (the column titles), a row per item, no page footer.
    QCOMPARE(rows.size(), 1 + 60);
    const auto row = [&](int r) {
        QStringList fields;
        for (const QJsonValue &field : rows.at(r).toArray())
            fields.append(field.toString());
        return fields;
    };
    QCOMPARE(row(0), (QStringList{u"Name"_qs, u"Price"_qs, u"Sold"_qs}));
    QCOMPARE(row(1), (QStringList{u"plain"_qs, u"1234.5"_qs, u"2024-03-05"_qs}));
    QCOMPARE(row(2), (QStringList{u"a, b"_qs, u"-0.25"_qs, u"2024-12-31"_qs}));
    QCOMPARE(row(3), (QStringList{u"say \"hi\""_qs, u"1000000"_qs, u"2023-01-01"_qs}));
    QCOMPARE(row(4), (QStringList{u"semi;colon"_qs, u"7"_qs, u"2020-02-29"_qs}));
    QCOMPARE(row(5), (QStringList{u"two\nlines"_qs, u"0.1"_qs, u"1999-07-04"_qs}));
    QCOMPARE(row(60), (QStringList{u"item 60"_qs, u"60.5"_qs, u"2024-01-05"_qs}));

    // Quoted only where needed; lines end with CR LF.
    const QByteArray raw = contents(fileName);
    QVERIFY(raw.startsWith("Name" + separator.toUtf8() + "Price"));
    // A quote inside a field is doubled and the field is quoted.
    QVERIFY(raw.contains("\"say \"\"hi\"\"\""));
    // A field is quoted only when it holds the chosen separator: "a, b" for a comma and
    // "semi;colon" for a semicolon.
    QCOMPARE(raw.contains("\"a, b\""), separator == u",");
    QCOMPARE(raw.contains("\"semi;colon\""), separator == u";");
    // One CR LF per row, 61 in all; the line break inside row 5 is a bare LF, so it adds none.
    QCOMPARE(raw.count("\r\n"), 61);
}

void TestDataExports::markupPlacesTextsAsThePageStore_data()
{
    QTest::addColumn<OutputFormat>("format");
    QTest::newRow("HTML") << OutputFormat::Html;
    QTest::newRow("SVG") << OutputFormat::Svg;
}

void TestDataExports::markupPlacesTextsAsThePageStore()
{
    QFETCH(OutputFormat, format);
    const QString json = m_dir.filePath(QStringLiteral("items.json"));
    // The JSON page store is the reference that the HTML and SVG texts and positions are compared
    // with.
    QCOMPARE(write(OutputFormat::Json, json), RenderJob::Outcome::Written);
    const QList<PlacedText> expected = jsonTexts(contents(json));
    // More than 10 texts on page 1: the header captions plus detail rows, with the markup caption
    // first.
    QVERIFY(expected.size() > 10);
    QCOMPARE(expected.first().text, Markup);

    QHash<QString, int> elements;
    QString error;
    QList<PlacedText> texts;
    if (format == OutputFormat::Html) {
        const QString fileName = m_dir.filePath(QStringLiteral("items.html"));
        QCOMPARE(write(format, fileName), RenderJob::Outcome::Written);
        const QByteArray html = contents(fileName);
        QVERIFY(html.startsWith("<!DOCTYPE html>"));
        texts = htmlTexts(html, &elements, &error);
        QCOMPARE(elements.value(QStringLiteral("title")), 1);
        // Both the ampersand and the angle brackets of the title are escaped.
        QVERIFY(html.contains("<title>Items &amp; &lt;co&gt;</title>"));
        QCOMPARE(elements.value(QStringLiteral("div")) > 0, true);
        // A block per page, each but the last ending with a page break when printed.
        QCOMPARE(html.count("class=\"page\""), m_host.run.pageCount());
        QVERIFY(html.contains("@media print"));
    } else {
        const QString fileName = m_dir.filePath(QStringLiteral("items.svg"));
        QCOMPARE(write(format, fileName), RenderJob::Outcome::Written);
        // Numbered like the PNG pages.
        QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("items-1.svg"))));
        QVERIFY(QFile::exists(
            m_dir.filePath(QStringLiteral("items-%1.svg").arg(m_host.run.pageCount()))));
        texts
            = svgTexts(contents(m_dir.filePath(QStringLiteral("items-1.svg"))), &elements, &error);
    }
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Texts and positions must match item by item and in the same order.
    QCOMPARE(texts, expected);
    // The text that looks like markup is text: no element came of it.
    QCOMPARE(elements.value(QStringLiteral("script")), 0);
}

QTEST_MAIN(TestDataExports)
#include "tst_dataexports.moc"
