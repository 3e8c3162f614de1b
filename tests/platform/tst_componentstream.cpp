// The binary component stream codec and its text form: byte-exact encodings of every value
// tag, the worked report example, the component header forms, the float and code page
// conversions, and the reader's behaviour on damaged input (truncation at every offset, huge
// lengths, deep nesting, unknown tags), on random-access and on sequential devices.
#include "componentstream.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QTest>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

using namespace Qt::StringLiterals;

// Lets StreamValue and StreamObject serve as QTest data columns.
Q_DECLARE_METATYPE(StreamValue)
Q_DECLARE_METATYPE(StreamObject)

namespace {

// Hex bytes separated by blanks; text in single quotes stands for its ASCII bytes.
QByteArray bytes(const char *pattern)
{
    // Walks the pattern once: blanks and newlines are skipped, a quoted run is copied byte for
    // byte and anything else is taken as two hex digits, so bytes("'TPF0' 01 'T'") gives the four
    // signature characters, then 0x01, then 'T'.
    QByteArray out;
    for (const char *p = pattern; *p;) {
        if (*p == ' ' || *p == '\n') {
            ++p;
        } else if (*p == '\'') {
            for (++p; *p && *p != '\''; ++p)
                out += *p;
            // Steps over the closing quote only when there is one, so a pattern ending inside
            // quotes stops at its terminator.
            if (*p)
                ++p;
        } else {
            out += QByteArray::fromHex(QByteArray(p, 2));
            p += 2;
        }
    }
    return out;
}

// 177 bytes, as workedExample() checks; the same component as workedExampleText and
// workedExampleTree(), and the valid stream for the truncation, device-position and resource
// tests.
const QByteArray workedExampleBytes = bytes("54 50 46 30 0A 54 50 61 6E 65 6C 4C 69 6B 65 07 "
                                            "52 65 70 6F 72 74 31 04 4C 65 66 74 02 30 03 54 "
                                            "6F 70 02 3C 05 57 69 64 74 68 03 BD 02 06 48 65 "
                                            "69 67 68 74 03 D2 03 05 43 6F 6C 6F 72 07 07 63 "
                                            "6C 57 68 69 74 65 09 46 6F 6E 74 2E 4E 61 6D 65 "
                                            "06 05 41 72 69 61 6C 0A 46 6F 6E 74 2E 53 74 79 "
                                            "6C 65 0B 06 66 73 42 6F 6C 64 00 00 06 54 43 68 "
                                            "69 6C 64 06 50 61 6E 65 6C 30 03 54 61 67 02 00 "
                                            "07 43 61 70 74 69 6F 6E 06 06 50 61 6E 65 6C 30 "
                                            "0D 4C 69 6E 65 73 2E 53 74 72 69 6E 67 73 01 06 "
                                            "05 48 65 6C 6C 6F 06 05 57 6F 72 6C 64 00 00 00 "
                                            "00");

// The exact text toText must produce: two blanks of indent per level, quoted strings, the string
// list in parentheses and a newline after the final end.
const QString workedExampleText = uR"(object Report1: TPanelLike
  Left = 48
  Top = 60
  Width = 701
  Height = 978
  Color = clWhite
  Font.Name = 'Arial'
  Font.Style = [fsBold]
  object Panel0: TChild
    Tag = 0
    Caption = 'Panel0'
    Lines.Strings = (
      'Hello'
      'World')
  end
end
)"_s;

// Builds the same tree in code; properties keep the order they have in the stream, since the
// comparisons check that order.
StreamObject workedExampleTree()
{
    StreamObject child;
    child.className = u"TChild"_s;
    child.name = u"Panel0"_s;
    child.properties = {
        {u"Tag"_s, StreamValue::fromInteger(0)},
        {u"Caption"_s, StreamValue::fromString(u"Panel0"_s)},
        {u"Lines.Strings"_s, StreamValue::fromStringList({u"Hello"_s, u"World"_s})},
    };
    StreamObject root;
    root.className = u"TPanelLike"_s;
    root.name = u"Report1"_s;
    root.properties = {
        {u"Left"_s, StreamValue::fromInteger(48)},
        {u"Top"_s, StreamValue::fromInteger(60)},
        {u"Width"_s, StreamValue::fromInteger(701)},
        {u"Height"_s, StreamValue::fromInteger(978)},
        {u"Color"_s, StreamValue::fromIdent(u"clWhite"_s)},
        {u"Font.Name"_s, StreamValue::fromString(u"Arial"_s)},
        {u"Font.Style"_s, StreamValue::fromSet({u"fsBold"_s})},
    };
    root.children = {child};
    return root;
}

// Sets a tag directly, for tags with no factory of their own (Single, Date, Double, Nil, Null) or
// to force a string tag the factory would not choose.
StreamValue tagged(ValueTag tag, double number)
{
    StreamValue value;
    value.tag = tag;
    value.number = number;
    return value;
}

StreamValue tagged(ValueTag tag, const QString &text)
{
    StreamValue value;
    value.tag = tag;
    value.text = text;
    return value;
}

StreamValue tagged(ValueTag tag)
{
    StreamValue value;
    value.tag = tag;
    return value;
}

// hasOrder records whether the item carries an order value, so an item with order 0 stays distinct
// from one without; items with an order show as "item [n]" in the text form.
StreamCollectionItem collectionItem(QList<std::pair<QString, StreamValue>> properties,
                                    std::optional<qint64> order = std::nullopt)
{
    StreamCollectionItem item;
    item.properties = std::move(properties);
    item.hasOrder = order.has_value();
    item.order = order.value_or(0);
    return item;
}

StreamValue collection(QList<StreamCollectionItem> items)
{
    StreamValue value;
    value.tag = ValueTag::Collection;
    value.collection = std::move(items);
    return value;
}

StreamValue list(QList<StreamValue> items)
{
    StreamValue value;
    value.tag = ValueTag::List;
    value.items = std::move(items);
    return value;
}

// A root of class T with the one property V: the frame for single-value encodings.
const QByteArray singlePropertyHead = bytes("'TPF0' 01 'T' 00 01 'V'");
// Closes the root after its property: one zero ends its property list and one its child list, like
// the trailing zeros in nestedComponents below.
const QByteArray singlePropertyTail = bytes("00 00");

// The tree form of singlePropertyHead plus singlePropertyTail: class T, no name, one property V.
StreamObject singleProperty(const StreamValue &value)
{
    StreamObject root;
    root.className = u"T"_s;
    root.properties = {{u"V"_s, value}};
    return root;
}

// Copies the first 10 bytes, so the pattern must hold at least that many; they follow the 80-bit
// x87 extended layout, low byte first, with the 64-bit significand in bytes 0 to 7 and sign and
// exponent in bytes 8 and 9, so 1.0 is significand 0x8000000000000000 with exponent 0x3FFF.
std::array<quint8, 10> extendedBytes(const QByteArray &raw)
{
    std::array<quint8, 10> out{};
    std::memcpy(out.data(), raw.constData(), 10);
    return out;
}

// A sequential device that hands out its data a few bytes at a time, like a pipe or socket.
class TrickleDevice : public QIODevice {
public:
    // Pieces of 7 bytes by default, so any read of more than a few bytes is split across several
    // calls.
    explicit TrickleDevice(const QByteArray &data, qint64 pieceSize = 7)
        : m_data(data), m_pieceSize(pieceSize)
    {
    }
    // Sequential, so a reader can neither seek on it nor ask how many bytes remain.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Hands out at most one piece and never past the end; once the data is used up it returns
        // 0.
        const qint64 count = qMin(qMin(maxSize, m_pieceSize), m_data.size() - m_position);
        std::memcpy(data, m_data.constData() + m_position, size_t(count));
        m_position += count;
        return count;
    }
    // Read-only: every write fails.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_pieceSize;
    qint64 m_position = 0;
};

