/*
 * Builds and runs "Build Formula" for one calculation label. The table box lists the report's
 * table-list keys, and choosing one fills the field list through fieldNamesOf. Double clicks and
 * Enter put field references and functions into the formula box. fieldNamesOf reads columns
 * through the form's own TTable or TQuery, set up from the chosen dataset, and caches them per
 * position in m_fieldNames. run fills the field list and the Sum tick before showing the dialog.
 * DoneClick converts the shown formula to the stored form, checks its brackets, and only then
 * writes the label.
 */
#include "formulaform.h"

#include "donecancelbuttons.h"
#include "editor.h"
#include "formulanotation.h"
#include "modalexec.h"
#include "namedcommands.h"
#include "namedcontrol.h"
#include "prompts.h"
#include "query.h"
#include "querydateparameter.h"
#include "repedit.h"
#include "replabel.h"
#include "table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

const QStringList &TCalcForm::functionEntries()
{
    // A function-local static, built on the first call and shared by every dialog. Entries are
    // inserted as written, so IF[ , , ] and MAX( , ) leave their blanks for the user to fill.
    static const QStringList entries = {
        QStringLiteral("ABS()"),    QStringLiteral("ARCTAN()"),   QStringLiteral("ARG()"),
        QStringLiteral("CEIL()"),   QStringLiteral("COS()"),      QStringLiteral("COSH()"),
        QStringLiteral("COTAN()"),  QStringLiteral("COUNT()"),    QStringLiteral("EXP()"),
        QStringLiteral("FLOOR()"),  QStringLiteral("HEAVY()"),    QStringLiteral("IF[ , , ]"),
        QStringLiteral("INT()"),    QStringLiteral("INTPOWER()"), QStringLiteral("LN()"),
        QStringLiteral("LOG10()"),  QStringLiteral("LOG2()"),     QStringLiteral("LOGN( , )"),
        QStringLiteral("MAX( , )"), QStringLiteral("MIN( , )"),   QStringLiteral("PH()"),
        QStringLiteral("POWER()"),  QStringLiteral("RANDOM()"),   QStringLiteral("RND()"),
        QStringLiteral("SIGN()"),   QStringLiteral("SIN()"),      QStringLiteral("SINH()"),
        QStringLiteral("SQR()"),    QStringLiteral("SQRT()"),     QStringLiteral("SUM()"),
        QStringLiteral("TAN()"),    QStringLiteral("TRUNC()"),    QStringLiteral("ZERO()"),
    };
    return entries;
}

