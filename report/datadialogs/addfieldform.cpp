/*
 * Runs the modal "Add Field" dialog: the constructor builds and wires the controls, run shows the
 * dialog, and DoneClick turns the entries into a new field definition and field of the dataset,
 * marked calculated or lookup. Named commands connect each button and the kind drop-down to its
 * handler. The lookup handlers reach the report's table list through lookupDataSet, which maps the
 * "Lookup Table" choice back to its dataset. The "..." buttons fill their text boxes from
 * BuildFields, and entering "Return Field" refills that list from the lookup dataset's persistent
 * fields. The field created is kept in m_added for run to return.
 */
#include "addfieldform.h"

#include "converterror.h"
#include "databaseerror.h"
#include "dataset.h"
#include "donecancelbuttons.h"
#include "field.h"
#include "fieldbuildform.h"
#include "fieldtypelist.h"
#include "modalexec.h"
#include "namedcommands.h"
#include "namedcontrol.h"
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
    // Each handler is registered as a named command; the actions returned for the kind drop-down
    // and the two "..." buttons are kept so they can be bound to their controls below.
    QAction *kindChanged
        = NamedCommands::add(this, "ComboBox1Change", &TAddFieldForm::ComboBox1Change);
    QAction *lookupFields = NamedCommands::add(this, "Button1Click", &TAddFieldForm::Button1Click);
    QAction *keyFields = NamedCommands::add(this, "Button2Click", &TAddFieldForm::Button2Click);
    NamedCommands::add(this, "ComboBox4Enter", &TAddFieldForm::ComboBox4Enter);
    NamedCommands::add(this, "DoneClick", &TAddFieldForm::DoneClick);
    NamedCommands::add(this, "CancelClick", &TAddFieldForm::CancelClick);
    Edit1 = named(new QLineEdit(tr("Field Name"), this), "Edit1");
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    ComboBox1->addItems({tr("Calculated"), tr("Lookup")});
    ComboBox2 = named(new QComboBox(this), "ComboBox2");
    ComboBox2->addItems(FieldTypeList::entries());
    // No type is preselected, so DoneClick refuses a dialog left without a type choice.
    ComboBox2->setCurrentIndex(-1);
    Edit2 = named(new QLineEdit(QStringLiteral("0"), this), "Edit2");

    LookupPanel = named(new QWidget(this), "LookupPanel");
    ComboBox3 = named(new QComboBox(LookupPanel), "ComboBox3");
    // Item i of the drop-down is table i of m_tables; lookupDataSet relies on that order to map
    // the chosen index back to its dataset.
    for (int i = 0; i < tables.Count(); ++i)
        ComboBox3->addItem(tables.Strings(i));
    ComboBox3->setCurrentIndex(-1);
    Edit3 = named(new QLineEdit(LookupPanel), "Edit3");
    Button1 = named(new QPushButton(QStringLiteral("..."), LookupPanel), "Button1");
    Edit4 = named(new QLineEdit(LookupPanel), "Edit4");
    Button2 = named(new QPushButton(QStringLiteral("..."), LookupPanel), "Button2");
    ComboBox4 = named(new QComboBox(LookupPanel), "ComboBox4");
    ComboBox4->addItems(fieldNames);
    ComboBox4->setCurrentIndex(-1);
    // The filter lets eventFilter see focus arriving on the return-field list and refill it from
    // the lookup dataset.
    ComboBox4->installEventFilter(this);
    for (QPushButton *b : {Button1, Button2}) {
        // Not auto-default, so Enter in the dialog does not press a "..." button.
        b->setAutoDefault(false);
        b->setFixedWidth(32);
    }
    NamedCommands::bind(Button1, lookupFields);
    NamedCommands::bind(Button2, keyFields);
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

    const DoneCancelButtons buttons(this, &TAddFieldForm::DoneClick, &TAddFieldForm::CancelClick);
    connect(ComboBox1, &QComboBox::currentIndexChanged, kindChanged, &QAction::trigger);

    auto *rows = new QFormLayout;
    rows->addRow(tr("Field Name"), Edit1);
    rows->addRow(tr("Field Kind"), ComboBox1);
    rows->addRow(tr("Field Type"), ComboBox2);
    rows->addRow(tr("Size"), Edit2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addWidget(LookupPanel);
    layout->addLayout(buttons.row());
    // Called once here so the panel starts disabled for the initial "Calculated" kind; the
    // connection above fires only on later changes.
    ComboBox1Change();
}

TField *TAddFieldForm::run()
{
    ModalExec::run(*this);
    // Stays nullptr when the dialog is cancelled or DoneClick throws before the field is made.
    return m_added;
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
    // An index of -1 (nothing chosen) or one past the list gives nullptr, which the lookup
    // handlers treat as no table.
    return index < 0 || index >= m_tables.Count() ? nullptr : m_tables.Objects(index);
}

void TAddFieldForm::ComboBox1Change()
{
    LookupPanel->setEnabled(ComboBox1->currentIndex() == 1);
}

void TAddFieldForm::Button1Click()
{
    // Without a chosen lookup table the button does nothing.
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
    // The current text is kept across the refill; findText gives -1 when it is not among the new
    // names, which leaves nothing selected.
    ComboBox4->clear();
    ComboBox4->addItems(PersistentFields::fieldNames(*lookup));
    ComboBox4->setCurrentIndex(ComboBox4->findText(text));
}

void TAddFieldForm::DoneClick()
{
    m_dataSet.Open();
    m_dataSet.Close();
    bool isNumber = false;
    // Blanks around the number are ignored: " 12 " gives 12, while "abc", "-1" or "70000" throws
    // below.
    const int size = Edit2->text().trimmed().toInt(&isNumber);
    if (!isNumber || size < 0 || size > 65535)
        throw EConvertError(tr("'%1' is not a valid size").arg(Edit2->text()));
    // As before, the refusal reaches the application's handler; it names what is missing.
    if (ComboBox2->currentIndex() < 0)
        throw EDatabaseError(tr("Choose a field type"));
    // The drop-down lists the types by ordinal, so its index is the TFieldType value.
    const auto type = TFieldType(ComboBox2->currentIndex());
    m_dataSet.FieldDefs().Add(Edit1->text(), type, size, false);
    // Add appends, so the last definition is the one just made.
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
        // Edit3 ("Lookup Fields") names the lookup dataset's fields, Edit4 ("Key Fields") this
        // dataset's own.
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
    // The form lives only for this call; the field it returns is owned by the dataset.
    TAddFieldForm form(dataSet, tables, fieldNames);
    return form.run();
}
