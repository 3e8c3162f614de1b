// The report file (".QLR"): writer and the two readers.
//
// Layout, all integers 32-bit signed little-endian, no padding:
//   version (23) | printer block length (156) | printer block | report stream ("TPF0")
//   | master index | last dataset index L | L + 1 x (master-source index, dataset stream)
//   | one 60-byte band settings record per band, in child order.
// The printer block carries no marker of its own: a reader tells it apart by the four bytes
// after the version, which are "TPF0" exactly when the block is absent. It is always written.
//
// These are library functions: the designer window and the preview component call them and
// show the messages with their own dialogs. Neither reader trusts a count or a length from the
// file: a damaged file ends in an error code, never in a crash, a hang or an allocation larger
// than the file.
#pragma once

#include "componentstreamer.h"
#include "editor.h"
#include "printersettings.h"
#include "repconst.h"

#include <QString>

#include <memory>

struct ReportFileResult {
    Errors code = Errors::erNone;
    // The report read, owned by the caller; after a failed load, what was read before the
    // failure (nullptr when the report stream itself could not be read).
    std::unique_ptr<TReportEditor> report;
    // What went wrong, for diagnostics: the cause and where in the file.
    QString detail;
    StreamReadDiagnostics diagnostics;
    int droppedDataSets = 0;

    // The load or save did not succeed: no report to use, or no file written. A report read
    // with a dataset dropped (erNoAlias) is a success with a message to show.
    bool failed() const { return code != Errors::erNone && code != Errors::erNoAlias; }
};

class QUILL_REPORTS_EXPORT ReportFile {
public:
    static constexpr qint32 FileVersion = 23;
    static constexpr qint32 OldestVersion = 20;

    // Closes every dataset and writes the report. The file is written beside the target under
    // a temporary name and moved over it only when complete and flushed, so a failed save
    // leaves the previous file as it was. erNone or erSaveFailed.
    static ReportFileResult Save(TReportEditor &report, const QString &fileName,
                                 const PrinterSettingsRecord &printer);

    // The bytes Save would write, without closing any dataset (a file never stores an open
    // one). The designer keeps these as its undo states. Throws std::exception when a
    // component cannot be written.
    static QByteArray toBytes(const TReportEditor &report, const PrinterSettingsRecord &printer);
    // LoadForDesigner on bytes that toBytes wrote.
    static ReportFileResult fromBytesForDesigner(const QByteArray &bytes,
                                                 PrinterSettingsRecord *printer);

    // The designer's reader. A version below 20 gives erWrongVersion and reads nothing more;
    // a dataset that cannot be created is dropped with erNoAlias and the rest goes on; any
    // other failure gives erLoadFailed with what was read so far. The printer block goes into
    // *printer keeping its device name (nullptr: the block is skipped). The model's handlers
    // are bound on success.
    static ReportFileResult LoadForDesigner(const QString &fileName,
                                            PrinterSettingsRecord *printer);

    // The preview component's reader: no version check, the printer block taken whole
    // (device name included), no handler bound; any failure gives erLoadFailed with what was
    // read so far.
    static ReportFileResult LoadForPreview(const QString &fileName, PrinterSettingsRecord *printer);

    // Binds what the file does not hold and the model owns: each band's FOnResized to the
    // report's EditResized, its FGridBitmap to the report's grid picture and its labels'
    // mouse, key and exit handlers to the band's routines; the report's
    // Enabled to not RepReadOnly; the grid redrawn at 10 x 10.
    static void BindModelHandlers(TReportEditor &report);
};
