/*
 * Encodes a page's items into one byte array of varints and raw text, and decodes them again by
 * index or in order. Each add goes through append(), which records the byte offset of every
 * GroupSize-th item. decode() jumps to the nearest recorded offset and steps over the items after
 * it with skipItem(). pack() compresses the bytes and drops the offsets; encoded() then rebuilds
 * both in a per-thread cache keyed by the pack serial. Items can only be added before packing, but
 * reading works either way.
 */
#include "store.h"

#include "pagecompression.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>

namespace {

// These are the two low bits of an item's head, and the bits above them hold the text length or
// the picture index. For example, a Latin-1 text of 5 units has head 5 << 2 = 20, and picture 4
// has head (4 << 2) | 1 = 17.
constexpr quint64 PictureFlag = 1;
constexpr quint64 Utf16Flag = 2;
constexpr int FlagBits = 2;
// A 64-bit varint takes at most 10 bytes, a zigzag 32-bit one at most 5.
constexpr qsizetype MaxHeadBytes = 10;
constexpr qsizetype MaxGeometryBytes = 5 * 5;

quint32 zigzag(qint32 value)
{
    return (quint32(value) << 1) ^ quint32(value >> 31);
}

qint32 unzigzag(quint32 value)
{
    // ~(value & 1) + 1 is 0 for an even code and all ones for an odd code, so odd codes come back
    // negative: 3 gives 1 ^ all ones = -2.
    return qint32((value >> 1) ^ (~(value & 1) + 1));
}

void writeVarint(char *&out, quint64 value)
{
    // Writes seven bits a byte, low bits first, so 300 is written as 0xAC then 0x02.
    while (value >= 0x80) {
        *out++ = char(quint8(value) | 0x80);
        value >>= 7;
    }
    *out++ = char(value);
}

quint64 readVarint(const char *&in)
{
    quint64 value = 0;
    int shift = 0;
    quint8 byte;
    do {
        byte = quint8(*in++);
        value |= quint64(byte & 0x7f) << shift;
        shift += 7;
    } while (byte & 0x80);
    return value;
}

void skipVarint(const char *&in)
{
    while (quint8(*in++) & 0x80) { }
}

// Where the item starting at `in` ends.
const char *skipItem(const char *in)
{
    // Steps over the head and the five geometry varints, then, for a text only, over length bytes
    // of Latin-1 or twice that many of UTF-16.
    const quint64 head = readVarint(in);
    for (int field = 0; field < 5; ++field)
        skipVarint(in);
    if (!(head & PictureFlag))
        in += (head & Utf16Flag ? 2 : 1) * qsizetype(head >> FlagBits);
    return in;
}

bool isLatin1(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
}

} // namespace

char *TStore::append(quint64 head, int tag, int top, int left, int width, int height,
                     qsizetype textBytes)
{
    Q_ASSERT(m_count < std::numeric_limits<int>::max());
    Q_ASSERT(!m_packed);
    // The offset is taken before the new item is counted, so items 0, 16, 32 ... are the ones
    // recorded.
    if (m_count % GroupSize == 0)
        m_groupOffsets.append(m_data.size());
    ++m_count;

    const qsizetype start = m_data.size();
    // Room for the longest encoding; cut back to what was written below.
    m_data.resize(start + MaxHeadBytes + MaxGeometryBytes + textBytes);
    char *out = m_data.data() + start;
    writeVarint(out, head);
    for (const qint32 value : {tag, top, left, width, height})
        writeVarint(out, zigzag(value));
    // The text position is kept as an offset because the data() call after the shrinking resize
    // may return a different pointer.
    const qsizetype textStart = out - m_data.constData();
    m_data.resize(textStart + textBytes); // shrinking keeps the allocation
    return m_data.data() + textStart;
}

void TStore::addText(QStringView text, int tag, int top, int left, int width, int height)
{
    const bool latin1 = isLatin1(text);
    const qsizetype length = text.size();
    const quint64 head = (quint64(length) << FlagBits) | (latin1 ? 0 : Utf16Flag);
    char *out = append(head, tag, top, left, width, height, latin1 ? length : 2 * length);
    if (latin1) {
        for (const QChar c : text)
            *out++ = char(c.unicode());
    } else if (length > 0) {
        // Native UTF-16 units are copied byte for byte, and the length check avoids copying from
        // an empty view's data.
        std::memcpy(out, text.data(), size_t(2 * length));
    }
}

void TStore::addPicture(const QImage &picture, int tag, int top, int left, int width, int height)
{
    Q_ASSERT(m_pictures.size() < std::numeric_limits<int>::max());
    // The picture's index is its position in m_pictures before it is appended, so picture(item)
    // finds it through item.length.
    const quint64 head = (quint64(m_pictures.size()) << FlagBits) | PictureFlag;
    append(head, tag, top, left, width, height, 0);
    m_pictures.append(picture);
}

