// Binary ("TPF0") and text ("object ... end") forms of the component stream.
//
// Both work on the neutral StreamObject tree (streamobject.h). The binary reader consumes
// exactly the bytes of one stream and leaves the device right behind it, as the report file
// needs (the stream carries no length of its own). It never trusts a count or a length from
// the input: every length is checked against the bytes that remain before anything is
// allocated, and nesting is bounded, so a damaged file ends in an error, never in a crash,
// a hang or a huge allocation.
#pragma once

#include "streamobject.h"

#include <QIODevice>

#include <optional>

struct StreamReadError {
    QString message;
    // Binary: byte offset where the failing item starts, in device positions (counted from
    // the first byte read on a sequential device). Text: the 1-based line number.
    qint64 offset = 0;
};
QDebug operator<<(QDebug debug, const StreamReadError &error);

class BinaryComponentReader {
public:
    // Reads one stream (signature, root component with its children) from the device's
    // current position. Accepts the 16-bit resource wrapper before the signature.
    static std::optional<StreamObject> read(QIODevice &device, StreamReadError *error = nullptr);
    static std::optional<StreamObject> fromBytes(const QByteArray &bytes,
                                                 StreamReadError *error = nullptr);
};

class BinaryComponentWriter {
public:
    // Writes signature and root. Values are written with the tags they carry.
    static bool write(QIODevice &device, const StreamObject &root);
    static QByteArray toBytes(const StreamObject &root);
};

class TextComponentForm {
public:
    static QString toText(const StreamObject &root);
    static std::optional<StreamObject> fromText(const QString &text,
                                                StreamReadError *error = nullptr);
};

// Conversions the codec needs and others reuse.
namespace StreamEncoding {
// x87 80-bit extended <-> double (round to nearest; double -> extended is exact).
double extendedToDouble(const std::array<quint8, 10> &bytes);
std::array<quint8, 10> doubleToExtended(double value);
// Windows-1252, the code page of 8-bit strings in files written on Western systems.
QString fromWindows1252(const QByteArray &bytes);
// Returns false in *ok when a character has no Windows-1252 byte.
QByteArray toWindows1252(const QString &text, bool *ok = nullptr);
} // namespace StreamEncoding