// Runs the reader over a TrickleDevice holding the data, for the sequential side of badInput and
// everyTruncationFails.
std::optional<StreamObject> readSequentially(const QByteArray &data, StreamReadError *error)
{
    TrickleDevice device(data);
    device.open(QIODevice::ReadOnly);
    return BinaryComponentReader::read(device, error);
}

} // namespace

class TestComponentStream : public QObject {
    Q_OBJECT

private slots:
    void valueEncoding_data();
    void valueEncoding();
    void collectionOrderValueIsAccepted();
    void pictureAndBitmapDataAreOpaqueBinary();
    void fontProperties();
    void workedExample();
    void resourceWrapper();
    void filerPrefix_data();
    void filerPrefix();
    void devicePositionAfterStream();
    void findPropertyIgnoresCase();
    void doubleToExtended_data();
    void doubleToExtended();
    void extendedToDoubleRounding_data();
    void extendedToDoubleRounding();
    void windows1252_data();
    void windows1252();
    void windows1252CoversAllBytes();
    void textRoundTrip_data();
    void textRoundTrip();
    void textValues_data();
    void textValues();
    void textErrors_data();
    void textErrors();
    void badInput_data();
    void badInput();
    void everyTruncationFails();
    void deepNesting_data();
    void deepNesting();
    void writerRefuses_data();
    void writerRefuses();
};

// Each row gives a value and the bytes of its tag and payload; integers take the smallest of Int8
// (02), Int16 (03), Int32 (04) and Int64 (13) that holds them, little-endian, so 40000 = 0x9C40
// becomes 04 40 9C 00 00.
void TestComponentStream::valueEncoding_data()
{
    QTest::addColumn<StreamValue>("value");
    QTest::addColumn<QByteArray>("encoded");

    const auto row = [](const char *name, const StreamValue &value, const char *pattern) {
        QTest::newRow(name) << value << bytes(pattern);
    };
    row("integer 0", StreamValue::fromInteger(0), "02 00");
    row("integer -1", StreamValue::fromInteger(-1), "02 FF");
    row("integer 127", StreamValue::fromInteger(127), "02 7F");
    row("integer 128 needs Int16", StreamValue::fromInteger(128), "03 80 00");
    row("integer -128", StreamValue::fromInteger(-128), "02 80");
    row("integer -129 needs Int16", StreamValue::fromInteger(-129), "03 7F FF");
    row("integer 32767", StreamValue::fromInteger(32767), "03 FF 7F");
    row("integer 32768 needs Int32", StreamValue::fromInteger(32768), "04 00 80 00 00");
    row("integer 40000", StreamValue::fromInteger(40000), "04 40 9C 00 00");
    row("integer 5000000000 needs Int64", StreamValue::fromInteger(5000000000LL),
        "13 00 F2 05 2A 01 00 00 00");
    // qint32(0x8000000F) is negative and fits 32 bits, so it stays Int32 instead of growing to
    // Int64.
    row("integer 0x8000000F as a 32-bit number", StreamValue::fromInteger(qint32(0x8000000F)),
        "04 0F 00 00 80");
    // fromDouble writes tag 05 with ten extended bytes; for 0.1 the double's 52-bit fraction lands
    // at the top of the 64-bit significand, leaving its low 11 bits zero.
    row("extended 1.0", StreamValue::fromDouble(1.0), "05 00 00 00 00 00 00 00 80 FF 3F");
    row("extended 1.5", StreamValue::fromDouble(1.5), "05 00 00 00 00 00 00 00 C0 FF 3F");
    row("extended 0.5", StreamValue::fromDouble(0.5), "05 00 00 00 00 00 00 00 80 FE 3F");
    row("extended -2.0", StreamValue::fromDouble(-2.0), "05 00 00 00 00 00 00 00 80 00 C0");
    row("extended from the double 0.1", StreamValue::fromDouble(0.1),
        "05 00 D0 CC CC CC CC CC CC FB 3F");
    // Single is a 4-byte IEEE float: 1.5f is 0x3FC00000, written 00 00 C0 3F.
    row("single 1.5", tagged(ValueTag::Single, 1.5), "0F 00 00 C0 3F");
    // Currency counts ten-thousandths in 64 bits: 12.34 is 123400 = 0x1E208, written 08 E2 01 and
    // five zeros.
    row("currency 12.34", StreamValue::fromCurrency(123400), "10 08 E2 01 00 00 00 00 00");
    row("currency 0.0003", StreamValue::fromCurrency(3), "10 03 00 00 00 00 00 00 00");
    // No double holds these counts: the value is kept as the 64-bit integer it was read as.
    row("largest currency", StreamValue::fromCurrency(std::numeric_limits<qint64>::max()),
        "10 FF FF FF FF FF FF FF 7F");
    row("currency one below the largest",
        StreamValue::fromCurrency(std::numeric_limits<qint64>::max() - 1),
        "10 FE FF FF FF FF FF FF 7F");
    row("smallest currency", StreamValue::fromCurrency(std::numeric_limits<qint64>::min()),
        "10 00 00 00 00 00 00 00 80");
    // A date is an 8-byte double, here 45356.5, whose .5 is the 12:00 of the row name.
    row("date 2024-03-05 12:00", tagged(ValueTag::Date, 45356.5), "11 00 00 00 00 90 25 E6 40");
    row("framework vaDouble 0.5", tagged(ValueTag::Double, 0.5), "15 00 00 00 00 00 00 E0 3F");
    // A vaString has a one-byte length and Windows-1252 bytes; text needing more than 255 bytes
    // goes to vaLString with a 4-byte length (300 = 0x12C), and text with a character outside
    // Windows-1252 goes to vaWString, which counts UTF-16 units, as Ω (U+03A9) shows.
    row("string Hi", StreamValue::fromString(u"Hi"_s), "06 02 48 69");
    row("empty string", StreamValue::fromString(QString()), "06 00");
    row("string in Windows-1252", StreamValue::fromString(u"\u20AC\u00E9"_s), "06 02 80 E9");
    row("string of 300 bytes is vaLString", StreamValue::fromString(QString(300, u'x')),
        QByteArray("0C 2C 01 00 00 '" + QByteArray(300, 'x') + "'").constData());
    row("text outside Windows-1252 is vaWString", StreamValue::fromString(u"\u03A9"_s),
        "12 01 00 00 00 A9 03");
    row("wide string H\u00E9", tagged(ValueTag::WString, u"H\u00E9"_s),
        "12 02 00 00 00 48 00 E9 00");
    // vaUTF8String counts bytes, so Hé takes 3.
    row("UTF-8 string H\u00E9", tagged(ValueTag::Utf8String, u"H\u00E9"_s),
        "14 03 00 00 00 48 C3 A9");
    row("identifier alTop", StreamValue::fromIdent(u"alTop"_s), "07 05 'alTop'");
    row("method reference", StreamValue::fromIdent(u"Button1Click"_s), "07 0C 'Button1Click'");
    // Booleans are tags with no payload.
    row("True", StreamValue::fromBool(true), "09");
    row("False", StreamValue::fromBool(false), "08");
    row("nil", tagged(ValueTag::Nil), "0D");
    row("Null variant", tagged(ValueTag::Null), "00");
    row("binary 01 02 03", StreamValue::fromBinary(bytes("01 02 03")), "0A 03 00 00 00 01 02 03");
    // A set lists its members as length-prefixed names and ends with a zero byte.
    row("empty set", StreamValue::fromSet({}), "0B 00");
    row("set [fsBold]", StreamValue::fromSet({u"fsBold"_s}), "0B 06 66 73 42 6F 6C 64 00");
    row("set [fsBold, fsItalic]", StreamValue::fromSet({u"fsBold"_s, u"fsItalic"_s}),
        "0B 06 'fsBold' 08 'fsItalic' 00");
    // A list is tag 01, its items, then a zero byte.
    row("string list", StreamValue::fromStringList({u"select *"_s, u"from T"_s}),
        "01 06 08 'select *' 06 06 'from T' 00");
    // A collection is tag 0E, then each item as a vaList tag 01 with its properties and a zero
    // byte, then a closing zero byte.
    row("collection of columns",
        collection({collectionItem({{u"Width"_s, StreamValue::fromInteger(50)},
                                    {u"Title"_s, StreamValue::fromString(u"A"_s)}}),
                    collectionItem({{u"Width"_s, StreamValue::fromInteger(300)}})}),
        "0E 01 05 'Width' 02 32 05 'Title' 06 01 41 00 01 05 'Width' 03 2C 01 00 00");
    row("empty collection", collection({}), "0E 00");
}