TStore::Item TStore::decodeAt(const char *in)
{
    Item item;
    const quint64 head = readVarint(in);
    item.picture = head & PictureFlag;
    item.utf16 = head & Utf16Flag;
    item.length = qsizetype(head >> FlagBits);
    item.tag = unzigzag(quint32(readVarint(in)));
    item.top = unzigzag(quint32(readVarint(in)));
    item.left = unzigzag(quint32(readVarint(in)));
    item.width = unzigzag(quint32(readVarint(in)));
    item.height = unzigzag(quint32(readVarint(in)));
    item.text = in;
    // A picture item ends right after its geometry, because its length is an index and not a byte
    // count.
    item.end = item.picture ? in : in + (item.utf16 ? 2 : 1) * item.length;
    return item;
}

TStore::Encoded TStore::encoded() const
{
    if (!m_packed)
        return {m_data, m_groupOffsets};

    struct UnpackedPage {
        quint64 serial = 0;
        Encoded encoded;
    };
    // The cache holds one unpacked page per thread. Serials of packed stores start at 1, so the
    // cache's initial serial 0 never matches one.
    static thread_local UnpackedPage cache;
    if (cache.serial != m_packSerial) {
        Encoded unpacked{PageCompression::unpack(m_data, m_plainSize), {}};
        // The offsets are found again by stepping over the items.
        unpacked.groupOffsets.reserve((m_count + GroupSize - 1) / GroupSize);
        const char *in = unpacked.data.constData();
        for (int index = 0; index < m_count; ++index) {
            if (index % GroupSize == 0)
                unpacked.groupOffsets.append(in - unpacked.data.constData());
            in = skipItem(in);
        }
        cache = {m_packSerial, std::move(unpacked)};
    }
    return cache.encoded;
}

TStore::Item TStore::decode(int index) const
{
    Q_ASSERT(index >= 0 && index < m_count);
    const Encoded bytes = encoded();
    // For index 37 this starts at the offset of item 32 (group 2) and skips five items.
    const char *in = bytes.data.constData() + bytes.groupOffsets.at(index / GroupSize);
    for (int skip = index % GroupSize; skip > 0; --skip)
        in = skipItem(in);
    return decodeAt(in);
}

QString TStore::Item::textString() const
{
    if (picture)
        return QString::fromRawData(PictureText.data(), PictureText.size());
    if (!utf16)
        return QString::fromLatin1(text, length);
    QString copy(length, Qt::Uninitialized);
    // The text is copied with memcpy because UTF-16 text can start at any byte offset in the
    // array.
    std::memcpy(copy.data(), text, size_t(2 * length));
    return copy;
}

QString TStore::text(int index) const
{
    return decode(index).textString();
}

QImage TStore::picture(const Item &item) const
{
    return item.picture ? m_pictures.at(item.length) : QImage();
}

QImage TStore::picture(int index) const
{
    return picture(decode(index));
}

TStore::const_iterator::const_iterator(const TStore *store, int index)
    : m_store(store), m_index(index)
{
    // The end iterator (index count) neither fetches the bytes nor decodes. begin decodes item 0
    // at the first group offset, and operator++ then follows each item's end pointer.
    if (m_index < m_store->m_count) {
        m_encoded = m_store->encoded();
        m_item = decodeAt(m_encoded.data.constData() + m_encoded.groupOffsets.at(0));
    }
}

TStore::const_iterator &TStore::const_iterator::operator++()
{
    ++m_index;
    if (m_index < m_store->m_count)
        m_item = decodeAt(m_item.end);
    return *this;
}

void TStore::squeeze()
{
    m_data.squeeze();
    m_groupOffsets.squeeze();
    m_pictures.squeeze();
}

void TStore::pack()
{
    if (m_packed)
        return;
    m_pictures.squeeze();
    QByteArray packed = PageCompression::pack(m_data);
    // A null result leaves the store unpacked with its offsets and only frees spare capacity, so
    // pack() may be called again later.
    if (packed.isNull()) {
        squeeze();
        return;
    }
    // The serial counter is shared by every store on every thread, so each pack gets a distinct
    // serial.
    static std::atomic<quint64> lastSerial{0};
    m_plainSize = m_data.size();
    m_data = std::move(packed);
    // The offsets index the unpacked bytes, so they are dropped here, and encoded() rebuilds them
    // when the page is read.
    m_groupOffsets = {};
    m_packed = true;
    m_packSerial = ++lastSerial;
}

qsizetype TStore::encodedSize() const
{
    return m_data.size() + m_groupOffsets.size() * qsizetype(sizeof(qsizetype));
}

void TStore::dropBytes()
{
    // Records the size so that restoreBytes() can check the same bytes come back; the count,
    // offsets and pictures are kept.
    m_spilledSize = m_data.size();
    m_data = QByteArray();
}

void TStore::restoreBytes(const QByteArray &bytes)
{
    Q_ASSERT(bytes.size() == m_spilledSize);
    m_data = bytes;
    m_spilledSize = -1;
}
