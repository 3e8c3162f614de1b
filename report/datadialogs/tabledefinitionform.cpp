/*
 * Runs "Table Definition" for a fresh pair of datasets owned by the report, of which only the kind
 * chosen on OK survives, or for an existing table or query edited in place. Edits stay in the
 * widgets until OK writes them through applyTable or applyQuery. Leaving the table box and opening
 * the filter wizard already apply the database, table name and filter. done is blocked unless
 * m_mayClose is set, so only closeWithPermission and BitBtn2Click close. reject asks before
 * discarding entries that differ from those shown at FormActivate.
 */
#include "tabledefinitionform.h"

#include "datasetnames.h"
#include "donecancelbuttons.h"
#include "editor.h"
#include "filter.h"
#include "modalexec.h"
#include "namedcommands.h"
#include "namedcontrol.h"
#include "persistentfields.h"
#include "prompts.h"
#include "query.h"
#include "querydateparameter.h"
#include "session.h"
#include "table.h"
#include "waitcursor.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// Letters typed into the filter box become capitals, except inside single quotes: a quoted
// value is compared as written.
QString capitalsOutsideQuotes(const QString &text)
{
    // Each quote flips the state and is kept as it is. For example, name='Smith' and x becomes
    // NAME='Smith' AND X.
    QString result = text;
    bool quoted = false;
    for (QChar &c : result) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted)
            c = c.toUpper();
    }
    return result;
}

// A database file in the report's folder, or below it, is named relative to the report, as the
// data layer resolves it first: report and data can then move together.
QString databaseNameForFile(const QString &file)
{
    // Without a report folder, the path is kept as chosen. A file outside the folder gives a
    // relative path starting with ../, or an absolute one, and is also kept. With folder /rep,
    // /rep/data/a.db becomes data/a.db.
    const QString folder = Session.reportDirectory();
    if (folder.isEmpty())
        return file;
    const QString relative = QDir(folder).relativeFilePath(QFileInfo(file).absoluteFilePath());
    return relative.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(relative) ? file
                                                                                       : relative;
}

void setComboItems(QComboBox *box, const QStringList &items)
{
    // Replacing the items would change the edit text, so the text from before is put back and no
    // item is selected. Refilling the list never changes what the user wrote.
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

} // namespace

// A new dataset: a table and a query are both created with the report as owner, and the form
// decides which one to keep.
TNewForm2::TNewForm2(TReportEditor &report, QWidget *parent)
    : TNewForm2(new TTable(&report), new TQuery(&report), &report, parent)
{
}

TNewForm2::TNewForm2(TTable &table, QWidget *parent)
    : TNewForm2(&table, nullptr, table.Owner(), parent)
{
}

TNewForm2::TNewForm2(TQuery &query, QWidget *parent)
    : TNewForm2(nullptr, &query, query.Owner(), parent)
{
}

