// RunHost: what a report run needs from whoever started it and shows its result.
//
// The build (ReportRun) is a plain object that never opens a window. Everything the preview
// window, the command-line tool or a test wants to see or decide during a build crosses this
// interface: status texts, "a page is stored", "the first page can be shown", "let the user act"
// once per record walked and the cancel flag, the messages the run shows, the caller's before,
// after and calculation callbacks, and the clock. Every function has a harmless default, so a
// host overrides only what it shows.
//
// All calls come from the thread that runs the build, in build order. A handler that runs
// inside processEvents() may cancel the run or look at stored pages; it must not change the
// report or the datasets.
#pragma once

#include "quillglobal.h"

#include <QDateTime>
#include <QString>

class TDataSet;
class TField;

class QUILL_REPORTS_EXPORT RunHost {
public:
    virtual ~RunHost();

    // The build begins (the preview window shows its hourglass and, in print-only mode, its
    // "Building Report" cover).
    virtual void buildStarted(bool printOnly) { Q_UNUSED(printOnly); }
    // The datasets have been opened (the window hides its "Working..." sign).
    virtual void tablesOpened() { }
    // The status text: the walk's progress ("45.3%") and, after the walk, "Pages : N".
    virtual void setStatusText(const QString &text) { Q_UNUSED(text); }
    // Whether the host shows the walk's progress. The progress needs the master dataset's
    // record count, a query of its own that on a large table costs more than building the
    // first page; a host that shows no progress is spared it (no "45.3%" texts then).
    virtual bool showsProgress() const { return true; }
    // Page `pageIndex` (from 0) has been stored and can be drawn from now on.
    virtual void pageStored(int pageIndex) { Q_UNUSED(pageIndex); }
    // Page 0 is complete and should be shown now, while the rest is built. Called once per run.
    virtual void firstPageReady() { }
    // Called once per record walked, at every level of the walk: the window processes pending
    // input here (page buttons, Cancel).
    virtual void processEvents() { }
    // Polled right after processEvents(); true ends the walk after the record in hand.
    virtual bool isCancelled() const { return false; }
    // The build has finished; printing may be offered.
    virtual void buildFinished() { }
    // Print-only runs: print every page now (the print command), then close.
    virtual void printAll() { }

    // A message the run shows in a plain message box ("No Tables have been selected!", the
    // run's error code, an error that ended the build). The default hands it to Prompts.
    virtual void showMessage(const QString &text);

    // The caller's callbacks. The before callback may replace the master dataset; the after
    // callback gets the dataset the run walked.
    virtual void beforePreview(TDataSet *&masterSet) { Q_UNUSED(masterSet); }
    virtual void afterPreview(TDataSet *&masterSet) { Q_UNUSED(masterSet); }
    // Whether the caller computes calculated fields; only then is calculate() called.
    virtual bool hasCalculationHandler() const { return false; }
    // Asked to store the value of the calculated `field` for the current record of `dataSet`
    // (which is in edit state).
    virtual void calculate(TField *field, TDataSet *dataSet)
    {
        Q_UNUSED(field);
        Q_UNUSED(dataSet);
    }

    // The clock: today's date for "Date" labels and the time of day the build starts with.
    // Tests and reproducible renderings return a fixed moment.
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }
};
