// TFieldsForm, "Tables Fields": the persistent fields of one dataset (EditFields).
//
// The data fields come first, one per column, then the calculated and lookup fields in the
// order they were added. Opening the dialog (and each "Add Field") brings the list up to date:
// a column without its data field gets one, and fields that exist stay as they are, so opening
// the dialog twice makes no duplicates. The property panel shows the selected field read-only;
// only added fields can be deleted.
#pragma once

#include "stringobjectlist.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QWidget;
class TDataSet;

class TFieldsForm : public QDialog {
    Q_OBJECT

public:
    // Throws EDatabaseError when the dataset's columns cannot be read.
    TFieldsForm(TDataSet &dataSet, TStringObjectList<TDataSet> &tables, QWidget *parent = nullptr);

    // The number of leading data fields.
    int dataFieldCount() const { return m_dataFieldCount; }

private:
    // Makes the data fields, lists every field and selects the first. Throws EDatabaseError
    // when the dataset's columns cannot be read.
    void UpDateFields(TDataSet &dataSet);

    // Shows the selected field's properties.
    void ListBox1Click();
    void AddFieldClick();
    // Only a field after the data fields is deleted.
    void DeleteFieldClick();
    void DoneClick();

    QListWidget *ListBox1 = nullptr; // the dataset's fields
    QWidget *Panel1 = nullptr; // properties (disabled)
    QLineEdit *Edit1 = nullptr; // name
    QLineEdit *Edit2 = nullptr; // kind: "Calculated", "Data" or "Lookup"
    QComboBox *ComboBox1 = nullptr; // type
    QLineEdit *Edit3 = nullptr; // size
    QComboBox *ComboBox2 = nullptr; // lookup table
    QLineEdit *Edit4 = nullptr; // lookup key fields
    QLineEdit *Edit5 = nullptr; // key fields
    QComboBox *ComboBox3 = nullptr; // return field

    TDataSet &m_dataSet;
    TStringObjectList<TDataSet> &m_tables;
    int m_dataFieldCount = 0;
};

// Closes the dataset and shows "Tables Fields" for it; `tables` is the report's table list.
void EditFields(TDataSet &dataSet, TStringObjectList<TDataSet> &tables);
