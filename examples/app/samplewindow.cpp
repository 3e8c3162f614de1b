/*
 * Wires the sample's handlers into a TQuillPreview and builds the main window around one current
 * report file. installSampleHandlers gives a preview the Total calculation and a before/after pair
 * of handlers that share one saved filter, so a filter put on the master table before a run is put
 * back after it. The window writes the bundled report into its own temporary directory when it is
 * built and keeps that path in m_reportFile until another file is opened. Each of its four buttons
 * runs through guarded, so an exception from the library becomes a warning box.
 */
#include "samplewindow.h"

#include "bundledreport.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <QuillReports/dataset.h>

void installSampleHandlers(TQuillPreview &preview, std::function<bool()> severalOnly)
{
    // Every calculated field is handed to BundledReport::calculate with the table of the current
    // record; the string argument is not touched.
    preview.OnCalculation
        = [](TField *field, QString &, TDataSet *table) { BundledReport::calculate(field, table); };
    // The master table is the report's own and is freed with it after a run from a file;
    // a report in memory (the designer's) gets its filter back afterwards.
    auto saved = std::make_shared<std::pair<QString, bool>>();
    // A null master or a false answer from severalOnly leaves the table alone; otherwise the old
    // filter text and flag go into the shared pair first.
    preview.OnBeforePreview = [severalOnly, saved](TDataSet *&master) {
        if (!master || !severalOnly())
            return;
        *saved = {master->Filter(), master->Filtered()};
        master->SetFilter(BundledReport::severalOfEachFilter());
        master->SetFiltered(true);
    };
    // This puts back the pair that OnBeforePreview saved, under the same two tests, so both
    // handlers must see the same master and the same answer.
    preview.OnAfterPreview = [severalOnly, saved](TDataSet *&master) {
        if (!master || !severalOnly())
            return;
        master->SetFilter(saved->first);
        master->SetFiltered(saved->second);
    };
}

SampleWindow::SampleWindow(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(tr("Quill Reports sample"));
    m_reports.SetPreview(&m_preview);
    // The lambda reads m_severalOnly only when a preview runs, so it can be installed before the
    // checkbox is created further down.
    installSampleHandlers(m_preview, [this] { return m_severalOnly->isChecked(); });
    QString error;
    // The file lives in m_bundleDir, which lasts as long as the window; on failure m_reportFile
    // stays empty and the window is still built.
    m_reportFile = BundledReport::write(m_bundleDir.path(), &error);
    if (m_reportFile.isEmpty())
        QMessageBox::warning(this, windowTitle(),
                             tr("The sample report was not written: %1").arg(error));

    auto *buttons = new QHBoxLayout;
    const std::pair<QString, void (SampleWindow::*)()> actions[] = {
        {tr("Open report..."), &SampleWindow::openReport},
        {tr("Preview"), &SampleWindow::preview},
        {tr("Print to PDF..."), &SampleWindow::printToPdf},
        {tr("Design"), &SampleWindow::design},
    };
    for (const auto &[caption, action] : actions) {
        auto *button = new QPushButton(caption);
        // Each click calls its member through the pointer from the table, inside guarded.
        connect(button, &QPushButton::clicked, this,
                [this, action] { guarded([this, action] { (this->*action)(); }); });
        buttons->addWidget(button);
    }
    m_reportName = new QLabel;
    m_severalOnly = new QCheckBox(tr("Several of each only (Qty > 1 on the master table)"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_reportName);
    layout->addWidget(m_severalOnly);
    layout->addLayout(buttons);
    showReportName();
}

void SampleWindow::openReport()
{
    const QString file = QFileDialog::getOpenFileName(this, tr("Open report"), QString(),
                                                      tr("Quill Reports (*.qlr *.QLR)"));
    if (file.isEmpty())
        return;
    m_reportFile = file;
    showReportName();
}

void SampleWindow::preview()
{
    // A name left from a print is cleared, and printToPdf clears its own after the run as well.
    m_preview.PrintFileName.clear();
    m_preview.PreviewFromFile(m_reportFile);
}

void SampleWindow::printToPdf()
{
    const QString file = QFileDialog::getSaveFileName(this, tr("Print to PDF"), QString(),
                                                      tr("PDF files (*.pdf)"));
    if (file.isEmpty())
        return;
    m_preview.PrintFileName = file;
    m_preview.PrintFromFile(m_reportFile);
    m_preview.PrintFileName.clear();
}

void SampleWindow::design()
{
    // m_reports was linked to m_preview in the constructor.
    m_reports.LoadReport(m_reportFile);
}

void SampleWindow::guarded(const std::function<void()> &work)
{
    try {
        work();
    } catch (const std::exception &error) {
        QMessageBox::warning(this, windowTitle(), QString::fromUtf8(error.what()));
    }
}

void SampleWindow::showReportName()
{
    // Only the file name part is shown, so the label reads "Report: " alone when writing the
    // bundled report failed.
    m_reportName->setText(tr("Report: %1").arg(QFileInfo(m_reportFile).fileName()));
}
