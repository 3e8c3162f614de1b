/*
 * Writes a PDF's bytes in order onto a device while recording where each object starts, so
 * finish() can build the cross-reference table from those offsets. Once one write falls short,
 * m_good stays false and every later write is dropped. The static helpers format numbers and text
 * strings for the other writers.
 */
#include "pdffile.h"

#include <QIODevice>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

bool PdfFile::begin()
{
    // The comment's high bytes tell a file transfer that the file is binary.
    write(QByteArrayLiteral("%PDF-1.7\n%\xe2\xe3\xcf\xd3\n"));
    return m_good;
}

void PdfFile::write(const char *bytes, qsizetype size)
{
    if (!m_good)
        return;
    if (m_device->write(bytes, size) != size)
        m_good = false;
    m_offset += size;
}

void PdfFile::write(const QByteArray &bytes)
{
    write(bytes.constData(), bytes.size());
}

// Object numbers start at 1, so object n's offset is kept at n - 1. Writing object 5 while three
// offsets are known grows the list to five, and the new slots stay -1 until their objects are
// written.
void PdfFile::startObject(int object)
{
    if (m_offsets.size() < object)
        m_offsets.resize(object, -1);
    m_offsets[object - 1] = m_offset;
    write(QByteArray::number(object) + " 0 obj\n");
}

void PdfFile::writeObject(int object, const QByteArray &body)
{
    startObject(object);
    write(body);
    write(QByteArrayLiteral("\nendobj\n"));
}

void PdfFile::writeStream(int object, const QByteArray &dictionary, const QByteArray &data)
{
    startObject(object);
    write("<<" + dictionary + "/Length " + QByteArray::number(data.size()) + ">>\nstream\n");
    write(data);
    write(QByteArrayLiteral("\nendstream\nendobj\n"));
}

bool PdfFile::finish(int catalog, int info)
{
    // Objects reserved and never written (none should be) are listed as free.
    m_offsets.resize(m_lastObject, -1);
    // The table's own offset, taken before the table is written, is what startxref points to.
    const qint64 table = m_offset;
    QByteArray xref = "xref\n0 " + QByteArray::number(m_lastObject + 1) + "\n0000000000 65535 f \n";
    xref.reserve(xref.size() + 20 * m_offsets.size());
    char entry[32];
    for (qint64 offset : m_offsets) {
        if (offset < 0)
            std::snprintf(entry, sizeof entry, "0000000000 65535 f \n");
        else
            std::snprintf(entry, sizeof entry, "%010lld 00000 n \n",
                          static_cast<long long>(offset));
        // Every entry, free or in use, is exactly 20 bytes including its ten-digit offset, which
        // appending a fixed 20 bytes relies on.
        xref.append(entry, 20);
    }
    xref += "trailer\n<</Size " + QByteArray::number(m_lastObject + 1) + "/Root "
        + QByteArray::number(catalog) + " 0 R/Info " + QByteArray::number(info)
        + " 0 R>>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n";
    write(xref);
    return m_good;
}

void PdfFile::appendNumber(QByteArray &out, double value, int decimals)
{
    static constexpr double Powers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    decimals = std::clamp(decimals, 1, 9);
    // Whole numbers are most of what a page holds: integers go the short way.
    const double rounded = std::round(value * Powers[decimals]) / Powers[decimals];
    char buffer[32];
    std::to_chars_result result;
    if (rounded == std::trunc(rounded) && std::abs(rounded) < 1e15) {
        result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(rounded));
    } else {
        result = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed,
                               decimals);
        char *end = result.ptr;
        // Strips the trailing zeros of the fixed form, so 2.500 becomes 2.5. The number is not
        // whole on this path, so a nonzero decimal stops the loop before the point.
        while (end[-1] == '0')
            --end;
        result.ptr = end;
    }
    // A lone minus zero is written as 0.
    if (result.ptr - buffer == 2 && buffer[0] == '-' && buffer[1] == '0')
        out += '0';
    else
        out.append(buffer, result.ptr - buffer);
}

QByteArray PdfFile::textString(const QString &text)
{
    // UTF-16BE with its byte order mark, which every reader takes, in a hexadecimal string.
    QByteArray out = "<FEFF";
    // Each UTF-16 code unit becomes four hex digits, so "Aé" gives <FEFF004100E9>. A character
    // beyond the basic plane comes out as its two surrogates.
    for (QChar c : text) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "%04X", unsigned(c.unicode()));
        out.append(hex, 4);
    }
    out += '>';
    return out;
}
