// The page store: items and bands of each completed page kept exactly as printed, in order,
// and found again by Tag in the report.
#include "editor.h"
#include "findbytag.h"
#include "pagedump.h"
#include "pagestore.h"
#include "tagindex.h"

#include <QtTest>

namespace {

QImage solidImage(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Compares with tests/fixtures/golden/engine/<name>.txt; UPDATE_GOLDEN=1 rewrites the file.
// A mismatch leaves <name>.actual.txt in the working directory.
bool matchesGolden(const QString &name, const QString &actual, QString *expectedOut)
{
    const QString path = QStringLiteral(TEST_DATA_DIR "/golden/engine/%1.txt").arg(name);
    if (qEnvironmentVariableIntValue("UPDATE_GOLDEN")) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(actual.toUtf8());
    }
    QFile file(path);
    *expectedOut = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    if (*expectedOut == actual)
        return true;
    QFile actualFile(name + QStringLiteral(".actual.txt"));
    if (actualFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        actualFile.write(actual.toUtf8());
    return false;
}

} // namespace

class TestPageStore : public QObject {
    Q_OBJECT

private slots:
    void itemsKeepKindAndOrder();
    void storePageAppendsBuildPanelPictures();
    void emptyPageIsStored();
    void storedPagesStayInPlace();
    void pageDump();
    void findByTag_data();
    void findByTag();
};

void TestPageStore::itemsKeepKindAndOrder()
{
    TStore store;
    store.AddText(u"Bob", 7, 10, 20, 30, 40);
    store.AddPicture(solidImage(4, 3, Qt::red), 8, 11, 21, 31, 41);
    store.AddText(u"", 9, 12, 22, 32, 42);
    store.AddText(u"nada", 10, -5, 0, 0, 0);

    QCOMPARE(store.Count(), 4);
    QCOMPARE(store.IsPicture(0), false); // the text "Bob" is a text: the picture decides
    QCOMPARE(store.Texts(0), u"Bob");
    QVERIFY(store.Pictures(0).isNull());
    QCOMPARE(store.IsPicture(1), true);
    QCOMPARE(store.Texts(1), TStore::PictureText);
    QCOMPARE(store.Pictures(1).size(), QSize(4, 3));
    QCOMPARE(store.Texts(2), u"");
    QCOMPARE(store.IsPicture(3), false);
    QCOMPARE(store.Texts(3), u"nada");

    const QList<int> geometry{store.Tags(1), store.Tops(1), store.Lefts(1), store.Widths(1),
                              store.Heights(1)};
    QCOMPARE(geometry, (QList<int>{8, 11, 21, 31, 41}));
    QCOMPARE(store.Tops(3), -5);
}

// Pictures are printed onto the build panel and become items only when the page is stored,
// after every text item of the page.
void TestPageStore::storePageAppendsBuildPanelPictures()
{
    TStore items;
    items.AddText(u"first", 1, 0, 0, 10, 10);
    items.AddText(u"second", 2, 10, 0, 10, 10);
    TPStore bands;
    bands.Add(0, 100);
    bands.Add(60, 101);

    const QImage shared = solidImage(2, 2, Qt::blue);
    PageStore pages;
    QCOMPARE(pages.StorePage(std::move(items), std::move(bands),
                             {{shared, 5, 30, 40, 50, 60}, {QImage(), 6, 31, 41, 51, 61}}),
             0);

    const TStore &stored = pages.Items(0);
    QCOMPARE(stored.Count(), 4);
    QCOMPARE(stored.Texts(0), u"first");
    QCOMPARE(stored.Texts(1), u"second");
    QVERIFY(stored.IsPicture(2));
    QCOMPARE(stored.Tags(2), 5);
    QCOMPARE(stored.Lefts(2), 40);
    // Implicitly shared: a picture printed on every page is kept once.
    QCOMPARE(stored.Pictures(2).constBits(), shared.constBits());
    QVERIFY(stored.IsPicture(3));
    QVERIFY(stored.Pictures(3).isNull());

    QCOMPARE(pages.Bands(0).Count(), 2);
    QCOMPARE(pages.Bands(0).Tops(1), 60);
    QCOMPARE(pages.Bands(0).Tags(1), 101);
}

// Two page breaks in a row store a page on which nothing was printed.
void TestPageStore::emptyPageIsStored()
{
    PageStore pages;
    pages.StorePage({}, {});
    pages.StorePage({}, {});
    QCOMPARE(pages.PageCount(), 2);
    QVERIFY(pages.Items(1).isEmpty());
    QVERIFY(pages.Bands(1).isEmpty());
    QVERIFY(pages.hasPage(1));
    QVERIFY(!pages.hasPage(2));
    QVERIFY(!pages.hasPage(-1));
}

// A view keeps drawing the page it shows while the run appends further pages.
void TestPageStore::storedPagesStayInPlace()
{
    PageStore pages;
    TStore first;
    first.AddText(u"page one", 1, 2, 3, 4, 5);
    pages.StorePage(std::move(first), {});
    const TStore *shown = &pages.Items(0);
    const QStringView text = shown->Texts(0);

    for (int page = 1; page < 500; ++page) {
        TStore more;
        more.AddText(QString::number(page), page, 0, 0, 1, 1);
        pages.StorePage(std::move(more), {});
    }
    QCOMPARE(&pages.Items(0), shown);
    QCOMPARE(text, u"page one");
    QCOMPARE(pages.Items(499).Texts(0), u"499");
}

void TestPageStore::pageDump()
{
    PageStore pages;
    TStore items;
    items.AddText(u"Total: 12.5", 12, 10, 20, 100, 17);
    items.AddText(u"say \"hi\"\\\nnext\tline\x01", 13, 30, 20, 100, 17);
    items.AddText(u"Bob", 14, 50, 0, 40, 20);
    TPStore bands;
    bands.Add(0, 3);
    bands.Add(927, 5);
    pages.StorePage(std::move(items), std::move(bands),
                    {{solidImage(32, 16, Qt::green), 15, 60, 5, 64, 32}});
    pages.StorePage({}, {});
    TStore emptyPicture;
    pages.StorePage(std::move(emptyPicture), {}, {{QImage(), 16, 1, 2, 3, 4}});

    QString expected;
    const QString actual = dumpPages(pages);
    QVERIFY2(
        matchesGolden(QStringLiteral("pagestore_dump"), actual, &expected),
        qPrintable(QStringLiteral("page dump differs:\n%1\nexpected:\n%2").arg(actual, expected)));
}

void TestPageStore::findByTag_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("labelName"); // empty: none
    QTest::addColumn<QString>("bandName");

