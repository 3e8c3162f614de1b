// The printer settings record: byte layout of the device-mode record, defaults, conversion to
// and from QPageLayout, and the page size a new report takes from it.
#include "printersettings.h"

#include <QPageSize>
#include <QtEndian>
#include <QtTest>

namespace {

// Read straight from the bytes, independently of the class's own accessors.
int int16At(const QByteArray &bytes, int offset)
{
    // Reads a signed 16-bit little-endian value, so a stored 0xFFFF comes back as -1 and not as
    // 65535. The caller must leave at least two bytes after the offset, because no bounds check is
    // made.
    return qFromLittleEndian<qint16>(bytes.constData() + offset);
}

// Reads the 32-bit little-endian field mask unsigned, so it can be compared with unsigned literals
// such as 0x0000010Fu.
quint32 uint32At(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

} // namespace

// Each slot checks the record through its raw bytes as well as its accessors. A wrong offset or
// field width then fails even when a setter and its getter agree with each other.
class TestPrinterSettings : public QObject {
    Q_OBJECT

private slots:
    void defaultFieldsAtTheirOffsets_data();
    void defaultFieldsAtTheirOffsets();
    void defaultBytesInHex();
    void settersWriteAtTheirOffsets_data();
    void settersWriteAtTheirOffsets();
    void deviceNameIsZeroPaddedAndCut();
    void fromBytesKeepsEveryByte();
    void fromBytesShortBlockLeavesDefaults();
    void fromBytesLongBlockIsCut();
    void pageLayoutBothWays_data();
    void pageLayoutBothWays();
    void unknownPaperCodeUsesWidthAndLength_data();
    void unknownPaperCodeUsesWidthAndLength();
    void applyPageLayoutKeepsOtherFields();
    void reportPageSize_data();
    void reportPageSize();
};

void TestPrinterSettings::defaultFieldsAtTheirOffsets_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("value");
    // Each row pairs a byte offset with the signed 16-bit value the default record holds there.
    QTest::newRow("dmSpecVersion at 32") << 32 << 0x0401;
    QTest::newRow("dmSize 156 at 36") << 36 << 156;
    QTest::newRow("dmDriverExtra 0 at 38") << 38 << 0;
    QTest::newRow("dmOrientation portrait at 44") << 44 << 1;
    QTest::newRow("dmPaperSize A4 at 46") << 46 << 9;
    QTest::newRow("dmPaperLength 2970 at 48") << 48 << 2970;
    QTest::newRow("dmPaperWidth 2100 at 50") << 50 << 2100;
    QTest::newRow("dmCopies 1 at 54") << 54 << 1;
}

void TestPrinterSettings::defaultFieldsAtTheirOffsets()
{
    QFETCH(int, offset);
    QFETCH(int, value);
    const QByteArray bytes = PrinterSettingsRecord().bytes();
    // The record is always 156 bytes, and the offsets in the rows are only meaningful against that
    // size.
    QCOMPARE(bytes.size(), 156);
    QCOMPARE(int16At(bytes, offset), value);
}

void TestPrinterSettings::defaultBytesInHex()
{
    const PrinterSettingsRecord record;
    const QByteArray bytes = record.bytes();
    // The first 32 bytes are the device name area, and a default record leaves all of them zero.
    QCOMPARE(bytes.left(32), QByteArray(32, '\0'));
    // dmFields: orientation, paper size, length, width and copies.
    QCOMPARE(uint32At(bytes, 40), 0x0000010Fu);
    // Orientation, paper size, length, width, scale, copies.
    QCOMPARE(bytes.mid(44, 12).toHex(' '), QByteArray("01 00 09 00 9a 0b 34 08 00 00 01 00"));
    // Everything from offset 56 to the end, 100 bytes, stays zero in a default record.
    QCOMPARE(bytes.mid(56), QByteArray(100, '\0'));
    QCOMPARE(record.deviceName(), QString());
    // The default bytes must convert to A4 portrait, which ties the stored code and orientation to
    // QPageLayout.
    QCOMPARE(record.toPageLayout().pageSize().id(), QPageSize::A4);
    QCOMPARE(record.toPageLayout().orientation(), QPageLayout::Portrait);
}

