/*
 * Reads and writes the report file as one fixed sequence: version, printer block, the report's
 * component stream, dataset entries, then band settings records. ReportReader wraps a QIODevice
 * and turns every short read, over-long length or unreadable stream into a FileFormatError. load
 * catches that and reports it as an error code in ReportFileResult, keeping whatever report was
 * already built. On reading, readTablesAndBands creates the datasets, pairs them with new data
 * sources, links masters and copies band records. writeReport emits the same sequence, and the
 * public ReportFile calls are thin entry points onto these two paths.
 */
#include "reportfile.h"

#include "componentstream.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <QCoreApplication>
#include <memory>
#include <stdexcept>

namespace {

// A failure while reading or writing; the message names the item and the offset.
class FileFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void formatError(const QString &message)
{
    // Carried as UTF-8 through std::string; every catch site turns what() back into a QString.
    throw FileFormatError(message.toStdString());
}

class ReportReader {
public:
    explicit ReportReader(QIODevice &device) : m_device(device) { }

    // Used to bound every length and count from the file before anything is allocated or looped
    // over.
    qint64 remaining() const { return m_device.size() - m_device.pos(); }

    qint32 readInt(const char *what)
    {
        char bytes[4];
        // A short read, whether at the end of the file or from a device error, stops the load; the
        // offset reported is the position after the partial read.
        if (m_device.read(bytes, 4) != 4)
            formatError(
                QCoreApplication::translate("ReportFile", "The file ends before the %1 (offset %2)")
                    .arg(QLatin1StringView(what))
                    .arg(m_device.pos()));
        // The layout is little-endian, so the bytes 17 00 00 00 give 23 on any host.
        return qFromLittleEndian<qint32>(bytes);
    }

    QByteArray readBytes(qint64 count, const char *what)
    {
        // Checked before reading, so a damaged length such as 2147483647 with 200 bytes left fails
        // here instead of asking the device for it; a negative length fails too.
        if (count < 0 || count > remaining())
            formatError(QCoreApplication::translate(
                            "ReportFile", "The %1 (%2 bytes at offset %3) is longer than the file")
                            .arg(QLatin1StringView(what))
                            .arg(count)
                            .arg(m_device.pos()));
        return m_device.read(count);
    }

    // The printer block is present unless the next four bytes are the stream signature.
    void readPrinterBlock(PrinterSettingsRecord *printer, bool keepDeviceName)
    {
        // peek does not move the position, so when the block is absent the signature is still
        // there for the stream reader.
        if (m_device.peek(4) == QByteArrayLiteral("TPF0"))
            return;
        // The length is read and checked even when printer is null, so the device always ends up
        // past the block.
        const qint32 length = readInt("printer block length");
        const QByteArray block = readBytes(length, "printer block");
        if (!printer)
            return;
        QByteArray record = printer->bytes();
        // Only the overlap is copied: a shorter block leaves the rest of the current record as it
        // was, and extra bytes in a longer block are ignored.
        const qsizetype used = std::min<qsizetype>(block.size(), record.size());
        // The designer keeps the first DeviceNameSize bytes of the caller's record, so copying
        // starts after them; preview copies from byte 0.
        const int keptPrefix = keepDeviceName ? PrinterSettingsRecord::DeviceNameSize : 0;
        for (qsizetype i = keptPrefix; i < used; ++i)
            record[i] = block[i];
        *printer = PrinterSettingsRecord::fromBytes(record);
    }

    StreamObject readTree(const char *what)
    {
        StreamReadError error;
        // Reads one component tree from the current position and advances the device past it; on
        // failure it fills error with a message and offset.
        std::optional<StreamObject> tree = BinaryComponentReader::read(m_device, &error);
        if (!tree)
            formatError(
                QCoreApplication::translate("ReportFile", "The %1 cannot be read: %2 (offset %3)")
                    .arg(QLatin1StringView(what), error.message)
                    .arg(error.offset));
        return std::move(*tree);
    }

