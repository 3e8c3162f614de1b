#include "tablefieldsform.h"

#include "addfieldform.h"
#include "dataset.h"
#include "field.h"
#include "fieldtypelist.h"
#include "modalexec.h"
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
    ListBox1 = new QListWidget(this);
    Panel1 = new QWidget(this);
    Edit1 = new QLineEdit(Panel1);
    Edit2 = new QLineEdit(Panel1);
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->addItems(FieldTypeList::entries());
    Edit3 = new QLineEdit(Panel1);
    ComboBox2 = new QComboBox(Panel1);
    Edit4 = new QLineEdit(Panel1);
    Edit5 = new QLineEdit(Panel1);
    ComboBox3 = new QComboBox(Panel1);
    auto *rows = new QFormLayout(Panel1);
    rows->addRow(tr("Field Name"), Edit1);
    rows->addRow(tr("Field Kind"), Edit2);
    rows->addRow(tr("Field Type"), ComboBox1);
    rows->addRow(tr("Size"), Edit3);
    rows->addRow(tr("Lookup Table"), ComboBox2);
    rows->addRow(tr("Lookup Fields"), Edit4);
    rows->addRow(tr("Key Fields"), Edit5);
    rows->addRow(tr("Return Field"), ComboBox3);
    Panel1->setEnabled(false);

    AddFieldButton = new QPushButton(tr("Add Field"), this);
    DeleteFieldButton = new QPushButton(tr("Delete Field"), this);
    DoneButton = new QPushButton(tr("Done"), this);
    DoneButton->setDefault(true);
    AddFieldButton->setAutoDefault(false);
    DeleteFieldButton->setAutoDefault(false);
    connect(AddFieldButton, &QPushButton::clicked, this, [this] { AddFieldClick(); });
    connect(DeleteFieldButton, &QPushButton::clicked, this, [this] { DeleteFieldClick(); });
    connect(DoneButton, &QPushButton::clicked, this, [this] { DoneClick(); });
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(AddFieldButton);
    buttons->addWidget(DeleteFieldButton);
    buttons->addStretch();
    buttons->addWidget(DoneButton);
    auto *top = new QHBoxLayout;
    top->addWidget(ListBox1);
    top->addWidget(Panel1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    for (int i = 0; i < tables.Count(); ++i)
        ComboBox2->addItem(tables.Strings(i));
    UpDateFields(dataSet);
    QStringList names;
    dataSet.GetFieldNames(names);
    ComboBox3->addItems(names);
    ListBox1Click();
}

void TFieldsForm::UpDateFields(TDataSet &dataSet)
{
    m_dataFieldCount = 0;
    ListBox1->clear();
    m_dataFieldCount = PersistentFields::createForDefinitions(dataSet);
    QStringList names;
    dataSet.GetFieldNames(names);
    ListBox1->addItems(names);
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
    ListBox1Click();
}

void TFieldsForm::ListBox1Click()
{
    const int row = ListBox1->currentRow();
    TField *field = row >= 0 && row < m_dataSet.FieldCount() ? m_dataSet.Fields(row) : nullptr;
    Edit1->setText(field ? field->FieldName() : QString());
    static const QStringList kinds = {tr("Data"), tr("Calculated"), tr("Lookup")};
    Edit2->setText(field ? kinds.value(field->FieldKind()) : QString());
    ComboBox1->setCurrentIndex(field ? int(field->DataType()) : -1);
    Edit3->setText(field ? QString::number(field->Size()) : QString());
    if (field && field->Lookup()) {
        const TDataSet *lookup = field->LookupDataSet();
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
    AddField(m_dataSet, m_tables, names);
    UpDateFields(m_dataSet);
}

void TFieldsForm::DeleteFieldClick()
{
    const int row = ListBox1->currentRow();
    if (row < m_dataFieldCount || row >= m_dataSet.FieldCount())
        return;
    delete m_dataSet.Fields(row);
    delete ListBox1->takeItem(row);
    ListBox1->setCurrentRow(ListBox1->count() - 1);
}

void TFieldsForm::DoneClick()
{
    accept();
}

void EditFields(TDataSet *&dataSet, TStringObjectList<TDataSet> &tables)
{
    if (!dataSet)
        return;
    dataSet->Close();
    TFieldsForm form(*dataSet, tables);
    ModalExec::run(form);
}
