/*
 * Reads a just-written workbook back as a ZIP archive and reports whether each XML and
 * relationships part is whole. partsComplete finds the end-of-central-directory record near the
 * end of the file, walks the central directory, and follows each .xml or .rels entry's local
 * header to its data. readPart copies or inflates that data in chunks into a PartEnds, which keeps
 * only the first and last few kilobytes. rootClosed then checks that this sample ends with the
 * root element's end tag.
 */
#include "workbookcheck.h"

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>

#include <algorithm>

#include <zlib.h>

namespace {

constexpr quint32 EndOfDirectorySignature = 0x06054b50;
constexpr quint32 DirectoryEntrySignature = 0x02014b50;
constexpr quint32 LocalHeaderSignature = 0x04034b50;
constexpr int EndOfDirectorySize = 22;
constexpr int DirectoryEntrySize = 46;
constexpr int LocalHeaderSize = 30;
constexpr quint16 Stored = 0;
constexpr quint16 Deflated = 8;

QString unreadable()
{
    return QCoreApplication::translate("WorkbookCheck", "the workbook written cannot be read back");
}

// A bounds-checked little-endian read, the byte order of ZIP headers. An offset past the buffer,
// as in a truncated file, gives false instead of reading beyond it.
template <typename T> bool readAt(const QByteArray &bytes, qint64 offset, T &value)
{
    if (offset < 0 || offset + qint64(sizeof(T)) > bytes.size())
        return false;
    value = qFromLittleEndian<T>(bytes.constData() + offset);
    return true;
}

// The start and the end of a part's XML, read from the archive a chunk at a time: a worksheet
// written row by row can be far larger than the memory the writing took.
struct PartEnds {
    QByteArray head;
    QByteArray tail;
    qint64 size = 0;

    static constexpr qsizetype Keep = 8192;

    // head stops growing at Keep bytes. tail is trimmed back to its last Keep bytes only once it
    // passes twice Keep, so most chunks append without moving data. A 10000-byte part keeps 8192
    // bytes of head and a tail of 10000, and sample joins the head to the tail's last 8192.
    void add(const char *bytes, qsizetype count)
    {
        size += count;
        if (head.size() < Keep) {
            const qsizetype taken = std::min(count, Keep - head.size());
            head.append(bytes, taken);
        }
        tail.append(bytes, count);
        if (tail.size() > 2 * Keep)
            tail.remove(0, tail.size() - Keep);
    }
    // The whole part when it is small, else its start and its end.
    QByteArray sample() const { return size <= Keep ? head : head + tail.right(Keep); }
};

bool readPart(QFile &file, qint64 offset, quint32 compressedSize, quint16 method, quint32 size,
              PartEnds &ends)
{
    if (!file.seek(offset))
        return false;
    constexpr qint64 Chunk = 1 << 16;
    if (method == Stored) {
        for (qint64 left = compressedSize; left > 0;) {
            const QByteArray bytes = file.read(std::min(left, Chunk));
            if (bytes.isEmpty())
                return false;
            ends.add(bytes.constData(), bytes.size());
            left -= bytes.size();
        }
        return ends.size == size;
    }
    z_stream stream{};
    // Negative window bits ask zlib for raw deflate data, because ZIP entries carry no zlib header
    // or trailer.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    QByteArray out(Chunk, Qt::Uninitialized);
    int result = Z_OK;
    for (qint64 left = compressedSize; result == Z_OK;) {
        const QByteArray in = file.read(std::min(left, Chunk));
        left -= in.size();
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
        stream.avail_in = uInt(in.size());
        do {
            stream.next_out = reinterpret_cast<Bytef *>(out.data());
            stream.avail_out = uInt(out.size());
            // Z_FINISH is passed once the last compressed byte has been read. The inner loop keeps
            // draining while the output buffer comes back full.
            result = inflate(&stream, left == 0 ? Z_FINISH : Z_NO_FLUSH);
            ends.add(out.constData(), out.size() - qsizetype(stream.avail_out));
        } while (stream.avail_out == 0 && (result == Z_OK || result == Z_BUF_ERROR));
        // A Z_BUF_ERROR while input is still unread only means this chunk is used up, so reading
        // goes on.
        if (result == Z_BUF_ERROR && left > 0)
            result = Z_OK;
        if (in.isEmpty() && result == Z_OK)
            break; // the archive ends before the part does
    }
    inflateEnd(&stream);
    // Success needs both the end of the stream and exactly the uncompressed size recorded in the
    // directory.
    return result == Z_STREAM_END && ends.size == size;
}

// Whether an XML document ends with the end tag of its root element.
bool rootClosed(const QByteArray &xml)
{
    qsizetype start = 0;
    // Past the declaration, comments and processing instructions to the root's start tag.
    for (;;) {
        start = xml.indexOf('<', start);
        if (start < 0 || start + 1 >= xml.size())
            return false;
        const char next = xml.at(start + 1);
        if (next != '?' && next != '!')
            break;
        ++start;
    }
    // The root's name runs to the first '>', '/' or whitespace. For <worksheet xmlns=...> the name
    // is worksheet, and the document must end with </worksheet>.
    qsizetype end = start + 1;
    while (end < xml.size() && xml.at(end) != '>' && xml.at(end) != '/' && xml.at(end) != ' '
           && xml.at(end) != '\t' && xml.at(end) != '\r' && xml.at(end) != '\n')
        ++end;
    const QByteArray name = xml.mid(start + 1, end - start - 1);
    const QByteArray trimmed = xml.trimmed();
    return !name.isEmpty()
        && (trimmed.endsWith("</" + name + '>')
            || (trimmed.indexOf('<', start + 1) < 0 && trimmed.endsWith("/>")));
}

} // namespace

