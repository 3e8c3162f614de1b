// The printer settings a report file carries: 156 bytes laid out as the 8-bit Windows
// device-mode record (DEVMODE), so that files move between this program and the Windows version.
//
// The record is kept as its raw bytes and read and written field by field in little-endian
// order; bytes this program does not interpret (driver version, resolution, ICM fields, ...)
// survive a load and save unchanged. Paper width and length are the portrait dimensions of the
// sheet in tenths of a millimetre whatever the orientation, as in the Windows record.
#pragma once

#include "quillglobal.h"

#include <QByteArray>
#include <QDebug>
#include <QPageLayout>
#include <QSize>
#include <QString>

#include <array>

class QUILL_REPORTS_EXPORT PrinterSettingsRecord {
public:
    static constexpr int RecordSize = 156;
    static constexpr int DeviceNameSize = 32;
    static constexpr int FormNameSize = 32;

    // Byte offsets of the fields.
    enum Offset : int {
        DeviceNameOffset = 0,
        SpecVersionOffset = 32,
        DriverVersionOffset = 34,
        SizeOffset = 36,
        DriverExtraOffset = 38,
        FieldsOffset = 40,
        OrientationOffset = 44,
        PaperSizeOffset = 46,
        PaperLengthOffset = 48,
        PaperWidthOffset = 50,
        ScaleOffset = 52,
        CopiesOffset = 54,
        DefaultSourceOffset = 56,
        PrintQualityOffset = 58,
        ColorOffset = 60,
        DuplexOffset = 62,
        YResolutionOffset = 64,
        TTOptionOffset = 66,
        CollateOffset = 68,
        FormNameOffset = 70,
        LogPixelsOffset = 102,
        BitsPerPelOffset = 104,
        PelsWidthOffset = 108,
        PelsHeightOffset = 112,
        DisplayFlagsOffset = 116,
        DisplayFrequencyOffset = 120,
        ICMMethodOffset = 124,
        ICMIntentOffset = 128,
        MediaTypeOffset = 132,
        DitherTypeOffset = 136,
        Reserved1Offset = 140,
        Reserved2Offset = 144,
        PanningWidthOffset = 148,
        PanningHeightOffset = 152,
    };

    // dmFields bits: which fields a driver should honour.
    enum Field : quint32 {
        DM_ORIENTATION = 0x00000001,
        DM_PAPERSIZE = 0x00000002,
        DM_PAPERLENGTH = 0x00000004,
        DM_PAPERWIDTH = 0x00000008,
        DM_SCALE = 0x00000010,
        DM_COPIES = 0x00000100,
        DM_DEFAULTSOURCE = 0x00000200,
        DM_PRINTQUALITY = 0x00000400,
        DM_COLOR = 0x00000800,
        DM_DUPLEX = 0x00001000,
        DM_YRESOLUTION = 0x00002000,
        DM_TTOPTION = 0x00004000,
        DM_COLLATE = 0x00008000,
        DM_FORMNAME = 0x00010000,
    };

    enum Orientation : qint16 { DMORIENT_PORTRAIT = 1, DMORIENT_LANDSCAPE = 2 };

    // Paper size codes (dmPaperSize) used by name in the code; every other code Qt knows is
    // understood as well (see toPageLayout).
    enum PaperSize : qint16 {
        DMPAPER_LETTER = 1,
        DMPAPER_LEGAL = 5,
        DMPAPER_A3 = 8,
        DMPAPER_A4 = 9,
        DMPAPER_A5 = 11,
        DMPAPER_USER = 256,
    };

    static constexpr quint16 SpecVersion = 0x0401;

    // A4 portrait (2100 x 2970), one copy, no device name.
    PrinterSettingsRecord();

    // The settings of a page layout on a device. Margins are not part of the record.
    static PrinterSettingsRecord fromPageLayout(const QPageLayout &layout,
                                                const QString &deviceName);
    // A4 portrait record overwritten by the first bytes of `bytes` (at most RecordSize; a
    // shorter block leaves the rest at the defaults, a longer one is cut).
    static PrinterSettingsRecord fromBytes(const QByteArray &bytes);

    // The page layout the record describes, with zero margins: a known paper size code gives
    // the matching QPageSize, any other code a custom size from paper width and length (A4 when
    // those are not positive).
    QPageLayout toPageLayout() const;
    // Sets orientation, paper size code, width and length from a page layout; the other bytes
    // (device name, copies, driver fields) stay.
    void applyPageLayout(const QPageLayout &layout);
    // Exactly RecordSize bytes.
    QByteArray bytes() const;

