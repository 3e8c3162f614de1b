/*
 * Runs "Report Tables", where both lists mirror the report's FTables row for row, so a list row is
 * also an index into FTables and FDataSources. Adding gets a dataset from the table-definition
 * dialog, pairs it with a new data source and creates its fields. Editing, deleting, linking and
 * field editing act on the dataset at the selected row. OpenTables publishes the report's lists in
 * OTable for the link dialog while the form exists, clears them afterwards and stores the
 * master-table text.
 */
#include "reporttablesform.h"

#include "editor.h"
#include "modalexec.h"
#include "namedcommands.h"
#include "namedcontrol.h"
#include "persistentfields.h"
#include "prompts.h"
#include "query.h"
#include "table.h"
#include "tabledefinitionform.h"
#include "tablefieldsform.h"
#include "tablelinkform.h"
#include "waitcursor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace OTable {
// Set only while OpenTables runs, null at any other time.
TStringObjectList<TDataSet> *LAT = nullptr;
TStringObjectList<TDataSource> *LAS = nullptr;
} // namespace OTable

TOTableForm::TOTableForm(TReportEditor &report, QWidget *parent) : QDialog(parent), m_report(report)
{
    setWindowTitle(tr("Report Tables"));
    NamedCommands::add(this, "FormShow", &TOTableForm::FormShow);
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    ListBox1 = named(new QListWidget(this), "ListBox1");
    // The buttons are not auto-default, so Enter does not press one of them. Each is bound to a
    // named command rather than connected directly.
    const auto button = [this](const QString &caption, const char *objectName,
                               const char *handlerName, void (TOTableForm::*handler)()) {
        auto *b = named(new QPushButton(caption, this), objectName);
        b->setAutoDefault(false);
        NamedCommands::bind(b, NamedCommands::add(this, handlerName, handler));
        return b;
    };
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(
        button(tr("Add Table"), "AddTableButton", "AddTableClick", &TOTableForm::AddTableClick));
    buttons->addWidget(button(tr("Edit Table"), "EditTableButton", "EditTableClick",
                              &TOTableForm::EditTableClick));
    buttons->addWidget(
        button(tr("Delete"), "DeleteButton", "DeleteClick", &TOTableForm::DeleteClick));
    buttons->addWidget(button(tr("Link Tables"), "LinkTablesButton", "LinkTablesClick",
                              &TOTableForm::LinkTablesClick));
    buttons->addWidget(button(tr("Edit Fields"), "EditFieldsButton", "EditFieldsClick",
                              &TOTableForm::EditFieldsClick));
    buttons->addStretch();
    buttons->addWidget(button(tr("&Close"), "CloseButton", "CloseClick", &TOTableForm::CloseClick));

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(tr("Master Table"), this), 0, 0);
    layout->addWidget(ComboBox1, 1, 0);
    layout->addWidget(new QLabel(tr("Available Tables"), this), 2, 0);
    layout->addWidget(ListBox1, 3, 0);
    layout->addLayout(buttons, 0, 1, 4, 1);
}

QString TOTableForm::run()
{
    FormShow();
    ModalExec::run(*this);
    return masterTableText();
}

void TOTableForm::FormShow()
{
    ComboBox1->clear();
    ListBox1->clear();
    for (int i = 0; i < m_report.FTables.Count(); ++i) {
        ComboBox1->addItem(m_report.FTables.Strings(i));
        ListBox1->addItem(m_report.FTables.Strings(i));
    }
    // The match ignores case. A master name that is not listed gives -1, which leaves both lists
    // without a selection.
    const int master = ComboBox1->findText(m_report.FMasterTable, Qt::MatchFixedString);
    ComboBox1->setCurrentIndex(master);
    ListBox1->setCurrentRow(master);
}

QString TOTableForm::masterTableText() const
{
    // Gives an empty string rather than the combo's text when nothing is picked, so a report
    // without a master stores an empty name.
    return ComboBox1->currentIndex() < 0 ? QString() : ComboBox1->currentText();
}