// Each handler is registered as a named command, and the widget signals trigger those actions. The
// table box is filled from keys(), so its index is the position in m_tables that fieldNamesOf and
// the @index of stored references use.
TCalcForm::TCalcForm(TRepLabel &label, const TStringObjectList<TDataSet> &tables, QWidget *parent)
    : QDialog(parent), m_label(label), m_tables(tables), m_table(std::make_unique<TTable>()),
      m_query(std::make_unique<TQuery>())
{
    setWindowTitle(tr("Build Formula"));
    QAction *tableChosen = NamedCommands::add(this, "ComboBox1Change", &TCalcForm::ComboBox1Change);
    NamedCommands::add(this, "FormActivate", &TCalcForm::FormActivate);
    QAction *insertField
        = NamedCommands::add(this, "ListBox1DblClick", &TCalcForm::ListBox1DblClick);
    NamedCommands::add(this, "ListBox1EnterKey", &TCalcForm::ListBox1EnterKey);
    QAction *insertFunction
        = NamedCommands::add(this, "ListBox2DblClick", &TCalcForm::ListBox2DblClick);
    NamedCommands::add(this, "DoneClick", &TCalcForm::DoneClick);
    NamedCommands::add(this, "CancelClick", &TCalcForm::CancelClick);
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    ComboBox1->addItems(keys());
    ListBox1 = named(new QListWidget(this), "ListBox1");
    ListBox1->installEventFilter(this);
    ListBox2 = named(new QListWidget(this), "ListBox2");
    ListBox2->addItems(functionEntries());
    Edit1 = named(new QLineEdit(this), "Edit1");
    CheckBox1 = named(new QCheckBox(tr("Running Total"), this), "CheckBox1");
    GroupBox1 = named(new QGroupBox(tr(" Extra "), this), "GroupBox1");
    CheckBox2 = named(new QCheckBox(tr("Sum"), GroupBox1), "CheckBox2");
    CheckBox3 = named(new QCheckBox(tr("Count"), GroupBox1), "CheckBox3");
    CheckBox4 = named(new QCheckBox(tr("Round"), GroupBox1), "CheckBox4");
    auto *extras = new QHBoxLayout(GroupBox1);
    extras->addWidget(CheckBox2);
    extras->addWidget(CheckBox3);
    extras->addWidget(CheckBox4);
    // Count, Round and the whole Extra group start hidden. The user cannot tick Sum, so only
    // FormActivate sets it, yet DoneClick still reads all three boxes.
    CheckBox3->hide();
    CheckBox4->hide();
    GroupBox1->hide();
    const DoneCancelButtons buttons(this, &TCalcForm::DoneClick, &TCalcForm::CancelClick);
    connect(ComboBox1, &QComboBox::activated, tableChosen, &QAction::trigger);
    connect(ListBox1, &QListWidget::itemDoubleClicked, insertField, &QAction::trigger);
    connect(ListBox2, &QListWidget::itemDoubleClicked, insertFunction, &QAction::trigger);

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(tr("Tables"), this), 0, 0);
    layout->addWidget(ComboBox1, 1, 0);
    layout->addWidget(new QLabel(tr("Fields"), this), 2, 0);
    layout->addWidget(ListBox1, 3, 0);
    layout->addWidget(new QLabel(tr("Functions"), this), 0, 1);
    layout->addWidget(ListBox2, 1, 1, 3, 1);
    layout->addWidget(new QLabel(tr("Formula"), this), 4, 0, 1, 2);
    layout->addWidget(Edit1, 5, 0, 1, 2);
    layout->addWidget(CheckBox1, 6, 0);
    layout->addWidget(GroupBox1, 6, 1);
    layout->addLayout(buttons.row(), 7, 0, 1, 2);
    resize(520, 420);

    // Selects the first table when there is one. The field list is filled by run, not here.
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    CheckBox1->setChecked(label.Running);
    // An empty stored formula gives an empty box. Otherwise the stored form (|AMOUNT@0|) is turned
    // back into the shown form (ORDERS:AMOUNT) with the same key list the table box shows.
    Edit1->setText(label.Calc.isEmpty() ? QString() : FormulaNotation::shownForm(label.Calc, keys()));
}

TCalcForm::~TCalcForm() = default;

bool TCalcForm::run()
{
    // Fills the fields for the table selected in the constructor, then FormActivate ticks Sum from
    // the label. Returns true for Accepted, which DoneClick gives.
    ComboBox1Change();
    FormActivate();
    return ModalExec::run(*this) == Accepted;
}

QStringList TCalcForm::keys() const
{
    // The keys in list order, so entry i here is entry i of m_tables, which a stored reference's
    // @i depends on.
    QStringList list;
    for (int i = 0; i < m_tables.Count(); ++i)
        list.append(m_tables.Strings(i));
    return list;
}

