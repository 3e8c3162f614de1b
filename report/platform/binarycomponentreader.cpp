// Reads the binary "TPF0" component stream into a StreamObject tree.
//
// The input is untrusted (report files come from anywhere), so the reader is written to fail
// cleanly on any byte sequence:
//  - no allocation is sized from a length or count in the file before that length has been
//    checked against the bytes the device still holds; sequential devices, whose size is
//    unknown, are read in bounded chunks so that memory only grows with data actually received;
//  - nesting of components, lists and collections is bounded (maxNesting), so a file of
//    thousands of nested lists cannot exhaust the stack;
//  - every read checks for the end of the data, and an error names what was being read and
//    the byte offset in the device where it started.
// The reader consumes exactly the bytes of the stream and nothing after them: on success the
// device is left right behind the root's final 00, where the enclosing file continues. On
// failure the device position is unspecified.
#include "componentstream.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDebug>
#include <QtEndian>

#include <bit>
#include <cstring>

namespace {

// Deeper than anything a real form or report holds, shallow enough for any thread's stack.
constexpr int maxNesting = 256;
// Upper bound of one allocation step when the device cannot tell how much data is left.
constexpr qint64 sequentialChunkSize = 64 * 1024;
// How long a sequential device (socket, process) may keep us waiting for more bytes.
constexpr int sequentialWaitMs = 30000;

constexpr quint8 highestValueTag = quint8(ValueTag::Double);

QString tr(const char *text)
{
    return QCoreApplication::translate("BinaryComponentReader", text);
}

const char *tagName(ValueTag tag)
{
    switch (tag) {
    case ValueTag::Null:
        return "vaNull";
    case ValueTag::List:
        return "vaList";
    case ValueTag::Int8:
        return "vaInt8";
    case ValueTag::Int16:
        return "vaInt16";
    case ValueTag::Int32:
        return "vaInt32";
    case ValueTag::Extended:
        return "vaExtended";
    case ValueTag::String:
        return "vaString";
    case ValueTag::Ident:
        return "vaIdent";
    case ValueTag::False:
        return "vaFalse";
    case ValueTag::True:
        return "vaTrue";
    case ValueTag::Binary:
        return "vaBinary";
    case ValueTag::Set:
        return "vaSet";
    case ValueTag::LString:
        return "vaLString";
    case ValueTag::Nil:
        return "vaNil";
    case ValueTag::Collection:
        return "vaCollection";
    case ValueTag::Single:
        return "vaSingle";
    case ValueTag::Currency:
        return "vaCurrency";
    case ValueTag::Date:
        return "vaDate";
    case ValueTag::WString:
        return "vaWString";
    case ValueTag::Int64:
        return "vaInt64";
    case ValueTag::Utf8String:
        return "vaUTF8String";
    case ValueTag::Double:
        return "vaDouble";
    }
    return "value";
}

bool isSmallIntegerTag(quint8 tag)
{
    return tag == quint8(ValueTag::Int8) || tag == quint8(ValueTag::Int16)
        || tag == quint8(ValueTag::Int32);
}

class StreamParser {
public:
    explicit StreamParser(QIODevice &device)
        : m_device(device), m_start(device.isSequential() ? 0 : device.pos())
    {
    }

    std::optional<StreamObject> readStream();
    const StreamReadError &error() const { return m_error; }

private:
    qint64 offset() const { return m_start + m_consumed; }
    bool fail(const QString &message, qint64 at);

    bool readExact(char *data, qint64 size, const char *what);
    bool readByte(quint8 &byte, const char *what);
    template <typename T> bool readLittleEndian(T &value, const char *what);
    bool readPayload(quint64 length, QByteArray &out, const char *what, qint64 at);
    bool readShortString(quint8 length, QString &out, const char *what);
    // A class, component or property name, an identifier value or a set member: what the text
    // form writes back as it is. `mayBeEmpty` for a component name.
    bool readName(quint8 length, QString &out, const char *what, bool mayBeEmpty = false);
    bool readName(QString &out, const char *what, bool mayBeEmpty = false);

    bool readSignature();
    bool readComponent(quint8 firstByte, StreamObject &object, int depth);
    bool readProperties(QList<StreamProperty> &properties, int depth);
    bool readValue(quint8 tagByte, qint64 tagOffset, StreamValue &value, int depth);
    bool readIntegerPayload(ValueTag tag, qint64 &value);
    bool readList(StreamValue &value, int depth);
    bool readCollection(StreamValue &value, int depth);
    bool checkNesting(int depth, qint64 at);

