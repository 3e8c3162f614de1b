// TRunState: the state of the one report run in progress, shared by the run driver, band
// output, the detail walk and the calculation labels.
//
// ReportRun creates it afresh for every run. It holds no widget: the preview window's page
// canvas, the page it shows and its zoom are the window's own; the window reads the pages from
// here. Positions are pixels of
// the report at actual size.
#pragma once

#include "datetimeformat.h"
#include "pagestore.h"
#include "pstore.h"
#include "repconst.h"
#include "store.h"
#include "stringobjectlist.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class RunHost;
class TDataSet;
class TRepEdit;
class TRepLabel;
class TReportEditor;

struct TRunState {
    TReportEditor *RunReport = nullptr;
    // The host that started the run; gives the before, after and calculation callbacks.
    RunHost *Caller = nullptr;
    // Build, print every page and close, without browsing.
    bool PrintOnly = false;
    // Key of the master dataset in the report's table list.
    QString MasterName;
    // The dataset walked by the run; the before callback may replace it.
    TDataSet *MasterSet = nullptr;
    // Record count of the master dataset, taken when the tables are opened.
    int MasterCount = 0;
    // Master records walked so far.
    int MasterDone = 0;

    // The first band of each of these types in the report's child order; nullptr when none.
    TRepEdit *HeaderBand = nullptr;
    TRepEdit *FooterBand = nullptr;
    TRepEdit *SummaryBand = nullptr;
    TRepEdit *GroupHeaderBand = nullptr;
    TRepEdit *GroupFooterBand = nullptr;
    // Every DetailBand band in child order, each under the name "Detail Band"; the walk starts
    // from the first.
    TStringObjectList<TRepEdit> DetailBands;

    // Distance from the top of the page being built at which the next band goes.
    int CurY = 0;
    // Completed and stored pages.
    int PageCount = 0;
    // True until the first completed page has been handed to the host.
    bool FirstPagePending = false;
    // The user asked to stop building.
    bool Cancelled = false;
    // The run code; erNone when nothing went wrong.
    Errors ErrorCode = Errors::erNone;
    // Why each dataset that failed to open did not: "NAME: " and the data layer's message, which
    // names the database tried and the driver's reason. Shown with code erOpenTable.
    QStringList openFailures;
    // The datasets that failed to open. What fails later only because one of them is closed
    // (its fields, its walk) follows from that failure and is not reported again.
    QList<const TDataSet *> failedToOpen;
    // Group value of the current group.
    QString GroupKey;
    // Time of day the build began (a TDateTime fraction): every "Time" label shows it.
    TDateTime StartTime = 0;
    // The host computes calculated fields.
    bool CalcHandlerSet = false;

    // Items of the page being built; none until the first band of the page is printed.
    std::optional<TStore> PageItems;
    // Bands of the page being built.
    TPStore PageBands;
    // The completed pages in page order: page k's items and bands (Pages and PageBandLists).
    // A run that streams its pages to an output only counts them here (PageStore::setSink).
    PageStore Pages;
    // The pictures printed on the page being built (the build panel's visible images), in
    // print order; they become the page's picture items when it is stored.
    QList<PagePicture> buildPanelPictures;

    // Evaluation context of the calculation being computed.
    TRepLabel *EvalLabel = nullptr;
    TRepLabel *LastSumLabel = nullptr;
    int SumSlot = 0;
    int EvalTable = -1;
};
