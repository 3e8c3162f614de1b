// Writes a StreamObject tree as a binary "TPF0" component stream.
//
// Every value is written with the tag it carries, so a tree read from a file is written back
// byte for byte (vaExtended keeps its ten raw bytes for that). Values the tag cannot hold are
// refused instead of being cut down silently: an Int8 of 300, a vaString whose text is not
// Windows-1252 or longer than 255 bytes, a name longer than 255 bytes, an empty property name
// or set member (its 00 would end the list early), a vaNull inside a list (same reason). The stream
// is composed in memory first, so a refused tree leaves nothing half-written on the device.
#include "componentstream.h"

#include <QLoggingCategory>
#include <QtEndian>

#include <bit>
#include <cmath>
#include <limits>

namespace {

// Each refused tree logs exactly one warning here, because the first refusal stops composition.
Q_LOGGING_CATEGORY(lcStreamWriter, "quill.platform.componentstream")

class StreamComposer {
public:
    // Appends the signature and the root component to m_out; on false, m_out holds a partial
    // stream that callers discard.
    bool writeStream(const StreamObject &root);
    // Holds a complete stream only after writeStream returned true.
    const QByteArray &bytes() const { return m_out; }

private:
    // Logs the reason and returns false, so every check can end its method with `return
    // refuse(...)`.
    bool refuse(const QString &reason);
    void appendByte(quint8 byte) { m_out.append(char(byte)); }
    template <typename T> void appendLittleEndian(T value)
    {
        uchar raw[sizeof(T)];
        // Byte order is fixed regardless of host: a quint32 of 0x12345678 is appended as 78 56 34
        // 12.
        qToLittleEndian(value, raw);
        m_out.append(reinterpret_cast<const char *>(raw), sizeof(T));
    }
    // One length byte followed by the Windows-1252 bytes; allowEmpty is false where a 00 length
    // byte would be read as the end of a list.
    bool writeShortString(const QString &text, const char *what, bool allowEmpty);
    bool writeLongBytes(const QByteArray &bytes);
    bool writeComponent(const StreamObject &object);
    bool writeProperty(const QString &name, const StreamValue &value);
    bool writeValue(const StreamValue &value);
    bool writeIntegerPayload(ValueTag tag, qint64 value);
    bool writeSmallInteger(qint64 value, const char *what);

