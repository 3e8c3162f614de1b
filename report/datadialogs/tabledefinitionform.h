// TNewForm2, "Table Definition": defines one table or query of a report (Gettable).
//
// A new dataset comes with both a table and a query; the kind the user picks decides which one
// stays, the other is freed. An edited dataset comes alone and is changed in place. A table
// names its database (an alias or an SQLite file), its table, an index and a filter; a query
// its database and its SQL. "OK" applies the definition and checks it by opening the dataset;
// every refusal is a message that keeps the dialog open (the close permission flag).
//
// Dataset names follow DataSetNames. A dataset being defined carries a provisional name
// ("MyQuery1", "MyTable1") so that it never clashes with the report's other components; an
// edited dataset keeps its name until "OK", so that cancelling the dialog leaves the name that
// the report's labels use.
#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TQuery;
class TTable;

class TNewForm2 : public QDialog {
    Q_OBJECT

public:
    // Either dataset may be null, not both; both present means a new dataset.
    TNewForm2(TTable *table, TQuery *query, QWidget *parent = nullptr);

    TTable *table() const { return m_table; }
    TQuery *query() const { return m_query; }
    bool isNewDataSet() const { return m_newDataSet; }
    bool isQueryKind() const;
    // True while a request to close the dialog is honoured.
    bool mayClose() const { return m_mayClose; }

    // --- handlers ---
    // Fills the dialog from the dataset(s) it was given.
    void FormActivate();
    // The kind changed: shows "Table Select" or "Query".
    void RadioGroup1Click();
    // "..." beside the database: picks an SQLite file.
    void Button1Click();
    // Entering the table box lists the database's tables (a failure leaves the list empty).
    void ComboBox2Enter();
    // The table box changed: its text goes into "Name of Table".
    void ComboBox2Change();
    // Leaving the table box applies the database and table to the table.
    void ComboBox2Exit();
    // Entering the index box lists the table's indexes.
    void ComboBox3Enter();
    // "..." beside the filter: the filter wizard on the table.
    void Button2Click();
    // "OK": applies and checks the definition.
    void BitBtn1Click();
    // "Cancel": a new dataset is dropped altogether.
    void BitBtn2Click();

    // Esc: a definition the user has changed is dropped only once they say so.
    void reject() override;
    void done(int result) override;

    // --- controls ---
    QGroupBox *RadioGroup1 = nullptr; // kind
    QRadioButton *TableKind = nullptr; // "Table"
    QRadioButton *QueryKind = nullptr; // "Query"
    QLineEdit *Edit1 = nullptr; // "Name of Table"
    QComboBox *ComboBox1 = nullptr; // database (alias or file)
    QPushButton *Button1 = nullptr; // "..." database file
    QGroupBox *GroupBox1 = nullptr; // "Table Select"
    QComboBox *ComboBox2 = nullptr; // table
    QComboBox *ComboBox3 = nullptr; // index
    QLineEdit *Edit2 = nullptr; // filter
    QPushButton *Button2 = nullptr; // "..." filter wizard
    QGroupBox *GroupBox2 = nullptr; // "Query"
    QPlainTextEdit *Memo1 = nullptr; // SQL
    QPushButton *BitBtn1 = nullptr; // "OK"
    QPushButton *BitBtn2 = nullptr; // "Cancel"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyQuery();
    // False when a message refused the table (the dialog stays open).
    bool applyTable();
    void fillIndexBox();
    void closeWithPermission();
    // What the dialog's boxes hold, to tell whether the user changed anything.
    QStringList entries() const;
    // The databases this report's other datasets read, then the aliases.
    QStringList databaseChoices() const;

    TTable *m_table;
    TQuery *m_query;
    const bool m_newDataSet;
    bool m_mayClose = false;
    QStringList m_shownEntries; // entries() as FormActivate filled them
    QLabel *m_tableListReason = nullptr; // why the table box lists no tables
};

// Runs "Table Definition" for a new dataset (both given) or an edited one (one given). For a
// new dataset the object of the kind not chosen is freed and its reference cleared; cancelled,
// both are freed and cleared. An edited dataset's reference never changes.
void Gettable(TTable *&table, TQuery *&query);
