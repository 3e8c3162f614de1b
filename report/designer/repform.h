// TRepForm: the designer window. One window, run modally, that holds the design surface
// ReportEditor1 inside a scroll area with two rulers, two tool bars and a main menu.
//
// Almost every editing command is handed to the design surface; the window owns the file
// commands (New, Load, Save, Save As, Quit) with their questions and the window caption, the
// in-place caption editor, the enabling of the selection-dependent tools, adding, deleting and
// reordering bands, the wiring of each band's notifications back to the window, the settings
// and history files, the timed backup, and the rulers and scroll bars.
//
// The window state lives in the unit variables below: there is never more than one designer
// window. Every handler is public so that tests drive the window without an event loop; the
// source is split by concern: repform.cpp (building the window, life cycle, menus),
// repformfile.cpp (file commands, settings, history, backup), repformbands.cpp (bands, caption
// editor, selection), repformrulers.cpp (rulers and scrolling).
#pragma once

#include "designersettings.h"
#include "editor.h"
#include "printersettings.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>

#include <memory>

class QAction;
class QComboBox;
class QFrame;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollBar;
class QTimer;
class QToolBar;
class QToolButton;
class TQuillPreview;
class TRepForm;

namespace RepUnit {
// The open designer window; nullptr when none is open.
extern TRepForm *RepForm;
// The report's file; empty for a new report never saved.
extern QString RepFileName;
// A file to open without the open dialog (set by LoadReportFromFile and the history items).
extern QString LoadName;
// The report has changes that are not saved.
extern bool RepChanged;
// A save or a load is under way; the backup waits.
extern bool RepBusy;
// The preview component handed over by the reports component; Print and Preview use it.
extern TQuillPreview *RepPreview;
// Where the settings and history files live, with a trailing separator.
extern QString AppDir;
// Seconds counted towards the next backup.
extern int BackCount;
} // namespace RepUnit

// A picture that keeps what is drawn on it, as the rulers' pictures do.
class RulerImage : public QWidget {
public:
    using QWidget::QWidget;
    QImage image;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

// The in-place caption editor: reports Enter, Esc and leaving to the window.
class CaptionEdit : public QLineEdit {
public:
    explicit CaptionEdit(TRepForm &form, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    TRepForm &m_form;
};

class TRepForm : public QDialog {
    Q_OBJECT

public:
    static constexpr char CaptionPrefix[] = "Quill Reports V0.20 : ";

    // FormCreate runs here. The window is the one designer window: RepForm is set by the entry
    // routines, not by the constructor.
    explicit TRepForm(QWidget *parent = nullptr);
    // FormDestroy: writes the history, empties RepFileName.
    ~TRepForm() override;

    TReportEditor *ReportEditor1() const { return m_report.get(); }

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
    void Save1Click(QObject *Sender);
    void SaveAs1Click(QObject *Sender);
    void ToolButton4Click();
    void Quit1Click();
    void ToolButton2Click() { Quit1Click(); }

    // Edit menu.
    void Cut1Click();
    void Copy1Click();
    void Paste1Click();
    void SelectAll1Click();
    // Options and printing.
    void Report1Click();
    void Tables1Click();
    void Print1Click();
    void ToolButton9Click();
    void Precent1Click();
    void Currency1Click();
    void Fixed1Click();
    void General1Click();
    void DDMMYY1Click();
    void DDMMYYYY1Click();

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

    // "Panel" and the smallest number from 0 up that names no component of the surface.
    QString NewBandName() const;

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
    const DesignerFiles::FileHistory &history() const { return m_history; }

    void GetFontNames();
    // The font families the font box offers, in its order.
    static QStringList fontFamilyNames();
    // Shows or hides the band at the action's data (an index among the surface's controls).
    void SetMenus(QAction *Sender);
    void Button1Click();

    // Rulers and scrolling.
    void drawRulers();
    void ScrollBar1Scroll(int ScrollPos);
    void ScrollBar2Scroll(int ScrollPos);
    // Moves the contents back by both scroll positions, both bars to 0 with maximum 100, both
    // rulers at their edges.
    void ResetScrolling();
    void Panel4Resize();
    void Panel5Resize();

    // The printer settings that Save writes and Load reads.
    PrinterSettingsRecord &printerSettings() { return m_printer; }

    // Controls, by their names on the form.
    QMenuBar *MainMenu1;
    QAction *New1, *CreateFrom1, *Load2, *Save1, *SaveAs1, *ReportWizard1, *Quit1;
    QMenu *Load1;
    QAction *Cut1, *Copy1, *Paste1, *SelectAll1;
    QAction *Report1, *Tables1, *Print1, *Preview1;
    QAction *Precent1, *Currency1, *Fixed1, *General1, *DDMMYY1, *DDMMYYYY1;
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

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void reject() override;

private:
    void buildMenu();
    void buildToolBars();
    void buildWorkArea();
    QToolButton *addButton(QToolBar *bar, const char *name, const QString &hint,
                           const QString &icon, void (TRepForm::*handler)());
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

    std::unique_ptr<TReportEditor> m_report;
    PrinterSettingsRecord m_printer;
    DesignerFiles::FileHistory m_history;
    bool m_activated = false;
    bool m_closingEditor = false;
    int m_verticalPosition = 0;
    int m_horizontalPosition = 0;
};

// Opens the designer on a new report and returns when it has closed; does nothing while a
// designer window is open. The window is parented to the application's active window; Owner
// (the reports component) is the component on whose behalf it runs.
void NewReportCreate(TQuillPreview *Preview, TComponent *Owner);
// Opens the designer on FileName (a missing file: an empty report under that name) and returns
// when it has closed.
void LoadReportFromFile(const QString &FileName, TQuillPreview *Preview, TComponent *Owner);