// Each value both ways: the bytes read as the value, the value written as the bytes.
void TestComponentStream::valueEncoding()
{
    // Frames the encoding as the only property of a minimal component, reads it and compares the
    // value, then checks that the writer gives back the identical stream.
    QFETCH(StreamValue, value);
    QFETCH(QByteArray, encoded);
    const QByteArray stream = singlePropertyHead + encoded + singlePropertyTail;

    StreamReadError error;
    const std::optional<StreamObject> read = BinaryComponentReader::fromBytes(stream, &error);
    QVERIFY2(read, qPrintable(error.message));
    QCOMPARE(read->properties.size(), 1);
    QCOMPARE(read->properties.first().value, value);

    QCOMPARE(BinaryComponentWriter::toBytes(singleProperty(value)), stream);
}

// An item may begin with an integer order value before its vaList: 02 05 gives 5, 03 2C 01 gives
// 300, and the third item has none.
void TestComponentStream::collectionOrderValueIsAccepted()
{
    const QByteArray stream = singlePropertyHead
        + bytes("0E 02 05 01 05 'Width' 02 32 00  03 2C 01 01 00  01 00  00") + singlePropertyTail;
    const std::optional<StreamObject> read = BinaryComponentReader::fromBytes(stream);
    QVERIFY(read);
    const StreamValue expected
        = collection({collectionItem({{u"Width"_s, StreamValue::fromInteger(50)}}, 5),
                      collectionItem({}, 300), collectionItem({})});
    QCOMPARE(read->properties.first().value, expected);
    // Kept, so writing gives the same bytes back, and visible in the text form.
    QCOMPARE(BinaryComponentWriter::toBytes(*read), stream);
    QVERIFY(TextComponentForm::toText(*read).contains(u"item [300]"_s));
}

// Binary values are kept as opaque bytes, inner length and class name included: Glyph.Data holds
// 62 bytes, a 4-byte length then the 58-byte bitmap, and Picture.Data holds 70, that is 1 + 7 for
// 'TBitmap', 4 for the length and 58 for the bitmap.
void TestComponentStream::pictureAndBitmapDataAreOpaqueBinary()
{
    const QByteArray bmp = bytes("42 4D 3A 00 00 00 00 00 00 00 36 00 00 00"
                                 "28 00 00 00 01 00 00 00 01 00 00 00 01 00 18 00"
                                 "00 00 00 00 04 00 00 00 00 00 00 00 00 00 00 00"
                                 "00 00 00 00 00 00 00 00"
                                 "FF FF FF 00");
    QCOMPARE(bmp.size(), 58);
    const QByteArray stream
        = bytes("'TPF0' 07 'TButton' 00 0A 'Glyph.Data' 0A 3E 00 00 00 3A 00 00 00") + bmp
        + bytes("0C 'Picture.Data' 0A 46 00 00 00 07 'TBitmap' 3A 00 00 00") + bmp
        + bytes("03 'Tag' 02 07 00 00");

    const std::optional<StreamObject> read = BinaryComponentReader::fromBytes(stream);
    QVERIFY(read);
    const StreamProperty *glyph = read->findProperty(u"Glyph.Data"_s);
    const StreamProperty *picture = read->findProperty(u"Picture.Data"_s);
    const StreamProperty *tag = read->findProperty(u"Tag"_s);
    QVERIFY(glyph && picture && tag);
    QCOMPARE(glyph->value.tag, ValueTag::Binary);
    QCOMPARE(glyph->value.bytes.size(), 62);
    QCOMPARE(glyph->value.bytes.mid(4), bmp);
    QCOMPARE(picture->value.bytes.size(), 70);
    QCOMPARE(picture->value.bytes.left(8), bytes("07 'TBitmap'"));
    // The Tag after both blobs reads correctly, so the announced lengths are honoured exactly.
    QCOMPARE(tag->value, StreamValue::fromInteger(7));
    QCOMPARE(BinaryComponentWriter::toBytes(*read), stream);
}

// Font properties keep the values the stream holds: Font.Height is Int8 0xF5, which is -11, and
// the charset and colour stay identifiers instead of being looked up.
void TestComponentStream::fontProperties()
{
    const QByteArray stream = bytes("'TPF0' 06 'TLabel' 00"
                                    "0C 'Font.Charset' 07 0F 'DEFAULT_CHARSET'"
                                    "0A 'Font.Color'   07 0C 'clWindowText'"
                                    "0B 'Font.Height'  02 F5"
                                    "09 'Font.Name'    06 0D 'MS Sans Serif'"
                                    "0A 'Font.Style'   0B 00"
                                    "00 00");
    const std::optional<StreamObject> read = BinaryComponentReader::fromBytes(stream);
    QVERIFY(read);
    const QList<StreamProperty> expected = {
        {u"Font.Charset"_s, StreamValue::fromIdent(u"DEFAULT_CHARSET"_s)},
        {u"Font.Color"_s, StreamValue::fromIdent(u"clWindowText"_s)},
        {u"Font.Height"_s, StreamValue::fromInteger(-11)},
        {u"Font.Name"_s, StreamValue::fromString(u"MS Sans Serif"_s)},
        {u"Font.Style"_s, StreamValue::fromSet({})},
    };
    QCOMPARE(read->properties, expected);
    QCOMPARE(BinaryComponentWriter::toBytes(*read), stream);
    // A root without a name writes only its class after 'object'.
    QCOMPARE(TextComponentForm::toText(*read), uR"(object TLabel
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
end
)"_s);
}

