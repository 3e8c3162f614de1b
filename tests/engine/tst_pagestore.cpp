// The page store: items and bands of each completed page kept exactly as printed, in order,
// and found again by Tag in the report.
#include "editor.h"
#include "findbytag.h"
#include "golden.h"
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

} // namespace

class TestPageStore : public QObject {
    Q_OBJECT

private slots:
    void itemsKeepKindAndOrder();
    void itemsRoundTrip_data();
    void itemsRoundTrip();
    void typicalPageIsCompact();
    void storePageAppendsBuildPanelPictures();
    void emptyPageIsStored();
    void storedPagesStayInPlace();
    void spilledPagesReadBack();
    void spillFileLeavesNothingBehind();
    void pageDump();
    void findByTag_data();
    void findByTag();
};

void TestPageStore::itemsKeepKindAndOrder()
{
    TStore store;
    store.addText(u"Bob", 7, 10, 20, 30, 40);
    store.addPicture(solidImage(4, 3, Qt::red), 8, 11, 21, 31, 41);
    store.addText(u"", 9, 12, 22, 32, 42);
    store.addText(u"nada", 10, -5, 0, 0, 0);

    QCOMPARE(store.count(), 4);
    QCOMPARE(store.isPicture(0), false); // the text "Bob" is a text: the picture decides
    QCOMPARE(store.text(0), u"Bob");
    QVERIFY(store.picture(0).isNull());
    QCOMPARE(store.isPicture(1), true);
    QCOMPARE(store.text(1), TStore::PictureText);
    QCOMPARE(store.picture(1).size(), QSize(4, 3));
    QCOMPARE(store.text(2), u"");
    QCOMPARE(store.isPicture(3), false);
    QCOMPARE(store.text(3), u"nada");

    const QList<int> geometry{store.tag(1), store.top(1), store.left(1), store.width(1),
                              store.height(1)};
    QCOMPARE(geometry, (QList<int>{8, 11, 21, 31, 41}));
    QCOMPARE(store.top(3), -5);
}

namespace {

// An item as added to a store, to compare with what the store gives back.
struct ExpectedItem {
    bool picture = false;
    QString text;
    QImage image;
    QList<int> geometry; // tag, top, left, width, height
};

void addItem(TStore &store, const ExpectedItem &item)
{
    const QList<int> &g = item.geometry;
    if (item.picture)
        store.addPicture(item.image, g[0], g[1], g[2], g[3], g[4]);
    else
        store.addText(item.text, g[0], g[1], g[2], g[3], g[4]);
}

// Fillers of every kind around the item under test, so that finding an item has to step over
// Latin-1 texts, UTF-16 texts and pictures.
ExpectedItem filler(int index)
{
    const QList<int> geometry{index, 20 * index, 7 * index, 50, 16};
    switch (index % 3) {
    case 0:
        return {false, QStringLiteral("row %1").arg(index), {}, geometry};
    case 1:
        return {true, {}, solidImage(1, 1, Qt::black), geometry};
    default:
        return {false, QStringLiteral("\u0436%1").arg(index), {}, geometry};
    }
}

bool sameItem(const TStore &store, int index, const ExpectedItem &item)
{
    const QList<int> geometry{store.tag(index), store.top(index), store.left(index),
                              store.width(index), store.height(index)};
    if (store.isPicture(index) != item.picture || geometry != item.geometry)
        return false;
    if (item.picture) {
        const QImage picture = store.picture(index);
        return store.text(index) == TStore::PictureText && picture.isNull() == item.image.isNull()
            && picture.constBits() == item.image.constBits();
    }
    return store.text(index) == item.text && store.picture(index).isNull();
}

// The same through the walking iterator, which decodes each item once.
bool sameItem(const TStore &store, const TStore::Item &decoded, const ExpectedItem &item)
{
    const QList<int> geometry{decoded.tag, decoded.top, decoded.left, decoded.width,
                              decoded.height};
    if (decoded.picture != item.picture || geometry != item.geometry)
        return false;
    const QImage picture = store.picture(decoded);
    if (item.picture)
        return decoded.textString() == TStore::PictureText
            && picture.isNull() == item.image.isNull()
            && picture.constBits() == item.image.constBits();
    return decoded.textString() == item.text && picture.isNull();
}

} // namespace

