// "Quill Reports Options": grid spacing, keyboard step, backup interval, the filter asked for
// before every print or preview, read-only, and the page size from the printer setup.
//
// ShowOptionsForm edits the report directly (a refused Done keeps the values taken before the
// refusal, and a confirmed printer setup resizes the report at once) and returns the backup
// interval that Done took, which the designer keeps.
#pragma once

#include "printersettings.h"

#include <QDialog>
#include <QSize>

#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TReportEditor;

class TOpForm : public QDialog {
    Q_OBJECT

public:
    // The dialog for `report`, the designer's printer settings `printer` (which Printer Setup
    // changes) and its backup interval `backTime` in minutes.
    TOpForm(TReportEditor &report, PrinterSettingsRecord &printer, quint8 backTime,
            QWidget *parent = nullptr);

    // The backup interval the box stands for: 0 when empty, otherwise its text as a number
    // brought into 1..30 (text that is no number gives 1), as the box does on losing focus.
    static quint8 backTimeFromText(const QString &text);
    // The report size for a printer page of `pagePixels` printer pixels: times 5/17, cut.
    static QSize reportSizeForPage(QSize pagePixels);

private:
    friend std::optional<quint8> ShowOptionsForm(TReportEditor &report,
                                                 PrinterSettingsRecord &printer, quint8 backTime,
                                                 QWidget *parent);

    // Done: takes the values; a grid or step value that is no integer shows the conversion
    // message and keeps the dialog open with the values taken before it.
    void Button1Click();
    void Button2Click();
    // The printer setup; confirmed, the report takes the page size at once (Done or Cancel).
    void Button3Click();

    TReportEditor &OpReport;
    PrinterSettingsRecord &m_printer;
    // The interval Done took; nothing before Done.
    std::optional<quint8> m_backTime;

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
};

// Runs the dialog for `report` modally. Returns the backup interval in minutes when it was left
// with Done, nothing when it was cancelled.
std::optional<quint8> ShowOptionsForm(TReportEditor &report, PrinterSettingsRecord &printer,
                                      quint8 backTime, QWidget *parent = nullptr);

// The "Create From..." form of the File menu, whose command stays disabled: its controls have
// no handlers.
class TCreateForm : public QDialog {
    Q_OBJECT

public:
    explicit TCreateForm(QWidget *parent = nullptr);
};