// Checks every conversion path against the worked example: bytes to tree, tree to bytes, tree to
// text, text to tree and back to bytes, and writing to a device.
void TestComponentStream::workedExample()
{
    QCOMPARE(workedExampleBytes.size(), 177);
    StreamReadError error;
    const std::optional<StreamObject> read
        = BinaryComponentReader::fromBytes(workedExampleBytes, &error);
    QVERIFY2(read, qPrintable(error.message));
    QCOMPARE(*read, workedExampleTree());

    QCOMPARE(BinaryComponentWriter::toBytes(*read), workedExampleBytes);
    QCOMPARE(BinaryComponentWriter::toBytes(workedExampleTree()), workedExampleBytes);

    QCOMPARE(TextComponentForm::toText(*read), workedExampleText);
    const std::optional<StreamObject> fromText
        = TextComponentForm::fromText(workedExampleText, &error);
    QVERIFY2(fromText, qPrintable(error.message));
    QCOMPARE(*fromText, workedExampleTree());
    QCOMPARE(BinaryComponentWriter::toBytes(*fromText), workedExampleBytes);

    QBuffer device;
    device.open(QIODevice::WriteOnly);
    QVERIFY(BinaryComponentWriter::write(device, *read));
    QCOMPARE(device.data(), workedExampleBytes);
}

// A resource header before the stream is skipped, and the tree read is the same as from the bare
// stream.
void TestComponentStream::resourceWrapper()
{
    const QByteArray wrapped
        = bytes("FF 0A 00 'REPORT1' 00 30 10 B1 00 00 00") + workedExampleBytes;
    StreamReadError error;
    const std::optional<StreamObject> read = BinaryComponentReader::fromBytes(wrapped, &error);
    QVERIFY2(read, qPrintable(error.message));
    QCOMPARE(*read, workedExampleTree());
}

// A prefix byte before the class name holds filer flags in its low bits, F1 inherited, F2 child
// position, F3 both and F4 inline; with the child-position flag an integer value follows, 02 02
// being 2 and 03 2C 01 being 300.
void TestComponentStream::filerPrefix_data()
{
    QTest::addColumn<QByteArray>("component");
    QTest::addColumn<int>("flags");
    QTest::addColumn<qint64>("childPosition");
    QTest::addColumn<QString>("header");

    QTest::newRow("inherited") << bytes("F1 01 'T' 00 00 00") << int(FilerInherited) << qint64(0)
                               << u"inherited T"_s;
    QTest::newRow("inherited at child position 2")
        << bytes("F3 02 02 01 'T' 02 'AB' 00 00") << int(FilerInherited | FilerChildPos)
        << qint64(2) << u"inherited AB: T [2]"_s;
    QTest::newRow("object at child position 300 (Int16)")
        << bytes("F2 03 2C 01 01 'T' 00 00 00") << int(FilerChildPos) << qint64(300)
        << u"object T [300]"_s;
    QTest::newRow("inline") << bytes("F4 01 'T' 00 00 00") << int(FilerInline) << qint64(0)
                            << u"inline T"_s;
    // A class name of 240 bytes or more needs an empty prefix, or its length would read as one.
    const QByteArray longClass(240, 'C');
    QTest::newRow("class name of 240 bytes behind an F0 prefix") << bytes("F0 F0") + longClass
            + bytes("00 00 00") << 0 << qint64(0) << u"object "_s + QString::fromLatin1(longClass);
}

// Each prefix must survive the binary round trip and the trip through the text header, whose first
// line is compared; the child position is only checked when its flag is set.
void TestComponentStream::filerPrefix()
{
    QFETCH(QByteArray, component);
    QFETCH(int, flags);
    QFETCH(qint64, childPosition);
    QFETCH(QString, header);
    const QByteArray stream = "TPF0" + component;

    const std::optional<StreamObject> read = BinaryComponentReader::fromBytes(stream);
    QVERIFY(read);
    QCOMPARE(int(read->filerFlags), flags);
    if (flags & FilerChildPos)
        QCOMPARE(read->childPosition, childPosition);
    QCOMPARE(BinaryComponentWriter::toBytes(*read), stream);

    const QString text = TextComponentForm::toText(*read);
    QCOMPARE(text.section(u'\n', 0, 0), header);
    const std::optional<StreamObject> fromText = TextComponentForm::fromText(text);
    QVERIFY(fromText);
    QCOMPARE(BinaryComponentWriter::toBytes(*fromText), stream);
}

// The report file continues right after the stream: the reader must stop exactly there, on
// random-access and on sequential devices, and report error offsets in device terms.
void TestComponentStream::devicePositionAfterStream()
{
    // The reader starts at the device's current position 3 and must leave it at 3 + 177, just past
    // the stream, so the bytes that follow are still there to read.
    const QByteArray following = bytes("2A 00 00 00 FF");
    QBuffer buffer;
    buffer.setData(bytes("01 02 03") + workedExampleBytes + following);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(3);
    QVERIFY(BinaryComponentReader::read(buffer));
    QCOMPARE(buffer.pos(), qint64(3 + 177));
    QCOMPARE(buffer.readAll(), following);

    // On a sequential device the reader must not consume the following bytes either.
    TrickleDevice trickle(workedExampleBytes + following);
    trickle.open(QIODevice::ReadOnly);
    const std::optional<StreamObject> read = BinaryComponentReader::read(trickle);
    QVERIFY(read);
    QCOMPARE(*read, workedExampleTree());
    QCOMPARE(trickle.readAll(), following);

    QBuffer damaged;
    damaged.setData(bytes("01 02 03") + singlePropertyHead + bytes("30"));
    damaged.open(QIODevice::ReadOnly);
    damaged.seek(3);
    StreamReadError error;
    QVERIFY(!BinaryComponentReader::read(damaged, &error));
    // The unknown tag 0x30 is reported at 3 + singlePropertyHead.size(), counted from the start of
    // the device rather than of the stream.
    QCOMPARE(error.offset, 3 + singlePropertyHead.size());
}

// Name lookup ignores case; with two matches the property appended later wins, as LEFT = 5 over
// Left = 48 shows, and an absent name gives nullptr.
void TestComponentStream::findPropertyIgnoresCase()
{
    StreamObject object = workedExampleTree();
    const StreamProperty *name = object.findProperty(u"font.NAME"_s);
    QVERIFY(name);
    QCOMPARE(name->value.text, u"Arial"_s);
    QCOMPARE(object.findProperty(u"Font.Charset"_s), nullptr);

    object.properties.append({u"LEFT"_s, StreamValue::fromInteger(5)});
    QCOMPARE(object.findProperty(u"Left"_s)->value, StreamValue::fromInteger(5));
}

// Each double maps to one exact extended pattern; the wider extended exponent makes double
// denormals normal, so denorm_min = 2^-1074 becomes significand 0x8000000000000000 with exponent
// 0x3BCD = 16383 - 1074.
void TestComponentStream::doubleToExtended_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("extended");

    const auto row = [](const char *name, double value, const char *pattern) {
        QTest::newRow(name) << value << bytes(pattern);
    };
    row("1.0", 1.0, "00 00 00 00 00 00 00 80 FF 3F");
    row("1.5", 1.5, "00 00 00 00 00 00 00 C0 FF 3F");
    row("0.5", 0.5, "00 00 00 00 00 00 00 80 FE 3F");
    row("-2.0", -2.0, "00 00 00 00 00 00 00 80 00 C0");
    row("0.1", 0.1, "00 D0 CC CC CC CC CC CC FB 3F");
    row("zero", 0.0, "00 00 00 00 00 00 00 00 00 00");
    // Negative zero differs from zero only by the sign bit in the last byte.
    row("negative zero", -0.0, "00 00 00 00 00 00 00 00 00 80");
    row("smallest denormal", std::numeric_limits<double>::denorm_min(),
        "00 00 00 00 00 00 00 80 CD 3B");
    row("largest denormal",
        std::numeric_limits<double>::min() - std::numeric_limits<double>::denorm_min(),
        "00 F0 FF FF FF FF FF FF 00 3C");
    row("smallest normal", std::numeric_limits<double>::min(), "00 00 00 00 00 00 00 80 01 3C");
    row("largest double", std::numeric_limits<double>::max(), "00 F8 FF FF FF FF FF FF FE 43");
    // Infinity takes the largest exponent 0x7FFF with only the integer bit set in the significand.
    row("infinity", std::numeric_limits<double>::infinity(), "00 00 00 00 00 00 00 80 FF 7F");
    row("negative infinity", -std::numeric_limits<double>::infinity(),
        "00 00 00 00 00 00 00 80 FF FF");
}

