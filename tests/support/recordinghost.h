// RecordingHost: the run host of the tests. It records every call a run makes, cancels when
// told to and answers with a fixed clock; it also keeps the ReportRun it drives, so that a test
// runs a report in one line and reads the pages, the error code and what the host heard:
//
//     RecordingHost host;
//     const PageStore &pages = host.runPages(builder.report());
//     QCOMPARE(host.messages, QStringList());
#pragma once

#include "editor.h"
#include "reportrun.h"
#include "runhost.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <functional>

class TDataSet;
class TField;

class RecordingHost : public RunHost {
public:
    QStringList messages;
    QStringList statusTexts;
    QList<int> storedPages;
    int firstPageReadyCalls = 0;
    int pagesStoredAtFirstPageReady = -1;
    int processEventsCalls = 0;
    int buildFinishedCalls = 0;
    int printAllCalls = 0;
    // isCancelled() answers true once processEvents() has been called this many times.
    int cancelAfterEvents = -1;
    std::function<void(TDataSet *&)> before;
    std::function<void(TDataSet *&)> after;
    std::function<void(TField *, TDataSet *)> calculation;
    QDateTime clock{QDate(2024, 3, 5), QTime(14, 7, 9)};

    // The run that runReport() and runPages() drive. Set a page sink or calculator options on
    // it before running; its pages, page count and error code are the last run's.
    ReportRun run;

    // Runs `report` with this host, from the master dataset that the report names.
    RunResult runReport(TReportEditor &report, bool printOnly = false)
    {
        return run.RunPrint(report.FMasterTable, report, *this, printOnly);
    }
    // The same, for the tests that only read the pages (kept in `run` until the next run).
    const PageStore &runPages(TReportEditor &report)
    {
        runReport(report);
        return run.pages();
    }

    void setStatusText(const QString &text) override { statusTexts.append(text); }
    void pageStored(int pageIndex) override { storedPages.append(pageIndex); }
    void firstPageReady() override
    {
        ++firstPageReadyCalls;
        pagesStoredAtFirstPageReady = int(storedPages.size());
    }
    void processEvents() override { ++processEventsCalls; }
    bool isCancelled() const override
    {
        return cancelAfterEvents >= 0 && processEventsCalls >= cancelAfterEvents;
    }
    void buildFinished() override { ++buildFinishedCalls; }
    void printAll() override { ++printAllCalls; }
    void showMessage(const QString &text) override { messages.append(text); }
    void beforePreview(TDataSet *&masterSet) override
    {
        if (before)
            before(masterSet);
    }
    void afterPreview(TDataSet *&masterSet) override
    {
        if (after)
            after(masterSet);
    }
    bool hasCalculationHandler() const override { return bool(calculation); }
    void calculate(TField *field, TDataSet *dataSet) override { calculation(field, dataSet); }
    QDateTime now() const override { return clock; }
};