// m_newDataSet holds only when both pointers are given, which only the report constructor does.
// The form then owns both through m_newTable and m_newQuery until run releases the one kept.
TNewForm2::TNewForm2(TTable *table, TQuery *query, TComponent *owner, QWidget *parent)
    : QDialog(parent), m_table(table), m_query(query), m_owner(owner), m_newDataSet(table && query)
{
    if (m_newDataSet) {
        m_newTable.reset(table);
        m_newQuery.reset(query);
    }
    setWindowTitle(tr("Table Definition"));
    NamedCommands::add(this, "FormActivate", &TNewForm2::FormActivate);
    QAction *kindChosen
        = NamedCommands::add(this, "RadioGroup1Click", &TNewForm2::RadioGroup1Click);
    QAction *databaseFile = NamedCommands::add(this, "Button1Click", &TNewForm2::Button1Click);
    NamedCommands::add(this, "ComboBox2Enter", &TNewForm2::ComboBox2Enter);
    QAction *tableTyped = NamedCommands::add(this, "ComboBox2Change", &TNewForm2::ComboBox2Change);
    NamedCommands::add(this, "ComboBox2Exit", &TNewForm2::ComboBox2Exit);
    NamedCommands::add(this, "ComboBox3Enter", &TNewForm2::ComboBox3Enter);
    QAction *filterWizard = NamedCommands::add(this, "Button2Click", &TNewForm2::Button2Click);
    NamedCommands::add(this, "BitBtn1Click", &TNewForm2::BitBtn1Click);
    NamedCommands::add(this, "BitBtn2Click", &TNewForm2::BitBtn2Click);

    RadioGroup1 = named(new QGroupBox(tr("Kind"), this), "RadioGroup1");
    TableKind = named(new QRadioButton(tr("Table"), RadioGroup1), "TableKind");
    QueryKind = named(new QRadioButton(tr("Query"), RadioGroup1), "QueryKind");
    auto *kinds = new QHBoxLayout(RadioGroup1);
    kinds->addWidget(TableKind);
    kinds->addWidget(QueryKind);
    // Only TableKind's toggle is connected. In the two-button group any change of kind toggles it,
    // so RadioGroup1Click runs in both directions.
    connect(TableKind, &QRadioButton::toggled, kindChosen, &QAction::trigger);

    Edit1 = named(new QLineEdit(this), "Edit1");
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    ComboBox1->setEditable(true);
    ComboBox1->setMinimumContentsLength(30);
    Button1 = named(new QPushButton(QStringLiteral("..."), this), "Button1");
    Button1->setAutoDefault(false);
    Button1->setFixedWidth(32);
    Button1->setToolTip(tr("Choose a database file"));
    NamedCommands::bind(Button1, databaseFile);
    auto *database = new QHBoxLayout;
    database->addWidget(ComboBox1, 1);
    database->addWidget(Button1);
    auto *top = new QFormLayout;
    top->addRow(tr("Name of Table"), Edit1);
    top->addRow(tr("Database"), database);

    GroupBox1 = named(new QGroupBox(tr("Table Select"), this), "GroupBox1");
    ComboBox2 = named(new QComboBox(GroupBox1), "ComboBox2");
    ComboBox2->setEditable(true);
    ComboBox3 = named(new QComboBox(GroupBox1), "ComboBox3");
    ComboBox3->setEditable(true);
    Edit2 = named(new QLineEdit(GroupBox1), "Edit2");
    Button2 = named(new QPushButton(QStringLiteral("..."), GroupBox1), "Button2");
    Button2->setAutoDefault(false);
    Button2->setFixedWidth(32);
    Button2->setToolTip(tr("Filter Wizard"));
    NamedCommands::bind(Button2, filterWizard);
    // The dataset name follows the table box both when an entry is picked and when text is typed.
    // textEdited fires for user edits, not for setEditText from code.
    connect(ComboBox2, &QComboBox::textActivated, tableTyped, &QAction::trigger);
    connect(ComboBox2->lineEdit(), &QLineEdit::textEdited, tableTyped, &QAction::trigger);
    connect(Edit2, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Capitalizing replaces the whole text, so the cursor position is saved and restored to
        // keep typing in place.
        const int cursor = Edit2->cursorPosition();
        Edit2->setText(capitalsOutsideQuotes(text));
        Edit2->setCursorPosition(cursor);
    });
    // Focus moving in and out of the table and index boxes is caught in eventFilter and counts as
    // entering and leaving them.
    ComboBox2->installEventFilter(this);
    ComboBox3->installEventFilter(this);
    auto *filter = new QHBoxLayout;
    filter->addWidget(Edit2, 1);
    filter->addWidget(Button2);
    // Why the table box lists no tables: the database's own reason, in the dialog rather than
    // in a message box, which would take the focus from the box that asked.
    m_tableListReason = named(new QLabel(GroupBox1), "tableListReason");
    m_tableListReason->setWordWrap(true);
    m_tableListReason->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_tableListReason->setStyleSheet(QStringLiteral("color: #a00000"));
    m_tableListReason->hide();
    auto *tableRows = new QFormLayout(GroupBox1);
    tableRows->addRow(tr("Table"), ComboBox2);
    tableRows->addRow(QString(), m_tableListReason);
    tableRows->addRow(tr("Index"), ComboBox3);
    tableRows->addRow(tr("Filter"), filter);

    GroupBox2 = named(new QGroupBox(tr("Query"), this), "GroupBox2");
    Memo1 = named(new QPlainTextEdit(GroupBox2), "Memo1");
    Memo1->setMinimumHeight(120);
    auto *queryRows = new QVBoxLayout(GroupBox2);
    queryRows->addWidget(Memo1);

    // Enter in a box is "OK"; Esc is reject(), which asks before dropping changes.
    const DoneCancelButtons buttons(this, &TNewForm2::BitBtn1Click, &TNewForm2::BitBtn2Click);
    named(buttons.done(), "BitBtn1")->setText(tr("OK"));
    named(buttons.cancel(), "BitBtn2");

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(RadioGroup1);
    layout->addLayout(top);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2);
    layout->addLayout(buttons.row());
    // Starts with the Table kind and its group shown. FormActivate sets the kind again from the
    // dataset.
    TableKind->setChecked(true);
    RadioGroup1Click();
}

TNewForm2::~TNewForm2() = default;

