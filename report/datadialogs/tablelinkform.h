// TLinkForm, "Link Tables": links a detail table to a master dataset (LinkTables).
//
// The link is three properties of the detail table: MasterSource (the master's data source),
// MasterFields and IndexFieldNames (field names joined by ";", in link order). The dialog
// lists the other datasets of the report ("NAME_Table", the key cut at its first "."), the
// chosen master's fields, the detail table's indexes ("Primary Key" for the unnamed primary
// index) and the fields of the chosen index; links pair one master field with one detail
// field, each field at most once on its side.
//
// The master drop-down leaves the detail table out, so its entry k is table-list position k
// below the detail position and k + 1 from there on.
#pragma once

#include "stringobjectlist.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QListWidget;
class TDataSet;
class TDataSource;
class TTable;

class TLinkForm : public QDialog {
    Q_OBJECT

public:
    static QString linkSeparator() { return QStringLiteral(" <-=> "); }

    // `detailIndex` is the detail table's position in `tables`; `sources` is parallel to it.
    // Throws EDatabaseError when the dataset there is not a table.
    TLinkForm(TStringObjectList<TDataSet> &tables, TStringObjectList<TDataSource> &sources,
              int detailIndex, QWidget *parent = nullptr);

    // Fills the lists, shows the table's current link and shows the dialog modally; true when
    // it was left with "OK". Throws EDatabaseError when the detail table cannot be opened.
    bool run();

    // The table-list position of master drop-down entry `entry` (-1 for none).
    int masterPosition(int entry) const;

private:
    // Fills the lists and shows the table's current link. Throws EDatabaseError when the
    // detail table cannot be opened.
    void FormShow();
    // A master was chosen (by the user or when the current link is shown).
    void ComboBox1Change();
    // An index was chosen.
    void ComboBox2Change();
    void AddLinkClick();
    void DeleteLinkClick();
    void ClearLinksClick();
    void OKClick();
    void CancelClick();

    void showCurrentLink();
    void selectMasterEntry(int entry);
    void selectIndexEntry(int entry);

    QComboBox *ComboBox1 = nullptr; // master tables
    QListWidget *ListBox1 = nullptr; // master fields
    QComboBox *ComboBox2 = nullptr; // detail indexes
    QListWidget *ListBox2 = nullptr; // index fields
    QListWidget *ListBox3 = nullptr; // "Selected Links"

    TStringObjectList<TDataSet> &m_tables;
    TStringObjectList<TDataSource> &m_sources;
    TTable *m_detail;
    int m_detailIndex;
    QStringList m_indexFields; // per index: its fields joined by ";", with ";" appended
    QString m_masterFieldsText;
    QString m_indexFieldsText;
    int m_previousMaster = -1;
    int m_previousIndex = -1;
};

// `text` without `count` characters from the 1-based `position`; a position below 1 or beyond
// the end removes nothing.
QString MDelete(const QString &text, int position, int count);

// Shows "Link Tables" for the dataset at `index` of the open "Report Tables" dialog's lists.
// Throws EDatabaseError when that dataset is not a table.
void LinkTables(int index);
// The same for explicit lists.
void LinkTables(TStringObjectList<TDataSet> &tables, TStringObjectList<TDataSource> &sources,
                int index);
