// The parts of our PDF writer below the page: numbers as the content streams hold them, and
// page streams compressed on several threads coming back whole and in the order given.
#include "pagedeflater.h"
#include "pdffile.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// zlib's data as qUncompress takes it: the size first, big-endian.
QByteArray inflated(const QByteArray &zlib, qsizetype size)
{
    QByteArray framed(4, '\0');
    framed[0] = char(size >> 24);
    framed[1] = char(size >> 16);
    framed[2] = char(size >> 8);
    framed[3] = char(size);
    return qUncompress(framed + zlib);
}

} // namespace

class TestPdfWriter : public QObject {
    Q_OBJECT

private slots:
    void numbers_data();
    void numbers();
    void pagesComeBackInOrder_data();
    void pagesComeBackInOrder();
};

void TestPdfWriter::numbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("whole") << 842.0 << 3 << QByteArray("842");
    QTest::newRow("negative whole") << -12.0 << 3 << QByteArray("-12");
    QTest::newRow("trailing zeros go") << 0.5 << 3 << QByteArray("0.5");
    QTest::newRow("rounded to three") << 30.7343750 << 3 << QByteArray("30.734");
    QTest::newRow("rounds up to whole") << 9.9996 << 3 << QByteArray("10");
    QTest::newRow("no negative zero") << -0.0001 << 3 << QByteArray("0");
    QTest::newRow("small negative") << -0.06 << 3 << QByteArray("-0.06");
    QTest::newRow("a scale keeps its decimals") << 0.848815974 << 9 << QByteArray("0.848815974");
}

void TestPdfWriter::numbers()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QByteArray, text);
    QByteArray out;
    PdfFile::appendNumber(out, value, decimals);
    QCOMPARE(out, text);
}

void TestPdfWriter::pagesComeBackInOrder_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("level");
    QTest::newRow("the caller alone") << 0 << 6;
    QTest::newRow("three threads") << 3 << 1;
    QTest::newRow("one thread, smallest") << 1 << 12;
}

// Pages of very different sizes, given faster than they are compressed and taken while others
// are still being compressed: each comes back whole, in the order given.
void TestPdfWriter::pagesComeBackInOrder()
{
    QFETCH(int, threads);
    QFETCH(int, level);
    QRandomGenerator random(7);
    QList<QByteArray> pages;
    for (int i = 0; i < 60; ++i) {
        QByteArray page;
        const int lines = int(random.bounded(i % 7 == 0 ? 20000 : 200));
        for (int line = 0; line < lines; ++line)
            page += "BT " + QByteArray::number(random.bounded(700)) + " 12 Td ("
                + QByteArray::number(i) + ") Tj ET\n";
        pages.append(page);
    }
    PageDeflater deflater(threads, level);
    qsizetype taken = 0;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        deflater.give(pages.at(i));
        while (deflater.pending() > 4 || (deflater.frontReady() && i % 3 == 0)) {
            const QByteArray page = deflater.takeFront();
            QCOMPARE(inflated(page, pages.at(taken).size()), pages.at(taken));
            ++taken;
        }
    }
    while (deflater.pending() > 0) {
        QCOMPARE(inflated(deflater.takeFront(), pages.at(taken).size()), pages.at(taken));
        ++taken;
    }
    QCOMPARE(taken, pages.size());
}

QTEST_MAIN(TestPdfWriter)
#include "tst_pdfwriter.moc"
