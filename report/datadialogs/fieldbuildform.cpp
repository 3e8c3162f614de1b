/*
 * Shows a dataset's persistent field names in a list; each double click appends ";" and the name
 * to the edit box, Done strips the leading separator and keeps the text in m_names, and Cancel,
 * also reached through reject by Esc, empties it. run clears m_names before showing the dialog and
 * returns it afterwards, so a cancelled run yields an empty string.
 */
#include "fieldbuildform.h"

#include "dataset.h"
#include "donecancelbuttons.h"
#include "modalexec.h"
#include "namedcommands.h"
#include "namedcontrol.h"
#include "persistentfields.h"

#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

TFieldBuildForm::TFieldBuildForm(TDataSet &dataSet, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Select Fields For Lookup Criteria"));
    QAction *pick
        = NamedCommands::add(this, "ListBox1DblClick", &TFieldBuildForm::ListBox1DblClick);
    NamedCommands::add(this, "DoneClick", &TFieldBuildForm::DoneClick);
    NamedCommands::add(this, "CancelClick", &TFieldBuildForm::CancelClick);
    ListBox1 = named(new QListWidget(this), "ListBox1");
    ListBox1->addItems(PersistentFields::fieldNames(dataSet));
    Edit1 = named(new QLineEdit(this), "Edit1");
    connect(ListBox1, &QListWidget::itemDoubleClicked, pick, &QAction::trigger);
    const DoneCancelButtons buttons(this, &TFieldBuildForm::DoneClick,
                                    &TFieldBuildForm::CancelClick);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ListBox1);
    layout->addWidget(Edit1);
    layout->addLayout(buttons.row());
}

QString TFieldBuildForm::run()
{
    m_names.clear();
    ModalExec::run(*this);
    return m_names;
}

void TFieldBuildForm::ListBox1DblClick()
{
    if (QListWidgetItem *item = ListBox1->currentItem())
        Edit1->setText(Edit1->text() + u';' + item->text());
}

void TFieldBuildForm::DoneClick()
{
    // After picks A and B the text is ";A;B" and this gives "A;B"; with no picks it stays empty.
    Edit1->setText(Edit1->text().mid(1));
    m_names = Edit1->text();
    accept();
}

void TFieldBuildForm::CancelClick()
{
    Edit1->clear();
    m_names.clear();
    QDialog::reject();
}

QString BuildFields(TDataSet &dataSet)
{
    TFieldBuildForm form(dataSet);
    return form.run();
}
