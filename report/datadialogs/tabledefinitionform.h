// TNewForm2, "Table Definition": defines one table or query of a report (Gettable).
//
// For a new dataset the dialog makes both a table and a query; the kind the user picks decides
// which one the report gets, the other is freed. An edited dataset is changed in place. A table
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

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TComponent;
class TDataSet;
class TQuery;
class TReportEditor;
class TTable;

class TNewForm2 : public QDialog {
    Q_OBJECT

public:
    // A new dataset of `report`: the dialog makes a table and a query for it, which belong to
    // the dialog until the user has chosen (the report names them, so that names stay unique
    // among its components). The report must outlive the dialog.
    explicit TNewForm2(TReportEditor &report, QWidget *parent = nullptr);
    // `table` or `query`, edited in place.
    explicit TNewForm2(TTable &table, QWidget *parent = nullptr);
    explicit TNewForm2(TQuery &query, QWidget *parent = nullptr);
    ~TNewForm2() override;

    // Fills the dialog and shows it modally. The dataset defined: a new one, owned by the
    // report from then on, or the one edited; nullptr when the dialog was cancelled or closed
    // without a choice of kind (a new dataset then leaves nothing in the report).
    TDataSet *run();

    // Esc: a definition the user has changed is dropped only once they say so.
    void reject() override;
    // Closes only while the close permission is given ("OK" that succeeded, "Cancel").
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TNewForm2(TTable *table, TQuery *query, TComponent *owner, QWidget *parent);

    // --- handlers ---
    // Fills the dialog from the dataset(s) it was given.
    void FormActivate();
    // The kind changed: shows "Table Select" or "Query".
    void RadioGroup1Click();
    // "..." beside the database: picks an SQLite file.
    void Button1Click();
    // Entering the table box lists the database's tables; when it cannot, the box says why.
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

    bool isQueryKind() const;
    void applyQuery();
    // False when a message refused the table (the dialog stays open).
    bool applyTable();
    void fillIndexBox();
    void closeWithPermission();
    // What the dialog's boxes hold, to tell whether the user changed anything.
    QStringList entries() const;
    // The databases this report's other datasets read, then the aliases.
    QStringList databaseChoices() const;

    // --- controls ---
    QGroupBox *RadioGroup1 = nullptr; // kind
    QRadioButton *TableKind = nullptr; // "Table"
    QRadioButton *QueryKind = nullptr; // "Query"
    QLineEdit *Edit1 = nullptr; // "Name of Table"
    QComboBox *ComboBox1 = nullptr; // database (alias or file)
    QPushButton *Button1 = nullptr; // "..." database file
    QGroupBox *GroupBox1 = nullptr; // "Table Select"
    QComboBox *ComboBox2 = nullptr; // table
    QLabel *m_tableListReason = nullptr; // why the table box lists no tables
    QComboBox *ComboBox3 = nullptr; // index
    QLineEdit *Edit2 = nullptr; // filter
    QPushButton *Button2 = nullptr; // "..." filter wizard
    QGroupBox *GroupBox2 = nullptr; // "Query"
    QPlainTextEdit *Memo1 = nullptr; // SQL

    // A new dataset's table and query while the kind is open; the one chosen is handed to the
    // report by run(), the other freed as soon as the choice is made.
    std::unique_ptr<TTable> m_newTable;
    std::unique_ptr<TQuery> m_newQuery;
    TTable *m_table; // the table being defined, if any
    TQuery *m_query; // the query being defined, if any
    TComponent *m_owner; // the report the dataset belongs to
    const bool m_newDataSet;
    bool m_mayClose = false;
    QStringList m_shownEntries; // entries() as FormActivate filled them
};

// Runs "Table Definition" for a new dataset of `report`: the table or query defined, owned by
// the report, or nullptr when cancelled (nothing is left in the report then).
TDataSet *Gettable(TReportEditor &report);
// Runs "Table Definition" for a table or query of a report, edited in place; false when it was
// cancelled (what leaving the table box applied stays) or the dataset is neither.
bool Gettable(TDataSet &dataSet);