void TestPageStore::itemsRoundTrip_data()
{
    QTest::addColumn<bool>("picture");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QList<int>>("geometry");

    const QList<int> plain{3, 120, 40, 80, 16};
    auto text = [&](const char *name, const QString &value, const QList<int> &geometry) {
        QTest::newRow(name) << false << value << QImage() << geometry;
    };
    text("short Latin-1 text", QStringLiteral("Total 12"), plain);
    text("empty text", QString(), plain);
    text("the text Bob stays a text", QStringLiteral("Bob"), plain);
    text("Latin-1 above ASCII", QStringLiteral("Caf\u00e9 \u00bd \u00ff"), plain);
    text("one character above Latin-1", QStringLiteral("\u00ff\u0100"), plain);
    text("non-Latin-1 text", QStringLiteral("Zo\u00eb \u2192 \u20ac5 \u0436"), plain);
    text("surrogate pair", QStringLiteral("smile \U0001F600"), plain);
    text("128 characters: two-byte length", QString(128, u'x'), plain);
    text("long Latin-1 text", QStringLiteral("Lorem ipsum dolor sit amet, ").repeated(40), plain);
    text("long UTF-16 text: three-byte length", QStringLiteral("\u0436\u00e9").repeated(10000),
         plain);
    text("negative coordinates", QStringLiteral("n"), {-1, -64, -65, -8192, -8193});
    text("varint boundaries", QStringLiteral("b"), {63, 64, 8191, 8192, 1 << 20});
    text("int extremes", QStringLiteral("e"), {INT_MIN, INT_MAX, INT_MIN, INT_MAX, 0});
    QTest::newRow("picture") << true << QString() << solidImage(4, 3, Qt::red) << plain;
    QTest::newRow("null picture") << true << QString() << QImage() << plain;
    QTest::newRow("picture at int extremes") << true << QString() << solidImage(2, 2, Qt::green)
                                             << QList<int>{INT_MAX, INT_MIN, -1, INT_MAX, INT_MIN};
}