TDataSet *TNewForm2::run()
{
    // For an existing dataset, the result is that dataset on Accepted and null otherwise. For a
    // new one, applyTable or applyQuery drops the other kind's object and BitBtn2Click drops both.
    // The one left is released to the caller, who then owns it.
    FormActivate();
    ModalExec::run(*this);
    if (!m_newDataSet) {
        if (result() != Accepted)
            return nullptr;
        return m_table ? static_cast<TDataSet *>(m_table) : m_query;
    }
    // Both still here: the dialog closed without a choice of kind, and nothing was defined.
    if (m_newTable && m_newQuery)
        return nullptr;
    if (m_newTable)
        return m_newTable.release();
    return m_newQuery.release();
}

bool TNewForm2::isQueryKind() const
{
    return QueryKind->isChecked();
}

void TNewForm2::done(int result)
{
    // Calls to done are ignored unless m_mayClose is set. closeWithPermission and BitBtn2Click set
    // it and call the base done themselves.
    if (m_mayClose)
        QDialog::done(result);
}

bool TNewForm2::eventFilter(QObject *watched, QEvent *event)
{
    // A drop-down's own popup takes and gives back the focus: that is no entering or leaving
    // (refilling the list there would lose the entry just chosen).
    const bool focusChange = event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut;
    // Other events, and focus moves from a popup, pass on unchanged. The filter never consumes an
    // event.
    if (!focusChange || static_cast<QFocusEvent *>(event)->reason() == Qt::PopupFocusReason)
        return QDialog::eventFilter(watched, event);
    const bool focusIn = event->type() == QEvent::FocusIn;
    const bool focusOut = !focusIn;
    if (watched == ComboBox2 && focusIn)
        ComboBox2Enter();
    else if (watched == ComboBox2 && focusOut)
        ComboBox2Exit();
    else if (watched == ComboBox3 && focusIn)
        ComboBox3Enter();
    return QDialog::eventFilter(watched, event);
}

void TNewForm2::FormActivate()
{
    TableKind->setChecked(true);
    ComboBox1->clear();
    ComboBox2->clear();
    ComboBox3->clear();
    // For a new dataset only the query gets a numbered name here; the table is named when the
    // table box is left. An existing dataset fixes the kind and disables the choice.
    if (m_newDataSet) {
        m_query->SetName(DataSetNames::numbered(QStringLiteral("MyQuery"), m_owner, m_query));
        RadioGroup1->setEnabled(true);
    } else if (m_table) {
        RadioGroup1->setEnabled(false);
        ComboBox2->setEditText(m_table->TableName());
        Edit1->setText(m_table->Name());
        ComboBox3->setEditText(m_table->IndexName());
        Edit2->setText(m_table->Filter());
    } else if (m_query) {
        QueryKind->setChecked(true);
        RadioGroup1->setEnabled(false);
        Edit1->setText(m_query->Name());
        Memo1->setPlainText(m_query->SQL().join(u'\n'));
    }
    // The choices are filled with no item selected before an existing dataset's database is set as
    // edit text, so that text is what shows.
    ComboBox1->addItems(databaseChoices());
    ComboBox1->setCurrentIndex(-1);
    if (m_table && !m_newDataSet)
        ComboBox1->setEditText(m_table->DatabaseName());
    else if (m_query && !m_newDataSet)
        ComboBox1->setEditText(m_query->DatabaseName());
    RadioGroup1Click();
    // Recorded last, after every box is filled, so reject sees only the edits made after this
    // point.
    m_shownEntries = entries();
}

QStringList TNewForm2::entries() const
{
    // The kind as 0 or 1 and the text of every box, in a fixed order. Two snapshots are equal only
    // when neither the kind nor any box text changed.
    return {QString::number(isQueryKind()),
            Edit1->text(),
            ComboBox1->currentText(),
            ComboBox2->currentText(),
            ComboBox3->currentText(),
            Edit2->text(),
            Memo1->toPlainText()};
}

QStringList TNewForm2::databaseChoices() const
{
    // A report's tables mostly share a database: the one chosen for the last table is offered
    // for the next.
    QStringList choices;
    const TComponent *report = m_owner;
    // The dataset being edited is skipped and each name appears once. Other datasets' databases
    // come first, in component order, then session aliases not yet listed.
    for (int i = 0; report && i < report->ComponentCount(); ++i) {
        const auto *dataSet = dynamic_cast<const TDataSet *>(report->Components(i));
        if (dataSet && dataSet != m_table && dataSet != m_query
            && !dataSet->DatabaseName().isEmpty() && !choices.contains(dataSet->DatabaseName()))
            choices.append(dataSet->DatabaseName());
    }
    QStringList aliases;
    Session.GetAliasNames(aliases);
    for (const QString &alias : std::as_const(aliases)) {
        if (!choices.contains(alias))
            choices.append(alias);
    }
    return choices;
}

