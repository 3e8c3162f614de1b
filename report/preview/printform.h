// TPrintForm: the preview window. It hosts a report run (ReportRun), shows each page as soon as
// it is stored, lets the user page and zoom while the rest is built, and sends the pages to the
// chosen output: the printer, a text file, a print file (PDF) or an Excel workbook.
//
// The build starts once the window is on screen (startBuild; tests call it directly) and hands
// control to the window's event loop once per record walked, so the page buttons, the page
// number box, the zoom buttons and "Cancel Preview" work in the middle of a build. A close
// request during the build only ends the walk after the record in hand; the pages built so far
// stay viewable and the window closes on a later request.
//
// Zoom is the percentage by which the page canvas is shrunk: the canvas is the report's page at
// 100/Zoom of its size and is painted by PagePainter at that scale, so it is sharp at every
// zoom. Printing paints the pages at the printer's own resolution whatever the zoom.
//
// Controls keep the names they have on the Windows form and the handlers are public, so tests
// drive the window without an event loop.
//
// Around those controls the window works like today's document viewers: the title names the
// report, "of N" stands beside the page number box, the usual keys page, scroll and zoom
// (viewerKeyDown), Ctrl + wheel zooms, the page is centred in the view, a thumbnail panel (F4)
// and a find bar (Ctrl+F) can be shown. A cancelled build says so in the status bar and in the
// title of what is exported from it.
#pragma once

#include "pageexport.h"
#include "pagesearch.h"
#include "printersettings.h"
#include "prompts.h"
#include "reportrun.h"
#include "runhost.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QPrinter;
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

class TPrintForm : public QDialog, public RunHost {
    Q_OBJECT

public:
    // The output selector's entries, in order.
    static const QStringList OutputTargets;

    // Runs `report` with the dataset its table list holds under `masterName` as the master.
    // `caller` gives the before, after and calculation callbacks and the clock (may be null).
    // The report must outlive the window and not change while it is open.
    TPrintForm(TReportEditor &report, const QString &masterName, RunHost *caller, bool printOnly,
               QWidget *parent = nullptr);
    ~TPrintForm() override;

    // The paper the pages are printed on (the report file's printer settings).
    void setPrinterSettings(const PrinterSettingsRecord &settings) { m_printerSettings = settings; }
    // The report file the run comes from: it names the window and the exported files, which
    // are proposed in its folder. Without one the report's own name is used.
    void setReportFileName(const QString &fileName);
    // The file's base name, else the report's name; may be empty.
    QString reportName() const;
    // The title of exported documents: the report's name, and that the build was cancelled.
    QString documentTitle() const;
    // The name proposed for an exported file with `extension`: REPORT.extension in the
    // report's folder.
    QString suggestedFileName(const QString &extension) const;

    // The zoom steps, in percent of the page's actual size, that Ctrl +/- and Ctrl + wheel go
    // through.
    static const QList<int> ZoomSteps;

    // --- state ---
    int Zoom() const { return m_zoom; }
    int ShowPage() const { return m_showPage; }
    int PageCount() const { return m_run.pageCount(); }
    bool Cancelled() const { return m_cancelled; }
    bool isBuilding() const { return m_building; }
    bool PrintOnly() const { return m_printOnly; }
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

    // --- handlers ---
    // The build (the window's activation); runs once.
    void startBuild();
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
    // "." pages forward, "," back; true when the key was used.
    bool FormKeyPress(QChar key);
    // Ctrl+F2 shows the memory sizes of the report and the window; true when the key was used.
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // The viewer's keys: PageDown, Space, PageUp, Backspace, Home, End, the arrows (scroll, and
    // page at the ends), Ctrl + and Ctrl - (zoom steps), Ctrl+0 (100%), Ctrl+F (find), F3 and
    // Shift+F3 (next and previous match), F4 (thumbnails). `inTextField` leaves the keys that
    // edit text to the field that has them. True when the key was used.
    bool viewerKeyDown(int key, Qt::KeyboardModifiers modifiers, bool inTextField = false);
    // One zoom step larger or smaller (Ctrl +/-, Ctrl + wheel).
    void zoomIn();
    void zoomOut();
    // Scrolls the view down (positive) or up by `steps` lines; at the end of a page it goes on
    // to the next or the previous page.
    void scrollLines(int steps);
    void scrollColumns(int steps);

    // Find: Ctrl+F shows the bar; findText searches every stored page from the shown one and
    // shows the first match; findNext and findPrevious wrap around.
    void showFindBar();
    void hideFindBar();
    void findText(const QString &text, Qt::CaseSensitivity sensitivity = Qt::CaseInsensitive);
    void findNext();
    void findPrevious();
    const PageSearch &pageSearch() const { return m_search; }

    // The thumbnail panel at the left (off at start; the panel is made when first shown).
    void setThumbnailsVisible(bool visible);
    bool thumbnailsVisible() const;

    // In print-only mode, closes the window.
    void Timer1Timer();
    // Draws page `page` (from 0) on the canvas at the current zoom.
    void PreviewPage(int page);

    // Prints pages onto `printer` (already set up: output, paper), first to last in order,
    // handing control to the event loop between pages; false when cancelled (the job is
    // aborted).
    bool printPages(QPrinter &printer, const QList<int> &pages);
    // The pages the print dialog's range selects: all, or first..last (last 0 means all).
    QList<int> pagesInPrintRange() const;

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
    QLabel *pageCountLabel = nullptr; // "of N" beside the page number box
    QToolButton *thumbnailsButton = nullptr;
    QToolButton *findButton = nullptr;
    FindBar *findBar = nullptr;
    ThumbnailPanel *thumbnailPanel = nullptr; // null until first shown
    QComboBox *ComboBox1 = nullptr; // output selector
    QLabel *Panel3 = nullptr; // "Working..."
    QScrollArea *ScrollBox1 = nullptr;
    QLabel *Panel1 = nullptr; // background behind the page; progress while printing
    QPushButton *Button1 = nullptr; // Cancel while printing
    QWidget *Panel2 = nullptr; // the build panel
    TCanvasPanel *PreviewPanel = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *StatusPanels[3] = {nullptr, nullptr, nullptr};
    QTimer *Timer1 = nullptr;
    PrintDialogOptions PrintDialog1;

    // --- RunHost ---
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

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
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

    // One entry of ComboBox1 run on `pages`; false when nothing was written (cancelled
    // dialog, cancelled printing or an error that was shown).
    bool printToPrinter(const QList<int> &pages, const QString &outputFileName);
    bool exportText(const QList<int> &pages);
    bool exportPrintFile(const QList<int> &pages);
    bool exportExcel(const QList<int> &pages);
    void tellSaved(const QString &fileName);
    std::optional<QString> askOutputFile(const QString &title, const QString &filter,
                                         const QString &extension);
    bool isTextField(const QObject *watched) const;
    PageRange rangeOf(const QList<int> &pages) const;

    TReportEditor &m_report;
    const QString m_masterName;
    RunHost *m_caller = nullptr;
    const bool m_printOnly;
    PrinterSettingsRecord m_printerSettings;
    ReportRun m_run;
    QWidget *m_scrollContents = nullptr;
    int m_zoom = 100;
    int m_showPage = 0;
    bool m_cancelled = false;
    bool m_building = false;
    bool m_started = false;
    bool m_printing = false;
    bool m_closed = false;
    bool m_buildCancelled = false;
    int m_stepPercent = 0; // the zoom step shown, 0 when Zoom says it
    QString m_reportFileName;
    PageSearch m_search;
};