namespace WorkbookCheck {

bool partsComplete(const QString &fileName, QString *reason)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *reason = file.errorString();
        return false;
    }
    // The end of central directory record lies within the last 64 kB (its comment is shorter).
    const qint64 fileSize = file.size();
    // 65536 covers the longest comment that a 16-bit length allows, plus the record's own 22
    // bytes.
    const qint64 tailStart = std::max<qint64>(0, fileSize - 65536 - EndOfDirectorySize);
    QByteArray tail;
    if (file.seek(tailStart))
        tail = file.read(fileSize - tailStart);
    *reason = unreadable();
    qint64 end = tail.size() - EndOfDirectorySize;
    quint32 signature = 0;
    // Scans back from the last place a whole record fits, so the match nearest the end wins.
    while (end >= 0 && !(readAt(tail, end, signature) && signature == EndOfDirectorySignature))
        --end;
    quint16 entries = 0;
    quint32 directorySize = 0;
    quint32 directoryOffset = 0;
    // Fields of the end record: the total entry count at 10, the directory size at 12 and the
    // directory offset at 16.
    if (end < 0 || !readAt(tail, end + 10, entries) || !readAt(tail, end + 12, directorySize)
        || !readAt(tail, end + 16, directoryOffset) || !file.seek(directoryOffset))
        return false;
    const QByteArray directory = file.read(directorySize);
    qint64 entry = 0;
    for (int i = 0; i < entries; ++i) {
        quint16 method = 0, nameLength = 0, extraLength = 0, commentLength = 0;
        quint32 compressedSize = 0, size = 0, localOffset = 0;
        if (!readAt(directory, entry, signature) || signature != DirectoryEntrySignature
            || !readAt(directory, entry + 10, method)
            || !readAt(directory, entry + 20, compressedSize)
            || !readAt(directory, entry + 24, size) || !readAt(directory, entry + 28, nameLength)
            || !readAt(directory, entry + 30, extraLength)
            || !readAt(directory, entry + 32, commentLength)
            || !readAt(directory, entry + 42, localOffset))
            return false;
        const QByteArray name = directory.mid(entry + DirectoryEntrySize, nameLength);
        entry += DirectoryEntrySize + nameLength + extraLength + commentLength;
        // Only XML and relationship parts are checked. Other entries, such as pictures, are
        // skipped once entry has moved past them.
        if (!name.endsWith(".xml") && !name.endsWith(".rels"))
            continue;
        quint16 localNameLength = 0, localExtraLength = 0;
        QByteArray local;
        if (file.seek(localOffset))
            local = file.read(LocalHeaderSize);
        if (!readAt(local, 0, signature) || signature != LocalHeaderSignature
            || !readAt(local, 26, localNameLength) || !readAt(local, 28, localExtraLength))
            return false;
        // The data offset comes from the local header's own name and extra lengths, which may
        // differ from those in the central directory.
        const qint64 data
            = qint64(localOffset) + LocalHeaderSize + localNameLength + localExtraLength;
        if (data + compressedSize > fileSize)
            return false;
        PartEnds ends;
        if ((method != Stored && method != Deflated)
            || !readPart(file, data, compressedSize, method, size, ends))
            return false;
        // Only this failure gets its own message naming the part. The sample is either the whole
        // part or its first and last Keep bytes.
        if (!rootClosed(ends.sample())) {
            *reason = QCoreApplication::translate(
                          "WorkbookCheck",
                          "the part %1 was cut short (a full disk or a file size limit)")
                          .arg(QString::fromUtf8(name));
            return false;
        }
    }
    // The reason is emptied only here, so it is empty exactly when true is returned.
    reason->clear();
    return true;
}

} // namespace WorkbookCheck