void TestPrinterSettings::settersWriteAtTheirOffsets_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("value");
    // The field column selects a setter in the switch below, and the offset is where that setter
    // must write.
    QTest::newRow("orientation") << 0 << 44 << 2;
    QTest::newRow("paper size code") << 1 << 46 << 1;
    QTest::newRow("paper length") << 2 << 48 << 2794;
    QTest::newRow("paper width") << 3 << 50 << 2159;
    QTest::newRow("scale") << 4 << 52 << 75;
    QTest::newRow("copies") << 5 << 54 << 3;
    // Width -1 is stored as two 0xFF bytes, and int16At reads it back as -1. This proves the field
    // is handled as signed.
    QTest::newRow("negative value keeps its sign") << 3 << 50 << -1;
}

void TestPrinterSettings::settersWriteAtTheirOffsets()
{
    QFETCH(int, field);
    QFETCH(int, offset);
    QFETCH(int, value);
    PrinterSettingsRecord record;
    const QByteArray before = record.bytes();
    // Every row value fits in 16 bits, so this narrowing keeps it exact, including -1.
    const qint16 v = qint16(value);
    switch (field) {
    case 0:
        record.setOrientation(v);
        QCOMPARE(record.orientation(), v);
        break;
    case 1:
        record.setPaperSizeCode(v);
        QCOMPARE(record.paperSizeCode(), v);
        break;
    case 2:
        record.setPaperLengthTenthsMm(v);
        QCOMPARE(record.paperLengthTenthsMm(), v);
        break;
    case 3:
        record.setPaperWidthTenthsMm(v);
        QCOMPARE(record.paperWidthTenthsMm(), v);
        break;
    case 4:
        record.setScalePercent(v);
        QCOMPARE(record.scalePercent(), v);
        break;
    case 5:
        record.setCopies(v);
        QCOMPARE(record.copies(), v);
        break;
    }
    const QByteArray after = record.bytes();
    QCOMPARE(int16At(after, offset), value);
    // Nothing else moved.
    QCOMPARE(after.left(offset), before.left(offset));
    QCOMPARE(after.mid(offset + 2), before.mid(offset + 2));
}

void TestPrinterSettings::deviceNameIsZeroPaddedAndCut()
{
    PrinterSettingsRecord record;
    record.setDeviceName(QStringLiteral("HP LaserJet 4"));
    QByteArray expected("HP LaserJet 4");
    // The expected name area is the 13 name bytes followed by 19 zero bytes, 32 in all.
    expected.append(32 - expected.size(), '\0');
    QCOMPARE(record.bytes().left(32), expected);
    QCOMPARE(record.deviceName(), QStringLiteral("HP LaserJet 4"));

    // 40 characters: cut to 31, the 32nd byte stays the terminating zero.
    record.setDeviceName(QString(40, QLatin1Char('x')));
    // 40 characters are cut to 31, and the 32nd byte stays zero as the terminator.
    QCOMPARE(record.bytes().left(32), QByteArray(31, 'x') + '\0');
    QCOMPARE(record.deviceName(), QString(31, QLatin1Char('x')));
    // The cut name must not spill into the 16-bit field at offset 32, which keeps its default.
    QCOMPARE(int16At(record.bytes(), 32), 0x0401);

    // A shorter name clears what a longer one left.
    record.setDeviceName(QStringLiteral("PDF"));
    // "PDF" plus 29 zeros fills the 32 bytes, so no 'x' from the longer name survives.
    QCOMPARE(record.bytes().left(32), QByteArray("PDF") + QByteArray(29, '\0'));

    // A record written elsewhere may fill all 32 bytes without a terminator.
    QByteArray full = PrinterSettingsRecord().bytes();
    full.replace(0, 32, QByteArray(32, 'y'));
    // Without a terminating zero, deviceName reads all 32 bytes, so the limit on reading is 32 and
    // not the 31 used when writing.
    QCOMPARE(PrinterSettingsRecord::fromBytes(full).deviceName(), QString(32, QLatin1Char('y')));
}

void TestPrinterSettings::fromBytesKeepsEveryByte()
{
    QByteArray bytes(156, '\0');
    // Byte i gets i*7+3 truncated to char; for example, byte 44 gets 311, which is stored as 55.
    // This pattern is not a sensible record, so the test shows that fromBytes copies bytes as they
    // are and does not normalise them.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + 3);
    const PrinterSettingsRecord record = PrinterSettingsRecord::fromBytes(bytes);
    QCOMPARE(record.bytes(), bytes);
    QCOMPARE(record.orientation(), int16At(bytes, 44));
    QCOMPARE(record.paperSizeCode(), int16At(bytes, 46));
    QCOMPARE(record.copies(), int16At(bytes, 54));
    // The field mask at offset 40 is also taken straight from the bytes.
    QCOMPARE(record.fields(), uint32At(bytes, 40));
}

