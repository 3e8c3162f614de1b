/*
 * Builds and runs "Tables Fields": the constructor lays out a field list beside a disabled
 * property panel, fills the lookup-table box from the report's table list, and creates the data
 * fields through UpDateFields. Selecting a row shows that field's properties through
 * ListBox1Click, which the list's row signal reaches by way of a named action. List rows stand for
 * field positions in the dataset, so every change to the fields either rebuilds the list or
 * removes the matching row along with the field. m_dataFieldCount, set by UpDateFields, divides
 * the data fields from the ones that may be deleted.
 */
#include "tablefieldsform.h"

#include "addfieldform.h"
#include "dataset.h"
#include "donecancelbuttons.h"
#include "field.h"
#include "fieldtypelist.h"
#include "modalexec.h"
#include "namedcommands.h"
#include "namedcontrol.h"
#include "persistentfields.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFieldsForm::TFieldsForm(TDataSet &dataSet, TStringObjectList<TDataSet> &tables, QWidget *parent)
    : QDialog(parent), m_dataSet(dataSet), m_tables(tables)
{
    setWindowTitle(tr("Tables Fields"));
    QAction *fieldChosen = NamedCommands::add(this, "ListBox1Click", &TFieldsForm::ListBox1Click);
    QAction *addField = NamedCommands::add(this, "AddFieldClick", &TFieldsForm::AddFieldClick);
    QAction *deleteField
        = NamedCommands::add(this, "DeleteFieldClick", &TFieldsForm::DeleteFieldClick);
    NamedCommands::add(this, "DoneClick", &TFieldsForm::DoneClick);
    ListBox1 = named(new QListWidget(this), "ListBox1");
    Panel1 = named(new QWidget(this), "Panel1");
    Edit1 = named(new QLineEdit(Panel1), "Edit1");
    Edit2 = named(new QLineEdit(Panel1), "Edit2");
    ComboBox1 = named(new QComboBox(Panel1), "ComboBox1");
    // The entries must follow the order of the field type values: ListBox1Click selects the entry
    // whose position equals int(DataType()).
    ComboBox1->addItems(FieldTypeList::entries());
    Edit3 = named(new QLineEdit(Panel1), "Edit3");
    ComboBox2 = named(new QComboBox(Panel1), "ComboBox2");
    Edit4 = named(new QLineEdit(Panel1), "Edit4");
    Edit5 = named(new QLineEdit(Panel1), "Edit5");
    ComboBox3 = named(new QComboBox(Panel1), "ComboBox3");
    auto *rows = new QFormLayout(Panel1);
    rows->addRow(tr("Field Name"), Edit1);
    rows->addRow(tr("Field Kind"), Edit2);
    rows->addRow(tr("Field Type"), ComboBox1);
    rows->addRow(tr("Size"), Edit3);
    rows->addRow(tr("Lookup Table"), ComboBox2);
    rows->addRow(tr("Lookup Fields"), Edit4);
    rows->addRow(tr("Key Fields"), Edit5);
    rows->addRow(tr("Return Field"), ComboBox3);
    // The panel only shows a field; nothing typed into it is applied.
    Panel1->setEnabled(false);

    auto *addFieldButton = named(new QPushButton(tr("Add Field"), this), "AddFieldButton");
    auto *deleteFieldButton = named(new QPushButton(tr("Delete Field"), this), "DeleteFieldButton");
    addFieldButton->setAutoDefault(false);
    deleteFieldButton->setAutoDefault(false);
    NamedCommands::bind(addFieldButton, addField);
    NamedCommands::bind(deleteFieldButton, deleteField);
    // Every change here is made at once: there is nothing to cancel, so the row shows no
    // Cancel button (Esc closes the dialog, as it always has).
    const DoneCancelButtons buttons(this, &TFieldsForm::DoneClick, &TFieldsForm::DoneClick);
    buttons.cancel()->hide();
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(addFieldButton);
    buttonRow->addWidget(deleteFieldButton);
    buttonRow->addStretch();
    buttonRow->addWidget(buttons.done());
    // Rows set in code also emit currentRowChanged, so setCurrentRow in UpDateFields and
    // DeleteFieldClick refreshes the panel too.
    connect(ListBox1, &QListWidget::currentRowChanged, fieldChosen, &QAction::trigger);
    auto *top = new QHBoxLayout;
    top->addWidget(ListBox1);
    top->addWidget(Panel1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttonRow);

    // These names are matched without regard to case against a lookup field's dataset name in
    // ListBox1Click.
    for (int i = 0; i < tables.Count(); ++i)
        ComboBox2->addItem(tables.Strings(i));
    // Fields are created before the return-field box is filled, so that box lists the data fields
    // UpDateFields made.
    UpDateFields(dataSet);
    QStringList names;
    dataSet.GetFieldNames(names);
    ComboBox3->addItems(names);
    // Shown again now that the return-field box holds the names, so a lookup's return field is
    // selected among them.
    ListBox1Click();
}

