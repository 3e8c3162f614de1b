// TCalcForm, "Build Formula": edits the formula of one calculation label (ShowCalcs).
//
// The user edits the shown form (ORDERS:AMOUNT * 2), built from the report's datasets, their
// fields and the function list; "Done" converts it to the stored form that the run evaluates
// (|AMOUNT@0|*2, FormulaNotation) and keeps the shown form as the label's caption. Field names
// are read through a private table and query of the form, so the report's own datasets are
// never opened, moved or closed by the dialog.
#pragma once

#include "stringobjectlist.h"

#include <QDialog>
#include <QHash>
#include <QStringList>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class TDataSet;
class TQuery;
class TRepLabel;
class TTable;

class TCalcForm : public QDialog {
    Q_OBJECT

public:
    // The function list, sorted, each entry inserted as written.
    static const QStringList &functionEntries();

    // `tables` is the report's table list (empty when the label has no report).
    TCalcForm(TRepLabel &label, const TStringObjectList<TDataSet> &tables,
              QWidget *parent = nullptr);
    ~TCalcForm() override;

    // Fills the field list and shows the dialog modally; "Done" has written the label when it
    // returns true.
    bool run();

    // The formula box converted to the stored form.
    QString storedFormula();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Fills the field list for the chosen dataset.
    void ComboBox1Change();
    // Ticks the hidden "Sum" from the label.
    void FormActivate();
    // Inserts KEY:FIELD at the caret.
    void ListBox1DblClick();
    // Enter in the field list: appends the stored reference of the selected field.
    void ListBox1EnterKey();
    // Inserts the function entry at the caret (the whole text when the box is empty).
    void ListBox2DblClick();
    // Converts, checks the brackets ("Invalid Expression") and writes the label.
    void DoneClick();
    void CancelClick();

    // The column names of the dataset at `position` of the table list, read through the
    // private table or query (remembered per position while the dialog is open). Throws
    // EDatabaseError when the dataset cannot be opened.
    QStringList fieldNamesOf(int position);
    QStringList keys() const;

    QComboBox *ComboBox1 = nullptr; // datasets
    QListWidget *ListBox1 = nullptr; // fields of the chosen dataset
    QListWidget *ListBox2 = nullptr; // functions
    QLineEdit *Edit1 = nullptr; // the formula, shown form
    QCheckBox *CheckBox1 = nullptr; // "Running Total"
    QGroupBox *GroupBox1 = nullptr; // " Extra " (hidden)
    QCheckBox *CheckBox2 = nullptr; // "Sum"
    QCheckBox *CheckBox3 = nullptr; // "Count" (hidden)
    QCheckBox *CheckBox4 = nullptr; // "Round" (hidden)

    TRepLabel &m_label;
    const TStringObjectList<TDataSet> &m_tables;
    std::unique_ptr<TTable> m_table;
    std::unique_ptr<TQuery> m_query;
    QHash<int, QStringList> m_fieldNames;
};

// Shows "Build Formula" for a calculation label of a report.
void ShowCalcs(TRepLabel &label);