    // The whole stream, composed before anything reaches a device.
    QByteArray m_out;
};

bool StreamComposer::refuse(const QString &reason)
{
    qCWarning(lcStreamWriter).noquote() << "Cannot write component stream:" << reason;
    return false;
}

// Checks run in order: code page, then length, then emptiness. "Memo1" is written as 05 followed
// by its five bytes.
bool StreamComposer::writeShortString(const QString &text, const char *what, bool allowEmpty)
{
    bool fitsCodePage = false;
    const QByteArray encoded = StreamEncoding::toWindows1252(text, &fitsCodePage);
    if (!fitsCodePage)
        return refuse(
            QStringLiteral("%1 '%2' is not Windows-1252 text").arg(QLatin1String(what), text));
    if (encoded.size() > 255)
        return refuse(QStringLiteral("%1 is longer than 255 bytes").arg(QLatin1String(what)));
    if (encoded.isEmpty() && !allowEmpty)
        return refuse(QStringLiteral("%1 is empty").arg(QLatin1String(what)));
    appendByte(quint8(encoded.size()));
    m_out.append(encoded);
    return true;
}

// A 32-bit little-endian byte count followed by the bytes, shared by vaLString, vaUTF8String and
// vaBinary.
bool StreamComposer::writeLongBytes(const QByteArray &bytes)
{
    if (quint64(bytes.size()) > std::numeric_limits<quint32>::max())
        return refuse(QStringLiteral("a value of %1 bytes exceeds the 32-bit length field")
                          .arg(bytes.size()));
    appendLittleEndian(quint32(bytes.size()));
    m_out.append(bytes);
    return true;
}

bool StreamComposer::writeStream(const StreamObject &root)
{
    m_out.append("TPF0", 4);
    return writeComponent(root);
}

bool StreamComposer::writeComponent(const StreamObject &object)
{
    // Only the low four bits of filerFlags fit beside the F0 marker: filerFlags 0x13 gives flags
    // 0x03 and a prefix byte of F3.
    const quint8 flags = object.filerFlags & 0x0F;
    // A class name of 240 bytes or more would read as a prefix; an F0 prefix (no flags) keeps
    // it a class name.
    if (flags != 0 || object.className.size() >= 0xF0) {
        appendByte(0xF0 | flags);
        // The child position follows the prefix byte only when the FilerChildPos bit is set.
        if ((flags & FilerChildPos) && !writeSmallInteger(object.childPosition, "child position"))
            return false;
    }
    // A component may be unnamed, but its class name must not be empty.
    if (!writeShortString(object.className, "class name", false)
        || !writeShortString(object.name, "component name", true))
        return false;
    for (const StreamProperty &property : object.properties) {
        if (!writeProperty(property.name, property.value))
            return false;
    }
    // A 00 byte closes the property list, then each child is written in full, then a second 00
    // closes the children.
    appendByte(0);
    for (const StreamObject &child : object.children) {
        if (!writeComponent(child))
            return false;
    }
    appendByte(0);
    return true;
}

bool StreamComposer::writeProperty(const QString &name, const StreamValue &value)
{
    // Short-circuits, so the value is not written once the name is refused.
    return writeShortString(name, "property name", false) && writeValue(value);
}

// Checks that the value fits the tag's range; Int64 always fits. An out-of-range value, or a tag
// that is not an integer tag, falls through to the refusal, which shows the tag in two hex digits.
bool StreamComposer::writeIntegerPayload(ValueTag tag, qint64 value)
{
    switch (tag) {
    case ValueTag::Int8:
        if (value < std::numeric_limits<qint8>::min() || value > std::numeric_limits<qint8>::max())
            break;
        // Casting through qint8 keeps the two's-complement byte, so -1 is written as FF.
        appendByte(quint8(qint8(value)));
        return true;
    case ValueTag::Int16:
        if (value < std::numeric_limits<qint16>::min()
            || value > std::numeric_limits<qint16>::max())
            break;
        appendLittleEndian(qint16(value));
        return true;
    case ValueTag::Int32:
        if (value < std::numeric_limits<qint32>::min()
            || value > std::numeric_limits<qint32>::max())
            break;
        appendLittleEndian(qint32(value));
        return true;
    case ValueTag::Int64:
        appendLittleEndian(value);
        return true;
    default:
        break;
    }
    return refuse(QStringLiteral("%1 does not fit integer tag 0x%2")
                      .arg(value)
                      .arg(quint8(tag), 2, 16, QLatin1Char('0')));
}

// Child positions and collection order values: smallest of Int8/Int16/Int32, the only tags a
// reader accepts there.
bool StreamComposer::writeSmallInteger(qint64 value, const char *what)
{
    // A value of 200 exceeds Int8's maximum of 127, so it gets Int16: the tag byte, then C8 00.
    const ValueTag tag = StreamValue::fromInteger(value).tag;
    if (tag == ValueTag::Int64)
        return refuse(
            QStringLiteral("%1 %2 does not fit 32 bits").arg(QLatin1String(what)).arg(value));
    appendByte(quint8(tag));
    return writeIntegerPayload(tag, value);
}

bool StreamComposer::writeValue(const StreamValue &value)
{
    // The tag byte goes out before the payload checks run; when a check fails, m_out is discarded
    // anyway.
    appendByte(quint8(value.tag));
    switch (value.tag) {
    case ValueTag::Null:
    case ValueTag::False:
    case ValueTag::True:
    case ValueTag::Nil:
        return true;
    case ValueTag::Int8:
    case ValueTag::Int16:
    case ValueTag::Int32:
    case ValueTag::Int64:
        return writeIntegerPayload(value.tag, value.integer);
    case ValueTag::Extended: {
        // Raw bytes kept from a read are preferred, so the value round-trips exactly; otherwise it
        // is converted from the double.
        const std::array<quint8, 10> bytes = value.hasExtendedBytes
            ? value.extended
            : StreamEncoding::doubleToExtended(value.number);
        m_out.append(reinterpret_cast<const char *>(bytes.data()), 10);
        return true;
    }
    case ValueTag::Single:
        // The double is narrowed to float, so precision beyond single is lost; bit_cast keeps the
        // IEEE bits.
        appendLittleEndian(std::bit_cast<quint32>(float(value.number)));
        return true;
    case ValueTag::Currency:
        // Currency's payload is the raw 64-bit integer held in value.integer, not value.number.
        appendLittleEndian(value.integer);
        return true;
    case ValueTag::Date:
    case ValueTag::Double:
        appendLittleEndian(std::bit_cast<quint64>(value.number));
        return true;
    case ValueTag::String:
    case ValueTag::LString: {
        bool fitsCodePage = false;
        const QByteArray encoded = StreamEncoding::toWindows1252(value.text, &fitsCodePage);
        if (!fitsCodePage)
            return refuse(QStringLiteral("'%1' is not Windows-1252 text").arg(value.text));
        // vaLString has a 32-bit length, so the 255-byte limit applies only to vaString.
        if (value.tag == ValueTag::LString)
            return writeLongBytes(encoded);
        if (encoded.size() > 255)
            return refuse(QStringLiteral("a vaString of %1 bytes exceeds 255").arg(encoded.size()));
        appendByte(quint8(encoded.size()));
        m_out.append(encoded);
        return true;
    }
    case ValueTag::WString: {
        // The length counts UTF-16 code units, not characters: "é" is written as 01 00 00 00 E9
        // 00.
        if (quint64(value.text.size()) > std::numeric_limits<quint32>::max())
            return refuse(QStringLiteral("a vaWString exceeds the 32-bit length field"));
        appendLittleEndian(quint32(value.text.size()));
        for (const QChar c : value.text)
            appendLittleEndian(quint16(c.unicode()));
        return true;
    }
    case ValueTag::Utf8String:
        // UTF-8 needs no code-page check; only the 32-bit length can refuse it.
        return writeLongBytes(value.text.toUtf8());
    case ValueTag::Ident:
        // An identifier may be empty here, unlike a set member.
        return writeShortString(value.text, "identifier", true);
    case ValueTag::Binary:
        return writeLongBytes(value.bytes);
    case ValueTag::Set:
        // Each member is a short string, and a 00 byte ends the set, so an empty set is the single
        // byte 00.
        for (const QString &member : value.members) {
            if (!writeShortString(member, "set member", false))
                return false;
        }
        appendByte(0);
        return true;
    case ValueTag::List:
        for (const StreamValue &item : value.items) {
            // Checked before writeValue would append the item's tag byte.
            if (item.tag == ValueTag::Null)
                return refuse(QStringLiteral("vaNull cannot be a list item"));
            if (!writeValue(item))
                return false;
        }
        appendByte(0);
        return true;
    case ValueTag::Collection:
        for (const StreamCollectionItem &item : value.collection) {
            // Each item is an optional order value, then the List tag, then its properties ended
            // by 00; a final 00 closes the collection.
            if (item.hasOrder && !writeSmallInteger(item.order, "collection order value"))
                return false;
            appendByte(quint8(ValueTag::List));
            for (const auto &[name, itemValue] : item.properties) {
                if (!writeProperty(name, itemValue))
                    return false;
            }
            appendByte(0);
        }
        appendByte(0);
        return true;
    }
    // Reached only for a tag that no case names.
    return refuse(
        QStringLiteral("unknown value tag 0x%1").arg(quint8(value.tag), 2, 16, QLatin1Char('0')));
}

} // namespace

// The stream is composed fully before the device is touched, so a refused tree writes nothing to
// it.
bool BinaryComponentWriter::write(QIODevice &device, const StreamObject &root)
{
    StreamComposer composer;
    if (!composer.writeStream(root))
        return false;
    // A device write that returns -1, or fewer bytes than composed, counts as failure.
    return device.write(composer.bytes()) == composer.bytes().size();
}

// An empty array means the tree could not be written (a valid stream is never empty).
QByteArray BinaryComponentWriter::toBytes(const StreamObject &root)
{
    StreamComposer composer;
    if (!composer.writeStream(root))
        return QByteArray();
    return composer.bytes();
}
