// The page canvas of the preview window draws the page it is told to show, scaled to its size,
// exactly as the page painter draws it.
#include "pagefixture.h"

#include "canvaspanel.h"
#include "pagestore.h"

#include <QtTest>

class TestCanvasPanel : public QObject {
    Q_OBJECT

private slots:
    void canvasPanelPaintsShownPage();
};

void TestCanvasPanel::canvasPanelPaintsShownPage()
{
    PageFixture page;
    page.addBand(1, 40, clYellow);
    TRepEdit *band = page.addBand(2, 40, clAqua);
    page.addLabel(band, 10, QRect(0, 0, 100, 20));

    PageStore pages;
    for (int number = 1; number <= 2; ++number) {
        TStore items;
        items.addText(QStringLiteral("Page %1").arg(number), 10, 50, 10, 100, 20);
        TPStore bands;
        bands.add(number * 30, number);
        pages.StorePage(std::move(items), std::move(bands));
    }

    TCanvasPanel canvas;
    canvas.resize(400, 300); // twice the report's size
    canvas.setReport(&page.report, &pages);
    QImage grabbed(canvas.size(), QImage::Format_RGB32);

    canvas.render(&grabbed);
    QVERIFY2(allPixels(grabbed, grabbed.rect(), White), "no page shown yet");

    canvas.ShowPage(1);
    canvas.render(&grabbed);
    QCOMPARE(canvas.scale(), 2.0);
    QCOMPARE(grabbed, page.render(pages.items(1), pages.bands(1), 2.0));
}

QTEST_MAIN(TestCanvasPanel)
#include "tst_canvaspanel.moc"