    QIODevice &m_device;
    const qint64 m_start; // device position at the start; 0 for sequential devices
    qint64 m_consumed = 0;
    StreamReadError m_error;
};

bool StreamParser::fail(const QString &message, qint64 at)
{
    m_error.message = message;
    m_error.offset = at;
    return false;
}

bool StreamParser::readExact(char *data, qint64 size, const char *what)
{
    const qint64 at = offset();
    qint64 done = 0;
    while (done < size) {
        const qint64 got = m_device.read(data + done, size - done);
        if (got < 0)
            return fail(tr("Read error in %1: %2").arg(QLatin1String(what), m_device.errorString()),
                        at);
        if (got == 0) {
            if (m_device.isSequential() && m_device.waitForReadyRead(sequentialWaitMs))
                continue;
            return fail(tr("Unexpected end of data in %1 (%2 of %3 bytes present)")
                            .arg(QLatin1String(what))
                            .arg(done)
                            .arg(size),
                        at);
        }
        done += got;
        m_consumed += got;
    }
    return true;
}

bool StreamParser::readByte(quint8 &byte, const char *what)
{
    char c = 0;
    if (!readExact(&c, 1, what))
        return false;
    byte = quint8(c);
    return true;
}

template <typename T> bool StreamParser::readLittleEndian(T &value, const char *what)
{
    uchar raw[sizeof(T)];
    if (!readExact(reinterpret_cast<char *>(raw), sizeof(T), what))
        return false;
    value = qFromLittleEndian<T>(raw);
    return true;
}

bool StreamParser::readPayload(quint64 length, QByteArray &out, const char *what, qint64 at)
{
    out.clear();
    if (!m_device.isSequential()) {
        const qint64 remaining = qMax<qint64>(0, m_device.size() - m_device.pos());
        if (length > quint64(remaining)) {
            return fail(tr("%1 announces %2 bytes but only %3 remain")
                            .arg(QLatin1String(what))
                            .arg(length)
                            .arg(remaining),
                        at);
        }
        out.resize(qsizetype(length));
        return readExact(out.data(), qint64(length), what);
    }
    // The size of a sequential device is unknown: grow the buffer only as bytes arrive.
    while (quint64(out.size()) < length) {
        const qint64 step
            = qint64(qMin<quint64>(length - quint64(out.size()), quint64(sequentialChunkSize)));
        const qsizetype filled = out.size();
        out.resize(filled + step);
        if (!readExact(out.data() + filled, step, what)) {
            m_error.offset = at;
            return false;
        }
    }
    return true;
}

bool StreamParser::readShortString(quint8 length, QString &out, const char *what)
{
    char buffer[255];
    if (!readExact(buffer, length, what))
        return false;
    out = StreamEncoding::fromWindows1252(QByteArray(buffer, length));
    return true;
}

// A letter or "_", then letters, digits, "_" and "." (dotted property paths and references).
// Files written on Windows hold nothing else in these places, and the text form writes them
// unquoted: a name outside that form is a damaged stream, refused here rather than turned into
// a text that cannot be read back.
bool StreamParser::readName(quint8 length, QString &out, const char *what, bool mayBeEmpty)
{
    const qint64 at = offset();
    if (!readShortString(length, out, what))
        return false;
    if (out.isEmpty() && mayBeEmpty)
        return true;
    bool valid = !out.isEmpty() && (out.front().isLetter() || out.front() == u'_');
    for (qsizetype i = 1; valid && i < out.size(); ++i)
        valid = out.at(i).isLetterOrNumber() || out.at(i) == u'_' || out.at(i) == u'.';
    if (!valid)
        return fail(tr("Invalid characters in %1 \"%2\"").arg(QLatin1String(what), out), at);
    return true;
}

bool StreamParser::readName(QString &out, const char *what, bool mayBeEmpty)
{
    quint8 length = 0;
    return readByte(length, what) && readName(length, out, what, mayBeEmpty);
}

bool StreamParser::checkNesting(int depth, qint64 at)
{
    if (depth < maxNesting)
        return true;
    return fail(tr("Nesting deeper than %1 levels").arg(maxNesting), at);
}

std::optional<StreamObject> StreamParser::readStream()
{
    if (!m_device.isReadable()) {
        fail(tr("The device is not open for reading"), offset());
        return std::nullopt;
    }
    if (!readSignature())
        return std::nullopt;
    StreamObject root;
    quint8 first = 0;
    if (!readByte(first, "the root component") || !readComponent(first, root, 0))
        return std::nullopt;
    return root;
}

bool StreamParser::readSignature()
{
    const qint64 at = offset();
    char signature[4];
    if (!readExact(signature, 1, "the stream signature"))
        return false;
    if (quint8(signature[0]) == 0xFF) {
        // 16-bit resource header: FF, type word (RT_RCDATA = 10), zero-terminated name,
        // memory flags word, size dword; the stream itself follows.
        quint16 type = 0;
        if (!readLittleEndian(type, "the resource header"))
            return false;
        if (type != 10)
            return fail(tr("Resource of type %1 is not RCDATA").arg(type), at);
        for (quint8 c = 1; c != 0;) {
            if (!readByte(c, "the resource name"))
                return false;
        }
        quint16 memoryFlags = 0;
        quint32 size = 0;
        if (!readLittleEndian(memoryFlags, "the resource header")
            || !readLittleEndian(size, "the resource header"))
            return false;
        if (!readExact(signature, 1, "the stream signature"))
            return false;
    }
    const qint64 signatureAt = offset() - 1;
    if (!readExact(signature + 1, 3, "the stream signature"))
        return false;
    if (std::memcmp(signature, "TPF0", 4) != 0)
        return fail(tr("Not a component stream: the signature is not TPF0"), signatureAt);
    return true;
}

bool StreamParser::readComponent(quint8 firstByte, StreamObject &object, int depth)
{
    const qint64 at = offset() - 1;
    if (!checkNesting(depth, at))
        return false;
    quint8 classNameLength = firstByte;
    if ((firstByte & 0xF0) == 0xF0) {
        object.filerFlags = firstByte & 0x0F;
        if (object.filerFlags & FilerChildPos) {
            const qint64 tagAt = offset();
            quint8 tag = 0;
            if (!readByte(tag, "the child position"))
                return false;
            if (!isSmallIntegerTag(tag))
                return fail(tr("The child position must be an integer, found tag 0x%1")
                                .arg(tag, 2, 16, QLatin1Char('0')),
                            tagAt);
            if (!readIntegerPayload(ValueTag(tag), object.childPosition))
                return false;
        }
        if (!readByte(classNameLength, "the class name"))
            return false;
    }
    if (classNameLength == 0)
        return fail(tr("Component without a class name"), offset() - 1);
    if (!readName(classNameLength, object.className, "the class name")
        || !readName(object.name, "the component name", true)
        || !readProperties(object.properties, depth))
        return false;

    for (;;) {
        quint8 first = 0;
        if (!readByte(first, "a child component"))
            return false;
        if (first == 0)
            return true;
        StreamObject child;
        if (!readComponent(first, child, depth + 1))
            return false;
        object.children.append(std::move(child));
    }
}

// Property list of a component or a collection item: name/value pairs closed by 00.
bool StreamParser::readProperties(QList<StreamProperty> &properties, int depth)
{
    for (;;) {
        quint8 nameLength = 0;
        if (!readByte(nameLength, "a property name"))
            return false;
        if (nameLength == 0)
            return true;
        StreamProperty property;
        if (!readName(nameLength, property.name, "a property name"))
            return false;
        const qint64 tagAt = offset();
        quint8 tag = 0;
        if (!readByte(tag, "a property value") || !readValue(tag, tagAt, property.value, depth))
            return false;
        properties.append(std::move(property));
    }
}

bool StreamParser::readIntegerPayload(ValueTag tag, qint64 &value)
{
    const char *what = tagName(tag);
    switch (tag) {
    case ValueTag::Int8: {
        quint8 raw = 0;
        if (!readByte(raw, what))
            return false;
        value = qint8(raw);
        return true;
    }
    case ValueTag::Int16: {
        qint16 raw = 0;
        if (!readLittleEndian(raw, what))
            return false;
        value = raw;
        return true;
    }
    case ValueTag::Int32: {
        qint32 raw = 0;
        if (!readLittleEndian(raw, what))
            return false;
        value = raw;
        return true;
    }
    case ValueTag::Int64:
        return readLittleEndian(value, what);
    default:
        return fail(tr("%1 is not an integer").arg(QLatin1String(what)), offset());
    }
}

bool StreamParser::readValue(quint8 tagByte, qint64 tagOffset, StreamValue &value, int depth)
{
    if (tagByte > highestValueTag)
        return fail(tr("Unknown value tag 0x%1").arg(tagByte, 2, 16, QLatin1Char('0')), tagOffset);
    const ValueTag tag = ValueTag(tagByte);
    const char *what = tagName(tag);
    value.tag = tag;
    switch (tag) {
    case ValueTag::Null:
    case ValueTag::False:
    case ValueTag::True:
    case ValueTag::Nil:
        return true;
    case ValueTag::Int8:
    case ValueTag::Int16:
    case ValueTag::Int32:
    case ValueTag::Int64:
        return readIntegerPayload(tag, value.integer);
    case ValueTag::Extended:
        if (!readExact(reinterpret_cast<char *>(value.extended.data()), 10, what))
            return false;
        value.hasExtendedBytes = true;
        value.number = StreamEncoding::extendedToDouble(value.extended);
        return true;
    case ValueTag::Single: {
        quint32 bits = 0;
        if (!readLittleEndian(bits, what))
            return false;
        value.number = std::bit_cast<float>(bits);
        return true;
    }
    case ValueTag::Currency: {
        qint64 scaled = 0;
        if (!readLittleEndian(scaled, what))
            return false;
        value = StreamValue::fromCurrency(scaled);
        return true;
    }
    case ValueTag::Date:
    case ValueTag::Double: {
        quint64 bits = 0;
        if (!readLittleEndian(bits, what))
            return false;
        value.number = std::bit_cast<double>(bits);
        return true;
    }
    case ValueTag::String: {
        quint8 length = 0;
        QByteArray bytes;
        if (!readByte(length, what) || !readPayload(length, bytes, what, tagOffset))
            return false;
        value.text = StreamEncoding::fromWindows1252(bytes);
        return true;
    }
    case ValueTag::Ident:
        return readName(value.text, what);
    case ValueTag::LString:
    case ValueTag::Utf8String:
    case ValueTag::Binary: {
        quint32 length = 0;
        QByteArray bytes;
        if (!readLittleEndian(length, what) || !readPayload(length, bytes, what, tagOffset))
            return false;
        if (tag == ValueTag::Binary)
            value.bytes = std::move(bytes);
        else if (tag == ValueTag::LString)
            value.text = StreamEncoding::fromWindows1252(bytes);
        else
            value.text = QString::fromUtf8(bytes);
        return true;
    }
    case ValueTag::WString: {
        quint32 count = 0;
        QByteArray bytes;
        if (!readLittleEndian(count, what)
            || !readPayload(quint64(count) * 2, bytes, what, tagOffset))
            return false;
        value.text.resize(qsizetype(count));
        const uchar *source = reinterpret_cast<const uchar *>(bytes.constData());
        QChar *target = value.text.data();
        for (quint32 i = 0; i < count; ++i)
            target[i] = QChar(qFromLittleEndian<quint16>(source + 2 * i));
        return true;
    }
    case ValueTag::Set:
        for (;;) {
            QString member;
            if (!readName(member, "a set member", true))
                return false;
            if (member.isEmpty())
                return true;
            value.members.append(member);
        }
    case ValueTag::List:
        return readList(value, depth);
    case ValueTag::Collection:
        return readCollection(value, depth);
    }
    return fail(tr("Unknown value tag 0x%1").arg(tagByte, 2, 16, QLatin1Char('0')), tagOffset);
}

bool StreamParser::readList(StreamValue &value, int depth)
{
    if (!checkNesting(depth + 1, offset() - 1))
        return false;
    for (;;) {
        const qint64 tagAt = offset();
        quint8 tag = 0;
        if (!readByte(tag, "a list item"))
            return false;
        if (tag == 0)
            return true;
        StreamValue item;
        if (!readValue(tag, tagAt, item, depth + 1))
            return false;
        value.items.append(std::move(item));
    }
}

bool StreamParser::readCollection(StreamValue &value, int depth)
{
    if (!checkNesting(depth + 1, offset() - 1))
        return false;
    for (;;) {
        qint64 tagAt = offset();
        quint8 tag = 0;
        if (!readByte(tag, "a collection item"))
            return false;
        if (tag == 0)
            return true;
        StreamCollectionItem item;
        if (isSmallIntegerTag(tag)) {
            // An order value may precede the item; it is kept but has no meaning for us.
            item.hasOrder = true;
            if (!readIntegerPayload(ValueTag(tag), item.order))
                return false;
            tagAt = offset();
            if (!readByte(tag, "a collection item"))
                return false;
        }
        if (tag != quint8(ValueTag::List))
            return fail(tr("A collection item must start with vaList, found tag 0x%1")
                            .arg(tag, 2, 16, QLatin1Char('0')),
                        tagAt);
        QList<StreamProperty> properties;
        if (!readProperties(properties, depth + 1))
            return false;
        item.properties.reserve(properties.size());
        for (StreamProperty &property : properties)
            item.properties.append({std::move(property.name), std::move(property.value)});
        value.collection.append(std::move(item));
    }
}

} // namespace

std::optional<StreamObject> BinaryComponentReader::read(QIODevice &device, StreamReadError *error)
{
    StreamParser parser(device);
    std::optional<StreamObject> root = parser.readStream();
    if (!root && error)
        *error = parser.error();
    return root;
}

// Bytes after the stream are ignored, as read() leaves them for the enclosing file.
std::optional<StreamObject> BinaryComponentReader::fromBytes(const QByteArray &bytes,
                                                             StreamReadError *error)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return read(buffer, error);
}

QDebug operator<<(QDebug debug, const StreamReadError &error)
{
    const QDebugStateSaver saver(debug);
    debug.nospace() << "StreamReadError(" << error.offset << ", " << error.message << ')';
    return debug;
}