    // The page size in report pixels that a new report takes from the printer: paper width and
    // length in tenths of a millimetre times 5/17, truncated (A4: 617 x 873). The orientation
    // does not enter, as in the Windows version.
    QSize reportPageSize() const;

    // Up to 31 bytes of Latin-1; longer names are cut so that a terminating zero remains.
    QString deviceName() const;
    void setDeviceName(const QString &name);
    QString formName() const;
    void setFormName(const QString &name);

    quint16 specVersion() const { return readUInt16(SpecVersionOffset); }
    quint16 driverVersion() const { return readUInt16(DriverVersionOffset); }
    quint16 recordSizeField() const { return readUInt16(SizeOffset); }
    quint16 driverExtraBytes() const { return readUInt16(DriverExtraOffset); }
    quint32 fields() const { return readUInt32(FieldsOffset); }
    void setFields(quint32 fields) { writeUInt32(FieldsOffset, fields); }

    // 1 portrait, 2 landscape.
    qint16 orientation() const { return readInt16(OrientationOffset); }
    void setOrientation(qint16 orientation) { writeInt16(OrientationOffset, orientation); }
    bool isLandscape() const { return orientation() == DMORIENT_LANDSCAPE; }

    qint16 paperSizeCode() const { return readInt16(PaperSizeOffset); }
    void setPaperSizeCode(qint16 code) { writeInt16(PaperSizeOffset, code); }
    qint16 paperLengthTenthsMm() const { return readInt16(PaperLengthOffset); }
    void setPaperLengthTenthsMm(qint16 length) { writeInt16(PaperLengthOffset, length); }
    qint16 paperWidthTenthsMm() const { return readInt16(PaperWidthOffset); }
    void setPaperWidthTenthsMm(qint16 width) { writeInt16(PaperWidthOffset, width); }
    // Percent.
    qint16 scalePercent() const { return readInt16(ScaleOffset); }
    void setScalePercent(qint16 percent) { writeInt16(ScaleOffset, percent); }
    qint16 copies() const { return readInt16(CopiesOffset); }
    void setCopies(qint16 copies) { writeInt16(CopiesOffset, copies); }
    qint16 defaultSource() const { return readInt16(DefaultSourceOffset); }
    // Dots per inch when positive, a quality code (-1 draft ... -4 high) when negative.
    qint16 printQuality() const { return readInt16(PrintQualityOffset); }
    qint16 colorMode() const { return readInt16(ColorOffset); }
    qint16 duplexMode() const { return readInt16(DuplexOffset); }
    qint16 yResolutionDpi() const { return readInt16(YResolutionOffset); }
    qint16 collate() const { return readInt16(CollateOffset); }

    friend bool operator==(const PrinterSettingsRecord &a, const PrinterSettingsRecord &b)
    {
        return a.m_bytes == b.m_bytes;
    }

private:
    quint16 readUInt16(int offset) const;
    qint16 readInt16(int offset) const { return qint16(readUInt16(offset)); }
    quint32 readUInt32(int offset) const;
    void writeUInt16(int offset, quint16 value);
    void writeInt16(int offset, qint16 value) { writeUInt16(offset, quint16(value)); }
    void writeUInt32(int offset, quint32 value);
    QString readText(int offset, int size) const;
    void writeText(int offset, int size, const QString &text);

    std::array<uchar, RecordSize> m_bytes{};
};

// The layout is the external format: every field follows its predecessor without gaps.
static_assert(PrinterSettingsRecord::SpecVersionOffset
              == PrinterSettingsRecord::DeviceNameOffset + PrinterSettingsRecord::DeviceNameSize);
static_assert(PrinterSettingsRecord::FieldsOffset == PrinterSettingsRecord::DriverExtraOffset + 2);
static_assert(PrinterSettingsRecord::OrientationOffset == PrinterSettingsRecord::FieldsOffset + 4);
static_assert(PrinterSettingsRecord::FormNameOffset == PrinterSettingsRecord::CollateOffset + 2);
static_assert(PrinterSettingsRecord::LogPixelsOffset
              == PrinterSettingsRecord::FormNameOffset + PrinterSettingsRecord::FormNameSize);
static_assert(PrinterSettingsRecord::BitsPerPelOffset
              == PrinterSettingsRecord::LogPixelsOffset + 2);
static_assert(PrinterSettingsRecord::RecordSize == PrinterSettingsRecord::PanningHeightOffset + 4);

QDebug operator<<(QDebug debug, const PrinterSettingsRecord &record);
