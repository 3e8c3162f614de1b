/*
 * Turns each distinct QImage into a compressed image XObject the first time it is asked for and
 * returns a number for it. It also collects the /Im resources that every page shares.
 */
#include "pdfimageset.h"

#include "pagedeflater.h"
#include "pdffile.h"

#include <QImage>

int PdfImageSet::imageOf(const QImage &image)
{
    // Images with one cacheKey() count as the same picture, so copies of a QImage reuse one
    // object.
    const auto found = m_numbers.constFind(image.cacheKey());
    if (found != m_numbers.cend())
        return *found;

    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray pixels;
    pixels.reserve(qsizetype(rgb.width()) * rgb.height() * 3);
    // Copied row by row, because a scanline may be padded past width * 3 bytes.
    for (int y = 0; y < rgb.height(); ++y)
        pixels.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), rgb.width() * 3);
    const QByteArray size = "/Width " + QByteArray::number(rgb.width()) + "/Height "
        + QByteArray::number(rgb.height()) + "/BitsPerComponent 8";

    QByteArray mask;
    if (image.hasAlphaChannel()) {
        const QImage alpha = image.convertToFormat(QImage::Format_Alpha8);
        QByteArray levels;
        levels.reserve(qsizetype(alpha.width()) * alpha.height());
        for (int y = 0; y < alpha.height(); ++y)
            levels.append(reinterpret_cast<const char *>(alpha.constScanLine(y)), alpha.width());
        // The mask is written first so the image's dictionary can name its object.
        const int maskObject = m_file.reserve();
        m_file.writeStream(maskObject,
                           "/Type/XObject/Subtype/Image" + size
                               + "/ColorSpace/DeviceGray/Filter/FlateDecode",
                           PageDeflater::compress(levels));
        mask = "/SMask " + QByteArray::number(maskObject) + " 0 R";
    }
    const int object = m_file.reserve();
    m_file.writeStream(object,
                       "/Type/XObject/Subtype/Image" + size + "/ColorSpace/DeviceRGB" + mask
                           + "/Filter/FlateDecode",
                       PageDeflater::compress(pixels));
    // Numbers run from 1 in the order images are first met.
    const int number = int(m_numbers.size()) + 1;
    m_numbers.insert(image.cacheKey(), number);
    m_resources += "/Im" + QByteArray::number(number) + ' ' + QByteArray::number(object) + " 0 R";
    return number;
}
