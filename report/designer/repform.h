// TRepForm: the designer window. One window, run modally, that holds the design surface
// ReportEditor1 inside a scroll area with two rulers, two tool bars and a main menu.
//
// Almost every editing command is handed to the design surface; the window owns the file
// commands (New, Load, Save, Save As, Quit) with their questions and the window caption, the
// in-place caption editor, the enabling of the selection-dependent tools, adding, deleting and
// reordering bands, the wiring of each band's notifications back to the window, the settings
// and history files, the timed backup, and the rulers and scroll bars.
//
// Controls, handlers and the window's state are private. Each menu item, tool button and button
// command is a QAction child named after its handler ("New1Click", "ToolButton4Click"), and each
// control carries its name on the form as objectName, so tests and the window's users find them
// by name. The source is split by concern: repform.cpp (building the window, life cycle, menus),
// repformfile.cpp (file commands, settings, history, backup), repformbands.cpp (bands, caption
// editor, selection), repformrulers.cpp (rulers and scrolling).
#pragma once

#include "designersettings.h"
#include "editor.h"
#include "printersettings.h"
#include "reporthistory.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class CaptionEdit;
class QAction;
class QComboBox;
class QFrame;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollBar;
class QStatusBar;
class QLabel;
class QWheelEvent;
class QTimer;
class QToolBar;
class QToolButton;
class RulerImage;
class TQuillPreview;

class TRepForm : public QDialog {
    Q_OBJECT

public:
    static constexpr char CaptionPrefix[] = "Quill Reports V0.20 : ";

    // FormCreate runs here. The window becomes the open designer window only through the entry
    // routines below, not by being made.
    explicit TRepForm(QWidget *parent = nullptr);
    // FormDestroy: writes the history.
    ~TRepForm() override;

    // The designer window that NewReportCreate or LoadReportFromFile is running; nullptr when
    // none is open. NewReport does nothing while one is open.
    static TRepForm *openWindow() { return RepForm; }

    // Opens `fileName` without the open dialog, as LoadReportFromFile and the history items do:
    // a missing file leaves the report on screen and makes the name its file for the next Save.
    void loadReport(const QString &fileName);

    // The zoom of the design surface in percent, ZoomSteps.front() to ZoomSteps.back().
    int zoomPercent() const { return m_zoomPercent; }
    static constexpr int ZoomSteps[] = {25, 33, 50, 67, 75, 100, 125, 150, 200, 300, 400};

    // The report's file; empty for a new report never saved.
    QString reportFileName() const { return RepFileName; }
    // The report has changes that are not in its file. The window's commands and the bands'
    // notifications keep the mark; code that changes the report behind the window's back sets it.
    bool isReportChanged() const { return RepChanged; }
    void setReportChanged(bool changed) { RepChanged = changed; }
    // A save or a load is under way; the backup waits for it.
    bool isBusy() const { return RepBusy; }
    // Minutes between two backups of a saved report; 0 backs up at every tick of the timer.
    quint8 backupMinutes() const { return BackTime; }
    const DesignerFiles::FileHistory &history() const { return m_history; }

    // "Panel" and the smallest number from 0 up that names no component of the surface.
    QString NewBandName() const;
    // The font families the font box offers, in its order.
    static QStringList fontFamilyNames();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void reject() override;

private:
    friend void NewReportCreate(TQuillPreview *Preview, TComponent *Owner);
    friend void LoadReportFromFile(const QString &FileName, TQuillPreview *Preview,
                                   TComponent *Owner);

    // Building the window.
    void buildMenu();
    void buildToolBars();
    void buildWorkArea();
    QAction *menuCommand(QMenu *menu, const char *handlerName, const QString &caption,
                         void (TRepForm::*handler)());
    QToolButton *addButton(QToolBar *bar, const char *name, const QString &hint,
                           const QString &icon, QAction *command);
    QToolButton *addButton(QToolBar *bar, const char *name, const QString &hint,
                           const QString &icon, const char *handlerName,
                           void (TRepForm::*handler)());

    // Life cycle.
    void FormCreate();
    void FormShow();
    // What the window does each time it becomes active: backup count and interval back to the
    // start, the settings file read again, the font list filled, RepChanged cleared.
    void FormActivate();
    void FormPaint();
    // The close rule: false keeps the window open (Cancel on the save question).
    bool FormClose();
    void FormDestroy();
    // The Delete key anywhere in the window deletes the selected labels; Key becomes 0.
    void FormKeyDown(quint16 &Key);

    // File menu and tool bar.
    void New1Click();
    void BitBtn1Click() { New1Click(); }
    void CreateFrom1Click();
    void Load1Click(QObject *Sender = nullptr);
    void BitBtn2Click();
    // A plain save asks for a name only when the report has none; Save As (Sender SaveAs1)
    // always asks.
    void Save1Click(QObject *Sender);
    void SaveAs1Click(QObject *Sender);
    void ToolButton4Click();
    void Quit1Click();
    void ToolButton2Click() { Quit1Click(); }