void TOTableForm::addDataSet(TDataSet *dataSet)
{
    auto *source = new TDataSource(&m_report);
    source->SetDataSet(dataSet);
    QString sourceName = dataSet->Name() + QStringLiteral("Source");
    // Picks the first free name: with ORDERSSource taken, ORDERSSource2 is tried, then
    // ORDERSSource3, and so on.
    for (int number = 2; m_report.FindComponent(sourceName); ++number)
        sourceName = dataSet->Name() + QStringLiteral("Source") + QString::number(number);
    source->SetName(sourceName);
    // Both report lists get the new entry at the end, as do both dialog lists, so all four stay at
    // the same positions.
    m_report.FTables.Add(dataSet->Name(), dataSet);
    m_report.FDataSources.Add(sourceName, source);
    source->SetEnabled(true);
    ListBox1->addItem(dataSet->Name());
    ComboBox1->addItem(dataSet->Name());

    // The dataset is opened and closed once before its persistent fields are made. An Open that
    // throws leaves it listed without persistent fields.
    dataSet->Open();
    dataSet->Close();
    PersistentFields::createForDefinitions(*dataSet);
}

void TOTableForm::AddTableClick()
{
    if (TDataSet *added = Gettable(m_report)) {
        // The hourglass while the new dataset's fields are read; not over the dialog the user
        // works in.
        WaitCursor wait;
        addDataSet(added);
    }
    // After an add, or a cancelled one, both lists get a selection when they have items. The last
    // step then moves the list row to the last entry, which is the new dataset when one was added.
    if (!ListBox1->currentItem() && ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
    if (ComboBox1->currentIndex() < 0 && ComboBox1->count() > 0)
        ComboBox1->setCurrentIndex(0);
    ListBox1->setCurrentRow(ListBox1->count() - 1);
}

void TOTableForm::EditTableClick()
{
    const int selected = ListBox1->currentRow();
    if (selected < 0)
        return;
    // The master stays the dataset picked in the list, under its new name if it gets one.
    const int master = ComboBox1->currentIndex();
    TDataSet *dataSet = m_report.FTables.Objects(selected);
    // Also a cancelled definition keeps what leaving the table box applied: the name is
    // taken from the dataset in either case.
    Gettable(*dataSet);
    // The key in FTables and both list entries take the dataset's current name at the same
    // position.
    m_report.FTables.SetStrings(selected, dataSet->Name());
    ListBox1->item(selected)->setText(dataSet->Name());
    ComboBox1->setItemText(selected, dataSet->Name());
    ComboBox1->setCurrentIndex(master);
}

void TOTableForm::DeleteClick()
{
    const int selected = ListBox1->currentRow();
    if (selected < 0)
        return;
    TDataSet *dataSet = m_report.FTables.Objects(selected);
    if (Prompts::instance().MessageDlg(tr("Delete Selected Table : ") + dataSet->Name(),
                                       mtConfirmation, mbOKCancel)
        != mrOk)
        return;
    // Noted before the combo item is removed, because removal shifts later indices. A deleted
    // master leaves no pick until the last step chooses the first remaining entry.
    const bool masterDeleted = ComboBox1->currentIndex() == selected;
    ComboBox1->removeItem(selected);
    if (masterDeleted)
        ComboBox1->setCurrentIndex(-1);
    // The data source is freed first, then the dataset is closed and freed. Only then are the
    // entries at the same index removed from both report lists and the table list, keeping them
    // aligned with the combo.
    delete m_report.FDataSources.Objects(selected);
    dataSet->Close();
    delete dataSet;
    m_report.FDataSources.Delete(selected);
    m_report.FTables.Delete(selected);
    delete ListBox1->takeItem(selected);
    if (ComboBox1->currentIndex() < 0 && ComboBox1->count() > 0)
        ComboBox1->setCurrentIndex(0);
}

void TOTableForm::LinkTablesClick()
{
    const int selected = ListBox1->currentRow();
    // Needs at least two datasets. The selected row is passed as the index of the dataset to link.
    if (m_report.FTables.Count() < 2 || selected < 0)
        return;
    LinkTables(m_report.FTables, m_report.FDataSources, selected);
}

void TOTableForm::EditFieldsClick()
{
    const int selected = ListBox1->currentRow();
    if (selected < 0)
        return;
    EditFields(*m_report.FTables.Objects(selected), m_report.FTables);
}

void TOTableForm::CloseClick()
{
    accept();
}

void OpenTables(TReportEditor &report)
{
    OTable::LAT = &report.FTables;
    OTable::LAS = &report.FDataSources;
    {
        TOTableForm form(report);
        report.FMasterTable = form.run();
    }
    OTable::LAT = nullptr;
    OTable::LAS = nullptr;
}
