// Band enumerations and the per-band settings record.
//
// TBandSettings is stored raw in the report file, 60 bytes per band after the component
// stream, little-endian. The layout is fixed by the files: fields are read and written at
// their offsets explicitly, so the in-memory struct never decides the byte order or padding.
#pragma once

#include "colors.h"
#include "quillglobal.h"

#include <QByteArray>

#include <array>

enum PBandType : quint8 {
    Header = 0,
    DetailBand = 1,
    ChildBand = 2,
    Footer = 3,
    Summary = 4,
    Calculation = 5,
    GroupHeader = 6,
    GroupFooter = 7,
};
constexpr int BandTypeCount = 8;

enum TBorders : quint8 {
    pbLeft = 0,
    pbRight = 1,
    pbTop = 2,
    pbBottom = 3,
};

// A set of TBorders: bit n = side n.
constexpr quint8 borderBit(TBorders side)
{
    return quint8(1u << side);
}

struct QUILL_REPORTS_EXPORT TBandSettings {
    static constexpr int Size = 60;

    PBandType BandType = ChildBand;
    quint8 Borders = 0; // set of TBorders
    qint32 TopStyle = 0; // 0 single line, 1 double line
    qint32 BottomStyle = 0;
    qint32 LeftStyle = 0;
    qint32 RightStyle = 0;
    qint32 TopWidth = 1; // pixels
    qint32 BottomWidth = 1;
    qint32 LeftWidth = 1;
    qint32 RightWidth = 1;
    std::array<qint32, 4> Reserved{1, 1, 1, 1}; // no reader; kept as read
    bool PageBreak = false;
    TColor BandColor = 0x00FFFFFF;
    // The reserved bytes at 2-3 and 53-55, kept as read so a record round-trips exactly.
    std::array<quint8, 2> Pad1{};
    std::array<quint8, 3> Pad2{};

    bool hasBorder(TBorders side) const { return Borders & borderBit(side); }

    QByteArray toBytes() const;
    // `bytes` must hold at least Size bytes.
    static TBandSettings fromBytes(const char *bytes);

    friend bool operator==(const TBandSettings &, const TBandSettings &) = default;
};

// Byte offsets of the record's fields in the file.
namespace BandSettingsLayout {
constexpr int BandType = 0;
constexpr int Borders = 1;
constexpr int TopStyle = 4;
constexpr int BottomStyle = 8;
constexpr int LeftStyle = 12;
constexpr int RightStyle = 16;
constexpr int TopWidth = 20;
constexpr int BottomWidth = 24;
constexpr int LeftWidth = 28;
constexpr int RightWidth = 32;
constexpr int Reserved = 36;
constexpr int PageBreak = 52;
constexpr int BandColor = 56;
static_assert(BandColor + 4 == TBandSettings::Size, "the record is 60 bytes");
static_assert(Reserved + 16 == PageBreak, "four reserved words before the page break flag");
} // namespace BandSettingsLayout
