/*
 * Runs the filter wizard: conditions of the form [field]op'value' are built from the drop-downs
 * and value box and, with AND, OR and NOT, appended as text to the filter box. Done tries the text
 * by opening the dataset filtered and closes the dialog only if that succeeds; Cancel restores the
 * filter state read at construction. Saved filters are kept in the caller's list as name and text
 * pairs, which Load Filter offers through LFilter. Execute reads that list from the filter file
 * before the dialog and writes it back afterwards, however the dialog closed.
 */
#include "filterform.h"

#include "dataset.h"
#include "donecancelbuttons.h"
#include "filterfile.h"
#include "loadfilter.h"
#include "modalexec.h"
#include "namedcommands.h"
#include "namedcontrol.h"
#include "prompts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

// OperatorBox lists these in order and the constructor preselects the first, "=".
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
    FieldBox = named(new QComboBox(this), "FieldBox");
    OperatorBox = named(new QComboBox(this), "OperatorBox");
    OperatorBox->addItems(Operators);
    ValueEdit = named(new QLineEdit(this), "ValueEdit");
    FilterEdit = named(new QLineEdit(this), "FilterEdit");
    // Creates a push button that Enter does not press and binds it to the handler registered under
    // handlerName.
    const auto button = [this](const QString &caption, const char *objectName,
                               const char *handlerName, void (TFilterForm::*handler)()) {
        auto *b = named(new QPushButton(caption, this), objectName);
        b->setAutoDefault(false);
        NamedCommands::bind(b, NamedCommands::add(this, handlerName, handler));
        return b;
    };
    // "Load Filter" is refused while there is no saved filter; its button follows.
    QPushButton *addCondition = button(tr("Add Condition"), "AddConditionButton",
                                       "AddConditionClick", &TFilterForm::AddConditionClick);
    QPushButton *andButton
        = button(QStringLiteral("AND"), "AndButton", "AndClick", &TFilterForm::AndClick);
    QPushButton *orButton
        = button(QStringLiteral("OR"), "OrButton", "OrClick", &TFilterForm::OrClick);
    QPushButton *notButton
        = button(QStringLiteral("NOT"), "NotButton", "NotClick", &TFilterForm::NotClick);
    QPushButton *clearFilter = button(tr("Clear Filter"), "ClearFilterButton", "ClearFilterClick",
                                      &TFilterForm::ClearFilterClick);
    QPushButton *saveFilter = button(tr("Save Filter"), "SaveFilterButton", "SaveFilterClick",
                                     &TFilterForm::SaveFilterClick);
    QPushButton *loadFilter = button(tr("Load Filter"), "LoadFilterButton", "LoadFilterClick",
                                     &TFilterForm::LoadFilterClick);
    // The action registered for Load Filter is fetched by its name so its enabled state can follow
    // the saved list.
    m_loadFilter = findChild<QAction *>(QStringLiteral("LoadFilterClick"));
    QPushButton *deleteFilter = button(tr("Delete Filter"), "DeleteFilterButton",
                                       "DeleteFilterClick", &TFilterForm::DeleteFilterClick);
    NamedCommands::add(this, "DoneClick", &TFilterForm::DoneClick);
    NamedCommands::add(this, "CancelClick", &TFilterForm::CancelClick);
    // Enter acts as "Done", Esc as "Cancel".
    const DoneCancelButtons buttons(this, &TFilterForm::DoneClick, &TFilterForm::CancelClick);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Field"), FieldBox);
    fields->addRow(QStringLiteral("Operator"), OperatorBox);
    fields->addRow(QStringLiteral("Value"), ValueEdit);
    fields->addRow(QStringLiteral("Filter"), FilterEdit);
    auto *grid = new QGridLayout;
    const QList<QPushButton *> all
        = {addCondition, andButton,  orButton,     notButton,      clearFilter,
           saveFilter,   loadFilter, deleteFilter, buttons.done(), buttons.cancel()};
    // Ten buttons fill two rows of five: i=7 (Delete Filter) goes to row 1, column 2.
    for (int i = 0; i < all.size(); ++i)
        grid->addWidget(all.at(i), i / 5, i % 5);
    auto *layout = new QGridLayout(this);
    layout->addLayout(fields, 0, 0);
    layout->addLayout(grid, 1, 0);

    // The field list: the dataset's columns, in order.
    m_dataSet.FieldDefs().Update();
    for (int i = 0; i < m_dataSet.FieldDefs().Count(); ++i)
        FieldBox->addItem(m_dataSet.FieldDefs().Items(i)->Name());
    // Load Filter starts enabled only when the list holds at least one line.
    m_loadFilter->setEnabled(!m_filterList.isEmpty());
    // With no fields, nothing is selected.
    FieldBox->setCurrentIndex(FieldBox->count() > 0 ? 0 : -1);
    OperatorBox->setCurrentIndex(0);
    FilterEdit->setText(m_entryFilter);
}

QString TFilterForm::currentCondition() const
{
    QString value = ValueEdit->text();
    // Quotes in the value are doubled: field Name, operator > and value O'Brien give
    // [Name]>'O''Brien'.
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
    // Nothing is added for an empty value, or when the same condition already appears in the
    // filter text.
    if (!ValueEdit->text().isEmpty() && !FilterEdit->text().contains(condition))
        append(condition);
}

void TFilterForm::AddConditionClick()
{
    // Unlike appendCurrentCondition, this adds the condition even for an empty value or a repeat.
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
    // A condition still pending in the boxes joins the filter before it is applied.
    appendCurrentCondition();
    m_dataSet.SetFilter(FilterEdit->text());
    try {
        m_dataSet.SetFiltered(true);
        // Opening with the filter on is the test: when the dataset throws a std::exception, the
        // message is shown and the dialog stays open.
        m_dataSet.Open();
    } catch (const std::exception &) {
        Prompts::instance().ShowMessage(tr("Invalid Filter"));
        m_dataSet.Close();
        return;
    }
    // On success the dataset is closed again, keeping the new filter with Filtered on.
    m_dataSet.Close();
    accept();
}

void TFilterForm::SaveFilterClick()
{
    // The pending condition is added to the box even when the name prompt is then cancelled.
    appendCurrentCondition();
    QString name;
    if (!Prompts::instance().InputQuery(tr("Save Filter"), tr("Enter Filter Name"), name))
        return;
    // Name then text, the pair layout of the filter file; Execute writes them even if the dialog
    // is later cancelled.
    m_filterList << name << FilterEdit->text();
    m_loadFilter->setEnabled(true);
}

void TFilterForm::LoadFilterClick()
{
    // When LFilter gives no value, the filter box is left as it was.
    if (const std::optional<QString> text = LFilter(m_filterList))
        FilterEdit->setText(*text);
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
    // A missing dataset or file name does nothing.
    if (!dataSet || fileName.isEmpty())
        return;
    QStringList filterList = FilterFile::load(fileName);
    {
        // The form holds a reference to filterList; the block ends the form's life before the list
        // is written.
        TFilterForm form(*dataSet, filterList);
        ModalExec::run(form);
    }
    // An empty filter after the dialog turns filtering off.
    if (dataSet->Filter().isEmpty())
        dataSet->SetFiltered(false);
    QString error;
    // The list is saved however the dialog closed; a write failure is only reported.
    if (!FilterFile::save(fileName, filterList, &error))
        Prompts::instance().ShowMessage(error);
}