// double -> extended is exact, and converting back gives the same bits.
void TestComponentStream::doubleToExtended()
{
    // The check goes by the bits, so it is exact and keeps -0.0 apart from 0.0.
    QFETCH(double, value);
    QFETCH(QByteArray, extended);
    QCOMPARE(StreamEncoding::doubleToExtended(value), extendedBytes(extended));
    QCOMPARE(std::bit_cast<quint64>(StreamEncoding::extendedToDouble(extendedBytes(extended))),
             std::bit_cast<quint64>(value));
}

// The significand holds 64 bits against the double's 53, so 11 bits are rounded away and bit 10
// (0x400) is the half step: with 00 04 the last kept bit is 0 and the tie stays at 1.0, with 00 0C
// (0x800 + 0x400) it is 1 and the tie goes up to 1 + 2ε.
void TestComponentStream::extendedToDoubleRounding_data()
{
    QTest::addColumn<QByteArray>("extended");
    QTest::addColumn<double>("expected");

    const double epsilon = std::numeric_limits<double>::epsilon();
    const double denormMin = std::numeric_limits<double>::denorm_min();
    const double infinity = std::numeric_limits<double>::infinity();
    const auto row = [](const char *name, const char *pattern, double expected) {
        QTest::newRow(name) << bytes(pattern) << expected;
    };
    row("exact half step ties down to even", "00 04 00 00 00 00 00 80 FF 3F", 1.0);
    row("exact half step ties up to even", "00 0C 00 00 00 00 00 80 FF 3F", 1.0 + 2 * epsilon);
    row("just above half step rounds up", "01 04 00 00 00 00 00 80 FF 3F", 1.0 + epsilon);
    row("just below half step rounds down", "FF 03 00 00 00 00 00 80 FF 3F", 1.0);
    // All ones round up and carry into the exponent, 0x3FFF becoming 0x4000, which gives 2.0.
    row("rounding carries into the exponent", "FF FF FF FF FF FF FF FF FF 3F", 2.0);
    row("above the largest double rounds to infinity", "00 FC FF FF FF FF FF FF FE 43", infinity);
    row("beyond the double exponent range", "00 00 00 00 00 00 00 80 FF 43", infinity);
    // Significand 0xC000000000000000 at the denormal exponent is 1.5 × 2^-1074, halfway between
    // one and two steps of denorm_min; rounding straight to the denormal grid ties to 2.
    row("denormal result rounds once, ties to even", "00 00 00 00 00 00 00 C0 CD 3B",
        2 * denormMin);
    // One exponent lower it is 0.5 × 2^-1074, a tie between 0 and denorm_min that goes to the even
    // 0.
    row("half the smallest denormal ties to zero", "00 00 00 00 00 00 00 80 CC 3B", 0.0);
    row("extended denormal underflows to zero", "01 00 00 00 00 00 00 00 00 00", 0.0);
    row("tiny negative underflows to negative zero", "00 00 00 00 00 00 00 80 01 80", -0.0);
    // With the integer bit clear, 0x4000000000000000 is 0.5 and exponent 0x4000 is 16383 + 1, so
    // the value is 0.5 × 2 = 1.0, taken from the bits as they stand.
    row("unnormal without integer bit", "00 00 00 00 00 00 00 40 00 40", 1.0);
}

void TestComponentStream::extendedToDoubleRounding()
{
    QFETCH(QByteArray, extended);
    QFETCH(double, expected);
    QCOMPARE(std::bit_cast<quint64>(StreamEncoding::extendedToDouble(extendedBytes(extended))),
             std::bit_cast<quint64>(expected));
}

// Bytes 0x80 to 0x9F mostly map to code points other than their Latin-1 ones, 0x80 to the euro
// sign; the five undefined ones keep their own code point, and the rest match Latin-1.
void TestComponentStream::windows1252_data()
{
    QTest::addColumn<QByteArray>("encoded");
    QTest::addColumn<QString>("text");

    QTest::newRow("ASCII") << bytes("'Abc 1'") << u"Abc 1"_s;
    QTest::newRow("0x80 is the euro sign") << bytes("80") << u"\u20AC"_s;
    QTest::newRow("0x8A, 0x99, 0x9F") << bytes("8A 99 9F") << u"\u0160\u2122\u0178"_s;
    QTest::newRow("undefined bytes map to the same code point")
        << bytes("81 8D 8F 90 9D") << u"\u0081\u008D\u008F\u0090\u009D"_s;
    QTest::newRow("Latin-1 range") << bytes("A0 E9 FF") << u"\u00A0\u00E9\u00FF"_s;
}

void TestComponentStream::windows1252()
{
    QFETCH(QByteArray, encoded);
    QFETCH(QString, text);
    QCOMPARE(StreamEncoding::fromWindows1252(encoded), text);
    bool ok = false;
    QCOMPARE(StreamEncoding::toWindows1252(text, &ok), encoded);
    QVERIFY(ok);
}

// All 256 bytes survive bytes to text to bytes with ok set.
void TestComponentStream::windows1252CoversAllBytes()
{
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all += char(byte);
    bool ok = false;
    QCOMPARE(StreamEncoding::toWindows1252(StreamEncoding::fromWindows1252(all), &ok), all);
    QVERIFY(ok);

    // Text the code page cannot hold clears ok, U+0080 included, since byte 0x80 already stands
    // for the euro sign.
    for (const QString &text : {u"\u03A9"_s, u"\u4E2D"_s, u"\U0001F600"_s, u"\u0080"_s}) {
        StreamEncoding::toWindows1252(text, &ok);
        QVERIFY2(!ok, qPrintable(text));
    }
}

