// TOTableForm, "Report Tables": the datasets of a report (OpenTables).
//
// Lists the report's table-list keys twice: in "Master Table", where the user picks the
// dataset that drives the run, and in "Available Tables", where Add, Edit and Delete act and
// from which "Link Tables" and "Edit Fields" start. A dataset added here gets a data source
// named after it with "Source" appended, at the same position of the data-source list. The
// master-table list follows every change of the table list (a renamed dataset is renamed
// there too and stays picked), and its text becomes the report's master table name when the
// dialog closes.
#pragma once

#include "stringobjectlist.h"

#include <QDialog>

class QComboBox;
class QListWidget;
class TDataSet;
class TDataSource;
class TReportEditor;

class TOTableForm : public QDialog {
    Q_OBJECT

public:
    explicit TOTableForm(TReportEditor &report, QWidget *parent = nullptr);

    // Fills both lists from the report and shows the dialog modally; the master-table list's
    // text when it closed, which OpenTables stores as the master table name.
    QString run();

private:
    // Fills both lists from the report and selects its master table.
    void FormShow();
    void AddTableClick();
    void EditTableClick();
    // Asks "Delete Selected Table : NAME"; on OK frees the dataset and its data source.
    void DeleteClick();
    // Needs two datasets and a selection.
    void LinkTablesClick();
    void EditFieldsClick();
    void CloseClick();

    void addDataSet(TDataSet *dataSet);
    QString masterTableText() const;

    QComboBox *ComboBox1 = nullptr; // "Master Table"
    QListWidget *ListBox1 = nullptr; // "Available Tables"

    TReportEditor &m_report;
};

// The report's lists while "Report Tables" is open (the link dialog reads them); null otherwise.
namespace OTable {
extern TStringObjectList<TDataSet> *LAT;
extern TStringObjectList<TDataSource> *LAS;
} // namespace OTable

// Shows "Report Tables" for the report; when it closes, the master-table list's text becomes
// the report's master table name.
void OpenTables(TReportEditor &report);
