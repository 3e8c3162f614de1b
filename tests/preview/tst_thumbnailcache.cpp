// Page thumbnails: drawn through the page painter at a fixed width, kept in a cache whose size
// is bounded however many pages a run has.
#include "pagefixture.h"

#include "pagestore.h"
#include "thumbnailcache.h"
#include "thumbnailpanel.h"

#include <QtTest>

namespace {

// `count` pages of a 200 x 150 report, each with a black band 20 pixels high at the top.
PageStore pagesOf(int count)
{
    PageStore store;
    for (int i = 0; i < count; ++i) {
        TPStore bands;
        bands.add(0, 1);
        store.StorePage(TStore(), std::move(bands));
    }
    return store;
}

} // namespace

class TestThumbnailCache : public QObject {
    Q_OBJECT

private slots:
    void drawsThePageSmall();
    void holdsNoMoreThanItsBound_data();
    void holdsNoMoreThanItsBound();
    void panelAddsRowsAsPagesAreStored();
};

void TestThumbnailCache::drawsThePageSmall()
{
    PageFixture fixture(200, 150);
    fixture.addBand(1, 20, clBlack);
    const PageStore store = pagesOf(2);
    ThumbnailCache cache(fixture.report, store, 100);
    QCOMPARE(cache.thumbnailSize(), QSize(100, 75));
    const QImage thumbnail = cache.thumbnail(1);
    QCOMPARE(thumbnail.size(), QSize(100, 75));
    // The band is 10 pixels high at half size; the rest of the page is white.
    QCOMPARE(thumbnail.pixel(50, 4), Black);
    QCOMPARE(thumbnail.pixel(50, 40), White);
    QVERIFY(cache.thumbnail(2).isNull()); // not stored
    QVERIFY(cache.thumbnail(-1).isNull());
    QCOMPARE(cache.count(), 1);
}

void TestThumbnailCache::holdsNoMoreThanItsBound_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("bound");
    QTest::newRow("fewer pages than the bound") << 5 << 8;
    QTest::newRow("many more pages than the bound") << 2000 << 8;
    QTest::newRow("bound of one") << 10 << 1;
}

void TestThumbnailCache::holdsNoMoreThanItsBound()
{
    QFETCH(int, pages);
    QFETCH(int, bound);
    PageFixture fixture(200, 150);
    fixture.addBand(1, 20, clBlack);
    const PageStore store = pagesOf(pages);
    ThumbnailCache cache(fixture.report, store, 40, bound);
    for (int page = 0; page < pages; ++page) {
        QVERIFY(!cache.thumbnail(page).isNull());
        QVERIFY(cache.count() <= bound);
    }
    QCOMPARE(cache.count(), std::min(pages, bound));
    // The pages seen last are the ones kept; one dropped comes back when asked for.
    QVERIFY(cache.contains(pages - 1));
    if (pages > bound) {
        QVERIFY(!cache.contains(0));
        QVERIFY(!cache.thumbnail(0).isNull());
        QVERIFY(cache.contains(0));
        QCOMPARE(cache.count(), bound);
    }
}

void TestThumbnailCache::panelAddsRowsAsPagesAreStored()
{
    PageFixture fixture(200, 150);
    PageStore store = pagesOf(2);
    ThumbnailPanel panel(fixture.report, store);
    QCOMPARE(panel.pageRows(), 2);
    store.StorePage(TStore(), TPStore());
    panel.pagesAdded();
    QCOMPARE(panel.pageRows(), 3);
    // Nothing is drawn before the list is on screen.
    QCOMPARE(panel.cache().count(), 0);
}

QTEST_MAIN(TestThumbnailCache)
#include "tst_thumbnailcache.moc"