void TNewForm2::reject()
{
    // Esc and the close box end up here. Unchanged entries close without a question, and any
    // answer but Yes keeps the dialog open.
    if (entries() != m_shownEntries
        && Prompts::instance().MessageDlg(tr("Discard this table definition?"), mtConfirmation,
                                          mbYesNo)
            != mrYes)
        return;
    BitBtn2Click();
}

void TNewForm2::RadioGroup1Click()
{
    GroupBox1->setVisible(!isQueryKind());
    GroupBox2->setVisible(isQueryKind());
}

void TNewForm2::Button1Click()
{
    FileDialogOptions options;
    options.title = tr("Database");
    options.filter = QStringLiteral("SQLite Databases|*.sqlite;*.sqlite3;*.db|All Files|*.*");
    // A cancelled file dialog changes nothing. A chosen file inside the report folder is shown
    // relative to it.
    if (const std::optional<QString> file = Prompts::instance().OpenDialog(options))
        ComboBox1->setEditText(databaseNameForFile(*file));
}

void TNewForm2::ComboBox2Enter()
{
    QStringList names;
    QString reason;
    // Refilled on each focus-in so the list matches the database currently typed. A failure leaves
    // the list empty and shows the error text under the box; a success hides that text.
    try {
        Session.GetTableNames(ComboBox1->currentText(), QString(), true, false, names);
    } catch (const std::exception &error) {
        // An unknown or unreachable database offers no tables; the user learns why.
        reason = QString::fromUtf8(error.what());
    }
    setComboItems(ComboBox2, names);
    m_tableListReason->setText(reason);
    // A wrapped label does not make the form taller by itself: it asks for the lines the reason
    // takes at the width of the table box above it.
    m_tableListReason->setMinimumHeight(
        reason.isEmpty() ? 0 : m_tableListReason->heightForWidth(ComboBox2->width()));
    m_tableListReason->setHidden(reason.isEmpty());
}

void TNewForm2::ComboBox2Change()
{
    // The name in "Name of Table" is overwritten with the table typed or picked.
    Edit1->setText(ComboBox2->currentText());
}

void TNewForm2::ComboBox2Exit()
{
    // Queries have nothing to apply here. A changed table name drops the old persistent fields
    // before switching. A new table gets a numbered MyTable name each time the box is left.
    if (!m_table)
        return;
    m_table->SetDatabaseName(ComboBox1->currentText());
    if (ComboBox2->currentText() != m_table->TableName()) {
        // The persistent fields described the old table file; the field dialog makes the new
        // table's fields when it opens.
        PersistentFields::freeAll(*m_table);
        m_table->SetTableName(ComboBox2->currentText());
    }
    if (m_newDataSet)
        m_table->SetName(
            DataSetNames::numbered(QStringLiteral("MyTable"), m_table->Owner(), m_table));
}

void TNewForm2::fillIndexBox()
{
    QStringList names;
    // Reads the index names the table has loaded. Callers update the index definitions first.
    m_table->GetIndexNames(names);
    setComboItems(ComboBox3, names);
}

void TNewForm2::ComboBox3Enter()
{
    // Without a table name there is nothing to open, and the list keeps its items. Otherwise the
    // table is opened only long enough to read its index definitions.
    if (!m_table || m_table->TableName().isEmpty())
        return;
    m_table->Open();
    m_table->IndexDefs().Update();
    fillIndexBox();
    m_table->Close();
}

void TNewForm2::Button2Click()
{
    if (!m_table)
        return;
    // The table must be closed and carry the current database, table name and filter before the
    // wizard works on it. The wizard's result is read back from the table's filter into the box.
    m_table->Close();
    ComboBox2Exit();
    m_table->SetFilter(Edit2->text());
    TFilter filter;
    filter.SetDataSource(m_table);
    filter.ExecuteFilter();
    Edit2->setText(m_table->Filter());
}

void TNewForm2::closeWithPermission()
{
    // The flag is set before calling the base done, which the overridden done would otherwise
    // refuse.
    m_mayClose = true;
    QDialog::done(Accepted);
}

