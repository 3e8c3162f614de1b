// Pictures in database fields: which bytes are a picture, and a run's database picture label
// over binary columns of every kind.
#include "runfixture.h"

#include "fieldpicture.h"

#include <QBuffer>
#include <QtEndian>

namespace {

// Draws a dark green image of the given size and encodes it with Qt's writer for `format`, so the
// decode tests start from bytes Qt itself produced.
QByteArray imageBytes(const QSize &size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    // The buffer writes straight into `bytes`, which grows as `save` writes and is returned once
    // the encoding is done.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The header graphic fields written on Windows put before a bitmap.
QByteArray withWindowsHeader(const QByteArray &bitmap, qint32 size)
{
    // The 8-byte header holds two little-endian 16-bit words at offsets 0 and 2, then a
    // little-endian 32-bit length at offset 4. The callers pass either the bitmap's exact byte
    // count or one more than it.
    QByteArray header(8, '\0');
    auto *data = reinterpret_cast<uchar *>(header.data());
    qToLittleEndian<quint16>(1, data);
    qToLittleEndian<quint16>(0x0100, data + 2);
    qToLittleEndian<qint32>(size, data + 4);
    return header + bitmap;
}

// A 1x1 GIF (Qt reads GIF but does not write it).
QByteArray gifBytes()
{
    return QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c00000000"
                               "010001000002024401003b");
}

} // namespace

class TestFieldPicture : public QObject {
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void databasePictureFromAnyBinaryColumn_data();
    void databasePictureFromAnyBinaryColumn();
};

void TestFieldPicture::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // An invalid QSize in a row means that `decode` must give a null image.
    QTest::addColumn<QSize>("size"); // invalid: no picture
    // Kept in a variable so the rows with the header wrap the very same bitmap.
    const QByteArray bmp = imageBytes(QSize(4, 3), "BMP");
    QTest::newRow("BMP") << bmp << QSize(4, 3);
    QTest::newRow("PNG") << imageBytes(QSize(5, 2), "PNG") << QSize(5, 2);
    QTest::newRow("JPEG") << imageBytes(QSize(6, 6), "JPEG") << QSize(6, 6);
    QTest::newRow("GIF") << gifBytes() << QSize(1, 1);
    QTest::newRow("BMP after the Windows header")
        << withWindowsHeader(bmp, qint32(bmp.size())) << QSize(4, 3);
    // The bitmap after the header is valid, but the header's length is one too many, so no picture
    // may come of it: the length has to match the bitmap exactly.
    QTest::newRow("header whose size does not match")
        << withWindowsHeader(bmp, qint32(bmp.size()) + 1) << QSize();
    QTest::newRow("text") << QByteArray("not a picture at all") << QSize();
    // Only the 8 signature bytes: a recognised format with no image data behind it must still
    // decode to null.
    QTest::newRow("PNG signature, then nothing") << QByteArray("\x89PNG\r\n\x1a\n", 8) << QSize();
    QTest::newRow("SVG is not read from fields")
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>")
        << QSize();
    QTest::newRow("empty") << QByteArray() << QSize();
}

void TestFieldPicture::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    const QImage image = FieldPicture::decode(bytes);
    // The image is null exactly when no size is expected. Otherwise its dimensions must equal the
    // row's size.
    QCOMPARE(image.isNull(), !size.isValid());
    if (size.isValid())
        QCOMPARE(image.size(), size);
}

// A binary column of whatever declared type prints its picture; one that holds something else
// prints nothing and is named once per run, however many records hold it.
void TestFieldPicture::databasePictureFromAnyBinaryColumn_data()
{
    // With an empty type, the CREATE statement below reads `Photo )`, which SQLite accepts as a
    // column with no declared type.
    QTest::addColumn<QString>("columnType"); // the declared type, empty for none
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size"); // invalid: no picture, and a message
    const QByteArray png = imageBytes(QSize(3, 2), "PNG");
    QTest::newRow("BLOB, PNG") << QStringLiteral("BLOB") << png << QSize(3, 2);
    QTest::newRow("GRAPHIC, GIF") << QStringLiteral("GRAPHIC") << gifBytes() << QSize(1, 1);
    QTest::newRow("no declared type, JPEG")
        << QString() << imageBytes(QSize(8, 4), "JPEG") << QSize(8, 4);
    const QByteArray bmp = imageBytes(QSize(4, 3), "BMP");
    QTest::newRow("BLOB, Windows header and BMP")
        << QStringLiteral("BLOB") << withWindowsHeader(bmp, qint32(bmp.size())) << QSize(4, 3);
    // The length 8 is given explicitly: 3 control bytes and " zip?". None of the known picture
    // formats starts like this.
    QTest::newRow("BLOB, no picture")
        << QStringLiteral("BLOB") << QByteArray("\x01\x02\x03 zip?", 8) << QSize();
}

void TestFieldPicture::databasePictureFromAnyBinaryColumn()
{
    QFETCH(QString, columnType);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    SqliteFixture db;
    db.exec(QStringLiteral("CREATE TABLE pics (Id INTEGER, Photo %1)").arg(columnType));
    // Three records with identical bytes, written as an SQLite hex blob literal built from
    // `bytes.toHex()`, so each stored value is exactly `bytes`.
    for (int id = 1; id <= 3; ++id)
        db.exec(QStringLiteral("INSERT INTO pics VALUES (%1, X'%2')")
                    .arg(id)
                    .arg(QString::fromLatin1(bytes.toHex())));
    TestReportBuilder builder(db.path());
    builder.addTable(QStringLiteral("P"), QStringLiteral("pics"), QStringLiteral("Id"));
    TRepEdit *detail = builder.addBand(DetailBand, 60);
    // A database picture label at 0,0, 50 wide and 50 high, reading the Photo field of the table
    // alias P.
    TRepLabel *photo = builder.addLabel(detail, tyDBPicture, 0, 0, 50, 50);
    photo->Table = QStringLiteral("P");
    photo->FieldName = QStringLiteral("Photo");

    // Each run uses a fresh host. The undecodable field must be named again in the second run: the
    // once-per-run rule resets between runs.
    for (int run = 0; run < 2; ++run) { // the message comes again in the next run
        RecordingHost host;
        const PageStore &pages = host.runPages(builder.report());
        const TStore &items = pages.items(0);
        // One item for each of the three records, all on the first page.
        QCOMPARE(items.count(), 3);
        for (int i = 0; i < items.count(); ++i) {
            // Each item is a picture entry even when its picture is null, so the kind never
            // depends on whether decoding worked.
            QVERIFY(items.isPicture(i));
            QCOMPARE(items.picture(i).isNull(), !size.isValid());
            if (size.isValid())
                QCOMPARE(items.picture(i).size(), size);
        }
        const QStringList expected{
            QStringLiteral("The field P.Photo holds data that is not a picture (BMP, PNG, JPEG or "
                           "GIF); it prints empty")};
        // For three undecodable records exactly one message is expected; when the pictures decode
        // there are none.
        QCOMPARE(host.messages, size.isValid() ? QStringList() : expected);
    }
}

QTEST_MAIN(TestFieldPicture)
#include "tst_fieldpicture.moc"