bool TCalcForm::eventFilter(QObject *watched, QEvent *event)
{
    // Return and Enter in the field list are consumed here, so neither the list nor the dialog
    // handles them; they append a stored reference instead.
    if (watched == ListBox1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ListBox1EnterKey();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QStringList TCalcForm::fieldNamesOf(int position)
{
    // An out-of-range position, such as -1 from an empty table box, gives an empty list and is not
    // cached.
    if (position < 0 || position >= m_tables.Count())
        return {};
    // A position read once is answered from the cache, so going back to a table opens nothing.
    if (const auto known = m_fieldNames.constFind(position); known != m_fieldNames.cend())
        return *known;
    TDataSet *reader = nullptr;
    const TDataSet *dataSet = m_tables.Objects(position);
    // Only a TTable or TQuery is copied into the private readers. Any other dataset kind leaves
    // reader null and caches an empty list for that position.
    if (const auto *table = dynamic_cast<const TTable *>(dataSet)) {
        m_table->SetDatabaseName(table->DatabaseName());
        m_table->SetTableName(table->TableName());
        reader = m_table.get();
    } else if (const auto *query = dynamic_cast<const TQuery *>(dataSet)) {
        m_query->SetDatabaseName(query->DatabaseName());
        m_query->SetSQL(query->SQL());
        // A query whose SQL holds :DATE needs its first parameter set before it can be opened for
        // its columns.
        QueryDateParameter::apply(*m_query);
        reader = m_query.get();
    }
    QStringList names;
    if (reader) {
        // When Open throws, the exception leaves before insert, so nothing is cached and the next
        // call tries again.
        reader->Open();
        reader->GetFieldNames(names);
        reader->Close();
    }
    m_fieldNames.insert(position, names);
    return names;
}

void TCalcForm::ComboBox1Change()
{
    // Cleared first because addItems appends. An empty table box (index -1) leaves the field list
    // empty.
    ListBox1->clear();
    ListBox1->addItems(fieldNamesOf(ComboBox1->currentIndex()));
}

void TCalcForm::FormActivate()
{
    if (m_label.hasExtra(eaSum))
        CheckBox2->setChecked(true);
}

void TCalcForm::ListBox1DblClick()
{
    // Inserts the shown form TABLE:FIELD at the caret, for example ORDERS:AMOUNT, with the table
    // box's current key.
    if (QListWidgetItem *item = ListBox1->currentItem())
        Edit1->insert(ComboBox1->currentText() + u':' + item->text());
}

void TCalcForm::ListBox1EnterKey()
{
    // Appends the stored form |FIELD@position| at the end, not at the caret. With ORDERS at
    // position 0 and AMOUNT selected, 2* becomes 2*|AMOUNT@0|.
    if (QListWidgetItem *item = ListBox1->currentItem())
        Edit1->setText(Edit1->text() + u'|' + item->text() + u'@'
                       + QString::number(ComboBox1->currentIndex()) + u'|');
}

void TCalcForm::ListBox2DblClick()
{
    QListWidgetItem *item = ListBox2->currentItem();
    if (!item)
        return;
    // setText makes the entry the whole text of an empty box; otherwise insert places it at the
    // caret and replaces any selected text.
    if (Edit1->text().isEmpty())
        Edit1->setText(item->text());
    else
        Edit1->insert(item->text());
}

QString TCalcForm::storedFormula()
{
    // The converter gets fieldNamesOf as a callback, which can open a dataset through the private
    // readers when a position is not cached yet.
    return FormulaNotation::storedForm(Edit1->text(), keys(),
                                    [this](int position) { return fieldNamesOf(position); });
}

void TCalcForm::DoneClick()
{
    // An empty box clears the stored formula and accepts. The Running flag, the extras and the
    // caption are left as they were.
    if (Edit1->text().isEmpty()) {
        m_label.Calc.clear();
        accept();
        return;
    }
    const QString stored = storedFormula();
    // The conversion runs first so the bracket check sees the stored form. An unbalanced formula
    // keeps the dialog open and leaves the label unchanged.
    if (!FormulaNotation::isBalanced(stored)) {
        Prompts::instance().ShowMessage(tr("Invalid Expression"));
        return;
    }
    // The extras are rebuilt from zero, so a bit whose box is unticked is cleared from the label
    // even if it was set before.
    FExtra extras = 0;
    if (CheckBox2->isChecked())
        extras |= extraBit(eaSum);
    if (CheckBox3->isChecked())
        extras |= extraBit(eaCount);
    if (CheckBox4->isChecked())
        extras |= extraBit(eaRound);
    m_label.CalcExtra = extras;
    m_label.Running = CheckBox1->isChecked();
    // The report evaluates the stored form, while the caption keeps the text as the user typed it.
    m_label.Calc = stored;
    m_label.SetLCaption(Edit1->text());
    accept();
}

void TCalcForm::CancelClick()
{
    reject();
}

void ShowCalcs(TRepLabel &label)
{
    static const TStringObjectList<TDataSet> noTables;
    // The label's owner is tried as the report first, then the band widget it sits in. A label
    // with neither gets the static empty list and opens with no tables or fields.
    const TReportEditor *report = dynamic_cast<TReportEditor *>(label.Owner());
    if (!report) {
        if (auto *band = dynamic_cast<TRepEdit *>(label.parentWidget()))
            report = band->Report();
    }
    // The form keeps a reference to the table list, so it uses a static empty list rather than a
    // temporary one.
    TCalcForm form(label, report ? report->FTables : noTables);
    form.run();
}