void TNewForm2::applyQuery()
{
    // Fields are freed and the query closed before its database and SQL change. The query is then
    // opened and closed once to check it.
    PersistentFields::freeAll(*m_query);
    m_query->Close();
    m_query->SetDatabaseName(ComboBox1->currentText());
    m_query->SetSQL(Memo1->toPlainText().split(u'\n'));
    QueryDateParameter::apply(*m_query);
    m_query->SetName(DataSetNames::componentName(Edit1->text(), QStringLiteral("Query"),
                                                 m_query->Owner(), m_query));
    try {
        m_query->Open();
        m_query->Close();
    } catch (const std::exception &error) {
        m_query->Close();
        Prompts::instance().ShowMessage(tr("Invalid Query") + u'\n'
                                        + QString::fromUtf8(error.what()));
        return;
    }
    m_newTable.reset(); // a new dataset is a query
    m_table = nullptr;
    closeWithPermission();
}

bool TNewForm2::applyTable()
{
    // Each failure shows its own message and returns false, leaving the dialog open. A name clash
    // on SetName is reported as "Table Already Exists".
    m_table->Close();
    try {
        m_table->SetName(DataSetNames::componentName(Edit1->text(), QStringLiteral("Table"),
                                                     m_table->Owner(), m_table));
    } catch (const std::exception &) {
        Prompts::instance().ShowMessage(tr("Table Already Exists"));
        return false;
    }
    m_table->SetDatabaseName(ComboBox1->currentText());
    try {
        // Persistent fields are dropped only when the table name differs, so the fields of an
        // unchanged table survive.
        if (ComboBox2->currentText() != m_table->TableName()) {
            PersistentFields::freeAll(*m_table);
            m_table->SetTableName(ComboBox2->currentText());
        }
    } catch (const std::exception &) {
        Prompts::instance().ShowMessage(tr("Table name not unique"));
        return false;
    }
    // A filter written in the box is meant to restrict the table, as one the wizard applied;
    // a stored filter left as it was keeps its switch, also when it was off.
    if (Edit2->text() != m_table->Filter()) {
        m_table->SetFilter(Edit2->text());
        m_table->SetFiltered(!Edit2->text().isEmpty());
    }
    // An empty index box leaves the table's index as it was.
    if (!ComboBox3->currentText().isEmpty())
        m_table->SetIndexName(ComboBox3->currentText());
    // The refreshed index names go into the box, then the table is opened and closed once to check
    // it. An exception here reaches BitBtn1Click.
    m_table->IndexDefs().Update();
    fillIndexBox();
    m_table->Open();
    m_table->Close();
    m_newQuery.reset(); // a new dataset is a table
    m_query = nullptr;
    closeWithPermission();
    return true;
}

void TNewForm2::BitBtn1Click()
{
    // Cleared first so that only a successful apply closes the dialog. An exception from applying
    // shows "Invalid Table or Query", closes the table and clears the name and table boxes. The
    // cleared table box then also brings "No Table Selected".
    m_mayClose = false;
    {
        // The wait cursor covers only the apply and is restored before "No Table Selected" can
        // show.
        WaitCursor wait;
        try {
            if (isQueryKind()) {
                applyQuery();
                return;
            }
            if (!ComboBox2->currentText().isEmpty() && !applyTable())
                return;
        } catch (const std::exception &error) {
            m_mayClose = false;
            if (m_table)
                m_table->Close();
            Prompts::instance().ShowMessage(tr("Invalid Table or Query") + u'\n'
                                            + QString::fromUtf8(error.what()));
            Edit1->clear();
            ComboBox2->setEditText(QString());
        }
    }
    if (!isQueryKind() && ComboBox2->currentText().isEmpty())
        Prompts::instance().ShowMessage(tr("No Table Selected"));
}

void TNewForm2::BitBtn2Click()
{
    // For a new dataset both objects are freed and the pointers nulled, so run returns null. An
    // existing dataset keeps whatever leaving the table box or the filter wizard already applied.
    if (m_newDataSet) {
        m_newTable.reset();
        m_newQuery.reset();
        m_table = nullptr;
        m_query = nullptr;
    }
    m_mayClose = true;
    QDialog::done(Rejected);
}

TDataSet *Gettable(TReportEditor &report)
{
    // The caller owns the dataset returned; null when nothing was defined.
    TNewForm2 form(report);
    return form.run();
}

bool Gettable(TDataSet &dataSet)
{
    // Only a TTable or TQuery can be edited; any other dataset gives false without a dialog. True
    // when OK was accepted.
    if (auto *table = dynamic_cast<TTable *>(&dataSet)) {
        TNewForm2 form(*table);
        return form.run() != nullptr;
    }
    if (auto *query = dynamic_cast<TQuery *>(&dataSet)) {
        TNewForm2 form(*query);
        return form.run() != nullptr;
    }
    return false;
}