void TestPrinterSettings::fromBytesShortBlockLeavesDefaults()
{
    // A block that ends after the orientation: the name and orientation come from it.
    PrinterSettingsRecord written;
    written.setDeviceName(QStringLiteral("Office"));
    written.setOrientation(PrinterSettingsRecord::DMORIENT_LANDSCAPE);
    written.setPaperSizeCode(PrinterSettingsRecord::DMPAPER_LETTER);
    // The 46 bytes end just after the orientation at offsets 44 and 45. The letter code written at
    // offset 46 is therefore dropped, and the paper size code stays the default 9.
    const PrinterSettingsRecord record = PrinterSettingsRecord::fromBytes(written.bytes().left(46));
    QCOMPARE(record.deviceName(), QStringLiteral("Office"));
    QCOMPARE(record.orientation(), qint16(2));
    QCOMPARE(record.paperSizeCode(), qint16(9));
    // Every byte from offset 46 on must equal the default record's byte at that position.
    QCOMPARE(record.bytes().mid(46), PrinterSettingsRecord().bytes().mid(46));
    // An empty block yields a record equal to a default one.
    QCOMPARE(PrinterSettingsRecord::fromBytes(QByteArray()), PrinterSettingsRecord());
}

void TestPrinterSettings::fromBytesLongBlockIsCut()
{
    PrinterSettingsRecord written;
    written.setCopies(4);
    // The 64 extra bytes past the 156 are ignored, so the copies value and all other fields come
    // only from the first 156.
    const QByteArray longer = written.bytes() + QByteArray(64, '\x55');
    const PrinterSettingsRecord record = PrinterSettingsRecord::fromBytes(longer);
    QCOMPARE(record.bytes(), written.bytes());
}

void TestPrinterSettings::pageLayoutBothWays_data()
{
    QTest::addColumn<QPageLayout>("layout");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("widthTenthsMm");
    QTest::addColumn<int>("lengthTenthsMm");
    const QMarginsF none(0, 0, 0, 0);
    QTest::newRow("A4 portrait") << QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                                none)
                                 << 9 << 1 << 2100 << 2970;
    // Landscape is stored only in the orientation field as 2. Width 2159 and length 2794 stay in
    // portrait order.
    QTest::newRow("letter landscape keeps portrait paper dimensions")
        << QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, none) << 1 << 2 << 2159
        << 2794;
    QTest::newRow("legal") << QPageLayout(QPageSize(QPageSize::Legal), QPageLayout::Portrait, none)
                           << 5 << 1 << 2159 << 3556;
    QTest::newRow("A3 landscape") << QPageLayout(QPageSize(QPageSize::A3), QPageLayout::Landscape,
                                                 none)
                                  << 8 << 2 << 2970 << 4200;
    QTest::newRow("A5") << QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait, none) << 11
                        << 1 << 1480 << 2100;
    // A size with no paper code maps to code 256 and stores its millimetres as exact tenths, here
    // 1000 by 1500.
    QTest::newRow("custom 100 x 150 mm is a user size") << QPageLayout(
        QPageSize(QSizeF(100, 150), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
        QPageLayout::Portrait, none) << 256 << 1 << 1000 << 1500;
}

void TestPrinterSettings::pageLayoutBothWays()
{
    QFETCH(QPageLayout, layout);
    QFETCH(int, code);
    QFETCH(int, orientation);
    QFETCH(int, widthTenthsMm);
    QFETCH(int, lengthTenthsMm);
    const PrinterSettingsRecord record
        = PrinterSettingsRecord::fromPageLayout(layout, QStringLiteral("Office"));
    QCOMPARE(record.deviceName(), QStringLiteral("Office"));
    QCOMPARE(int(record.paperSizeCode()), code);
    QCOMPARE(int(record.orientation()), orientation);
    QCOMPARE(int(record.paperWidthTenthsMm()), widthTenthsMm);
    QCOMPARE(int(record.paperLengthTenthsMm()), lengthTenthsMm);
    QCOMPARE(int16At(record.bytes(), 44), orientation);
    QCOMPARE(int16At(record.bytes(), 46), code);

    // Converting back must give the same page size id and orientation. The size in millimetres is
    // allowed 0.1 mm of difference, because the record keeps only tenths of a millimetre.
    const QPageLayout back = record.toPageLayout();
    QCOMPARE(back.orientation(), layout.orientation());
    QCOMPARE(back.pageSize().id(), layout.pageSize().id());
    const QSizeF expected = layout.pageSize().size(QPageSize::Millimeter);
    const QSizeF actual = back.pageSize().size(QPageSize::Millimeter);
    QVERIFY(qAbs(actual.width() - expected.width()) < 0.1);
    QVERIFY(qAbs(actual.height() - expected.height()) < 0.1);
}

