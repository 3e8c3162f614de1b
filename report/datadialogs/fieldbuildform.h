// TFieldBuildForm, "Select Fields For Lookup Criteria": builds a list of field names joined by
// ";" from double clicks on a dataset's fields (BuildFields).
#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class TDataSet;

class TFieldBuildForm : public QDialog {
    Q_OBJECT

public:
    explicit TFieldBuildForm(TDataSet &dataSet, QWidget *parent = nullptr);

    // Shows the dialog modally; the names picked joined by ";", empty when cancelled.
    QString run();

    void reject() override { CancelClick(); }

private:
    // Appends ";" and the field's name to the text.
    void ListBox1DblClick();
    // Drops the first character (the ";" of the first pick) and closes.
    void DoneClick();
    // Empties the text and closes.
    void CancelClick();

    QListWidget *ListBox1 = nullptr; // the dataset's fields
    QLineEdit *Edit1 = nullptr; // the names built so far
    QString m_names; // what the dialog ended with
};

// Shows the dialog for `dataSet`; the names picked joined by ";" (empty when cancelled).
QString BuildFields(TDataSet &dataSet);