// Trees covering edge values of each kind: integer bounds, float specials, currency extremes,
// strings that need quoting, control codes, wide text or long lengths, nested containers,
// identifiers spelt like keywords, and component headers.
void TestComponentStream::textRoundTrip_data()
{
    QTest::addColumn<StreamObject>("tree");

    QTest::newRow("worked example") << workedExampleTree();

    StreamObject integers;
    integers.className = u"TIntegers"_s;
    for (const qint64 value :
         {qint64(0), qint64(-1), qint64(127), qint64(128), qint64(-129), qint64(40000),
          qint64(-40000), qint64(5000000000LL), std::numeric_limits<qint64>::min(),
          std::numeric_limits<qint64>::max()}) {
        integers.properties.append({u"I"_s, StreamValue::fromInteger(value)});
    }
    QTest::newRow("integers") << integers;

    StreamObject floats;
    floats.className = u"TFloats"_s;
    for (const double value :
         {0.1, -0.0, 0.0, 1.0 / 3, 1e300, -2.5e-10, 1e22, 100.0, 123456789012345680000.0,
          std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
          std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN()}) {
        floats.properties.append({u"E"_s, StreamValue::fromDouble(value)});
    }
    floats.properties.append({u"S"_s, tagged(ValueTag::Single, double(1.1f))});
    floats.properties.append({u"S"_s, tagged(ValueTag::Single, double(3.4e38f))});
    floats.properties.append(
        {u"S"_s, tagged(ValueTag::Single, -double(std::numeric_limits<float>::infinity()))});
    for (const qint64 currency :
         {qint64(123400), qint64(-1), qint64(1234567891234), qint64(0),
          std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max() - 1,
          std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::min() + 1}) {
        floats.properties.append({u"C"_s, StreamValue::fromCurrency(currency)});
    }
    floats.properties.append({u"D"_s, tagged(ValueTag::Date, 45356.5)});
    floats.properties.append({u"D"_s, tagged(ValueTag::Date, -1.25)});
    QTest::newRow("floats") << floats;

    StreamObject strings;
    strings.className = u"TStrings"_s;
    for (const QString &text :
         {QString(), u"It's"_s, u"''"_s, u"\r\n\t"_s, u"a\u0000b"_s, u"#13"_s, u"\u20AC\u2030"_s,
          u"\u03A9 wide"_s, u"\U0001F600"_s, u"a\u0081b\u009D"_s, QString(300, u'x'),
          QString(200, u'\u03A9'), u"x + 'y'"_s}) {
        strings.properties.append({u"Text"_s, StreamValue::fromString(text)});
    }
    QTest::newRow("strings") << strings;

    StreamObject containers;
    containers.className = u"TContainers"_s;
    containers.properties = {
        {u"Style"_s, StreamValue::fromSet({})},
        {u"Style"_s, StreamValue::fromSet({u"fsBold"_s, u"fsItalic"_s})},
        {u"Empty"_s, list({})},
        {u"Nested"_s,
         list({StreamValue::fromInteger(1), list({StreamValue::fromString(u"a"_s)}), list({}),
               StreamValue::fromDouble(2.5)})},
        {u"Columns"_s, collection({})},
        {u"Columns"_s,
         collection({collectionItem({{u"Width"_s, StreamValue::fromInteger(50)},
                                     {u"Title"_s, StreamValue::fromString(u"A"_s)}}),
                     collectionItem({}, 3),
                     collectionItem({{u"Inner"_s, collection({collectionItem({})})}}, -200)})},
        {u"Data"_s, StreamValue::fromBinary(QByteArray())},
        {u"Data"_s, StreamValue::fromBinary(QByteArray(100, '\xA5') + bytes("00 01 FF"))},
        {u"Link"_s, tagged(ValueTag::Nil)},
        {u"Variant"_s, tagged(ValueTag::Null)},
        {u"Visible"_s, StreamValue::fromBool(true)},
        {u"Enabled"_s, StreamValue::fromBool(false)},
        {u"DataSource"_s, StreamValue::fromIdent(u"DataModule1.Source0"_s)},
    };
    QTest::newRow("containers") << containers;

    // Identifiers spelt like the text form's value words and number words stay identifiers.
    StreamObject words;
    words.className = u"TWords"_s;
    // The root's name is spelt like a number word as well.
    words.name = u"INF"_s;
    for (const QString &word : {u"True"_s, u"False"_s, u"nil"_s, u"Null"_s, u"TRUE"_s, u"null"_s,
                                u"INF"_s, u"NAN"_s, u"INFs"_s, u"NANc"_s, u"INFd"_s}) {
        words.properties.append({u"Ident"_s, StreamValue::fromIdent(word)});
    }
    // A property name and set members spelt like value words must also stay as written.
    words.properties.append({u"INF"_s, StreamValue::fromSet({u"True"_s, u"NAN"_s})});
    words.properties.append({u"Items"_s, list({StreamValue::fromIdent(u"Null"_s)})});
    words.properties.append({u"Value"_s, StreamValue::fromBool(true)});
    words.properties.append({u"Value"_s, tagged(ValueTag::Null)});
    words.properties.append({u"Value"_s, tagged(ValueTag::Nil)});
    QTest::newRow("identifiers spelt like other values") << words;

    StreamObject header;
    header.className = u"TFrameLike"_s;
    header.name = u"Frame1"_s;
    header.filerFlags = FilerInherited | FilerChildPos;
    header.childPosition = 2;
    StreamObject nameless;
    nameless.className = u"TLabel"_s;
    nameless.filerFlags = FilerInline;
    StreamObject positioned;
    positioned.className = u"TBand"_s;
    positioned.name = u"Band1"_s;
    positioned.filerFlags = FilerChildPos;
    // -70000 is outside Int16, so the child position needs a 32-bit encoding.
    positioned.childPosition = -70000;
    nameless.children = {positioned};
    header.children = {nameless, StreamObject{0, 0, u"TLabel"_s, {}, {}, {}}};
    QTest::newRow("component headers") << header;
}

// For trees written from plain values, binary -> text -> binary gives the same bytes.
void TestComponentStream::textRoundTrip()
{
    // The binary round trip is checked first, so a later failure points at the text form; its
    // message shows the text with the error line.
    QFETCH(StreamObject, tree);
    const QByteArray binary = BinaryComponentWriter::toBytes(tree);
    QVERIFY(!binary.isEmpty());
    const std::optional<StreamObject> read = BinaryComponentReader::fromBytes(binary);
    QVERIFY(read);
    QCOMPARE(*read, tree);

    const QString text = TextComponentForm::toText(*read);
    StreamReadError error;
    const std::optional<StreamObject> fromText = TextComponentForm::fromText(text, &error);
    QVERIFY2(fromText, qPrintable(u"line %1: %2\n%3"_s.arg(error.offset).arg(error.message, text)));
    QCOMPARE(*fromText, tree);
    QCOMPARE(BinaryComponentWriter::toBytes(*fromText), binary);
}

