// Factories and comparison for the neutral value tree of a component stream.
//
// The factories choose the tags the framework's own writer would choose, so that a tree built
// from plain C++ values is written as the framework writes it: integers in their smallest form,
// floats as vaExtended, 8-bit strings while Windows-1252 can hold the text.
#include "streamobject.h"

#include "componentstream.h"

#include <QDebug>

#include <bit>
#include <cmath>
#include <limits>

namespace {

// Floats compare by their bits, so that -0.0 differs from 0.0 and a NaN equals itself: the
// question is "would the same bytes be written", not arithmetic equality.
bool sameFloat(double a, double b)
{
    // The isnan clause also treats NaNs with different payloads or signs as equal, which comparing
    // the bits alone would not do. 0.0 and -0.0 differ in the sign bit, so they compare unequal.
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b)
        || (std::isnan(a) && std::isnan(b));
}

std::array<quint8, 10> extendedBytesOf(const StreamValue &value)
{
    // A value read from bytes keeps its ten bytes, while one built by fromDouble() has none.
    // Computing the bytes from `number` in that case lets both kinds compare and print in the same
    // ten-byte form.
    return value.hasExtendedBytes ? value.extended : StreamEncoding::doubleToExtended(value.number);
}

} // namespace

// Currency stores its count in `integer` but is counted as a float here, not as an integer.
bool StreamValue::isInteger() const
{
    switch (tag) {
    case ValueTag::Int8:
    case ValueTag::Int16:
    case ValueTag::Int32:
    case ValueTag::Int64:
        return true;
    default:
        return false;
    }
}

bool StreamValue::isFloat() const
{
    switch (tag) {
    case ValueTag::Extended:
    case ValueTag::Single:
    case ValueTag::Double:
    case ValueTag::Date:
    case ValueTag::Currency:
        return true;
    default:
        return false;
    }
}

// Ident also carries `text` but is not counted as a string.
bool StreamValue::isString() const
{
    switch (tag) {
    case ValueTag::String:
    case ValueTag::LString:
    case ValueTag::WString:
    case ValueTag::Utf8String:
        return true;
    default:
        return false;
    }
}

StreamValue StreamValue::fromInteger(qint64 value)
{
    StreamValue result;
    // Both bounds are inclusive. -128 and 127 give Int8; 200 and -129 give Int16; 40000 gives
    // Int32; 2^31 gives Int64.
    if (value >= std::numeric_limits<qint8>::min() && value <= std::numeric_limits<qint8>::max())
        result.tag = ValueTag::Int8;
    else if (value >= std::numeric_limits<qint16>::min()
             && value <= std::numeric_limits<qint16>::max())
        result.tag = ValueTag::Int16;
    else if (value >= std::numeric_limits<qint32>::min()
             && value <= std::numeric_limits<qint32>::max())
        result.tag = ValueTag::Int32;
    else
        result.tag = ValueTag::Int64;
    result.integer = value;
    return result;
}

StreamValue StreamValue::fromDouble(double value)
{
    StreamValue result;
    // hasExtendedBytes stays false, so the ten bytes are derived from `number` whenever they are
    // needed.
    result.tag = ValueTag::Extended;
    result.number = value;
    return result;
}

StreamValue StreamValue::fromCurrency(qint64 tenThousandths)
{
    StreamValue result;
    result.tag = ValueTag::Currency;
    result.integer = tenThousandths;
    // For example, 123400 gives 12.34. For counts above 2^53 this double is rounded, which is why
    // comparison and writing use `integer`.
    result.number = double(tenThousandths) / 10000.0;
    return result;
}

StreamValue StreamValue::fromString(const QString &value)
{
    StreamValue result;
    bool fitsCodePage = false;
    const QByteArray encoded = StreamEncoding::toWindows1252(value, &fitsCodePage);
    // WString is chosen before any length check, so long text that does not fit Windows-1252 stays
    // WString. Otherwise the limit is on the encoded byte count: 255 bytes give String and 256
    // give LString.
    if (!fitsCodePage)
        result.tag = ValueTag::WString;
    else if (encoded.size() > 255)
        result.tag = ValueTag::LString;
    else
        result.tag = ValueTag::String;
    // The original QString is kept, not the encoded bytes; the tag only records which form will be
    // written.
    result.text = value;
    return result;
}

StreamValue StreamValue::fromIdent(const QString &identifier)
{
    StreamValue result;
    result.tag = ValueTag::Ident;
    result.text = identifier;
    return result;
}

StreamValue StreamValue::fromBool(bool value)
{
    StreamValue result;
    result.tag = value ? ValueTag::True : ValueTag::False;
    return result;
}

StreamValue StreamValue::fromSet(const QStringList &members)
{
    StreamValue result;
    result.tag = ValueTag::Set;
    result.members = members;
    return result;
}

StreamValue StreamValue::fromBinary(const QByteArray &bytes)
{
    StreamValue result;
    result.tag = ValueTag::Binary;
    result.bytes = bytes;
    return result;
}