    std::unique_ptr<TReportEditor> readReport(StreamReadDiagnostics &diagnostics)
    {
        const StreamObject tree = readTree("report stream");
        // The root class must be registered and derive from TReportEditor, otherwise the
        // static_cast below would name the wrong type.
        if (!ClassRegistry::find(tree.className)
            || !ClassRegistry::find(tree.className)->inheritsFrom(TReportEditor::staticClassInfo()))
            formatError(QCoreApplication::translate("ReportFile",
                                                    "The report stream holds a %1, not a report")
                            .arg(tree.className));
        try {
            // The root is read without an owner, so the unique_ptr takes it; a streaming
            // EReadError is rethrown as FileFormatError so that load handles every failure alike.
            return std::unique_ptr<TReportEditor>(
                static_cast<TReportEditor *>(ComponentStreamer::read(tree, nullptr, &diagnostics)));
        } catch (const EReadError &error) {
            formatError(QString::fromStdString(error.what()));
        }
    }

private:
    QIODevice &m_device;
};

// The two paths differ in the version check, whether the printer device name is kept, whether a
// bad dataset is dropped or fatal, and whether handlers are bound.
enum class LoadPath { Designer, Preview };

// One dataset entry as the file numbers it.
struct DataSetEntry {
    // Position among the datasets as written; it differs from the position in the loaded list once
    // an earlier dataset has been dropped.
    int fileIndex;
    // A data-source index as written, or a negative value for no master.
    qint32 masterSourceIndex;
    TDataSet *dataSet;
};

TDataSet *createDataSet(const StreamObject &tree, TReportEditor &report,
                        StreamReadDiagnostics &diagnostics)
{
    // The report becomes the dataset's owner; the EReadError thrown for a non-dataset class is
    // caught by readTablesAndBands as a std::exception.
    const ClassInfo *info = ClassRegistry::find(tree.className);
    if (!info || !info->inheritsFrom(TDataSet::staticClassInfo()))
        throw EReadError(QCoreApplication::translate("ReportFile", "Class %1 is not a dataset")
                             .arg(tree.className)
                             .toStdString());
    return static_cast<TDataSet *>(ComponentStreamer::read(tree, &report, &diagnostics));
}

// A dataset's stream names other components of the report by reference (a lookup field's
// dataset, as "ReportEditor1.Customers" or "Customers"); its own stream cannot resolve them.
// Once every dataset exists they are looked up in the report. A master source is left to the
// master-source index, which decides the link whatever the stream says.
void resolveAcrossStreams(TReportEditor &report, StreamReadDiagnostics &diagnostics)
{
    QList<UnresolvedReference> remaining;
    for (const UnresolvedReference &reference : std::as_const(diagnostics.unresolvedReferences)) {
        // Master-source references are dropped from the list rather than kept as unresolved, since
        // readTablesAndBands sets that link from the index.
        if (reference.property->name.compare(u"MasterSource", Qt::CaseInsensitive) == 0)
            continue;
        QString name = reference.targetName;
        const qsizetype dot = name.indexOf(u'.');
        // With a report named ReportEditor1, "ReportEditor1.Customers" becomes "Customers"; a
        // leading dot (dot == 0) is not stripped.
        if (dot > 0 && name.left(dot).compare(report.Name(), Qt::CaseInsensitive) == 0)
            name = name.mid(dot + 1);
        // A name that still holds a dot names a component outside this report and stays
        // unresolved.
        TComponent *target = name.contains(u'.') ? nullptr : report.FindComponent(name);
        if (target)
            reference.property->set(*reference.component, QVariant::fromValue(target));
        else
            remaining.append(reference);
    }
    // Only references that no component of the report matched are left for the caller to report.
    diagnostics.unresolvedReferences = remaining;
}

// Reads the master index, the dataset entries and the band records into `report`, and pairs
// datasets with their data sources. Throws FileFormatError for anything that stops the load.
void readTablesAndBands(ReportReader &reader, TReportEditor &report, LoadPath path,
                        ReportFileResult &result)
{
    const qint32 masterIndex = reader.readInt("master index");
    // Each entry needs at least eight bytes, so with 80 bytes left at most 10 datasets fit and a
    // last index of 10 is rejected; -1 means none, and 64-bit sums keep a huge count from
    // wrapping.
    const qint32 lastIndex = reader.readInt("last dataset index");
    // Each entry takes at least its index and a stream signature.
    if (lastIndex < -1 || qint64(lastIndex) + 1 > reader.remaining() / 8)
        formatError(QCoreApplication::translate("ReportFile", "The file cannot hold %1 datasets")
                        .arg(qint64(lastIndex) + 1));

    QList<DataSetEntry> loaded;
    for (int i = 0; i <= lastIndex; ++i) {
        const qint32 masterSourceIndex = reader.readInt("master-source index");
        // Read outside the try: a stream that cannot be parsed ends the load on either path, and
        // only a failure to create the dataset is forgiven.
        const StreamObject tree = reader.readTree("dataset stream");
        try {
            TDataSet *dataSet = createDataSet(tree, report, result.diagnostics);
            loaded.append({i, masterSourceIndex, dataSet});
        } catch (const std::exception &error) {
            // Preview turns the failure into FileFormatError, so load ends with erLoadFailed.
            if (path == LoadPath::Preview)
                formatError(QString::fromStdString(error.what()));
            // The designer drops a dataset it cannot create and goes on without it.
            result.code = Errors::erNoAlias;
            ++result.droppedDataSets;
            result.detail = QString::fromStdString(error.what());
        }
    }

    // Data source i belongs to table-list entry i and is named "Source" + i. Indexes in the
    // file count the datasets as written; after a dropped dataset they are mapped onto the
    // datasets that remain, so links and the master table keep naming the datasets they named.
    const auto mapIndex = [&loaded](qint32 fileIndex) {
        // With datasets 0, 1 and 2 written and 1 dropped, the loaded fileIndexes are 0 and 2, so
        // mapIndex(2) is 1 and mapIndex(1) is -1.
        for (int i = 0; i < loaded.size(); ++i) {
            if (loaded.at(i).fileIndex == fileIndex)
                return i;
        }
        return -1;
    };
    // All sources are created first so that source i and table i share an index; the report is
    // their owner and they are named "Source0", "Source1" and so on.
    for (int i = 0; i < loaded.size(); ++i) {
        auto *source = new TDataSource(&report);
        source->SetName(QStringLiteral("Source%1").arg(i));
        report.FDataSources.Add(source->Name(), source);
    }
    for (int i = 0; i < loaded.size(); ++i) {
        TDataSet *dataSet = loaded.at(i).dataSet;
        report.FTables.Add(dataSet->Name(), dataSet);
        report.FDataSources.Objects(i)->SetDataSet(dataSet);
    }
    // Run only after every dataset and source is in the report, so FindComponent can reach all of
    // them.
    resolveAcrossStreams(report, result.diagnostics);
    for (const DataSetEntry &entry : std::as_const(loaded)) {
        // A dataset that cannot have a master keeps what its own stream set.
        if (!entry.dataSet->canHaveMaster())
            continue;
        // The index decides the link, whatever the dataset's own stream says.
        const int sourceIndex
            = entry.masterSourceIndex >= 0 ? mapIndex(entry.masterSourceIndex) : -1;
        // An index of -1, or one naming a dropped dataset, leaves the dataset without a master.
        entry.dataSet->SetMasterSource(sourceIndex >= 0 ? report.FDataSources.Objects(sourceIndex)
                                                        : nullptr);
    }

    // The file holds no band count: one record is read for each band the report stream created, in
    // Bands() order, and a file that ends early fails here.
    for (TRepEdit *band : report.Bands()) {
        const QByteArray record = reader.readBytes(TBandSettings::Size, "band settings record");
        band->FSettings = TBandSettings::fromBytes(record.constData());
    }

    // A master table that was dropped, or an index of -1, leaves FMasterTable empty.
    const int master = masterIndex >= 0 ? mapIndex(masterIndex) : -1;
    report.FMasterTable = master >= 0 ? report.FTables.Strings(master) : QString();
}

ReportFileResult load(QIODevice &file, PrinterSettingsRecord *printer, LoadPath path)
{
    ReportFileResult result;
    ReportReader reader(file);
    try {
        const qint32 version = reader.readInt("version");
        // Preview reads any version; the designer refuses older files before touching the rest.
        if (path == LoadPath::Designer && version < ReportFile::OldestVersion) {
            result.code = Errors::erWrongVersion;
            result.detail = QCoreApplication::translate("ReportFile", "Version %1").arg(version);
            // Returns with no report, having read only the version.
            return result;
        }
        reader.readPrinterBlock(printer, path == LoadPath::Designer);
        // Stored before the tables are read, so a later failure still returns the report built so
        // far.
        result.report = reader.readReport(result.diagnostics);
        readTablesAndBands(reader, *result.report, path, result);
    } catch (const std::exception &error) {
        result.code = Errors::erLoadFailed;
        result.detail = QString::fromStdString(error.what());
        // A partly read report gets an empty caption.
        if (result.report)
            result.report->SetCaption(QString());
        return result;
    }
    // Handlers are bound only after a successful designer load, a dropped dataset included.
    if (path == LoadPath::Designer)
        ReportFile::BindModelHandlers(*result.report);
    return result;
}

ReportFileResult load(const QString &fileName, PrinterSettingsRecord *printer, LoadPath path)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ReportFileResult result;
        result.code = Errors::erLoadFailed;
        // A file that cannot be opened gives erLoadFailed with Qt's reason and no report.
        result.detail = file.errorString();
        return result;
    }
    return load(file, printer, path);
}

