// Finding a text in the stored pages: which items match, in which order, how the current match
// moves, and how a search follows a store that is still growing.
#include "pagesearch.h"
#include "pagestore.h"

#include <QtTest>

namespace {

// Pages of text items; each item sits at left 10 and top 20 * its index on its page.
PageStore storeOf(const QList<QStringList> &pages)
{
    // Builds each page from the given texts; an item's tag is 100 plus its index, its width is 80
    // and its height is 15.
    PageStore store;
    for (const QStringList &texts : pages) {
        TStore items;
        for (int i = 0; i < texts.size(); ++i)
            items.addText(texts.at(i), 100 + i, 20 * i, 10, 80, 15);
        // Every page also gets a picture after its texts, so a search has to step over a picture
        // item; the "pictures never match" row relies on it.
        items.addPicture(QImage(4, 4, QImage::Format_RGB32), 900, 300, 10, 4, 4);
        // The texts are packed before storing, so the searches below read packed items.
        items.pack();
        store.StorePage(std::move(items), TPStore());
    }
    return store;
}

// "page:item" for each match, in order.
QStringList places(const PageSearch &search)
{
    QStringList result;
    for (const PageMatch &match : search.matches())
        result << QStringLiteral("%1:%2").arg(match.page).arg(match.item);
    return result;
}

// Three pages of three texts each. Matches are reported per item, so "ROME and rome" on page 1 is
// a single match, 1:1, even though it holds the text twice.
const QList<QStringList> Orders = {
    {QStringLiteral("Orders"), QStringLiteral("Rome"), QStringLiteral("Total 12.50")},
    {QStringLiteral("Paris"), QStringLiteral("ROME and rome"), QStringLiteral("Müller GmbH")},
    {QStringLiteral("Berlin"), QStringLiteral("Total 99.00"), QStringLiteral("Łódź")},
};

} // namespace

class TestPageSearch : public QObject {
    Q_OBJECT

private slots:
    void matches_data();
    void matches();
    void nextAndPreviousWrap();
    void startsAtTheShownPage();
    void followsAGrowingStore();
    void boxesOfAPage();
};

void TestPageSearch::matches_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QStringList>("places");
    // Case-insensitive "rome" finds page 0 item 1 and page 1 item 1, in page order.
    QTest::newRow("across pages, any case")
        << QStringLiteral("rome") << false
        << QStringList{QStringLiteral("0:1"), QStringLiteral("1:1")};
    QTest::newRow("match case") << QStringLiteral("Rome") << true
                                << QStringList{QStringLiteral("0:1")};
    QTest::newRow("part of a text") << QStringLiteral("tal ") << false
                                    << QStringList{QStringLiteral("0:2"), QStringLiteral("2:1")};
    QTest::newRow("accented Latin-1 text")
        << QStringLiteral("müller") << false << QStringList{QStringLiteral("1:2")};
    QTest::newRow("text beyond Latin-1, any case")
        << QStringLiteral("łódź") << false << QStringList{QStringLiteral("2:2")};
    QTest::newRow("nothing found") << QStringLiteral("Madrid") << false << QStringList();
    QTest::newRow("empty text finds nothing") << QString() << false << QStringList();
    // Pictures have the text "Bob" in the store but are no text.
    QTest::newRow("pictures never match") << QStringLiteral("Bob") << false << QStringList();
}

void TestPageSearch::matches()
{
    QFETCH(QString, text);
    QFETCH(bool, matchCase);
    QFETCH(QStringList, places);
    const PageStore store = storeOf(Orders);
    PageSearch search;
    search.search(store, text, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
    QCOMPARE(::places(search), places);
    // A search with results makes its first match current, and an empty search leaves index -1, so
    // next() fails only when nothing was found.
    QCOMPARE(search.currentIndex(), places.isEmpty() ? -1 : 0);
    QCOMPARE(search.next(), !places.isEmpty());
}

void TestPageSearch::nextAndPreviousWrap()
{
    const PageStore store = storeOf(Orders);
    PageSearch search;
    // Without a case argument the search ignores case: "Orders" matches only that way. Page 2 adds
    // just "Total 99.00", because the ó in "Łódź" is not an o.
    search.search(store, QStringLiteral("o"));
    // Orders, Rome, Total; ROME and rome; Total.
    QCOMPARE(search.count(), 5);
    QList<int> visited;
    // Six steps over five matches visit indices 0 to 4 and wrap back to 0, which leaves index 1
    // current after the loop.
    for (int i = 0; i < 6; ++i) {
        visited << search.currentIndex();
        QVERIFY(search.next());
    }
    QCOMPARE(visited, (QList<int>{0, 1, 2, 3, 4, 0}));
    QVERIFY(search.previous()); // back from 1
    // From 1 back to 0, then wrapping backwards to 4, the last match: "Total 99.00" on page 2.
    QVERIFY(search.previous());
    QCOMPARE(search.currentIndex(), 4);
    QCOMPARE(search.current().page, 2);
}

void TestPageSearch::startsAtTheShownPage()
{
    const PageStore store = storeOf(Orders);
    PageSearch search;
    // "total" matches 0:2 and 2:1, and the first match on or after page 1 is the one on page 2.
    search.search(store, QStringLiteral("total"), Qt::CaseInsensitive, 1);
    QCOMPARE(search.current().page, 2);
    // Nothing on or after the page: the first match of the run.
    search.search(store, QStringLiteral("rome"), Qt::CaseInsensitive, 2);
    QCOMPARE(search.currentIndex(), 0);
}

void TestPageSearch::followsAGrowingStore()
{
    PageStore store = storeOf({{QStringLiteral("Rome")}});
    PageSearch search;
    // The store holds one page with no match, so the search starts empty with no current match.
    search.search(store, QStringLiteral("Madrid"));
    QCOMPARE(search.count(), 0);
    QCOMPARE(search.currentIndex(), -1);

    TStore more;
    more.addText(u"Madrid", 1, 0, 0, 10, 10);
    more.addText(u"Madrid again", 1, 40, 0, 10, 10);
    store.StorePage(std::move(more), TPStore());
    // update() adds the matches of pages stored since the last search or update. The first match
    // to arrive becomes current, and calling it again adds no duplicates.
    search.update(store);
    search.update(store); // a page is searched once
    QCOMPARE(places(search), (QStringList{QStringLiteral("1:0"), QStringLiteral("1:1")}));
    QCOMPARE(search.currentIndex(), 0);
}

void TestPageSearch::boxesOfAPage()
{
    const PageStore store = storeOf(Orders);
    PageSearch search;
    search.search(store, QStringLiteral("rome"));
    // Page 1's only match is item 1, at left 10 and top 20 with size 80 by 15. Page 2 has no
    // "rome", so it has no boxes.
    QCOMPARE(search.boxesOnPage(1), QList<QRect>{QRect(10, 20, 80, 15)});
    QCOMPARE(search.boxesOnPage(2), QList<QRect>());
}

QTEST_MAIN(TestPageSearch)
#include "tst_pagesearch.moc"
