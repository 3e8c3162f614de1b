#include "workbookcheck.h"

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>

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

template <typename T> bool readAt(const QByteArray &bytes, qint64 offset, T &value)
{
    if (offset < 0 || offset + qint64(sizeof(T)) > bytes.size())
        return false;
    value = qFromLittleEndian<T>(bytes.constData() + offset);
    return true;
}

bool inflateRaw(const QByteArray &compressed, quint32 size, QByteArray &out)
{
    out.resize(qsizetype(size));
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData()));
    stream.avail_in = uInt(compressed.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    return result == Z_STREAM_END && stream.total_out == size;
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
    const QByteArray archive = file.readAll();
    *reason = unreadable();
    qint64 end = archive.size() - EndOfDirectorySize;
    quint32 signature = 0;
    while (end >= 0 && !(readAt(archive, end, signature) && signature == EndOfDirectorySignature))
        --end;
    quint16 entries = 0;
    quint32 directoryOffset = 0;
    if (end < 0 || !readAt(archive, end + 10, entries)
        || !readAt(archive, end + 16, directoryOffset))
        return false;
    qint64 entry = directoryOffset;
    for (int i = 0; i < entries; ++i) {
        quint16 method = 0, nameLength = 0, extraLength = 0, commentLength = 0;
        quint32 compressedSize = 0, size = 0, localOffset = 0;
        if (!readAt(archive, entry, signature) || signature != DirectoryEntrySignature
            || !readAt(archive, entry + 10, method) || !readAt(archive, entry + 20, compressedSize)
            || !readAt(archive, entry + 24, size) || !readAt(archive, entry + 28, nameLength)
            || !readAt(archive, entry + 30, extraLength)
            || !readAt(archive, entry + 32, commentLength)
            || !readAt(archive, entry + 42, localOffset))
            return false;
        const QByteArray name = archive.mid(entry + DirectoryEntrySize, nameLength);
        entry += DirectoryEntrySize + nameLength + extraLength + commentLength;
        if (!name.endsWith(".xml") && !name.endsWith(".rels"))
            continue;
        quint16 localNameLength = 0, localExtraLength = 0;
        if (!readAt(archive, localOffset, signature) || signature != LocalHeaderSignature
            || !readAt(archive, qint64(localOffset) + 26, localNameLength)
            || !readAt(archive, qint64(localOffset) + 28, localExtraLength))
            return false;
        const qint64 data
            = qint64(localOffset) + LocalHeaderSize + localNameLength + localExtraLength;
        if (data + compressedSize > archive.size())
            return false;
        const QByteArray compressed = archive.mid(data, compressedSize);
        QByteArray xml;
        if (method == Stored)
            xml = compressed;
        else if (method != Deflated || !inflateRaw(compressed, size, xml))
            return false;
        if (!rootClosed(xml)) {
            *reason = QCoreApplication::translate(
                          "WorkbookCheck",
                          "the part %1 was cut short (a full disk or a file size limit)")
                          .arg(QString::fromUtf8(name));
            return false;
        }
    }
    reason->clear();
    return true;
}

} // namespace WorkbookCheck
