// The sample's main window: four buttons that open, preview, print and design reports
// through the preview component and the reports component of Quill Reports.
#pragma once

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>

#include <QuillReports/quillpreview.h>
#include <QuillReports/quillreports.h>

class QCheckBox;
class QLabel;

// Gives `preview` the sample's handlers: Total computed by the application, and the master
// table filtered to several of each while `severalOnly` answers true.
void installSampleHandlers(TQuillPreview &preview, std::function<bool()> severalOnly);

class SampleWindow : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(SampleWindow)

public:
    explicit SampleWindow(QWidget *parent = nullptr);

private:
    void openReport();
    void preview();
    void printToPdf();
    void design();
    // Runs a button's work; an exception from the library is shown, not fatal.
    void guarded(const std::function<void()> &work);
    void showReportName();

    TQuillPreview m_preview;
    TQuillReports m_reports;
    QTemporaryDir m_bundleDir;
    QString m_reportFile; // the bundled report until another is opened
    QLabel *m_reportName = nullptr;
    QCheckBox *m_severalOnly = nullptr;
};