void writeInt(QIODevice &device, qint32 value)
{
    char bytes[4];
    qToLittleEndian<qint32>(value, bytes);
    // A short write stops the save with the device's error text.
    if (device.write(bytes, 4) != 4)
        formatError(device.errorString());
}

void writeBytes(QIODevice &device, const QByteArray &bytes)
{
    if (device.write(bytes) != bytes.size())
        formatError(device.errorString());
}

// The index in the data-source list of the entry named like the table's master source.
qint32 masterSourceIndex(const TReportEditor &report, const TDataSet &dataSet)
{
    const TDataSource *source = dataSet.MasterSource();
    // -1 when the dataset cannot have a master or has none.
    if (!dataSet.canHaveMaster() || !source)
        return -1;
    // Found by name without regard to case; -1 when the source is not in the list.
    return report.FDataSources.IndexOf(source->Name());
}

// The whole file, version first; throws FileFormatError.
void writeReport(QIODevice &file, const TReportEditor &report, const PrinterSettingsRecord &printer)
{
    // The order here must match the order load reads in.
    writeInt(file, ReportFile::FileVersion);
    const QByteArray printerBlock = printer.bytes();
    // The block is always written with its length, so a reader never mistakes it for the stream
    // signature.
    writeInt(file, qint32(printerBlock.size()));
    writeBytes(file, printerBlock);
    if (!BinaryComponentWriter::write(file, ComponentStreamer::write(report)))
        formatError(file.errorString());
    // -1 when the master table is empty or not among the tables; the reader then leaves it empty.
    writeInt(file, report.FTables.IndexOf(report.FMasterTable));
    // Last index, not count: -1 for a report with no tables.
    writeInt(file, report.FTables.Count() - 1);
    for (int i = 0; i < report.FTables.Count(); ++i) {
        const TDataSet &dataSet = *report.FTables.Objects(i);
        writeInt(file, masterSourceIndex(report, dataSet));
        if (!BinaryComponentWriter::write(file, ComponentStreamer::write(dataSet)))
            formatError(file.errorString());
    }
    // Band records go in the same Bands() order the reader uses to assign them.
    for (const TRepEdit *band : report.Bands())
        writeBytes(file, band->FSettings.toBytes());
}

} // namespace