    // Edit menu.
    void Undo1Click();
    void Redo1Click();
    void Delete1Click();
    void Cut1Click();
    void Copy1Click();
    void Paste1Click();
    void SelectAll1Click();
    // Options and printing.
    void Report1Click();
    void Tables1Click();
    void Print1Click();
    void ToolButton9Click();
    void CheckReport1Click();
    void Precent1Click();
    void Currency1Click();
    void Fixed1Click();
    void General1Click();
    void DDMMYY1Click();
    void DDMMYYYY1Click();
    // Quick Format "Size to Fit": the selected labels as wide as their captions.
    void SizeToFit1Click();

    // View menu: the zoom of the design surface, one step of ZoomSteps up or down, or 100 %.
    void ZoomIn1Click();
    void ZoomOut1Click();
    void ActualSize1Click();

    // Tool bar 1.
    void eClick();
    void fClick();
    void gClick();
    void ToolButton5Click() { addLabelTool(tyCaption); }
    void ToolButton6Click() { addLabelTool(tyDBField); }
    void ToolButton8ClickToolButton8Click() { addLabelTool(tyPicture); }
    void aClick() { addLabelTool(tyDBPicture); }
    void ToolButton19Click() { addLabelTool(tyCalculation); }
    void BitBtn19Click() { addLabelTool(tySystem); }
    void ToolButton10Click();
    void ToolButton11Click();
    void ToolButton12Click();
    void ToolButton13Click();
    void ToolButton14Click();
    void ToolButton15Click();
    void ToolButton17Click();
    void ToolButton18Click();
    void ToolButton20Click();
    void BitBtn20Click();
    void BitBtn21Click();

    // Tool bar 2.
    void ComboBox1Change();
    void ComboBox2Change();
    void BitBtn9Click() { alignCaptions(taLeftJustify); }
    void BitBtn10Click() { alignCaptions(taCenter); }
    void BitBtn11Click() { alignCaptions(taRightJustify); }
    void BitBtn12Click();
    void BitBtn13Click() { setFontStyle(0); }
    void BitBtn14Click() { setFontStyle(1); }
    void BitBtn15Click() { setFontStyle(2); }
    void BitBtn16Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton7Click();

    // The in-place caption editor.
    void EndCaptionEdit();
    void FocusCurrentBand();
    void StartCaptionEdit(TRepEdit &band, TRepLabel &label);
    void Edit1KeyDown(quint16 &Key);
    void Edit1Exit();

    // Notifications from the bands.
    void ReportEditor1ComponentSelected(TComponent *Sender);
    void ReportEditor1Added(TComponent *Sender);
    void AfterPreview(TDataSet *&M);

    // Settings, history and backup.
    void UpDateMenus(const QString &Name);
    void HistOnClick(QAction *Sender);
    void Timer1Timer();
    // The settings file into the surface and BackTime; false when it was not read whole.
    bool readSettings();
    void writeSettings();

    void GetFontNames();
    // Shows or hides the band at the action's data (an index among the surface's controls).
    void SetMenus(QAction *Sender);
    void Button1Click();

    // Undo and redo (repformhistory.cpp).
    void buildHistory();
    // New and Load: no steps, the report as it is now is the clean state.
    void resetHistory();
    // Every command of the window that may change the report records what it changed.
    void recordCommands();
    // The change since the last step, if any, becomes the step `what`.
    void recordChange(const QString &what, ReportHistory::Merge merge = {});
    // Mouse and key events on the surface: what the user is doing, and a step once the
    // event has been handled.
    void noteSurfaceEvent(QWidget *target, QEvent *event);
    void scheduleSurfaceCheckpoint();
    void surfaceCheckpoint();
    bool isOnSurface(const QObject *object) const;
    QByteArray captureReport() const;
    void restoreReport(const QByteArray &state);
    void updateHistoryCommands();
    // Enables the arranging tools by the selection, without marking the report changed.
    void updateSelectionTools();
    // An arrow key without Shift or Ctrl moves the focused band's selection by one key step;
    // false when the key is not such a move.
    bool moveByPlainArrow(const QKeyEvent &event);

    // Rulers and scrolling.
    void drawRulers();
    void ScrollBar1Scroll(int ScrollPos);
    void ScrollBar2Scroll(int ScrollPos);
    // Moves the contents back by both scroll positions, both bars to 0 with maximum 100, both
    // rulers at their edges.
    void ResetScrolling();
    void Panel4Resize();
    void Panel5Resize();
    // The wheel over the work area scrolls it, with Shift (or a sideways wheel) horizontally;
    // with Ctrl it zooms, a step per notch.
    void scrollByWheel(const QWheelEvent &event);
    void zoomByWheel(const QWheelEvent &event);
    // Shows the surface at `percent` (kept within the steps' range): the rulers, the grid and
    // the scroll bars follow, the part of the report at the top left of the work area stays
    // there. The report itself does not change.
    void setZoomPercent(int percent);
    // The rulers as long as the surface they measure (at least their length on the form), their
    // marks drawn anew for the zoom.
    void fitRulers();

    // The status bar (repformstatus.cpp): the pointer's place on the report and the selection's
    // left, top, width and height, both in the rulers' unit, and the keys of the surface.
    void buildStatusBar();
    void showPointer(QPoint reportPosition);
    void showSelection();

