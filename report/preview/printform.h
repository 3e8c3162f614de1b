// TPrintForm: the preview window. It hosts a report run (ReportRun), shows each page as soon as
// it is stored, lets the user page and zoom while the rest is built, and has the pages sent to
// the chosen output (PreviewOutput): the printer, a text file, a print file (PDF) or an Excel
// workbook.
//
// The build starts once the window is on screen (startBuild) and hands control to the window's
// event loop once per record walked, so the page buttons, the page number box, the zoom buttons
// and "Cancel Preview" work in the middle of a build. A close request during the build only ends
// the walk after the record in hand; the pages built so far stay viewable and the window closes
// on a later request.
//
// Zoom is the percentage by which the page canvas is shrunk: the canvas is the report's page at
// 100/Zoom of its size and is painted by PagePainter at that scale, so it is sharp at every
// zoom. Printing paints the pages at the printer's own resolution whatever the zoom.
//
// Controls and handlers are the window's own. Controls keep the names they have on the Windows
// form, as member and object names; every command is a QAction named after its handler
// ("ToolButton5Click" for "Next Page"), which the buttons and keys trigger and a test can
// trigger by name. The keys are PreviewKeys'.
//
// Around those controls the window works like today's document viewers: the title names the
// report, "of N" stands beside the page number box, the usual keys page, scroll and zoom,
// Ctrl + wheel zooms, the page is centred in the view, a thumbnail panel (F4) and a find bar
// (Ctrl+F) can be shown. A cancelled build says so in the status bar and in the title of what
// is exported from it.
#pragma once

#include "pagesearch.h"
#include "previewkeys.h"
#include "previewoutput.h"
#include "printersettings.h"
#include "prompts.h"
#include "reportrun.h"
#include "runhost.h"

#include <QDialog>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QStatusBar;
class QTimer;
class QToolButton;
class FindBar;
class TCanvasPanel;
class ThumbnailPanel;
class TReportEditor;

class TPrintForm : public QDialog, private RunHost {
    Q_OBJECT

public:
    // Runs `report` with the dataset its table list holds under `masterName` as the master.
    // `caller` gives the before, after and calculation callbacks and the clock (may be null).
    // The report must outlive the window and not change while it is open.
    TPrintForm(TReportEditor &report, const QString &masterName, RunHost *caller, bool printOnly,
               QWidget *parent = nullptr);
    ~TPrintForm() override;

    // The paper the pages are printed on (the report file's printer settings).
    void setPrinterSettings(const PrinterSettingsRecord &settings);
    // Not empty: the print command writes this file (PDF) instead of printing, for machines
    // without a printer and for headless runs.
    void setPrintFileName(const QString &fileName);
    // The report file the run comes from: it names the window and the exported files, which
    // are proposed in its folder. Without one the report's own name is used.
    void setReportFileName(const QString &fileName);
    QString documentTitle() const { return m_output.documentTitle(); }
    QString suggestedFileName(const QString &extension) const
    {
        return m_output.suggestedFileName(extension);
    }

    // The build, the window's activation: runs once, when the window is first shown. A test
    // that plays the user of the modal window starts it itself.
    void startBuild();

    // --- the run as the window shows it ---
    int Zoom() const { return m_zoom; }
    int ShowPage() const { return m_showPage; }
    int PageCount() const { return m_run.pageCount(); }
    bool Cancelled() const { return m_cancelled; }
    bool isBuilding() const { return m_building; }
    // True once the window was asked to close with a result (after the build).
    bool isClosed() const { return m_closed; }
    // True when the user stopped the build before its end: the last page is not the report's.
    bool buildWasCancelled() const { return m_buildCancelled; }
    // The shown page in percent of its actual size (100 * 100 / Zoom).
    int displayPercent() const;
    // The viewport the page is shown in, without the scroll bars the page needs at this zoom.
    QSize visibleViewSize() const;
    const ReportRun &Run() const { return m_run; }
    TReportEditor &Report() const { return m_report; }
    const PageSearch &pageSearch() const { return m_search; }
    bool thumbnailsVisible() const;

