// Builds component-stream bytes by hand, the way the Windows platform writes them, so that
// fixtures show every byte they hold.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>

// Collects the bytes in m_bytes. Each appender returns *this, so a fixture chains calls, for
// example signature().object(...).integer(...).end().
class StreamBytes {
public:
    StreamBytes &raw(const QByteArray &bytes)
    {
        m_bytes.append(bytes);
        return *this;
    }
    StreamBytes &byte(quint8 value)
    {
        m_bytes.append(char(value));
        return *this;
    }
    StreamBytes &int32(qint32 value)
    {
        // Writes the four bytes lowest first, for example 300 becomes 2C 01 00 00.
        char bytes[4];
        qToLittleEndian<qint32>(value, bytes);
        m_bytes.append(bytes, 4);
        return *this;
    }
    // Writes one length byte and then the text with no terminator, for example "Tag" becomes 03
    // 'T' 'a' 'g'.
    StreamBytes &shortString(const char *text)
    {
        const QByteArray bytes(text);
        byte(quint8(bytes.size()));
        return raw(bytes);
    }
    StreamBytes &signature() { return raw(QByteArrayLiteral("TPF0")); }
    // Class name and component name of an object.
    StreamBytes &object(const char *className, const char *name)
    {
        return shortString(className).shortString(name);
    }
    // A single zero byte closes the current property list or object.
    StreamBytes &end() { return byte(0); }

    // name = value, with the value's tag.
    StreamBytes &integer(const char *name, qint32 value)
    {
        shortString(name);
        if (value >= -128 && value <= 127)
            return byte(0x02).byte(quint8(qint8(value)));
        if (value >= -32768 && value <= 32767) {
            char bytes[2];
            qToLittleEndian<qint16>(qint16(value), bytes);
            return byte(0x03).raw(QByteArray(bytes, 2));
        }
        return byte(0x04).int32(value);
    }
    StreamBytes &ident(const char *name, const char *identifier)
    {
        return shortString(name).byte(0x07).shortString(identifier);
    }
    StreamBytes &string(const char *name, const char *text)
    {
        return shortString(name).byte(0x06).shortString(text);
    }
    StreamBytes &boolean(const char *name, bool value)
    {
        return shortString(name).byte(value ? 0x09 : 0x08);
    }
    // Writes tag 0x0B and each member name as a short string. The list ends with a zero length
    // byte, so an empty set is 0B 00.
    StreamBytes &set(const char *name, std::initializer_list<const char *> members)
    {
        shortString(name).byte(0x0B);
        for (const char *member : members)
            shortString(member);
        return byte(0);
    }
    // Writes tag 0x01 and then each line with its own 0x06 string tag, ended by a zero byte.
    StreamBytes &stringList(const char *name, std::initializer_list<const char *> lines)
    {
        shortString(name).byte(0x01);
        for (const char *line : lines)
            byte(0x06).shortString(line);
        return byte(0);
    }
    // Writes tag 0x0A, a four-byte little-endian length and then the payload as it is.
    StreamBytes &binary(const char *name, const QByteArray &payload)
    {
        shortString(name).byte(0x0A).int32(qint32(payload.size()));
        return raw(payload);
    }
    // Appends tenBytes as given after tag 0x05, so the caller supplies all ten bytes.
    StreamBytes &extended(const char *name, const QByteArray &tenBytes)
    {
        return shortString(name).byte(0x05).raw(tenBytes);
    }

    QByteArray bytes() const { return m_bytes; }
    qsizetype size() const { return m_bytes.size(); }

private:
    QByteArray m_bytes;
};