// Each item comes back exactly, wherever it falls among the others (first, inside, last of
// a run of items), and reading it or stepping over it leaves its neighbours intact, by index
// and by walking the store.
void TestPageStore::itemsRoundTrip()
{
    QFETCH(bool, picture);
    QFETCH(QString, text);
    QFETCH(QImage, image);
    QFETCH(QList<int>, geometry);
    const ExpectedItem item{picture, text, image, geometry};

    for (const int position : {0, 1, 15, 16, 17, 47}) {
        QList<ExpectedItem> expected;
        for (int i = 0; i < position; ++i)
            expected.append(filler(i));
        expected.append(item);
        for (int i = position + 1; i < position + 20; ++i)
            expected.append(filler(i));

        TStore store;
        for (const ExpectedItem &added : std::as_const(expected))
            addItem(store, added);
        store.squeeze();

        QCOMPARE(store.count(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QVERIFY2(
                sameItem(store, i, expected.at(i)),
                qPrintable(
                    QStringLiteral("item %1 with the tested item at %2").arg(i).arg(position)));
        }
        // Two packed copies read in turn: each read switches the unpacking cache, while a walk
        // over one keeps its bytes.
        TStore packed = store;
        packed.pack();
        TStore otherPacked = store;
        otherPacked.pack();
        for (const TStore *reading : {&store, &packed}) {
            int walked = 0;
            for (const TStore::Item &decoded : *reading) {
                QVERIFY2(sameItem(*reading, decoded, expected.at(walked))
                             && sameItem(otherPacked, walked, expected.at(walked)),
                         qPrintable(QStringLiteral("walked item %1 with the tested item at %2")
                                        .arg(walked)
                                        .arg(position)));
                QVERIFY(sameItem(*reading, walked, expected.at(walked)));
                ++walked;
            }
            QCOMPARE(walked, expected.size());
        }
    }
}

// A listing page: 250 labels of eight Latin-1 characters in rows of five. Every page of a run
// stays in memory, so this is what a run costs per page.
void TestPageStore::typicalPageIsCompact()
{
    TStore store;
    for (int i = 0; i < 250; ++i) {
        const int row = i / 5;
        const int column = i % 5;
        store.addText(QStringLiteral("%1").arg(1000000 + i * 37, 8, 10, QLatin1Char('0')),
                      10 + column, 60 + 18 * row, 20 + 140 * column, 130, 16);
    }
    store.squeeze();
    QCOMPARE(store.count(), 250);
    QCOMPARE(store.text(249), QStringLiteral("01009213"));
    QCOMPARE(store.top(249), 60 + 18 * 49);
    QVERIFY2(store.encodedSize() < 6 * 1024,
             qPrintable(QStringLiteral("%1 bytes").arg(store.encodedSize())));

    // A stored page is packed to at most two thirds and reads the same.
    TStore packed = store;
    packed.pack();
    QVERIFY(packed.isPacked());
    QVERIFY2(packed.encodedSize() * 3 < store.encodedSize() * 2,
             qPrintable(QStringLiteral("%1 bytes packed").arg(packed.encodedSize())));
    QCOMPARE(packed.text(249), QStringLiteral("01009213"));
    QCOMPARE(packed.top(249), 60 + 18 * 49);
}

// Pictures are printed onto the build panel and become items only when the page is stored,
// after every text item of the page.
void TestPageStore::storePageAppendsBuildPanelPictures()
{
    TStore items;
    items.addText(u"first", 1, 0, 0, 10, 10);
    items.addText(u"second", 2, 10, 0, 10, 10);
    TPStore bands;
    bands.add(0, 100);
    bands.add(60, 101);

    const QImage shared = solidImage(2, 2, Qt::blue);
    PageStore pages;
    QCOMPARE(pages.StorePage(std::move(items), std::move(bands),
                             {{shared, 5, 30, 40, 50, 60}, {QImage(), 6, 31, 41, 51, 61}}),
             0);

    const TStore &stored = pages.items(0);
    QCOMPARE(stored.count(), 4);
    QCOMPARE(stored.text(0), u"first");
    QCOMPARE(stored.text(1), u"second");
    QVERIFY(stored.isPicture(2));
    QCOMPARE(stored.tag(2), 5);
    QCOMPARE(stored.left(2), 40);
    // Implicitly shared: a picture printed on every page is kept once.
    QCOMPARE(stored.picture(2).constBits(), shared.constBits());
    QVERIFY(stored.isPicture(3));
    QVERIFY(stored.picture(3).isNull());

    QCOMPARE(pages.bands(0).count(), 2);
    QCOMPARE(pages.bands(0).top(1), 60);
    QCOMPARE(pages.bands(0).tag(1), 101);
}

// Two page breaks in a row store a page on which nothing was printed.
void TestPageStore::emptyPageIsStored()
{
    PageStore pages;
    pages.StorePage({}, {});
    pages.StorePage({}, {});
    QCOMPARE(pages.pageCount(), 2);
    QVERIFY(pages.items(1).isEmpty());
    QVERIFY(pages.bands(1).isEmpty());
    QVERIFY(pages.hasPage(1));
    QVERIFY(!pages.hasPage(2));
    QVERIFY(!pages.hasPage(-1));
}

// A view keeps drawing the page it shows while the run appends further pages, also when the
// page it shows moves out to the spill file meanwhile.
void TestPageStore::storedPagesStayInPlace()
{
    PageStore pages;
    pages.setMemoryBound(1000);
    TStore first;
    first.addText(u"page one", 1, 2, 3, 4, 5);
    pages.StorePage(std::move(first), {});
    const TStore shown = pages.items(0);

    for (int page = 1; page < 500; ++page) {
        TStore more;
        more.addText(QString::number(page), page, 0, 0, 1, 1);
        pages.StorePage(std::move(more), {});
    }
    QVERIFY(pages.spilledPages() > 0);
    QCOMPARE(shown.text(0), u"page one");
    QCOMPARE(pages.items(0).text(0), u"page one");
    QCOMPARE(pages.items(499).text(0), u"499");
}

// Pages beyond the memory bound read back from the spill file exactly as stored, whether they
// were packed or not; the pages kept in memory stay within the bound.
void TestPageStore::spilledPagesReadBack()
{
    PageStore kept;
    PageStore spilling;
    spilling.setMemoryBound(2 * 1024);
    for (int page = 0; page < 60; ++page) {
        TStore items;
        for (int line = 0; line < 40; ++line)
            items.addText(QStringLiteral("Café %1 · line %2").arg(page).arg(line), 1000 + line,
                          line * 18, 20, 120, 17);
        if (page % 7 == 0)
            items.addText(QString(1, QChar(u'x')), 5, 0, 0, 1, 1); // tiny: stays unpacked
        TPStore bands;
        bands.add(0, 1);
        bands.add(40, 2);
        kept.StorePage(items, bands, {{solidImage(2, 2, Qt::red), 7, 1, 2, 3, 4}});
        spilling.StorePage(std::move(items), std::move(bands),
                           {{solidImage(2, 2, Qt::red), 7, 1, 2, 3, 4}});
    }
    QVERIFY(spilling.spilledPages() > 40);
    QVERIFY(spilling.bytesInMemory() < kept.bytesInMemory() / 4);
    QCOMPARE(dumpPages(spilling), dumpPages(kept));
    // Reading in any order, the same page twice.
    QCOMPARE(spilling.items(3).text(39), kept.items(3).text(39));
    QCOMPARE(spilling.items(59).text(0), kept.items(59).text(0));
    QCOMPARE(spilling.items(3).text(0), kept.items(3).text(0));
}

// The spill file never has a name in its folder, so nothing is left behind when the process
// ends, even when it is killed: it is read through its open descriptor only.
void TestPageStore::spillFileLeavesNothingBehind()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(folder.path()));
    {
        PageStore pages;
        pages.setMemoryBound(256);
        for (int page = 0; page < 20; ++page) {
            TStore items;
            items.addText(QStringLiteral("page %1 of a long report").arg(page).repeated(20), 1, 0,
                          0, 100, 17);
            pages.StorePage(std::move(items), {});
        }
        QVERIFY(pages.spilledPages() > 0);
        QCOMPARE(
            QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList());
        QCOMPARE(pages.items(0).text(0), QStringLiteral("page 0 of a long report").repeated(20));
    }
    qputenv("TMPDIR", previous);
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

void TestPageStore::pageDump()
{
    PageStore pages;
    TStore items;
    items.addText(u"Total: 12.5", 12, 10, 20, 100, 17);
    items.addText(u"say \"hi\"\\\nnext\tline\x01", 13, 30, 20, 100, 17);
    items.addText(u"Bob", 14, 50, 0, 40, 20);
    TPStore bands;
    bands.add(0, 3);
    bands.add(927, 5);
    pages.StorePage(std::move(items), std::move(bands),
                    {{solidImage(32, 16, Qt::green), 15, 60, 5, 64, 32}});
    pages.StorePage({}, {});
    TStore emptyPicture;
    pages.StorePage(std::move(emptyPicture), {}, {{QImage(), 16, 1, 2, 3, 4}});

    QString failure;
    QVERIFY2(
        Golden::matchesText(QStringLiteral("engine/pagestore_dump"), dumpPages(pages), &failure),
        qPrintable(failure));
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
