// PrinterSettingsRecord: explicit little-endian access to the device-mode bytes.
#include "printersettings.h"

#include <QPageSize>
#include <QtEndian>

#include <algorithm>
#include <cstring>

PrinterSettingsRecord::PrinterSettingsRecord()
{
    // Spec version and record size are written once here, so every record, including one fromBytes
    // overwrites only partly, starts with a valid header.
    writeUInt16(SpecVersionOffset, SpecVersion);
    writeUInt16(SizeOffset, RecordSize);
    // Flags mark orientation, paper size, length, width and copies as set for the driver.
    setFields(DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES);
    setOrientation(DMORIENT_PORTRAIT);
    setPaperSizeCode(DMPAPER_A4);
    setPaperLengthTenthsMm(2970);
    setPaperWidthTenthsMm(2100);
    setCopies(1);
}

PrinterSettingsRecord PrinterSettingsRecord::fromPageLayout(const QPageLayout &layout,
                                                            const QString &deviceName)
{
    PrinterSettingsRecord record;
    record.setDeviceName(deviceName);
    record.applyPageLayout(layout);
    return record;
}

void PrinterSettingsRecord::applyPageLayout(const QPageLayout &layout)
{
    setOrientation(layout.orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE
                                                                  : DMORIENT_PORTRAIT);
    const QPageSize pageSize = layout.pageSize();
    // A size Qt matched to no Windows paper is a user-defined size for the driver.
    const int code = pageSize.id() == QPageSize::Custom ? 0 : pageSize.windowsId();
    setPaperSizeCode(qint16(code > 0 ? code : DMPAPER_USER));
    // QPageSize is always portrait, like the record's width and length.
    const QSizeF millimetres = pageSize.size(QPageSize::Millimeter);
    // Clamping to 0..32767 keeps the tenths inside the signed 16-bit field.
    setPaperWidthTenthsMm(qint16(qBound(0, qRound(millimetres.width() * 10), 0x7FFF)));
    setPaperLengthTenthsMm(qint16(qBound(0, qRound(millimetres.height() * 10), 0x7FFF)));
    // Flags are added to the existing ones, so DM_COPIES and any others read from a file stay.
    setFields(fields() | DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH);
}

PrinterSettingsRecord PrinterSettingsRecord::fromBytes(const QByteArray &bytes)
{
    PrinterSettingsRecord record;
    // An empty block yields the default record; a 40-byte block replaces the device name and the
    // header words up to the driver-extra count, and the fields flags onward keep their defaults.
    const qsizetype count = std::min<qsizetype>(bytes.size(), RecordSize);
    std::memcpy(record.m_bytes.data(), bytes.constData(), size_t(count));
    return record;
}

QPageLayout PrinterSettingsRecord::toPageLayout() const
{
    const QPageLayout::Orientation pageOrientation
        = isLandscape() ? QPageLayout::Landscape : QPageLayout::Portrait;
    const int code = paperSizeCode();
    QPageSize pageSize;
    const QPageSize::PageSizeId id
        = code > 0 && code != DMPAPER_USER ? QPageSize::id(code) : QPageSize::Custom;
    if (id != QPageSize::Custom) {
        pageSize = QPageSize(id);
    } else if (paperWidthTenthsMm() > 0 && paperLengthTenthsMm() > 0) {
        // ExactMatch keeps the stored dimensions instead of snapping them to a nearby standard
        // size.
        pageSize = QPageSize(QSizeF(paperWidthTenthsMm() / 10.0, paperLengthTenthsMm() / 10.0),
                             QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    } else {
        pageSize = QPageSize(QPageSize::A4);
    }
    return QPageLayout(pageSize, pageOrientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QByteArray PrinterSettingsRecord::bytes() const
{
    return QByteArray(reinterpret_cast<const char *>(m_bytes.data()), RecordSize);
}

QSize PrinterSettingsRecord::reportPageSize() const
{
    // Widening to int first keeps the product from overflowing 16 bits (32767 * 5 needs 163835).
    // Example: Letter, 2159 x 2794, gives 635 x 821.
    return QSize(int(paperWidthTenthsMm()) * 5 / 17, int(paperLengthTenthsMm()) * 5 / 17);
}

QString PrinterSettingsRecord::deviceName() const
{
    return readText(DeviceNameOffset, DeviceNameSize);
}

void PrinterSettingsRecord::setDeviceName(const QString &name)
{
    writeText(DeviceNameOffset, DeviceNameSize, name);
}

QString PrinterSettingsRecord::formName() const
{
    return readText(FormNameOffset, FormNameSize);
}

void PrinterSettingsRecord::setFormName(const QString &name)
{
    writeText(FormNameOffset, FormNameSize, name);
}

// No bounds check: the offset plus the field's width must lie within RecordSize; the callers pass
// the Offset constants.
quint16 PrinterSettingsRecord::readUInt16(int offset) const
{
    return qFromLittleEndian<quint16>(m_bytes.data() + offset);
}

quint32 PrinterSettingsRecord::readUInt32(int offset) const
{
    return qFromLittleEndian<quint32>(m_bytes.data() + offset);
}

void PrinterSettingsRecord::writeUInt16(int offset, quint16 value)
{
    qToLittleEndian(value, m_bytes.data() + offset);
}

void PrinterSettingsRecord::writeUInt32(int offset, quint32 value)
{
    qToLittleEndian(value, m_bytes.data() + offset);
}

QString PrinterSettingsRecord::readText(int offset, int size) const
{
    const char *text = reinterpret_cast<const char *>(m_bytes.data() + offset);
    // A name may fill its whole field without a terminating zero.
    const qsizetype length = qstrnlen(text, size_t(size));
    return QString::fromLatin1(text, length);
}

void PrinterSettingsRecord::writeText(int offset, int size, const QString &text)
{
    // At most size - 1 bytes are kept so the last byte of the field stays zero; characters outside
    // Latin-1 become "?".
    const QByteArray latin1 = text.toLatin1().left(size - 1);
    // Zeroing the whole field first removes the tail of a longer earlier name.
    std::fill_n(m_bytes.data() + offset, size, uchar(0));
    std::memcpy(m_bytes.data() + offset, latin1.constData(), size_t(latin1.size()));
}

QDebug operator<<(QDebug debug, const PrinterSettingsRecord &record)
{
    // The saver restores the stream's spacing after nospace().
    QDebugStateSaver saver(debug);
    debug.nospace() << "PrinterSettingsRecord(" << record.deviceName() << ", paper "
                    << record.paperSizeCode() << ' ' << record.paperWidthTenthsMm() << 'x'
                    << record.paperLengthTenthsMm() << ", orientation " << record.orientation()
                    << ", copies " << record.copies() << ')';
    return debug;
}
