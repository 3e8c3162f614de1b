// PdfFile: the objects of a PDF file written one after the other onto a device, with the
// cross-reference table and trailer at the end.
//
// Object numbers are handed out with reserve() before an object is written, so a page can
// name its parent, and the fonts and resources it uses, before they are written: they are
// written when the last page is known. Numbers are written with at most three decimals,
// which is far below what a printer or a reader can show (a thousandth of a point).
#pragma once

#include <QByteArray>
#include <QList>

class QIODevice;

class PdfFile {
public:
    explicit PdfFile(QIODevice *device) : m_device(device) { }

    // The header; false when the device took fewer bytes.
    bool begin();
    int reserve() { return ++m_lastObject; }

    // `body` is the object's dictionary (or any other direct object).
    void writeObject(int object, const QByteArray &body);
    // A stream object: `dictionary` is the inside of its dictionary without /Length.
    void writeStream(int object, const QByteArray &dictionary, const QByteArray &data);
    // The cross-reference table and the trailer naming the catalog and the info dictionary.
    bool finish(int catalog, int info);

    // Whether every byte so far reached the device.
    bool isGood() const { return m_good; }
    qint64 size() const { return m_offset; }

    // Formats `value` into `out` as the shortest text with at most `decimals` decimals (1 to 9).
    // Positions need three; the scale of a transform more, as it multiplies.
    static void appendNumber(QByteArray &out, double value, int decimals = 3);
    // A PDF text string (UTF-16 in hexadecimal), for texts such as the title.
    static QByteArray textString(const QString &text);

private:
    void write(const QByteArray &bytes);
    void write(const char *bytes, qsizetype size);
    void startObject(int object);

    QIODevice *m_device;
    QList<qint64> m_offsets; // by object number - 1; -1 while not written
    qint64 m_offset = 0;
    int m_lastObject = 0;
    bool m_good = true;
};