ReportFileResult ReportFile::Save(TReportEditor &report, const QString &fileName,
                                  const PrinterSettingsRecord &printer)
{
    ReportFileResult result;
    // Each table is closed in turn and any exception is swallowed, so one table failing to close
    // does not stop the others or the save.
    for (int i = 0; i < report.FTables.Count(); ++i) {
        try {
            report.FTables.Objects(i)->Close();
        } catch (...) {
            // Closing is only a precaution: the file stores no open state.
        }
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit.
    QSaveFile file(fileName);
    try {
        if (!file.open(QIODevice::WriteOnly))
            formatError(file.errorString());
        writeReport(file, report, printer);
        if (!file.commit())
            formatError(file.errorString());
    } catch (const std::exception &error) {
        // Discards the temporary file, so the target keeps its previous contents.
        file.cancelWriting();
        result.code = Errors::erSaveFailed;
        result.detail = QString::fromStdString(error.what());
    }
    return result;
}

QByteArray ReportFile::toBytes(const TReportEditor &report, const PrinterSettingsRecord &printer)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // Exceptions from writeReport reach the caller of toBytes; nothing here catches them.
    buffer.open(QIODevice::WriteOnly);
    writeReport(buffer, report, printer);
    return bytes;
}

ReportFileResult ReportFile::fromBytesForDesigner(const QByteArray &bytes,
                                                  PrinterSettingsRecord *printer)
{
    QBuffer buffer;
    // The buffer copies the bytes, so the caller's array is never written to.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return load(buffer, printer, LoadPath::Designer);
}

ReportFileResult ReportFile::LoadForDesigner(const QString &fileName,
                                             PrinterSettingsRecord *printer)
{
    return load(fileName, printer, LoadPath::Designer);
}

ReportFileResult ReportFile::LoadForPreview(const QString &fileName, PrinterSettingsRecord *printer)
{
    return load(fileName, printer, LoadPath::Preview);
}

void ReportFile::BindModelHandlers(TReportEditor &report)
{
    // The report is disabled for a read-only report.
    report.SetEnabled(!report.RepReadOnly);
    for (TRepEdit *band : report.Bands()) {
        band->FOnResized = [&report](TComponent *) { report.EditResized(); };
        band->FGridBitmap = &report.FGridBitmap;
        band->BindLabels();
    }
    // Redraws the grid picture the bands were just given.
    report.ResizeGrid(10, 10);
}
