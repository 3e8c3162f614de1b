// RunPrint: the single entry of a run with a window. It opens the preview window (TPrintForm)
// modally; the build runs once the window is on screen, and RunPrint returns when the window
// has closed, with the run's pages freed.
#pragma once

#include "printersettings.h"

#include <QString>

class RunHost;
class TReportEditor;

struct PreviewOptions {
    // The paper the pages are printed on (the report file's printer settings).
    PrinterSettingsRecord printer;
    // Not empty: the print command writes this file (PDF) instead of printing, for machines
    // without a printer and for headless runs.
    QString printFileName;
    // The report file the run comes from (names the window and the exported files); may be
    // empty for a report that was never saved.
    QString reportFileName;
};

// Runs `Report` with its table list's dataset `MasterName` as the master. An empty MasterName
// shows "No Tables have been selected!" and opens nothing. `Caller` gives the callbacks (may be
// null). With PrintOnly every page is printed and the window closes by itself.
void RunPrint(const QString &MasterName, TReportEditor &Report, RunHost *Caller, bool PrintOnly,
              const PreviewOptions &options = {});