// Text forms the writer need not produce itself: $ hex, doubled quotes and #n codes ($ allowed),
// pieces joined by +, the s, c and d suffixes for Single, Currency and Date, and & before a word
// to make it an identifier.
void TestComponentStream::textValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<StreamValue>("value");

    const auto row = [](const char *name, const QString &text, const StreamValue &value) {
        QTest::newRow(name) << text << value;
    };
    row("hexadecimal integer", u"$FF"_s, StreamValue::fromInteger(255));
    row("large hexadecimal integer", u"$80000000"_s, StreamValue::fromInteger(0x80000000LL));
    row("negative integer", u"-5"_s, StreamValue::fromInteger(-5));
    row("quote doubling and control codes", u"'It''s'#13#10'x'"_s,
        StreamValue::fromString(u"It's\r\nx"_s));
    row("pieces joined by +", u"'ab' +\n    'cd' + #33"_s, StreamValue::fromString(u"abcd!"_s));
    row("hexadecimal character codes", u"#$41#66"_s, StreamValue::fromString(u"AB"_s));
    row("character code above 255 makes a wide string", u"'x'#937"_s,
        StreamValue::fromString(u"x\u03A9"_s));
    row("exponent form", u"1.5E+003"_s, StreamValue::fromDouble(1500));
    row("negative exponent", u"-2.5e-3"_s, StreamValue::fromDouble(-0.0025));
    row("single suffix", u"2.5s"_s, tagged(ValueTag::Single, 2.5));
    row("single rounds to float", u"0.1s"_s, tagged(ValueTag::Single, double(0.1f)));
    row("currency suffix", u"12.34c"_s, StreamValue::fromCurrency(123400));
    row("largest currency", u"922337203685477.5807c"_s,
        StreamValue::fromCurrency(std::numeric_limits<qint64>::max()));
    row("smallest currency", u"-922337203685477.5808c"_s,
        StreamValue::fromCurrency(std::numeric_limits<qint64>::min()));
    // Currency rounds to ten-thousandths with halves away from zero: -0.00005 is -0.5 units and
    // becomes -1, while 0.000049999 is 0.49999 units and becomes 0.
    row("currency rounded half away from zero", u"-0.00005c"_s, StreamValue::fromCurrency(-1));
    row("currency below half a unit", u"0.000049999c"_s, StreamValue::fromCurrency(0));
    // 1.5E3 is 1500, that is 15000000 ten-thousandths, and 25e-4 is 0.0025, that is 25.
    row("currency in exponent form", u"1.5E3c"_s, StreamValue::fromCurrency(15000000));
    row("currency with a negative exponent", u"25e-4c"_s, StreamValue::fromCurrency(25));
    row("identifier written with &", u"&True"_s, StreamValue::fromIdent(u"True"_s));
    row("number word written with &", u"&INFs"_s, StreamValue::fromIdent(u"INFs"_s));
    row("date suffix", u"45356.5d"_s, tagged(ValueTag::Date, 45356.5));
    row("infinity", u"-INF"_s, StreamValue::fromDouble(-std::numeric_limits<double>::infinity()));
    row("set with blanks", u"[ fsBold ,fsItalic ]"_s,
        StreamValue::fromSet({u"fsBold"_s, u"fsItalic"_s}));
    row("list with commas", u"( 'a', 'b' )"_s, StreamValue::fromStringList({u"a"_s, u"b"_s}));
    row("list on one line", u"(1 2)"_s,
        list({StreamValue::fromInteger(1), StreamValue::fromInteger(2)}));
    row("binary across lines, lower case", u"{ 01 02\n 0a }"_s,
        StreamValue::fromBinary(bytes("01 02 0A")));
    row("collection on one line", u"< item [3] Width = 5 end item end >"_s,
        collection(
            {collectionItem({{u"Width"_s, StreamValue::fromInteger(5)}}, 3), collectionItem({})}));
    row("booleans ignore case", u"TRUE"_s, StreamValue::fromBool(true));
    row("nil ignores case", u"NIL"_s, tagged(ValueTag::Nil));
    row("dotted identifier", u"Other.Button1"_s, StreamValue::fromIdent(u"Other.Button1"_s));
    row("identifier resembling a number word", u"INFO"_s, StreamValue::fromIdent(u"INFO"_s));
}

// Each text is set on one line as the only property of a minimal object.
void TestComponentStream::textValues()
{
    QFETCH(QString, text);
    QFETCH(StreamValue, value);
    StreamReadError error;
    const std::optional<StreamObject> read
        = TextComponentForm::fromText(u"object A: T V = "_s + text + u" end"_s, &error);
    QVERIFY2(read, qPrintable(error.message));
    QCOMPARE(read->properties.size(), 1);
    QCOMPARE(read->properties.first().value, value);
}

// Each row gives bad text, the one-based line the error must be reported on, and a piece of the
// message; the line comes back in error.offset.
void TestComponentStream::textErrors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");

    QTest::newRow("not an object") << u"thing A: T\nend"_s << 1 << u"Expected 'object'"_s;
    QTest::newRow("unterminated string")
        << u"object A: T\n  V = 'abc\nend"_s << 2 << u"Unterminated string"_s;
    QTest::newRow("missing end") << u"object A: T\n  V = 1\n"_s << 3 << u"'end'"_s;
    QTest::newRow("text after the final end")
        << u"object A: T\nend\nextra"_s << 3 << u"after the final"_s;
    QTest::newRow("odd number of hex digits")
        << u"object A: T\n  V = {0A 1}\nend"_s << 2 << u"odd number"_s;
    QTest::newRow("integer out of range")
        << u"object A: T\n  V = 99999999999999999999\nend"_s << 2 << u"out of range"_s;
    QTest::newRow("Null as list item")
        << u"object A: T\n  V = (\n    1\n    Null)\nend"_s << 4 << u"Null"_s;
    QTest::newRow("property after children")
        << u"object A: T\n  object B: T\n  end\n  V = 1\nend"_s << 4 << u"after the child"_s;
    QTest::newRow("unclosed set") << u"object A: T\n  V = [a b]\nend"_s << 2 << u"',' or ']'"_s;
    QTest::newRow("minus without number") << u"object A: T\n  V = -x\nend"_s << 2 << u"'-'"_s;
    QTest::newRow("empty text") << QString() << 1 << u"Expected 'object'"_s;
    QTest::newRow("currency above the 64-bit range")
        << u"object A: T\n  V = 922337203685477.5808c\nend"_s << 2 << u"out of range"_s;
    QTest::newRow("currency below the 64-bit range")
        << u"object A: T\n  V = -922337203685477.5809c\nend"_s << 2 << u"out of range"_s;
    QTest::newRow("infinite currency")
        << u"object A: T\n  V = -INFc\nend"_s << 2 << u"out of range"_s;
    QTest::newRow("& before a non-identifier")
        << u"object A: T\n  V = &1\nend"_s << 2 << u"Unexpected character"_s;
    // Deep nesting in text is refused like in binary, with the error on the line where the nesting
    // starts.
    QTest::newRow("5000 nested lists")
        << u"object A: T\n  V = "_s + QString(5000, u'(') << 2 << u"Nesting"_s;
}

void TestComponentStream::textErrors()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(QString, message);
    StreamReadError error;
    QVERIFY(!TextComponentForm::fromText(text, &error));
    QVERIFY2(error.message.contains(message), qPrintable(error.message));
    QCOMPARE(error.offset, qint64(line));
}

// Offsets count bytes from the start of the input; valueAt is where the value tag sits, right
// after the single-property head.
void TestComponentStream::badInput_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<QString>("message");

    const qint64 valueAt = singlePropertyHead.size();
    const auto value = [](const char *pattern) {
        return singlePropertyHead + bytes(pattern) + singlePropertyTail;
    };
    QTest::newRow("empty input") << QByteArray() << qint64(0) << u"end of data"_s;
    QTest::newRow("wrong signature")
        << bytes("'TPF1' 01 'T' 00 00 00") << qint64(0) << u"signature"_s;
    QTest::newRow("resource of another type") << bytes("FF 05 00 'X' 00 30 10 00 00 00 00")
            + workedExampleBytes << qint64(0) << u"RCDATA"_s;
    QTest::newRow("empty class name") << bytes("'TPF0' 00 00 00") << qint64(4) << u"class name"_s;
    // The 5 remaining bytes are the 3 of 'abc' and the 2 of the tail.
    QTest::newRow("huge vaLString") << value("0C FF FF FF 7F 'abc'") << valueAt
                                    << u"announces 2147483647 bytes but only 5 remain"_s;
    QTest::newRow("huge vaBinary") << value("0A FF FF FF 7F 'abc'") << valueAt
                                   << u"announces 2147483647 bytes but only 5 remain"_s;
    // A vaWString length counts UTF-16 units, so 0x7FFFFFFF units announce twice that, 4294967294
    // bytes; a vaUTF8String length counts bytes, so 0xFFFFFFFF is 4294967295.
    QTest::newRow("huge vaWString") << value("12 FF FF FF 7F 'abc'") << valueAt
                                    << u"announces 4294967294 bytes but only 5 remain"_s;
    QTest::newRow("huge vaUTF8String") << value("14 FF FF FF FF 'abc'") << valueAt
                                       << u"announces 4294967295 bytes but only 5 remain"_s;
    // 0x10 announces 16 bytes where only 5 remain.
    QTest::newRow("vaString longer than the data")
        << value("06 10 'abc'") << valueAt << u"16 bytes"_s;
    QTest::newRow("unknown tag 0x30") << value("30") << valueAt << u"0x30"_s;
    QTest::newRow("tag 0x16 is not a framework tag")
        << value("16 00 00 00 00 00 00 00 00") << valueAt << u"0x16"_s;
    // Tag 13 is Int64, which is refused as a child position; offset 5 is the byte after 'TPF0' and
    // the F2 prefix.
    QTest::newRow("child position must be a small integer")
        << bytes("'TPF0' F2 13 00 00 00 00 00 00 00 00 01 'T' 00 00 00") << qint64(5)
        << u"child position"_s;
    // Offset valueAt + 1 is the 06 where the item's vaList tag should be.
    QTest::newRow("collection item without vaList")
        << value("0E 06 00") << valueAt + 1 << u"vaList"_s;
    // 02 01 is the order value 1; offset valueAt + 3 is the 06 after it.
    QTest::newRow("collection order without vaList")
        << value("0E 02 01 06 00") << valueAt + 3 << u"vaList"_s;
}

