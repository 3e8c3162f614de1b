#include "fieldbuildform.h"

#include "dataset.h"
#include "modalexec.h"
#include "persistentfields.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFieldBuildForm::TFieldBuildForm(TDataSet &dataSet, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Select Fields For Lookup Criteria"));
    ListBox1 = new QListWidget(this);
    ListBox1->addItems(PersistentFields::fieldNames(dataSet));
    Edit1 = new QLineEdit(this);
    DoneButton = new QPushButton(tr("Done"), this);
    DoneButton->setDefault(true);
    CancelButton = new QPushButton(tr("Cancel"), this);
    CancelButton->setAutoDefault(false);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { ListBox1DblClick(); });
    connect(DoneButton, &QPushButton::clicked, this, [this] { DoneClick(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelClick(); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(DoneButton);
    buttons->addWidget(CancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ListBox1);
    layout->addWidget(Edit1);
    layout->addLayout(buttons);
}

QString TFieldBuildForm::text() const
{
    return Edit1->text();
}

void TFieldBuildForm::ListBox1DblClick()
{
    if (QListWidgetItem *item = ListBox1->currentItem())
        Edit1->setText(Edit1->text() + u';' + item->text());
}

void TFieldBuildForm::DoneClick()
{
    Edit1->setText(Edit1->text().mid(1));
    accept();
}

void TFieldBuildForm::CancelClick()
{
    Edit1->clear();
    QDialog::reject();
}

QString BuildFields(TDataSet &dataSet)
{
    TFieldBuildForm form(dataSet);
    ModalExec::run(form);
    return form.result() == QDialog::Accepted ? form.text() : QString();
}
