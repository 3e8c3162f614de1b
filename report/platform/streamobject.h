// The component stream as a tree of plain values, before any object exists.
//
// A stream is parsed completely into StreamObject / StreamValue first and only then turned into
// live components (ComponentStreamer). That split keeps the byte format (binary "TPF0" and the
// text form "object ... end") apart from the classes: the codec knows tags and payloads, the
// property tables know what a value means. It also makes skipping an unknown property trivial:
// the codec has already consumed its value.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

class QDebug;

// Value type tags of the binary stream, in the framework's numbering.
enum class ValueTag : quint8 {
    Null = 0x00,
    List = 0x01,
    Int8 = 0x02,
    Int16 = 0x03,
    Int32 = 0x04,
    Extended = 0x05,
    String = 0x06,
    Ident = 0x07,
    False = 0x08,
    True = 0x09,
    Binary = 0x0A,
    Set = 0x0B,
    LString = 0x0C,
    Nil = 0x0D,
    Collection = 0x0E,
    Single = 0x0F,
    Currency = 0x10,
    Date = 0x11,
    WString = 0x12,
    Int64 = 0x13,
    Utf8String = 0x14,
    Double = 0x15,
};

struct StreamValue;

// One item of a vaCollection value: an optional order value and the item's properties.
struct StreamCollectionItem {
    bool hasOrder = false;
    qint64 order = 0;
    QList<std::pair<QString, StreamValue>> properties;
};

// One value with the tag it was read with (or will be written with). Only the member that the
// tag calls for is meaningful:
//   integer tags            -> integer
//   Currency                -> integer, the count of ten-thousandths as stored; `number` holds
//                              the same value divided by 10000 for readers that take any float
//                              (a double cannot hold every 64-bit count, so writers use
//                              `integer`)
//   Extended/Single/Double/
//   Date                    -> number (Date in days since 1899-12-30); Extended also keeps its
//                              ten raw bytes in `extended` so that a binary round trip is exact
//   String/LString/WString/
//   Utf8String              -> text (decoded; 8-bit strings as Windows-1252)
//   Ident                   -> text (the identifier)
//   Binary                  -> bytes
//   Set                     -> members
//   List                    -> items
//   Collection              -> collection
//   True/False/Nil/Null     -> nothing
struct StreamValue {
    ValueTag tag = ValueTag::Null;
    qint64 integer = 0;
    double number = 0.0;
    bool hasExtendedBytes = false;
    std::array<quint8, 10> extended{};
    QString text;
    QByteArray bytes;
    QStringList members;
    QList<StreamValue> items;
    QList<StreamCollectionItem> collection;

    bool isInteger() const;
    bool isFloat() const;
    bool isString() const;

    // The smallest integer form (Int8, Int16, Int32, Int64) for a value.
    static StreamValue fromInteger(qint64 value);
    // Extended, exact for every double.
    static StreamValue fromDouble(double value);
    // Currency: 12.34 is 123400.
    static StreamValue fromCurrency(qint64 tenThousandths);
    // String, or LString when longer than 255 bytes, or WString when the text has a character
    // that Windows-1252 cannot hold.
    static StreamValue fromString(const QString &value);
    static StreamValue fromIdent(const QString &identifier);
    static StreamValue fromBool(bool value);
    static StreamValue fromSet(const QStringList &members);
    static StreamValue fromBinary(const QByteArray &bytes);
    static StreamValue fromStringList(const QStringList &lines);

    friend bool operator==(const StreamValue &a, const StreamValue &b);
};

struct StreamProperty {
    QString name; // may be dotted: "Font.Height", "Pic.Data"
    StreamValue value;
    friend bool operator==(const StreamProperty &a, const StreamProperty &b) = default;
};

// Filer flags of the optional prefix byte.
enum StreamFilerFlag : quint8 {
    FilerInherited = 0x01,
    FilerChildPos = 0x02,
    FilerInline = 0x04,
};

struct StreamObject {
    quint8 filerFlags = 0;
    qint64 childPosition = 0; // meaningful with FilerChildPos
    QString className;
    QString name;
    QList<StreamProperty> properties;
    QList<StreamObject> children;

    const StreamProperty *findProperty(const QString &name) const; // case-insensitive
    // Not defaulted: QList<StreamObject> is not comparable while StreamObject is incomplete.
    // childPosition counts only with FilerChildPos.
    friend bool operator==(const StreamObject &a, const StreamObject &b);
};

inline bool operator==(const StreamCollectionItem &a, const StreamCollectionItem &b)
{
    return a.hasOrder == b.hasOrder && (!a.hasOrder || a.order == b.order)
        && a.properties == b.properties;
}

// Readable output for test failures and logs (an object prints as its text form).
QDebug operator<<(QDebug debug, const StreamValue &value);
QDebug operator<<(QDebug debug, const StreamObject &object);
