// TAddFieldForm, "Add Field": defines a calculated or lookup field of a dataset (AddField).
//
// The new field becomes the dataset's last persistent field. A lookup field names another
// dataset of the report ("Lookup Table"), the fields of that dataset to match ("Lookup
// Fields"), its own dataset's fields that supply the values ("Key Fields") and the field of the
// lookup dataset that it shows ("Return Field"); the "..." buttons build the name lists.
#pragma once

#include "stringobjectlist.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;
class TDataSet;
class TField;

class TAddFieldForm : public QDialog {
    Q_OBJECT

public:
    TAddFieldForm(TDataSet &dataSet, const TStringObjectList<TDataSet> &tables,
                  const QStringList &fieldNames, QWidget *parent = nullptr);

    // Shows the dialog modally; the field "Done" added (owned by the dataset), nullptr when
    // nothing was added.
    TField *run();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The kind changed: the lookup panel is enabled for "Lookup" only.
    void ComboBox1Change();
    // "..." beside "Lookup Fields": names from the lookup dataset.
    void Button1Click();
    // "..." beside "Key Fields": names from the field's own dataset.
    void Button2Click();
    // Entering "Return Field" lists the lookup dataset's fields.
    void ComboBox4Enter();
    // Adds the field. Throws EConvertError for a size that is not a whole number from 0 to
    // 65535 and EDatabaseError for a definition the dataset refuses; nothing is added then.
    void DoneClick();
    void CancelClick();

    TDataSet *lookupDataSet() const;

    QLineEdit *Edit1 = nullptr; // "Field Name"
    QComboBox *ComboBox1 = nullptr; // "Field Kind"
    QComboBox *ComboBox2 = nullptr; // "Field Type"
    QLineEdit *Edit2 = nullptr; // "Size"
    QWidget *LookupPanel = nullptr;
    QComboBox *ComboBox3 = nullptr; // "Lookup Table"
    QLineEdit *Edit3 = nullptr; // "Lookup Fields"
    QPushButton *Button1 = nullptr; // "..."
    QLineEdit *Edit4 = nullptr; // "Key Fields"
    QPushButton *Button2 = nullptr; // "..."
    QComboBox *ComboBox4 = nullptr; // "Return Field"

    TDataSet &m_dataSet;
    const TStringObjectList<TDataSet> &m_tables;
    TField *m_added = nullptr;
};

// Shows "Add Field" for `dataSet`; `tables` is the report's table list, `fieldNames` seeds
// the return-field list. The field added, or nullptr.
TField *AddField(TDataSet &dataSet, const TStringObjectList<TDataSet> &tables,
                 const QStringList &fieldNames);
