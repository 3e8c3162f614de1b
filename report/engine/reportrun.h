// ReportRun: runs a report over its datasets and keeps the pages it built.
//
// RunPrint is the single entry of a run. It checks that the report names a master dataset,
// then builds: it resets every band's totals, lets the host replace the master dataset, finds
// the bands by type, opens the datasets, prints the header and the group header, walks the
// master dataset (DetailWalker), prints the group footer, the summary and the last page
// footer, stores the last page and closes the datasets. Everything the host sees or decides
// crosses RunHost; nothing here opens a window, so the preview window, the command-line tool
// and the tests drive the same build.
//
// Failures follow the run's error code (Errors): a dataset that does not open or close, a
// missing detail band, a child band without a table are recorded and the build goes on; a
// dataset that does not open also keeps why (the database tried and the driver's reason). When
// the walk fails, the code's message is shown with that reason (or, when no code was recorded,
// the error's own message); a table that failed to close is reported once after the datasets
// are closed. Tables that failed to open are reported once, also when the walk ran without
// them, and what fails only because one of them is closed (its fields, its walk) is not
// reported at all: the first cause is the message. A detail table that failed to open prints
// nothing. An error outside the walk (in a band printed before or after it) ends the build
// with its message shown, after the tables that failed to open; the pages stored so far stay
// available.
//
// One ReportRun runs one report at a time; a new RunPrint starts from a clean state and
// replaces the previous run's pages.
#pragma once

#include "bandprinter.h"
#include "detailwalker.h"
#include "labelcalculator.h"
#include "runstate.h"

#include <QString>

class RunHost;
class TReportEditor;

enum class RunResult {
    Built, // the build ran to its end; ErrorCode and the messages shown say how well
    NoTables, // no master dataset is named: "No Tables have been selected!", nothing built
    BuildFailed, // an error outside the walk ended the build; its message was shown
};

class ReportRun {
public:
    ReportRun();
    ~ReportRun();

    ReportRun(const ReportRun &) = delete;
    ReportRun &operator=(const ReportRun &) = delete;

    // Runs `report` with the dataset that its table list holds under `masterName` as the master
    // (the report's FMasterTable). Returns when the build is over; the pages stay here until
    // the next run. With `printOnly` the host is asked to print all pages at the end.
    RunResult RunPrint(const QString &masterName, TReportEditor &report, RunHost &caller,
                       bool printOnly = false);

    // Completed pages go to `sink` instead of staying in pages() (not owned; nullptr: kept).
    // Holds for the following runs.
    void setPageSink(PageSink *sink) { m_pageSink = sink; }

    // Ends the walk after the record in hand (for hosts that hold the run); the build then
    // finishes its last steps.
    void cancel() { m_state.Cancelled = true; }

    const TRunState &state() const { return m_state; }
    const PageStore &pages() const { return m_state.Pages; }
    int pageCount() const { return m_state.PageCount; }
    Errors errorCode() const { return m_state.ErrorCode; }
    // The walk or the build ended with an error before any page was completed: the pages hold
    // none of the report's data.
    bool failedBeforeFirstPage() const { return m_failedBeforeFirstPage; }

    LabelCalculator &calculator() { return m_calculator; }

private:
    // The build, in its fixed order of steps.
    void FormActivate();
    // Opens every dataset of the table list; one that fails sets error code 4.
    void OpenRunTables();
    // Closes every dataset of the table list; one that fails sets error code 5. False when
    // any failed.
    bool CloseRunTables();
    void closeRunTablesAndReport();
    // The run code's message; for erOpenTable followed by why each table did not open.
    QString codeMessage() const;
    QString openFailureMessage() const;
    // The run code's message; the tables that failed to open are told once per run.
    void showCodeMessage();
    void showOpenFailuresOnce();
    void showBuildFailure(const QString &error);
    void noteFailure();
    // Whether `error` only says that a dataset that failed to open is closed.
    bool followsFromOpenFailure(const std::exception &error) const;
    // Records erConnectionLost when `error` is a lost connection; true then.
    bool noteLostConnection(const std::exception &error);
    void walkMaster();

    TRunState m_state;
    LabelCalculator m_calculator;
    BandPrinter m_printer;
    DetailWalker m_walker;
    bool m_closeFailureShown = false;
    bool m_openFailuresShown = false;
    bool m_failedBeforeFirstPage = false;
    PageSink *m_pageSink = nullptr;
};
