#include "filterform.h"

#include "dataset.h"
#include "filterfile.h"
#include "loadfilter.h"
#include "modalexec.h"
#include "prompts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

const QStringList TFilterForm::Operators = {QStringLiteral("="),
                                            QStringLiteral(">"),
                                            QStringLiteral("<"),
                                            QStringLiteral("<>"),
                                            QStringLiteral(">="),
                                            QStringLiteral("<="),
                                            QString()};

TFilterForm::TFilterForm(TDataSet &dataSet, QStringList &filterList, QWidget *parent)
    : QDialog(parent), m_dataSet(dataSet), m_filterList(filterList),
      m_entryFilter(dataSet.Filter()), m_entryFiltered(dataSet.Filtered())
{
    setWindowTitle(tr("Filter Wizard"));
    FieldBox = new QComboBox(this);
    OperatorBox = new QComboBox(this);
    OperatorBox->addItems(Operators);
    ValueEdit = new QLineEdit(this);
    FilterEdit = new QLineEdit(this);
    const auto button = [this](const QString &caption, void (TFilterForm::*handler)()) {
        auto *b = new QPushButton(caption, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };
    AddConditionButton = button(tr("Add Condition"), &TFilterForm::AddConditionClick);
    AndButton = button(QStringLiteral("AND"), &TFilterForm::AndClick);
    OrButton = button(QStringLiteral("OR"), &TFilterForm::OrClick);
    NotButton = button(QStringLiteral("NOT"), &TFilterForm::NotClick);
    ClearFilterButton = button(tr("Clear Filter"), &TFilterForm::ClearFilterClick);
    DoneButton = button(QStringLiteral("Done"), &TFilterForm::DoneClick);
    DoneButton->setDefault(true); // Enter acts as "Done"
    SaveFilterButton = button(tr("Save Filter"), &TFilterForm::SaveFilterClick);
    LoadFilterButton = button(tr("Load Filter"), &TFilterForm::LoadFilterClick);
    CancelButton = button(QStringLiteral("Cancel"), &TFilterForm::CancelClick);
    DeleteFilterButton = button(tr("Delete Filter"), &TFilterForm::DeleteFilterClick);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Field"), FieldBox);
    fields->addRow(QStringLiteral("Operator"), OperatorBox);
    fields->addRow(QStringLiteral("Value"), ValueEdit);
    fields->addRow(QStringLiteral("Filter"), FilterEdit);
    auto *buttons = new QGridLayout;
    const QList<QPushButton *> all
        = {AddConditionButton, AndButton,        OrButton,           NotButton,  ClearFilterButton,
           SaveFilterButton,   LoadFilterButton, DeleteFilterButton, DoneButton, CancelButton};
    for (int i = 0; i < all.size(); ++i)
        buttons->addWidget(all.at(i), i / 5, i % 5);
    auto *layout = new QGridLayout(this);
    layout->addLayout(fields, 0, 0);
    layout->addLayout(buttons, 1, 0);

    // The field list: the dataset's columns, in order.
    m_dataSet.FieldDefs().Update();
    for (int i = 0; i < m_dataSet.FieldDefs().Count(); ++i)
        FieldBox->addItem(m_dataSet.FieldDefs().Items(i)->Name());
    LoadFilterButton->setEnabled(!m_filterList.isEmpty());
    FieldBox->setCurrentIndex(FieldBox->count() > 0 ? 0 : -1);
    OperatorBox->setCurrentIndex(0);
    FilterEdit->setText(m_entryFilter);
}

QString TFilterForm::currentCondition() const
{
    QString value = ValueEdit->text();
    value.replace(u'\'', QStringLiteral("''"));
    return u'[' + FieldBox->currentText() + u']' + OperatorBox->currentText() + u'\'' + value
        + u'\'';
}

void TFilterForm::append(const QString &text)
{
    FilterEdit->setText(FilterEdit->text() + text);
}

void TFilterForm::appendCurrentCondition()
{
    const QString condition = currentCondition();
    if (!ValueEdit->text().isEmpty() && !FilterEdit->text().contains(condition))
        append(condition);
}

void TFilterForm::AddConditionClick()
{
    append(currentCondition());
}

void TFilterForm::AndClick()
{
    append(QStringLiteral(" AND "));
}

void TFilterForm::OrClick()
{
    append(QStringLiteral(" OR "));
}

void TFilterForm::NotClick()
{
    append(QStringLiteral(" NOT "));
}

void TFilterForm::ClearFilterClick()
{
    FilterEdit->clear();
}

void TFilterForm::DoneClick()
{
    appendCurrentCondition();
    m_dataSet.SetFilter(FilterEdit->text());
    try {
        m_dataSet.SetFiltered(true);
        m_dataSet.Open();
    } catch (const std::exception &) {
        Prompts::instance().ShowMessage(tr("Invalid Filter"));
        m_dataSet.Close();
        return;
    }
    m_dataSet.Close();
    accept();
}

void TFilterForm::SaveFilterClick()
{
    appendCurrentCondition();
    QString name;
    if (!Prompts::instance().InputQuery(tr("Save Filter"), tr("Enter Filter Name"), name))
        return;
    m_filterList << name << FilterEdit->text();
    LoadFilterButton->setEnabled(true);
}

void TFilterForm::LoadFilterClick()
{
    QString text;
    if (LFilter(m_filterList, text))
        FilterEdit->setText(text);
}

void TFilterForm::CancelClick()
{
    // A filter that "Done" found invalid must not stay behind on the dataset.
    m_dataSet.SetFilter(m_entryFilter);
    m_dataSet.SetFiltered(m_entryFiltered);
    QDialog::reject();
}

void TFilterForm::DeleteFilterClick() { }

void Execute(TDataSet *dataSet, const QString &fileName)
{
    if (!dataSet || fileName.isEmpty())
        return;
    QStringList filterList = FilterFile::load(fileName);
    {
        TFilterForm form(*dataSet, filterList);
        ModalExec::run(form);
    }
    if (dataSet->Filter().isEmpty())
        dataSet->SetFiltered(false);
    QString error;
    if (!FilterFile::save(fileName, filterList, &error))
        Prompts::instance().ShowMessage(error);
}
