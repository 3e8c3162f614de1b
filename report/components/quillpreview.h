// TQuillPreview: the non-visual component through which an application runs reports — from a
// report file (PreviewFromFile, PrintFromFile) or from a report in memory (Preview, which the
// designer reaches through the report's DoPreview). It carries the three callbacks of a run
// and is the run's caller: the preview window asks it for them.
//
// Before a run, Preview lets the user filter the master dataset when the report asks for it
// (the filter wizard; the dataset's earlier filter is given back afterwards) and asks for the
// date of the first query that has parameters; cancelling that question runs nothing.
#pragma once

#include "component.h"
#include "printersettings.h"
#include "quillglobal.h"
#include "runhost.h"

#include <functional>

class TDataSet;
class TField;
class TReportEditor;

class QUILL_REPORTS_EXPORT TQuillPreview : public TComponent, public RunHost {
public:
    using PBeforePreview = std::function<void(TDataSet *&M)>;
    using PAfterPreview = std::function<void(TDataSet *&M)>;
    // Expected to store the value of the calculated field T for the current record of Table;
    // the Value it sets is not used.
    using POnCalculation = std::function<void(TField *T, QString &Value, TDataSet *Table)>;

    explicit TQuillPreview(TComponent *owner = nullptr);
    ~TQuillPreview() override;

    PBeforePreview OnBeforePreview;
    PAfterPreview OnAfterPreview;
    POnCalculation OnCalculation;

    // Reads the report file into a report owned by this component and runs it; the report is
    // freed afterwards. A missing file shows "File does not exist"; a failure while reading
    // shows "An error occured during loading" and what was read is still run.
    void PreviewFromFile(const QString &FileName);
    // PreviewFromFile with every page printed and the window closed by itself.
    void PrintFromFile(const QString &FileName);
    // Runs Report with its table list's dataset MasterName as the master.
    void Preview(const QString &MasterName, TReportEditor &Report, bool PrintOnly);
    // Asks for the date of the first query with parameters ("Enter Required Date"); false when
    // the user cancels.
    bool PromptQueryParams(TReportEditor &Report);

    bool CheckCalcAssigned() const { return bool(OnCalculation); }
    void DoBefore(TDataSet *&M);
    void DoAfter(TDataSet *&M);
    void SOnCalculation(TField *T, QString &Value, TDataSet *Table);

    // The print-only flag of the unit: set only while PrintFromFile runs.
    static bool PrintOnlyFlag();

    // Where print commands write when no printer is wanted (a PDF file); empty prints on the
    // printer. Not a published property: for headless use and tests.
    QString PrintFileName;
    // The file the next run's report comes from: it names the preview window and the files
    // exported from it. PreviewFromFile sets it; the designer sets it to the open report's file.
    QString ReportFileName;

    static const ClassInfo &staticClassInfo();
    const ClassInfo &classInfo() const override { return staticClassInfo(); }

    // RunHost: the run's callbacks.
    void beforePreview(TDataSet *&masterSet) override { DoBefore(masterSet); }
    void afterPreview(TDataSet *&masterSet) override { DoAfter(masterSet); }
    bool hasCalculationHandler() const override { return CheckCalcAssigned(); }
    void calculate(TField *field, TDataSet *dataSet) override;

private:
    PrinterSettingsRecord m_filePrinter;
};
