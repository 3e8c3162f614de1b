// "Quill Reports Options": grid spacing, keyboard step, backup interval, the filter asked for
// before every print or preview, read-only, and the page size from the printer setup.
//
// ShowOptionsForm edits the report directly and BackTime, the designer's backup interval in
// minutes; the designer reads both afterwards.
#pragma once

#include "printersettings.h"

#include <QDialog>
#include <QSize>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TReportEditor;

namespace OpUnit {
// Minutes between two backups of the open report; 0 backs up at every tick.
extern quint8 BackTime;
} // namespace OpUnit

class TOpForm : public QDialog {
    Q_OBJECT

public:
    TOpForm(TReportEditor &report, PrinterSettingsRecord &printer, QWidget *parent = nullptr);

    // Takes the values; a grid or step value that is no integer shows the conversion message
    // and keeps the dialog open with the values taken before it.
    void Button1Click();
    void Button2Click();
    // The printer setup; confirmed, the report takes the page size at once (Done or Cancel).
    void Button3Click();

    // The backup interval the box stands for: 0 when empty, otherwise its text as a number
    // brought into 1..30 (text that is no number gives 1), as the box does on losing focus.
    static quint8 backTimeFromText(const QString &text);
    // The report size for a printer page of `pagePixels` printer pixels: times 5/17, cut.
    static QSize reportSizeForPage(QSize pagePixels);

    QLineEdit *Edit1;
    QLineEdit *Edit2;
    QLineEdit *Edit3;
    QLineEdit *Edit4;
    QSpinBox *SpinEdit1;
    QCheckBox *CheckBox1;
    QCheckBox *CheckBox2;
    QPushButton *Button1;
    QPushButton *Button2;
    QPushButton *Button3;

private:
    TReportEditor &m_report;
    PrinterSettingsRecord &m_printer;
};

// Shows the dialog for `report` and returns when it is closed. `printer` is the designer's
// printer settings, which Printer Setup changes.
void ShowOptionsForm(TReportEditor &report, PrinterSettingsRecord &printer,
                     QWidget *parent = nullptr);

// The "Create From..." form of the File menu, whose command stays disabled: its controls have
// no handlers.
class TCreateForm : public QDialog {
    Q_OBJECT

public:
    explicit TCreateForm(QWidget *parent = nullptr);
};