void TFieldsForm::UpDateFields(TDataSet &dataSet)
{
    m_dataFieldCount = 0;
    ListBox1->clear();
    // createForDefinitions gives the number of data fields, which lead the dataset's field list.
    m_dataFieldCount = PersistentFields::createForDefinitions(dataSet);
    QStringList names;
    dataSet.GetFieldNames(names);
    ListBox1->addItems(names);
    // Selecting row 0 emits the row change; an empty list emits nothing, so the call below clears
    // the panel either way.
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
    ListBox1Click();
}

void TFieldsForm::ListBox1Click()
{
    const int row = ListBox1->currentRow();
    // A row of -1 (nothing selected) or one past the fields shows an empty panel.
    TField *field = row >= 0 && row < m_dataSet.FieldCount() ? m_dataSet.Fields(row) : nullptr;
    Edit1->setText(field ? field->FieldName() : QString());
    // A kind outside the three gives an empty text through value().
    static const QStringList kinds = {tr("Data"), tr("Calculated"), tr("Lookup")};
    Edit2->setText(field ? kinds.value(field->FieldKind()) : QString());
    // An index of -1 leaves the type box with no entry.
    ComboBox1->setCurrentIndex(field ? int(field->DataType()) : -1);
    Edit3->setText(field ? QString::number(field->Size()) : QString());
    if (field && field->Lookup()) {
        const TDataSet *lookup = field->LookupDataSet();
        // findText gives -1 when the dataset is not in the report's table list, which leaves the
        // box empty.
        ComboBox2->setCurrentIndex(
            lookup ? ComboBox2->findText(lookup->Name(), Qt::MatchFixedString) : -1);
        Edit4->setText(field->LookupKeyFields());
        Edit5->setText(field->KeyFields());
        // The result field belongs to the lookup dataset, whose names the list (the field's own
        // dataset's names) does not hold as a rule: it is shown all the same.
        if (ComboBox3->findText(field->LookupResultField()) < 0)
            ComboBox3->addItem(field->LookupResultField());
        ComboBox3->setCurrentIndex(ComboBox3->findText(field->LookupResultField()));
    } else {
        ComboBox2->setCurrentIndex(-1);
        Edit4->clear();
        Edit5->clear();
        ComboBox3->setCurrentIndex(-1);
    }
}

void TFieldsForm::AddFieldClick()
{
    QStringList names;
    m_dataSet.GetFieldNames(names);
    // The names the dataset already has go with the request; the list is rebuilt afterwards, which
    // selects the first field.
    AddField(m_dataSet, m_tables, names);
    UpDateFields(m_dataSet);
}

void TFieldsForm::DeleteFieldClick()
{
    const int row = ListBox1->currentRow();
    // Example: with 3 data fields and 5 fields in all, only rows 3 and 4 can be deleted.
    if (row < m_dataFieldCount || row >= m_dataSet.FieldCount())
        return;
    delete m_dataSet.Fields(row);
    // Removing the row as well keeps rows and field positions in step without rebuilding the list.
    delete ListBox1->takeItem(row);
    // Selects the last field, or -1 when the list is now empty.
    ListBox1->setCurrentRow(ListBox1->count() - 1);
}

void TFieldsForm::DoneClick()
{
    accept();
}

void EditFields(TDataSet &dataSet, TStringObjectList<TDataSet> &tables)
{
    // The dataset is closed before the dialog reads its columns and creates its fields.
    dataSet.Close();
    TFieldsForm form(dataSet, tables);
    ModalExec::run(form);
}
