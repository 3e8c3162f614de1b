/*
 * Converts a band's settings record to and from its 60-byte file form, reading and writing each
 * field at its offset from BandSettingsLayout. Integers are little-endian whatever the host's byte
 * order, one-byte fields are copied as bytes, and the padding bytes are carried through unchanged.
 */
#include "panelp.h"

#include <QtEndian>

#include <cstring>

namespace {
// Writes four bytes at offset; the array must already be long enough, which is why toBytes sizes
// it to Size first.
void putInt(QByteArray &bytes, int offset, qint32 value)
{
    qToLittleEndian<qint32>(value, bytes.data() + offset);
}
qint32 getInt(const char *bytes, int offset)
{
    return qFromLittleEndian<qint32>(bytes + offset);
}
} // namespace

QByteArray TBandSettings::toBytes() const
{
    namespace L = BandSettingsLayout;
    QByteArray bytes(Size, '\0');
    bytes[L::BandType] = char(this->BandType);
    bytes[L::Borders] = char(this->Borders);
    // Pad1 fills bytes 2 and 3, between Borders and TopStyle.
    std::memcpy(bytes.data() + 2, Pad1.data(), Pad1.size());
    putInt(bytes, L::TopStyle, this->TopStyle);
    putInt(bytes, L::BottomStyle, this->BottomStyle);
    putInt(bytes, L::LeftStyle, this->LeftStyle);
    putInt(bytes, L::RightStyle, this->RightStyle);
    putInt(bytes, L::TopWidth, this->TopWidth);
    putInt(bytes, L::BottomWidth, this->BottomWidth);
    putInt(bytes, L::LeftWidth, this->LeftWidth);
    putInt(bytes, L::RightWidth, this->RightWidth);
    for (int i = 0; i < 4; ++i)
        putInt(bytes, L::Reserved + 4 * i, this->Reserved[i]);
    bytes[L::PageBreak] = char(this->PageBreak ? 1 : 0);
    // Pad2 fills bytes 53 to 55, between the page break flag and BandColor.
    std::memcpy(bytes.data() + L::PageBreak + 1, Pad2.data(), Pad2.size());
    putInt(bytes, L::BandColor, this->BandColor);
    return bytes;
}

TBandSettings TBandSettings::fromBytes(const char *bytes)
{
    namespace L = BandSettingsLayout;
    TBandSettings settings;
    // Goes through quint8 first, so a byte of 128 or more reads as 128 to 255 and not as a
    // negative char.
    settings.BandType = PBandType(quint8(bytes[L::BandType]));
    settings.Borders = quint8(bytes[L::Borders]);
    std::memcpy(settings.Pad1.data(), bytes + 2, settings.Pad1.size());
    settings.TopStyle = getInt(bytes, L::TopStyle);
    settings.BottomStyle = getInt(bytes, L::BottomStyle);
    settings.LeftStyle = getInt(bytes, L::LeftStyle);
    settings.RightStyle = getInt(bytes, L::RightStyle);
    settings.TopWidth = getInt(bytes, L::TopWidth);
    settings.BottomWidth = getInt(bytes, L::BottomWidth);
    settings.LeftWidth = getInt(bytes, L::LeftWidth);
    settings.RightWidth = getInt(bytes, L::RightWidth);
    for (int i = 0; i < 4; ++i)
        settings.Reserved[i] = getInt(bytes, L::Reserved + 4 * i);
    // Any non-zero byte is True, as a Boolean byte reads.
    settings.PageBreak = bytes[L::PageBreak] != 0;
    std::memcpy(settings.Pad2.data(), bytes + L::PageBreak + 1, settings.Pad2.size());
    settings.BandColor = getInt(bytes, L::BandColor);
    return settings;
}