    QTest::newRow("unique label") << 11 << "Label11"
                                  << "";
    QTest::newRow("label tag shared across bands: the last band's") << 20 << "Late20"
                                                                    << "";
    QTest::newRow("label tag shared within a band: the later child") << 30 << "Second30"
                                                                     << "";
    QTest::newRow("band tag shared: the first band") << 2 << ""
                                                     << "Panel2";
    QTest::newRow("tag of a label and of a band") << 3 << "Label3"
                                                  << "Panel3";
    QTest::newRow("no match") << 99 << ""
                              << "";
    QTest::newRow("label placed on the report itself is not found") << 40 << ""
                                                                    << "";
}

void TestPageStore::findByTag()
{
    QFETCH(int, tag);
    QFETCH(QString, labelName);
    QFETCH(QString, bandName);

    TReportEditor report;
    report.SetBounds(0, 0, 300, 400);
    auto addBand = [&report](const char *name, int tag) {
        auto *band = new TRepEdit(&report);
        band->SetName(QString::fromLatin1(name));
        band->SetTag(tag);
        band->SetParent(&report);
        band->SetHeight(50);
        return band;
    };
    auto addLabel = [&report](TCustomControl *parent, const char *name, int tag) {
        auto *label = new TRepLabel(&report);
        label->SetName(QString::fromLatin1(name));
        label->SetTag(tag);
        label->SetParent(parent);
        return label;
    };

    TRepEdit *first = addBand("Panel2", 2);
    TRepEdit *second = addBand("Panel3", 3);
    addBand("Other2", 2);
    addLabel(first, "Label11", 11);
    addLabel(first, "Early20", 20);
    addLabel(second, "Late20", 20);
    addLabel(second, "First30", 30);
    addLabel(second, "Second30", 30);
    addLabel(first, "Label3", 3);
    addLabel(&report, "OnReport40", 40);

    auto nameOf
        = [](const TComponent *component) { return component ? component->Name() : QString(); };
    QCOMPARE(nameOf(FindLabelByTag(report, tag)), labelName);
    QCOMPARE(nameOf(FindBandByTag(report, tag)), bandName);

    const TagIndex index(report);
    QCOMPARE(nameOf(index.label(tag)), labelName);
    QCOMPARE(nameOf(index.band(tag)), bandName);
}

QTEST_MAIN(TestPageStore)
#include "tst_pagestore.moc"
