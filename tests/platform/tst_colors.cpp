// Colour constants, the colour name map and the conversion to and from QColor.
#include "classinfo.h"
#include "colors.h"

#include <QtTest>

class TestColors : public QObject {
    Q_OBJECT

private slots:
    void namesBothWays_data();
    void namesBothWays();
    void constantsWithoutNameWriteAsTheirTwin();
    void everySystemColorHasOneNameForBothBases();
    void toQColor_data();
    void toQColor();
    void fromQColor_data();
    void fromQColor();
};

// Plain colours keep red in the low byte, so 128 = 0x000080 is maroon and 8388608 = 0x800000 is
// navy; system colours are 0x80000000 plus an index read as a signed number, so clBtnFace is
// -2147483648 + 15 = -2147483633.
void TestColors::namesBothWays_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("value");
    QTest::newRow("black is zero") << "clBlack" << qint64(0);
    QTest::newRow("maroon has red in the low byte") << "clMaroon" << qint64(128);
    QTest::newRow("navy has blue in the third byte") << "clNavy" << qint64(8388608);
    QTest::newRow("white") << "clWhite" << qint64(16777215);
    QTest::newRow("money green") << "clMoneyGreen" << qint64(12639424);
    QTest::newRow("sky blue") << "clSkyBlue" << qint64(15780518);
    QTest::newRow("cream") << "clCream" << qint64(15793151);
    QTest::newRow("medium gray") << "clMedGray" << qint64(10789024);
    QTest::newRow("none") << "clNone" << qint64(536870911);
    QTest::newRow("default") << "clDefault" << qint64(536870912);
    QTest::newRow("scroll bar is the bare system flag") << "clScrollBar" << qint64(-2147483648LL);
    QTest::newRow("window text") << "clWindowText" << qint64(-2147483640);
    QTest::newRow("button face") << "clBtnFace" << qint64(-2147483633);
    QTest::newRow("3D dark shadow") << "cl3DDkShadow" << qint64(-2147483627);
    QTest::newRow("menu bar, last system colour") << "clMenuBar" << qint64(-2147483618);
}

// Lookup must work both ways, and lookup by name ignores case, as the upper-cased name shows.
void TestColors::namesBothWays()
{
    QFETCH(QString, name);
    QFETCH(qint64, value);
    const IdentifierMap &map = colorIdentifiers();
    QCOMPARE(map.identifier(value), std::optional<QString>(name));
    QCOMPARE(map.value(name), std::optional<qint64>(value));
    QCOMPARE(map.value(name.toUpper()), std::optional<qint64>(value));
}

// clLtGray and clDkGray have no names of their own: reading them by name fails, and writing them
// gives the name of the colour with the same value, while a value with no name at all gives
// nullopt.
void TestColors::constantsWithoutNameWriteAsTheirTwin()
{
    const IdentifierMap &map = colorIdentifiers();
    QCOMPARE(map.value(QStringLiteral("clLtGray")), std::nullopt);
    QCOMPARE(map.value(QStringLiteral("clDkGray")), std::nullopt);
    QCOMPARE(map.identifier(clLtGray), std::optional<QString>(QStringLiteral("clSilver")));
    QCOMPARE(map.identifier(clDkGray), std::optional<QString>(QStringLiteral("clGray")));
    QCOMPARE(map.identifier(0x123456), std::nullopt);
}

// System colours come in two bases, 0x80000000 and 0xFF000000, over indexes 0 to 30; both bases
// must give the same name and the same QColor, the name must read back as the 0x80000000 form, and
// index 25 has no name.
void TestColors::everySystemColorHasOneNameForBothBases()
{
    const IdentifierMap &map = colorIdentifiers();
    for (int index = 0; index <= 30; ++index) {
        const TColor classic = TColor(0x80000000u | uint(index));
        const TColor later = TColor(0xFF000000u | uint(index));
        if (index == 25) {
            QVERIFY(!map.identifier(classic));
            continue;
        }
        const std::optional<QString> name = map.identifier(classic);
        QVERIFY2(name, qPrintable(QString::number(index)));
        QCOMPARE(map.identifier(later), name);
        // A name read back always gives the classic value.
        QCOMPARE(map.value(*name), std::optional<qint64>(classic));
        QVERIFY(isSystemColor(classic));
        QVERIFY(isSystemColor(later));
        QCOMPARE(::toQColor(later), ::toQColor(classic));
    }
}

// The low byte of a plain colour is red, so 0x123456 has red 0x56, green 0x34 and blue 0x12.
void TestColors::toQColor_data()
{
    QTest::addColumn<TColor>("color");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("red in the low byte") << clRed << QColor(255, 0, 0);
    QTest::newRow("blue in the third byte") << clBlue << QColor(0, 0, 255);
    QTest::newRow("$123456 is BB=12 GG=34 RR=56") << TColor(0x123456) << QColor(0x56, 0x34, 0x12);
    QTest::newRow("sky blue") << clSkyBlue << QColor(166, 202, 240);
    QTest::newRow("classic button face") << clBtnFace << QColor(192, 192, 192);
    QTest::newRow("later-base button face") << TColor(0xFF00000Fu) << QColor(192, 192, 192);
    QTest::newRow("window text is black") << clWindowText << QColor(0, 0, 0);
    QTest::newRow("later-base window is white") << TColor(0xFF000005u) << QColor(255, 255, 255);
    QTest::newRow("info background") << clInfoBk << QColor(255, 255, 225);
    // 0x80000040 is a system colour with index 64, past the named ones, and converts to black.
    QTest::newRow("undefined system index is black") << TColor(0x80000040u) << QColor(0, 0, 0);
    // The high byte 0x02 is dropped, so the colour converts as 0x123456.
    QTest::newRow("palette flag ignored") << TColor(0x02123456) << QColor(0x56, 0x34, 0x12);
    QTest::newRow("none is transparent") << clNone << QColor(Qt::transparent);
    QTest::newRow("default is the window colour") << clDefault << QColor(255, 255, 255);
}

void TestColors::toQColor()
{
    QFETCH(TColor, color);
    QFETCH(QColor, expected);
    QCOMPARE(::toQColor(color), expected);
}

// Alpha is dropped, except that a fully transparent colour becomes clNone; an invalid QColor
// becomes clDefault.
void TestColors::fromQColor_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<TColor>("expected");
    QTest::newRow("red goes to the low byte") << QColor(255, 0, 0) << clRed;
    QTest::newRow("mixed") << QColor(0x56, 0x34, 0x12) << TColor(0x123456);
    QTest::newRow("half-transparent keeps its colour") << QColor(1, 2, 3, 128) << TColor(0x030201);
    QTest::newRow("transparent is none") << QColor(Qt::transparent) << clNone;
    QTest::newRow("invalid is default") << QColor() << clDefault;
}

void TestColors::fromQColor()
{
    QFETCH(QColor, color);
    QFETCH(TColor, expected);
    QCOMPARE(::fromQColor(color), expected);
    // clDefault is left out of the round trip because toQColor turns it into the window's white,
    // which would come back as a plain colour rather than clDefault.
    if (expected != clDefault)
        QCOMPARE(::fromQColor(::toQColor(expected)), expected);
}

QTEST_GUILESS_MAIN(TestColors)
#include "tst_colors.moc"
