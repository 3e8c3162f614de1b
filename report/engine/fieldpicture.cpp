#include "fieldpicture.h"

#include <QtEndian>

namespace {

constexpr int WindowsHeaderSize = 8;

// The image format named by the first bytes, nullptr when none of the four.
const char *formatOf(QByteArrayView bytes)
{
    if (bytes.startsWith("BM"))
        return "BMP";
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return "PNG";
    if (bytes.startsWith("\xff\xd8\xff"))
        return "JPEG";
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return "GIF";
    return nullptr;
}

bool hasWindowsHeader(const QByteArray &bytes)
{
    if (bytes.size() <= WindowsHeaderSize)
        return false;
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    return qFromLittleEndian<quint16>(data) == 1 && qFromLittleEndian<quint16>(data + 2) == 0x0100
        && qFromLittleEndian<qint32>(data + 4) == bytes.size() - WindowsHeaderSize;
}

} // namespace

namespace FieldPicture {

bool isBinary(TFieldType type)
{
    // An OLE field holds an OLE object, which wraps whatever it holds: never a bare picture.
    return FieldTypes::isBinary(type) && type != ftParadoxOle && type != ftDBaseOle;
}

QImage decode(const QByteArray &bytes)
{
    const QByteArray picture = hasWindowsHeader(bytes) ? bytes.mid(WindowsHeaderSize) : bytes;
    const char *format = formatOf(picture);
    return format ? QImage::fromData(picture, format) : QImage();
}

} // namespace FieldPicture
