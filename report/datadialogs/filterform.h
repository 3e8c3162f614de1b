// TFilterForm, the "Filter Wizard": builds a filter text from conditions, applies it to a
// dataset and keeps named filters in the filter file (Execute).
//
// A condition is [FIELD] operator 'value'. A quote inside the value is doubled, so that every
// condition the wizard writes reads back as the value typed. Conditions and the connectives
// " AND ", " OR " and " NOT " are appended to the "Filter" box in the order of the clicks; the
// box can also be edited by hand.
#pragma once

#include <QDialog>
#include <QStringList>

class QAction;
class QComboBox;
class QLineEdit;
class TDataSet;

class TFilterForm : public QDialog {
    Q_OBJECT

public:
    static const QStringList Operators;

    // `filterList` is the filter file's lines; the wizard appends saved filters to it.
    TFilterForm(TDataSet &dataSet, QStringList &filterList, QWidget *parent = nullptr);

    // The condition made of the chosen field, operator and value.
    QString currentCondition() const;

    void reject() override { CancelClick(); }

private:
    void AddConditionClick();
    void AndClick();
    void OrClick();
    void NotClick();
    void ClearFilterClick();
    // Applies the filter; "Invalid Filter" keeps the wizard open.
    void DoneClick();
    void SaveFilterClick();
    void LoadFilterClick();
    // Closes the wizard; the dataset gets back the filter it had when the wizard opened.
    void CancelClick();
    void DeleteFilterClick();

    // Appends the current condition when a value is given and the box does not hold it yet.
    void appendCurrentCondition();
    void append(const QString &text);

    QComboBox *FieldBox = nullptr; // "Field"
    QComboBox *OperatorBox = nullptr;
    QLineEdit *ValueEdit = nullptr; // "Value"
    QLineEdit *FilterEdit = nullptr; // "Filter"
    QAction *m_loadFilter = nullptr; // the "Load Filter" command

    TDataSet &m_dataSet;
    QStringList &m_filterList;
    const QString m_entryFilter;
    const bool m_entryFiltered;
};

// Runs the wizard modally on `dataSet` with the filter file `fileName`; does nothing without a
// dataset or a file name. The filter file is written when the wizard closes, also when nothing
// changed; the dataset is left closed with the filter the wizard applied (filtering off when
// that filter is empty).
void Execute(TDataSet *dataSet, const QString &fileName);