StreamValue StreamValue::fromStringList(const QStringList &lines)
{
    StreamValue result;
    result.tag = ValueTag::List;
    result.items.reserve(lines.size());
    for (const QString &line : lines)
        result.items.append(fromString(line));
    return result;
}

bool operator==(const StreamValue &a, const StreamValue &b)
{
    // The tags must match first. An Int8 holding 5 differs from an Int16 holding 5, and an
    // Extended differs from a Double with the same number.
    if (a.tag != b.tag)
        return false;
    switch (a.tag) {
    case ValueTag::Int8:
    case ValueTag::Int16:
    case ValueTag::Int32:
    case ValueTag::Int64:
    case ValueTag::Currency:
        // Currency compares on the exact count, not on the rounded `number`.
        return a.integer == b.integer;
    case ValueTag::Extended:
        // A value made by fromDouble() equals the same value read back from its ten bytes.
        return extendedBytesOf(a) == extendedBytesOf(b);
    case ValueTag::Single:
    case ValueTag::Double:
    case ValueTag::Date:
        return sameFloat(a.number, b.number);
    case ValueTag::String:
    case ValueTag::LString:
    case ValueTag::WString:
    case ValueTag::Utf8String:
    case ValueTag::Ident:
        // The QString comparison is case-sensitive, including for Ident.
        return a.text == b.text;
    case ValueTag::Binary:
        return a.bytes == b.bytes;
    case ValueTag::Set:
        return a.members == b.members;
    case ValueTag::List:
        return a.items == b.items;
    case ValueTag::Collection:
        // This uses the StreamCollectionItem comparison, which ignores `order` when hasOrder is
        // false.
        return a.collection == b.collection;
    case ValueTag::Null:
    case ValueTag::False:
    case ValueTag::True:
    case ValueTag::Nil:
        return true;
    }
    // Reached only for a tag byte outside the enumerators.
    return false;
}

bool operator==(const StreamObject &a, const StreamObject &b)
{
    // The flags are already equal at this point, so testing a's flag is enough to decide whether
    // childPosition counts.
    return a.filerFlags == b.filerFlags
        && (!(a.filerFlags & FilerChildPos) || a.childPosition == b.childPosition)
        && a.className == b.className && a.name == b.name && a.properties == b.properties
        && a.children == b.children;
}

const StreamProperty *StreamObject::findProperty(const QString &name) const
{
    // A stream may name a property twice; the reader applies them in order, so the last one
    // is the value that counts.
    for (auto it = properties.crbegin(); it != properties.crend(); ++it) {
        // Names match case-insensitively, so "font.height" finds "Font.Height".
        if (it->name.compare(name, Qt::CaseInsensitive) == 0)
            return &*it;
    }
    return nullptr;
}

QDebug operator<<(QDebug debug, const StreamValue &value)
{
    const QDebugStateSaver saver(debug);
    // The tag is printed in hex; switching back to decimal keeps the payload integers readable.
    debug.nospace() << "StreamValue(0x" << Qt::hex << quint8(value.tag) << Qt::dec << ' ';
    switch (value.tag) {
    case ValueTag::Int8:
    case ValueTag::Int16:
    case ValueTag::Int32:
    case ValueTag::Int64:
        debug << value.integer;
        break;
    case ValueTag::Extended:
        // Both the double and the ten bytes are printed, so two values that print the same number
        // but differ in their bytes can be told apart.
        debug << value.number << " ["
              << QByteArray(reinterpret_cast<const char *>(extendedBytesOf(value).data()), 10)
                     .toHex(' ')
              << ']';
        break;
    case ValueTag::Single:
    case ValueTag::Double:
    case ValueTag::Date:
        debug << value.number;
        break;
    case ValueTag::Currency:
        // For example, 12.34 prints as 123400/10000.
        debug << value.integer << "/10000";
        break;
    case ValueTag::String:
    case ValueTag::LString:
    case ValueTag::WString:
    case ValueTag::Utf8String:
    case ValueTag::Ident:
        debug << value.text;
        break;
    case ValueTag::Binary:
        debug << value.bytes.toHex(' ');
        break;
    case ValueTag::Set:
        debug << value.members;
        break;
    case ValueTag::List:
        debug << value.items;
        break;
    case ValueTag::Collection:
        for (const StreamCollectionItem &item : value.collection) {
            debug << "item";
            if (item.hasOrder)
                debug << '[' << item.order << ']';
            for (const auto &[name, itemValue] : item.properties)
                debug << ' ' << name << '=' << itemValue;
            debug << " end ";
        }
        break;
    case ValueTag::Null:
    case ValueTag::False:
    case ValueTag::True:
    case ValueTag::Nil:
        break;
    }
    debug << ')';
    return debug;
}

QDebug operator<<(QDebug debug, const StreamObject &object)
{
    const QDebugStateSaver saver(debug);
    // noquote keeps the multi-line text form from being escaped and quoted.
    debug.noquote() << TextComponentForm::toText(object);
    return debug;
}
