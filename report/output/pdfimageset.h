// PdfImageSet: the pictures of a PDF's pages, each written once as an image object when a page
// first draws it (a picture label drawn on every page is in the file once).
//
// Pictures are written as 8-bit RGB (a transparent picture with a soft mask of its alpha),
// compressed without loss.
#pragma once

#include <QByteArray>
#include <QHash>

class PdfFile;
class QImage;

class PdfImageSet {
public:
    explicit PdfImageSet(PdfFile &file) : m_file(file) { }

    // The number of `image` (its resource is /Im<number>), written now when new.
    int imageOf(const QImage &image);
    // The image resources as the inside of a dictionary ("/Im1 7 0 R ...").
    QByteArray resources() const { return m_resources; }

private:
    PdfFile &m_file;
    QHash<qint64, int> m_numbers; // by QImage::cacheKey()
    QByteArray m_resources;
};
