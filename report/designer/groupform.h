// TGroupFor, "Goup Rules": picks the field whose change starts a new group under a group
// header band and, for a text field, the characters that are compared (from StartSize to
// StopSize).
//
// The dialog writes the band's Table, Field, StartSize and StopSize directly; a refused Done
// keeps what it stored before the refusal. A band whose Table is no entry of the report's table
// list, or a report without datasets, gets empty lists, and Done refuses it until a field is
// chosen. Controls carry their names on the form as objectNames; the button commands are QActions
// named after their handlers (Button1Click is Done).
#pragma once

#include <QCoreApplication>
#include <QDialog>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TDataSet;
class TRepEdit;
class TReportEditor;

class TGroupFor : public QDialog {
    // Its texts are translated under the class's own name (it needs no meta-object).
    Q_DECLARE_TR_FUNCTIONS(TGroupFor)

public:
    TGroupFor(TReportEditor *report, TRepEdit &band, QWidget *parent = nullptr);

    // True once Done or Cancel closed the dialog.
    bool isClosed() const { return m_closed; }

    // Esc is Cancel.
    void reject() override { Button2Click(); }
    void done(int result) override;

private:
    // --- handlers ---
    // Table clicked: lists its fields and selects the first.
    void ListBox1Click();
    // Field clicked: the character range is offered for a text field only.
    void ListBox2Click();
    void Button1Click();
    void Button2Click();

    void buildControls();
    void fill();
    void fillFields();
    TDataSet *selectedDataSet() const;
    bool selectedFieldIsText() const;

    // The report whose table list is offered (nullptr: none), and the band edited.
    TReportEditor *GroupReport;
    TRepEdit &GroupBand;
    bool m_filling = false; // the lists are being filled, not clicked
    bool m_closed = false;

    // --- controls ---
    QListWidget *ListBox1 = nullptr; // "Table"
    QListWidget *ListBox2 = nullptr; // "Field"
    QGroupBox *GroupBox1 = nullptr; // "Check Characters"
    QLineEdit *Edit1 = nullptr; // from
    QLineEdit *Edit2 = nullptr; // to
    QPushButton *Button1 = nullptr; // "Done"
    QPushButton *Button2 = nullptr; // "Cancel"
};

// Runs "Goup Rules" modally for `band` with the table list of `report` (nullptr: none).
void ShowGroupProps(TReportEditor *report, TRepEdit &band);