void TestComponentStream::badInput()
{
    QFETCH(QByteArray, input);
    QFETCH(qint64, offset);
    QFETCH(QString, message);

    StreamReadError error;
    QVERIFY(!BinaryComponentReader::fromBytes(input, &error));
    QVERIFY2(error.message.contains(message), qPrintable(error.message));
    QCOMPARE(error.offset, offset);

    // The same on a device that cannot say how much data is left.
    StreamReadError sequentialError;
    // On the sequential device only the presence of a message is checked, not its offset.
    QVERIFY(!readSequentially(input, &sequentialError));
    QVERIFY2(!sequentialError.message.isEmpty(), "no message");
}

// Every proper prefix of a valid stream is damaged input: each must fail with a message and
// an offset inside the data, never crash, hang or succeed.
void TestComponentStream::everyTruncationFails()
{
    // Lengths 0 to 176, each ending inside the stream, so the reader always needs bytes it does
    // not get.
    for (qsizetype length = 0; length < workedExampleBytes.size(); ++length) {
        const QByteArray prefix = workedExampleBytes.left(length);
        StreamReadError error;
        QVERIFY2(!BinaryComponentReader::fromBytes(prefix, &error),
                 qPrintable(u"prefix of %1 bytes was accepted"_s.arg(length)));
        QVERIFY(!error.message.isEmpty());
        QVERIFY2(error.offset >= 0 && error.offset <= length,
                 qPrintable(u"offset %1 for %2 bytes"_s.arg(error.offset).arg(length)));
        QVERIFY(!readSequentially(prefix, &error));
    }
    // The full stream still reads, so each failure comes from the cut alone.
    QVERIFY(BinaryComponentReader::fromBytes(workedExampleBytes));
}

// Builds streams nested to a given depth in three ways; the shallow ones must be accepted and the
// 5000-deep ones refused with a message about nesting.
void TestComponentStream::deepNesting_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("accepted");

    // depth list tags, one zero to close each list, then the usual tail.
    const auto nestedLists = [](int depth) {
        return singlePropertyHead + QByteArray(depth, '\x01') + QByteArray(depth, '\x00')
            + singlePropertyTail;
    };
    // Each level is class T with an empty name and no properties whose child is the next level;
    // the trailing zeros close the child lists from the inside out.
    const auto nestedComponents = [](int depth) {
        QByteArray stream = "TPF0";
        for (int i = 0; i < depth; ++i)
            stream += bytes("01 'T' 00 00");
        return stream + QByteArray(depth, '\x00');
    };
    // Each level is a collection of one item whose property V holds the next level; the innermost
    // V is Int8 0, and each level is closed by one zero for its item and one for its collection.
    const auto nestedCollections = [](int depth) {
        QByteArray stream = singlePropertyHead;
        for (int i = 0; i < depth; ++i)
            stream += bytes("0E 01 01 'V'");
        stream += bytes("02 00");
        for (int i = 0; i < depth; ++i)
            stream += bytes("00 00");
        return stream + singlePropertyTail;
    };
    QTest::newRow("100 nested lists are fine") << nestedLists(100) << true;
    QTest::newRow("5000 nested lists") << nestedLists(5000) << false;
    QTest::newRow("100 nested components are fine") << nestedComponents(100) << true;
    QTest::newRow("5000 nested components") << nestedComponents(5000) << false;
    QTest::newRow("50 nested collections are fine") << nestedCollections(50) << true;
    QTest::newRow("5000 nested collections") << nestedCollections(5000) << false;
}

void TestComponentStream::deepNesting()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, accepted);
    StreamReadError error;
    const std::optional<StreamObject> read = BinaryComponentReader::fromBytes(input, &error);
    QCOMPARE(read.has_value(), accepted);
    if (!accepted) {
        QVERIFY2(error.message.contains(u"Nesting"_s), qPrintable(error.message));
        return;
    }
    // Accepted trees write back to the same bytes.
    QCOMPARE(BinaryComponentWriter::toBytes(*read), input);
    // The text form is bounded the same way and reads back what it wrote.
    const std::optional<StreamObject> fromText
        = TextComponentForm::fromText(TextComponentForm::toText(*read), &error);
    QVERIFY2(fromText, qPrintable(error.message));
    QCOMPARE(*fromText, *read);
}

// Each row breaks one thing the binary form cannot express: 300 does not fit Int8, Ω has no
// Windows-1252 byte, 256 bytes exceed vaString's one-byte length, Null may not sit in a list, an
// empty set member or property name would be written as the zero byte that ends the set or
// property list, the reader refuses an empty class name, and 2^40 does not fit 32 bits.
void TestComponentStream::writerRefuses_data()
{
    QTest::addColumn<StreamObject>("tree");

    StreamValue int8 = StreamValue::fromInteger(300);
    int8.tag = ValueTag::Int8;
    QTest::newRow("Int8 tag holding 300") << singleProperty(int8);
    QTest::newRow("vaString with a character outside Windows-1252")
        << singleProperty(tagged(ValueTag::String, u"\u03A9"_s));
    QTest::newRow("vaString of 256 bytes")
        << singleProperty(tagged(ValueTag::String, QString(256, u'x')));
    QTest::newRow("Null inside a list") << singleProperty(list({tagged(ValueTag::Null)}));
    QTest::newRow("empty set member") << singleProperty(StreamValue::fromSet({QString()}));
    StreamObject noPropertyName = singleProperty(StreamValue::fromInteger(1));
    noPropertyName.properties.first().name.clear();
    QTest::newRow("empty property name") << noPropertyName;
    StreamObject noClass = singleProperty(StreamValue::fromInteger(1));
    noClass.className.clear();
    QTest::newRow("empty class name") << noClass;
    StreamObject farPosition = singleProperty(StreamValue::fromInteger(1));
    farPosition.filerFlags = FilerChildPos;
    farPosition.childPosition = 1LL << 40;
    QTest::newRow("child position beyond 32 bits") << farPosition;
}

// Trees the format cannot hold are refused instead of being written damaged.
void TestComponentStream::writerRefuses()
{
    QFETCH(StreamObject, tree);
    // The writer is expected to log a warning starting this way and to return an empty array.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Cannot write component stream"_s));
    QCOMPARE(BinaryComponentWriter::toBytes(tree), QByteArray());
}

QTEST_GUILESS_MAIN(TestComponentStream)
#include "tst_componentstream.moc"
