// TPicture: a picture property as the component stream stores it.
//
// The stream keeps a picture as the "Data" of the property: the graphic's class name as a
// short string, then the graphic's own data. A bitmap ("TBitmap") is a 32-bit size followed by
// a complete .BMP file; PNG and JPEG graphics are size-prefixed the same way. The bytes read
// are kept as they are and written back unchanged until the image is replaced, so a file
// round-trips byte for byte.
#pragma once

#include "quillglobal.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <stdexcept>

class QUILL_REPORTS_EXPORT EInvalidGraphic : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class QUILL_REPORTS_EXPORT TPicture {
public:
    bool isEmpty() const { return m_image.isNull(); }
    const QImage &image() const { return m_image; }
    // Replaces the picture; it is written as a bitmap from then on.
    void setImage(const QImage &image);
    // Loads a .bmp, .png or .jpg file; throws EInvalidGraphic when it is not a picture.
    void loadFromFile(const QString &fileName);
    void clear();

    // The property's stream data; empty for an empty picture.
    QByteArray data() const;
    // Throws EInvalidGraphic when the data is malformed: a size field that does not match the
    // bytes present, or bytes that are not a picture of the named class. An empty class name
    // means no picture; a class this program does not know leaves the picture empty.
    void setData(const QByteArray &data);

    QString graphicClassName() const { return m_className; }

    friend bool operator==(const TPicture &a, const TPicture &b) { return a.data() == b.data(); }

private:
    QImage m_image;
    QString m_className;
    QByteArray m_data; // as read, or built when the image was set
};
