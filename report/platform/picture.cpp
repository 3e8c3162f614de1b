/*
 * Converts a picture property between its stream bytes and a QImage. setData reads a length byte,
 * a Latin-1 graphic class name, a 32-bit little-endian size and the graphic's bytes, decodes them
 * in the format the class table gives, and keeps the input untouched. setImage builds the same
 * layout from a new image, always encoded as BMP under the class name TBitmap. The image, class
 * name and bytes are set or cleared together, and data() hands out the bytes only while an image
 * is held.
 */
#include "picture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

namespace {

// Graphic classes of the stream and the image format of their data.
struct GraphicClass {
    const char *className;
    const char *format;
};

// Class names match case-insensitively and three names map to PNG; a class absent here makes
// setData leave the picture empty.
constexpr GraphicClass graphicClasses[] = {
    {"TBitmap", "BMP"},     {"TPngImage", "PNG"},
    {"TPNGObject", "PNG"},  {"TPortableNetworkGraphic", "PNG"},
    {"TJPEGImage", "JPEG"},
};

const char *formatOfClass(const QString &className)
{
    for (const GraphicClass &graphic : graphicClasses) {
        if (className.compare(QLatin1StringView(graphic.className), Qt::CaseInsensitive) == 0)
            return graphic.format;
    }
    return nullptr;
}

// The format from the class table is passed to the reader; auto-transform is off so the pixels
// stay as stored and are not turned by an orientation tag.
QImage decodeImage(const QByteArray &bytes, const char *format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoTransform(false);
    return reader.read();
}

QByteArray encodeBitmap(const QImage &image)
{
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bmp;
}

} // namespace

// A null image clears the picture instead of storing empty data.
void TPicture::setImage(const QImage &image)
{
    if (image.isNull()) {
        clear();
        return;
    }
    m_image = image;
    m_className = QStringLiteral("TBitmap");
    const QByteArray bmp = encodeBitmap(image);
    m_data.clear();
    // Example: "TBitmap" has 7 characters, so the bytes are 7, "TBitmap", the 4-byte BMP size,
    // then the BMP: a 12-byte header before the file.
    m_data.append(char(m_className.size()));
    m_data.append(m_className.toLatin1());
    char size[4];
    qToLittleEndian<quint32>(quint32(bmp.size()), size);
    m_data.append(size, 4);
    m_data.append(bmp);
}

// The reader works out the format itself; its error text goes into the exception with the file
// name.
void TPicture::loadFromFile(const QString &fileName)
{
    QImageReader reader(fileName);
    const QImage image = reader.read();
    if (image.isNull())
        throw EInvalidGraphic(
            QStringLiteral("%1: %2").arg(fileName, reader.errorString()).toStdString());
    setImage(image);
}

void TPicture::clear()
{
    m_image = QImage();
    m_className.clear();
    m_data.clear();
}

QByteArray TPicture::data() const
{
    return m_image.isNull() ? QByteArray() : m_data;
}

void TPicture::setData(const QByteArray &data)
{
    // Clearing first means any throw or early return below leaves the picture empty, never
    // half-set.
    clear();
    if (data.isEmpty())
        return;
    const int nameLength = quint8(data.at(0));
    if (1 + nameLength > data.size())
        throw EInvalidGraphic("Picture data ends inside the graphic's class name");
    const QString className = QString::fromLatin1(data.mid(1, nameLength));
    if (className.isEmpty())
        return;
    const char *format = formatOfClass(className);
    if (!format)
        return; // a graphic class we do not know: the picture stays empty
    // Example: for "TBitmap" the size field starts at byte 8, and its value must equal the byte
    // count minus 12.
    const qsizetype sizeOffset = 1 + nameLength;
    if (sizeOffset + 4 > data.size())
        throw EInvalidGraphic("Picture data ends before the graphic's size");
    const quint32 size = qFromLittleEndian<quint32>(data.constData() + sizeOffset);
    if (size != quint64(data.size() - sizeOffset - 4))
        throw EInvalidGraphic(QCoreApplication::translate(
                                  "TPicture", "Picture size %1 does not match the %2 bytes present")
                                  .arg(size)
                                  .arg(data.size() - sizeOffset - 4)
                                  .toStdString());
    const QImage image = decodeImage(data.mid(sizeOffset + 4), format);
    if (image.isNull())
        throw EInvalidGraphic(
            QCoreApplication::translate("TPicture", "The %1 data is not a valid picture")
                .arg(className)
                .toStdString());
    m_image = image;
    m_className = className;
    // The whole input, header included, is kept, so data() returns the same bytes until setImage
    // or clear.
    m_data = data;
}