    void setCaptionFile(const QString &fileName);
    // The surface the window shows from now on: the previous one is freed.
    void installReport(std::unique_ptr<TReportEditor> report, const QRect &bounds);
    // Keeps the report's grid picture to what the scroll box shows.
    void updateGridSurface();
    void bindBand(TRepEdit &band);
    void applyReadOnly();
    void addLabelTool(TTypes kind);
    void alignCaptions(TAlignment alignment);
    void setFontStyle(int kind);
    void layoutCommand(void (TReportEditor::*operation)());
    void alignComponents(TRepEdit::Edge edge);
    TRepEdit *focusedBand() const;
    void closeCaptionEditor(bool commit);

    // The window's state; there is never more than one designer window open.
    static TRepForm *RepForm;
    // The report's file; empty for a new report never saved.
    QString RepFileName;
    // A file to open without the open dialog (set by loadReport and the history items).
    QString LoadName;
    bool RepChanged = false;
    bool RepBusy = false;
    // The preview component handed over by the reports component; Print and Preview use it.
    TQuillPreview *RepPreview = nullptr;
    // Where the settings and history files live, with a trailing separator.
    QString AppDir;
    // Seconds counted towards the next backup, and the minutes between backups.
    int BackCount = 0;
    quint8 BackTime = 5;

    // The report shown: ReportEditor1 on the form.
    std::unique_ptr<TReportEditor> m_report;
    // The printer settings that Save writes and Load reads.
    PrinterSettingsRecord m_printer;
    DesignerFiles::FileHistory m_history;
    ReportHistory *m_undo = nullptr;
    // What the surface event in progress does, for the step it ends in.
    QString m_pendingChange;
    ReportHistory::Merge m_pendingMerge;
    // Key steps merge while no other step or press comes between them.
    int m_keyRun = 0;
    bool m_checkpointQueued = false;
    // The label a click has just added: its properties dialog may give it a longer caption,
    // and it is widened again once that is done.
    QPointer<TRepLabel> m_addedLabel;
    int m_addedMinimumWidth = 0;
    bool m_savingBackup = false;
    bool m_resettingHistory = false;
    bool m_activated = false;
    bool m_closingEditor = false;
    int m_verticalPosition = 0;
    int m_horizontalPosition = 0;
    int m_zoomPercent = 100;

    // Controls, by their names on the form.
    QMenuBar *MainMenu1;
    QAction *New1, *CreateFrom1, *Load2, *Save1, *SaveAs1, *ReportWizard1, *Quit1;
    QMenu *Load1;
    QAction *Undo1, *Redo1, *Delete1;
    QAction *Cut1, *Copy1, *Paste1, *SelectAll1;
    QAction *Report1, *Tables1, *Print1, *Preview1, *CheckReport1;
    QAction *Precent1, *Currency1, *Fixed1, *General1, *DDMMYY1, *DDMMYYYY1, *SizeToFit1;
    QAction *ZoomIn1, *ZoomOut1, *ActualSize1;
    QFrame *Panel1;
    QToolBar *ToolBar1;
    QToolBar *ToolBar2;
    QToolButton *BitBtn1, *BitBtn2, *BitBtn3, *SpeedButton1, *SpeedButton2, *SpeedButton3;
    QToolButton *BitBtn4, *BitBtn5, *BitBtn6, *BitBtn17, *BitBtn7, *BitBtn19, *BitBtn8;
    QToolButton *ToolButton10, *ToolButton11, *ToolButton12, *ToolButton13, *ToolButton14;
    QToolButton *ToolButton15, *ToolButton17, *ToolButton18, *ToolButton20, *BitBtn20;
    QToolButton *BitBtn21, *ToolButton2;
    QComboBox *ComboBox1;
    QComboBox *ComboBox2;
    QToolButton *BitBtn9, *BitBtn10, *BitBtn11, *BitBtn12, *BitBtn13, *BitBtn14, *BitBtn15;
    QToolButton *BitBtn16, *SpeedButton4, *SpeedButton5, *SpeedButton6, *SpeedButton7;
    QWidget *ScrollBox1;
    QPushButton *Button1;
    QFrame *Panel2;
    QFrame *Panel3;
    RulerImage *Image1;
    RulerImage *Image2;
    CaptionEdit *Edit1;
    QFrame *Panel4;
    QFrame *Panel5;
    QScrollBar *ScrollBar1;
    QScrollBar *ScrollBar2;
    QTimer *Timer1;
    QStatusBar *StatusBar1;
    QLabel *PointerLabel;
    QLabel *SelectionLabel;
    QLabel *KeysLabel;
    QLabel *ZoomLabel;
};

// Opens the designer on a new report and returns when it has closed; does nothing while a
// designer window is open. The window is parented to the application's active window; Owner
// (the reports component) is the component on whose behalf it runs.
void NewReportCreate(TQuillPreview *Preview, TComponent *Owner);
// Opens the designer on FileName (a missing file: an empty report under that name) and returns
// when it has closed.
void LoadReportFromFile(const QString &FileName, TQuillPreview *Preview, TComponent *Owner);