void TestPrinterSettings::unknownPaperCodeUsesWidthAndLength_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("widthTenthsMm");
    QTest::addColumn<int>("lengthTenthsMm");
    QTest::addColumn<QSizeF>("expectedMm");
    // Codes that QPageSize cannot map, such as 0, 256 or 999, make the conversion build the page
    // from the stored width and length.
    QTest::newRow("user size") << 256 << 1000 << 1500 << QSizeF(100, 150);
    QTest::newRow("zero code") << 0 << 1200 << 800 << QSizeF(120, 80);
    QTest::newRow("code Qt does not know") << 999 << 2500 << 3000 << QSizeF(250, 300);
    // A zero width gives no usable custom size, so the result is A4 even though the length is
    // 1500.
    QTest::newRow("no usable size falls back to A4") << 0 << 0 << 1500 << QSizeF(210, 297);
}

void TestPrinterSettings::unknownPaperCodeUsesWidthAndLength()
{
    QFETCH(int, code);
    QFETCH(int, widthTenthsMm);
    QFETCH(int, lengthTenthsMm);
    QFETCH(QSizeF, expectedMm);
    PrinterSettingsRecord record;
    record.setPaperSizeCode(qint16(code));
    record.setPaperWidthTenthsMm(qint16(widthTenthsMm));
    record.setPaperLengthTenthsMm(qint16(lengthTenthsMm));
    const QSizeF size = record.toPageLayout().pageSize().size(QPageSize::Millimeter);
    QVERIFY2(qAbs(size.width() - expectedMm.width()) < 0.1
                 && qAbs(size.height() - expectedMm.height()) < 0.1,
             qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
}

void TestPrinterSettings::applyPageLayoutKeepsOtherFields()
{
    PrinterSettingsRecord record;
    record.setDeviceName(QStringLiteral("Office"));
    record.setCopies(3);
    record.setFormName(QStringLiteral("Letter"));
    // applyPageLayout changes only the page fields. The device name, copies and form name set
    // earlier must survive it.
    record.applyPageLayout(
        QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF()));
    QCOMPARE(record.deviceName(), QStringLiteral("Office"));
    QCOMPARE(record.copies(), qint16(3));
    QCOMPARE(record.formName(), QStringLiteral("Letter"));
    // The code for Letter is 1, the same value the page layout rows expect.
    QCOMPARE(record.paperSizeCode(), qint16(1));
    QVERIFY(record.isLandscape());
}

void TestPrinterSettings::reportPageSize_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("pixels");
    QTest::newRow("A4 gives 617 x 873") << 9 << 1 << QSize(617, 873);
    // Orientation does not change the pixel size: landscape A4 still gives 617 by 873, so width
    // and length are used as stored.
    QTest::newRow("A4 landscape is not swapped") << 9 << 2 << QSize(617, 873);
    QTest::newRow("letter 2159 x 2794 gives 635 x 821") << 1 << 1 << QSize(635, 821);
    // A3's width of 2970 tenths gives 873 pixels, the same as A4's length of 2970. The pixel size
    // therefore follows the stored tenths of a millimetre and not the paper code.
    QTest::newRow("A3 2970 x 4200 gives 873 x 1235") << 8 << 1 << QSize(873, 1235);
}

void TestPrinterSettings::reportPageSize()
{
    QFETCH(int, code);
    QFETCH(int, orientation);
    QFETCH(QSize, pixels);
    // QPageSize::id(int) maps the paper code to Qt's page size id, so each row builds the layout
    // from its code.
    const QPageLayout layout(QPageSize(QPageSize::id(code)),
                             orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF());
    QCOMPARE(PrinterSettingsRecord::fromPageLayout(layout, QString()).reportPageSize(), pixels);
}

// Runs the tests under a QCoreApplication, with no GUI application object.
QTEST_GUILESS_MAIN(TestPrinterSettings)
#include "tst_printersettings.moc"