    // Esc: as "Cancel Preview".
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // --- handlers ---
    // The print command: sends the pages of the chosen range to the target in ComboBox1.
    void ToolButton1Click();
    // Print Setup: the print dialog with the range 0 .. PageCount.
    void SpeedButton1Click();
    void ToolButton3Click(); // First Page
    void ToolButton4Click(); // Prior Page
    void ToolButton5Click(); // Next Page
    void ToolButton6Click(); // Last Page
    // Cancel Preview and Close Preview: during the build, stop it after the record in hand;
    // afterwards, close the window.
    void ToolButton7Click();
    // The page number box changed: shows the page it names, clamped to the stored pages.
    void SpinEdit1Change();
    void SpinEdit1Enter();
    // Cancel while printing.
    void Button1Click();
    void Button2Click(); // Page Width
    void Button3Click(); // Page Fit
    void Button4Click(); // 100%
    // The form's keys, seen before its controls: runs the command the key stands for; true
    // when the key was used.
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers, const QString &text,
                     PreviewKeys::Focus focus);
    // "." pages forward, "," back, through the page number box.
    void FormKeyPress(QChar key);
    // Ctrl+F2: the memory sizes of the report and the window.
    void showMemorySizes();
    // In print-only mode, closes the window.
    void Timer1Timer();
    // Draws page `page` (from 0) on the canvas at the current zoom.
    void PreviewPage(int page);

    // One zoom step larger or smaller (Ctrl +/-, Ctrl + wheel).
    void zoomIn();
    void zoomOut();
    // Scrolls the view by a line or a column; at the end of a page it goes on to the next or
    // the previous page.
    void scrollLines(int steps);
    void scrollColumns(int steps);

    // Find: Ctrl+F shows the bar; findText searches every stored page from the shown one and
    // shows the first match; findNext and findPrevious wrap around.
    void showFindBar();
    void hideFindBar();
    void findText(const QString &text, Qt::CaseSensitivity sensitivity);
    void findNext();
    void findPrevious();

    // The thumbnail panel at the left (off at start; the panel is made when first shown).
    void setThumbnailsVisible(bool visible);

    // --- RunHost: the build's side ---
    void buildStarted(bool printOnly) override;
    void tablesOpened() override;
    void setStatusText(const QString &text) override;
    void pageStored(int pageIndex) override;
    void firstPageReady() override;
    void processEvents() override;
    bool isCancelled() const override { return m_cancelled; }
    void buildFinished() override;
    void printAll() override;
    void beforePreview(TDataSet *&masterSet) override;
    void afterPreview(TDataSet *&masterSet) override;
    bool hasCalculationHandler() const override;
    void calculate(TField *field, TDataSet *dataSet) override;
    QDateTime now() const override;

    void createControls();
    void createCommands();
    QAction *command(const char *handlerName) const;
    void arrangeControls();
    // Sizes the canvas to the page at 100/Zoom and the scroll area's contents around it.
    void applyZoom(int zoom);
    // The canvas at `percent` of the page's size (the zoom steps).
    void applyPercent(int percent);
    void resizeCanvas(double factor);
    void arrangeScrollContents();
    void setScrolling(bool on);
    void showPrintCover(bool on);
    void closeWithCancel();
    // The page box's maximum and "of N" follow the stored pages.
    void updatePageCount();
    void zoomToPercent(int percent);
    // The matches of the search on the shown page, the current one marked.
    void refreshHighlights();
    void showCurrentMatch();
    void showFindCount();
    PreviewKeys::Focus focusOf(const QObject *watched) const;
    // What the window shows while a print job runs: the cover over the page, "2 of 5", Cancel.
    PreviewOutput::PrintProgress printProgress();

    // --- controls ---
    QFrame *ToolBarPanel = nullptr;
    QToolButton *BitBtn1 = nullptr; // Print
    QToolButton *SpeedButton1 = nullptr; // Print Setup
    QToolButton *BitBtn3 = nullptr; // First Page
    QToolButton *BitBtn4 = nullptr; // Prior Page
    QToolButton *BitBtn5 = nullptr; // Next Page
    QToolButton *BitBtn6 = nullptr; // Last Page
    QToolButton *BitBtn7 = nullptr; // Cancel Preview
    QSpinBox *SpinEdit1 = nullptr; // Page Number
    QPushButton *Button2 = nullptr; // Page Width
    QPushButton *Button3 = nullptr; // Page Fit
    QPushButton *Button4 = nullptr; // 100%
    QToolButton *BitBtn2 = nullptr; // Close Preview
    QComboBox *ComboBox1 = nullptr; // output selector
    QLabel *Panel3 = nullptr; // "Working..."
    QScrollArea *ScrollBox1 = nullptr;
    QLabel *Panel1 = nullptr; // background behind the page; progress while printing
    QPushButton *Button1 = nullptr; // Cancel while printing
    QWidget *Panel2 = nullptr; // the build panel
    TCanvasPanel *PreviewPanel = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QTimer *Timer1 = nullptr;
    PrintDialogOptions PrintDialog1;
    QLabel *m_pageCountLabel = nullptr; // "of N" beside the page number box
    QToolButton *m_thumbnailsButton = nullptr;
    QToolButton *m_findButton = nullptr;
    FindBar *m_findBar = nullptr;
    ThumbnailPanel *m_thumbnailPanel = nullptr; // null until first shown
    QLabel *m_statusPanels[3] = {nullptr, nullptr, nullptr};
    QWidget *m_scrollContents = nullptr;

    TReportEditor &m_report;
    const QString m_masterName;
    RunHost *m_caller = nullptr;
    const bool m_printOnly;
    ReportRun m_run;
    PreviewOutput m_output;
    int m_zoom = 100;
    int m_showPage = 0;
    bool m_cancelled = false;
    bool m_building = false;
    bool m_started = false;
    bool m_printing = false;
    bool m_closed = false;
    bool m_buildCancelled = false;
    int m_stepPercent = 0; // the zoom step shown, 0 when Zoom says it
    PageSearch m_search;
};
