#include "addfieldform.h"

#include "converterror.h"
#include "databaseerror.h"
#include "dataset.h"
#include "field.h"
#include "fieldbuildform.h"
#include "fieldtypelist.h"
#include "modalexec.h"
#include "persistentfields.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TAddFieldForm::TAddFieldForm(TDataSet &dataSet, const TStringObjectList<TDataSet> &tables,
                             const QStringList &fieldNames, QWidget *parent)
    : QDialog(parent), m_dataSet(dataSet), m_tables(tables)
{
    setWindowTitle(tr("Add Field"));
    Edit1 = new QLineEdit(tr("Field Name"), this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->addItems({tr("Calculated"), tr("Lookup")});
    ComboBox2 = new QComboBox(this);
    ComboBox2->addItems(FieldTypeList::entries());
    ComboBox2->setCurrentIndex(-1);
    Edit2 = new QLineEdit(QStringLiteral("0"), this);

    LookupPanel = new QWidget(this);
    ComboBox3 = new QComboBox(LookupPanel);
    for (int i = 0; i < tables.Count(); ++i)
        ComboBox3->addItem(tables.Strings(i));
    ComboBox3->setCurrentIndex(-1);
    Edit3 = new QLineEdit(LookupPanel);
    Button1 = new QPushButton(QStringLiteral("..."), LookupPanel);
    Edit4 = new QLineEdit(LookupPanel);
    Button2 = new QPushButton(QStringLiteral("..."), LookupPanel);
    ComboBox4 = new QComboBox(LookupPanel);
    ComboBox4->addItems(fieldNames);
    ComboBox4->setCurrentIndex(-1);
    ComboBox4->installEventFilter(this);
    for (QPushButton *b : {Button1, Button2}) {
        b->setAutoDefault(false);
        b->setFixedWidth(32);
    }
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    const auto withButton = [](QLineEdit *edit, QPushButton *button) {
        auto *row = new QHBoxLayout;
        row->addWidget(edit, 1);
        row->addWidget(button);
        return row;
    };
    auto *lookupRows = new QFormLayout(LookupPanel);
    lookupRows->setContentsMargins(0, 0, 0, 0);
    lookupRows->addRow(tr("Lookup Table"), ComboBox3);
    lookupRows->addRow(tr("Lookup Fields"), withButton(Edit3, Button1));
    lookupRows->addRow(tr("Key Fields"), withButton(Edit4, Button2));
    lookupRows->addRow(tr("Return Field"), ComboBox4);

    DoneButton = new QPushButton(tr("Done"), this);
    DoneButton->setDefault(true);
    CancelButton = new QPushButton(tr("Cancel"), this);
    CancelButton->setAutoDefault(false);
    connect(DoneButton, &QPushButton::clicked, this, [this] { DoneClick(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelClick(); });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });

    auto *rows = new QFormLayout;
    rows->addRow(tr("Field Name"), Edit1);
    rows->addRow(tr("Field Kind"), ComboBox1);
    rows->addRow(tr("Field Type"), ComboBox2);
    rows->addRow(tr("Size"), Edit2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(DoneButton);
    buttons->addWidget(CancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addWidget(LookupPanel);
    layout->addLayout(buttons);
    ComboBox1Change();
}

bool TAddFieldForm::eventFilter(QObject *watched, QEvent *event)
{
    // The drop-down's own popup gives the focus back after a choice: that is no entering
    // (refilling the list then would lose the field just chosen).
    if (watched == ComboBox4 && event->type() == QEvent::FocusIn
        && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
        ComboBox4Enter();
    return QDialog::eventFilter(watched, event);
}

TDataSet *TAddFieldForm::lookupDataSet() const
{
    const int index = ComboBox3->currentIndex();
    return index < 0 || index >= m_tables.Count() ? nullptr : m_tables.Objects(index);
}

void TAddFieldForm::ComboBox1Change()
{
    LookupPanel->setEnabled(ComboBox1->currentIndex() == 1);
}

void TAddFieldForm::Button1Click()
{
    if (TDataSet *lookup = lookupDataSet())
        Edit3->setText(BuildFields(*lookup));
}

void TAddFieldForm::Button2Click()
{
    Edit4->setText(BuildFields(m_dataSet));
}

void TAddFieldForm::ComboBox4Enter()
{
    TDataSet *lookup = lookupDataSet();
    if (!lookup)
        return;
    const QString text = ComboBox4->currentText();
    ComboBox4->clear();
    ComboBox4->addItems(PersistentFields::fieldNames(*lookup));
    ComboBox4->setCurrentIndex(ComboBox4->findText(text));
}

void TAddFieldForm::DoneClick()
{
    m_dataSet.Open();
    m_dataSet.Close();
    bool isNumber = false;
    const int size = Edit2->text().trimmed().toInt(&isNumber);
    if (!isNumber || size < 0 || size > 65535)
        throw EConvertError(tr("'%1' is not a valid size").arg(Edit2->text()));
    // As before, the refusal reaches the application's handler; it names what is missing.
    if (ComboBox2->currentIndex() < 0)
        throw EDatabaseError(tr("Choose a field type"));
    const auto type = TFieldType(ComboBox2->currentIndex());
    m_dataSet.FieldDefs().Add(Edit1->text(), type, size, false);
    TFieldDef *definition = m_dataSet.FieldDefs().Items(m_dataSet.FieldDefs().Count() - 1);
    TField *field = nullptr;
    try {
        field = definition->CreateField(&m_dataSet);
    } catch (...) {
        m_dataSet.FieldDefs().Update();
        throw;
    }
    if (ComboBox1->currentIndex() == 1) {
        field->SetFieldKind(fkLookup);
        field->SetLookupDataSet(lookupDataSet());
        field->SetLookupKeyFields(Edit3->text());
        field->SetKeyFields(Edit4->text());
        field->SetLookupResultField(ComboBox4->currentText());
    } else {
        field->SetFieldKind(fkCalculated);
    }
    m_added = field;
    m_dataSet.FieldDefs().Update();
    accept();
}

void TAddFieldForm::CancelClick()
{
    reject();
}

TField *AddField(TDataSet &dataSet, const TStringObjectList<TDataSet> &tables,
                 const QStringList &fieldNames)
{
    TAddFieldForm form(dataSet, tables, fieldNames);
    ModalExec::run(form);
    return form.addedField();
}
