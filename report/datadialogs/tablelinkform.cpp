/*
 * Builds and runs "Link Tables", which makes one table of the report's table list the detail of
 * another. The master box lists every other table, so masterPosition maps its entries back to list
 * positions, which index both the table list and the data source list. FormShow fills both boxes
 * and, when the detail already has a master source, shows its link. Picking a master lists its
 * fields, picking an index lists that index's fields, and "Add Link" pairs one of each. Changing
 * master or index while links exist asks first and clears them; OKClick writes the pairs to the
 * detail as ';'-joined MasterFields and IndexFieldNames.
 */
#include "tablelinkform.h"

#include "databaseerror.h"
#include "dataset.h"
#include "datasource.h"
#include "donecancelbuttons.h"
#include "modalexec.h"
#include "namedcommands.h"
#include "namedcontrol.h"
#include "prompts.h"
#include "reporttablesform.h"
#include "table.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

QString MDelete(const QString &text, int position, int count)
{
    // Positions count from 1. Example: MDelete("ID;Code;", 1, 3) gives "Code;". A position of 0 or
    // past the end, or a count of 0 or less, returns the text unchanged; a count past the end
    // removes the rest.
    if (position < 1 || position > text.size() || count <= 0)
        return text;
    QString result = text;
    result.remove(position - 1, count);
    return result;
}

namespace {

// The first name of a ";"-terminated list, taken off the list.
QString takeFirstName(QString &names)
{
    // Callers make sure a ';' exists: without one, left(-1) returns the whole text and MDelete
    // removes nothing. Example: "ID;Code;" gives "ID" and leaves "Code;".
    const qsizetype end = names.indexOf(u';');
    const QString name = names.left(end);
    names = MDelete(names, 1, int(end) + 1);
    return name;
}

} // namespace

TLinkForm::TLinkForm(TStringObjectList<TDataSet> &tables, TStringObjectList<TDataSource> &sources,
                     int detailIndex, QWidget *parent)
    : QDialog(parent), m_tables(tables), m_sources(sources), m_detailIndex(detailIndex)
{
    // Only a table carries master properties; a query at detailIndex makes the constructor throw,
    // naming its list key.
    m_detail = dynamic_cast<TTable *>(tables.Objects(detailIndex));
    if (!m_detail)
        throw EDatabaseError(tr("%1 is a query: only a table can be linked to a master")
                                 .arg(tables.Strings(detailIndex)));
    setWindowTitle(tr("Link Tables"));
    NamedCommands::add(this, "FormShow", &TLinkForm::FormShow);
    QAction *masterChosen
        = NamedCommands::add(this, "ComboBox1Change", &TLinkForm::ComboBox1Change);
    QAction *indexChosen = NamedCommands::add(this, "ComboBox2Change", &TLinkForm::ComboBox2Change);
    NamedCommands::add(this, "OKClick", &TLinkForm::OKClick);
    NamedCommands::add(this, "CancelClick", &TLinkForm::CancelClick);
    auto *masterBox = new QGroupBox(tr("Master Table"), this);
    ComboBox1 = named(new QComboBox(masterBox), "ComboBox1");
    ListBox1 = named(new QListWidget(masterBox), "ListBox1");
    auto *masterLayout = new QVBoxLayout(masterBox);
    masterLayout->addWidget(ComboBox1);
    masterLayout->addWidget(ListBox1);
    auto *detailBox = new QGroupBox(tr("Detail Table"), this);
    ComboBox2 = named(new QComboBox(detailBox), "ComboBox2");
    ListBox2 = named(new QListWidget(detailBox), "ListBox2");
    auto *detailLayout = new QVBoxLayout(detailBox);
    detailLayout->addWidget(ComboBox2);
    detailLayout->addWidget(ListBox2);
    auto *linksBox = new QGroupBox(tr("Selected Links"), this);
    ListBox3 = named(new QListWidget(linksBox), "ListBox3");
    // Each button triggers a named action made for its handler.
    const auto button = [this](const QString &caption, const char *objectName,
                               const char *handlerName, void (TLinkForm::*handler)()) {
        auto *b = named(new QPushButton(caption, this), objectName);
        b->setAutoDefault(false);
        NamedCommands::bind(b, NamedCommands::add(this, handlerName, handler));
        return b;
    };
    auto *linkButtons = new QVBoxLayout;
    linkButtons->addWidget(
        button(tr("Add Link"), "AddLinkButton", "AddLinkClick", &TLinkForm::AddLinkClick));
    linkButtons->addWidget(button(tr("Delete Link"), "DeleteLinkButton", "DeleteLinkClick",
                                  &TLinkForm::DeleteLinkClick));
    linkButtons->addWidget(button(tr("Clear Links"), "ClearLinksButton", "ClearLinksClick",
                                  &TLinkForm::ClearLinksClick));
    linkButtons->addStretch();
    auto *linksLayout = new QHBoxLayout(linksBox);
    linksLayout->addWidget(ListBox3, 1);
    linksLayout->addLayout(linkButtons);
    // Enter presses no button here: a link is added only by "Add Link".
    const DoneCancelButtons buttons(this, &TLinkForm::OKClick, &TLinkForm::CancelClick,
                                    DoneCancelButtons::Enter::StaysWithTheDialog);
    named(buttons.done(), "OKButton")->setText(tr("OK"));
    auto *layout = new QGridLayout(this);
    layout->addWidget(masterBox, 0, 0);
    layout->addWidget(detailBox, 0, 1);
    layout->addWidget(linksBox, 1, 0, 1, 2);
    layout->addLayout(buttons.row(), 2, 0, 1, 2);

    // activated comes only from the user; code that sets an index calls the handler itself, as
    // selectMasterEntry and selectIndexEntry do.
    connect(ComboBox1, &QComboBox::activated, masterChosen, &QAction::trigger);
    connect(ComboBox2, &QComboBox::activated, indexChosen, &QAction::trigger);
}

int TLinkForm::masterPosition(int entry) const
{
    // No entry chosen stays -1.
    if (entry < 0)
        return -1;
    // The box skips the detail, so entries from its position onwards stand one position higher.
    // Example: with detailIndex 2, entries 0, 1, 2 stand for positions 0, 1, 3.
    return entry < m_detailIndex ? entry : entry + 1;
}

void TLinkForm::FormShow()
{
    // With the previous choices reset, the first pick below prompts for nothing.
    m_previousMaster = -1;
    m_previousIndex = -1;
    ComboBox1->clear();
    for (int i = 0; i < m_tables.Count(); ++i) {
        if (i == m_detailIndex)
            continue;
        const QString key = m_tables.Strings(i);
        const qsizetype dot = key.indexOf(u'.');
        // The key up to its first dot, plus "_Table": "orders.db" shows as "orders_Table".
        ComboBox1->addItem((dot < 0 ? key : key.left(dot)) + QStringLiteral("_Table"));
    }
    ComboBox1->setCurrentIndex(-1);
    ComboBox2->clear();
    m_indexFields.clear();
    // The index definitions are read while the table is open; it is closed again below.
    m_detail->Open();
    m_detail->IndexDefs().Update();
    for (int i = 0; i < m_detail->IndexDefs().Count(); ++i) {
        const TIndexDef &index = m_detail->IndexDefs().Items(i);
        // An index without a name is shown as "Primary Key".
        ComboBox2->addItem(index.Name().isEmpty() ? tr("Primary Key") : index.Name());
        // Each list ends with ';', as the later ';' splits expect.
        m_indexFields.append(index.Fields() + u';');
    }
    ComboBox2->setCurrentIndex(-1);
    // Appending ';' makes every name, the last included, ';'-terminated for takeFirstName; an
    // empty property becomes ";".
    m_masterFieldsText = m_detail->MasterFields() + u';';
    m_indexFieldsText = m_detail->IndexFieldNames() + u';';
    m_detail->Close();
    if (m_detail->MasterSource())
        showCurrentLink();
}

void TLinkForm::selectMasterEntry(int entry)
{
    ComboBox1->setCurrentIndex(entry);
    ComboBox1Change();
}

void TLinkForm::selectIndexEntry(int entry)
{
    ComboBox2->setCurrentIndex(entry);
    ComboBox2Change();
}

void TLinkForm::showCurrentLink()
{
    const int source = m_sources.IndexOfObject(m_detail->MasterSource());
    // Turns the source's list position into its box entry, the reverse of masterPosition; a source
    // outside the list or equal to the detail selects nothing.
    if (source >= 0 && source != m_detailIndex)
        selectMasterEntry(source < m_detailIndex ? source : source - 1);

    const QStringList linked = m_detail->IndexFieldNames().split(u';', Qt::SkipEmptyParts);
    for (int i = 0; i < m_indexFields.size(); ++i) {
        const QStringList fields = m_indexFields.at(i).split(u';', Qt::SkipEmptyParts);
        // An index is chosen when it holds every linked field, compared without regard to case;
        // with several, the last one wins because each call overrides the one before. With no
        // linked fields none is chosen.
        bool holdsAll = !linked.isEmpty();
        for (const QString &name : linked)
            holdsAll = holdsAll && fields.contains(name, Qt::CaseInsensitive);
        if (holdsAll)
            selectIndexEntry(i);
    }

    ListBox3->clear();
    QString masterText = m_masterFieldsText;
    QString indexText = m_indexFieldsText;
    // The nth master name pairs with the nth detail name until either list runs out. Example:
    // "ID;Code;" and "CustID;" give the single link of ID with CustID.
    while (masterText.contains(u';') && indexText.contains(u';')) {
        const QString masterName = takeFirstName(masterText);
        const QString detailName = takeFirstName(indexText);
        // Skips a pair where both names are empty, as the ";" of two empty properties gives.
        if (masterName.isEmpty() && detailName.isEmpty())
            continue;
        ListBox3->addItem(masterName + linkSeparator() + detailName);
    }
}

void TLinkForm::ComboBox1Change()
{
    const int position = masterPosition(ComboBox1->currentIndex());
    // With no links there is nothing to lose, so any change goes through without a question.
    if (ListBox3->count() == 0)
        m_previousMaster = -1;
    if (position != m_previousMaster && m_previousMaster != -1) {
        if (Prompts::instance().MessageDlg(tr("Changing table will DELETE selected links!! "
                                              "Proceed?"),
                                           mtConfirmation, mbYesNo)
            != mrYes) {
            // Puts back the previous master's entry (its position converted back) and keeps the
            // links and the field list.
            ComboBox1->setCurrentIndex(m_previousMaster < m_detailIndex ? m_previousMaster
                                                                        : m_previousMaster - 1);
            return;
        }
        ListBox3->clear();
    }
    ListBox1->clear();
    m_previousMaster = position;
    if (position < 0)
        return;
    TDataSet *master = m_tables.Objects(position);
    // The master's field definitions are read while it is open; it is closed again after.
    master->Open();
    master->FieldDefs().Update();
    for (int i = 0; i < master->FieldDefs().Count(); ++i)
        ListBox1->addItem(master->FieldDefs().Items(i)->Name());
    master->Close();
}

void TLinkForm::ComboBox2Change()
{
    const int index = ComboBox2->currentIndex();
    if (ListBox3->count() == 0)
        m_previousIndex = -1;
    if (index != m_previousIndex && m_previousIndex != -1) {
        if (Prompts::instance().MessageDlg(tr("Changing index will DELETE selected links!! "
                                              "Proceed?"),
                                           mtConfirmation, mbYesNo)
            != mrYes) {
            // The index box skips no entry, so the stored index is the entry itself.
            ComboBox2->setCurrentIndex(m_previousIndex);
            return;
        }
        ListBox3->clear();
    }
    ListBox2->clear();
    m_previousIndex = index;
    // m_indexFields holds one list per box entry, in the same order.
    if (index >= 0 && index < m_indexFields.size())
        ListBox2->addItems(m_indexFields.at(index).split(u';', Qt::SkipEmptyParts));
}

void TLinkForm::AddLinkClick()
{
    if (!ListBox1->currentItem() || !ListBox2->currentItem())
        return;
    const QString masterField = ListBox1->currentItem()->text();
    const QString detailField = ListBox2->currentItem()->text();
    bool offends = false;
    // Each field, on either side, may be in one link only: every existing link is checked, names
    // compare exactly, and a link that repeats both fields raises both messages.
    for (int i = 0; i < ListBox3->count(); ++i) {
        const QStringList sides = ListBox3->item(i)->text().split(linkSeparator());
        if (sides.value(0) == masterField) {
            Prompts::instance().MessageDlg(
                tr("You already have a link by this field on the master table"), mtError,
                TMsgDlgButtons(mbOK));
            offends = true;
        }
        if (sides.value(1) == detailField) {
            Prompts::instance().MessageDlg(
                tr("You already have a link by this field on the detail table"), mtError,
                TMsgDlgButtons(mbOK));
            offends = true;
        }
    }
    if (!offends)
        ListBox3->addItem(masterField + linkSeparator() + detailField);
}

void TLinkForm::DeleteLinkClick()
{
    const int row = ListBox3->currentRow();
    if (row < 0)
        return;
    if (Prompts::instance().MessageDlg(tr("Are you sure you want to delete this link?"),
                                       mtConfirmation, mbYesNo)
        == mrYes)
        delete ListBox3->takeItem(row);
}

void TLinkForm::ClearLinksClick()
{
    if (ListBox3->count() == 0)
        return;
    if (Prompts::instance().MessageDlg(tr("Are you sure you want to delete all the links?"),
                                       mtConfirmation, mbYesNo)
        == mrYes)
        ListBox3->clear();
}

void TLinkForm::OKClick()
{
    const int master = masterPosition(ComboBox1->currentIndex());
    // Without links or without a master, OK leaves the detail's link as it was.
    if (ListBox3->count() > 0 && master >= 0) {
        QStringList masterFields;
        QStringList detailFields;
        for (int i = 0; i < ListBox3->count(); ++i) {
            // Each row splits at linkSeparator() back into its master and detail names.
            const QStringList sides = ListBox3->item(i)->text().split(linkSeparator());
            masterFields.append(sides.value(0));
            detailFields.append(sides.value(1));
        }
        // The detail is closed before its link properties change.
        m_detail->Close();
        // The same position picks the data source as it picks the table: the two lists run in
        // step.
        m_detail->SetMasterSource(m_sources.Objects(master));
        m_detail->SetMasterFields(masterFields.join(u';'));
        m_detail->SetIndexFieldNames(detailFields.join(u';'));
        // Opening once puts the new link to use; the detail is left closed.
        m_detail->Open();
        m_detail->Close();
    }
    accept();
}

void TLinkForm::CancelClick()
{
    reject();
}

bool TLinkForm::run()
{
    // FormShow runs before the dialog shows, so the boxes are filled when it opens.
    FormShow();
    return ModalExec::run(*this) == Accepted;
}

void LinkTables(TStringObjectList<TDataSet> &tables, TStringObjectList<TDataSource> &sources,
                int index)
{
    // The constructor throws EDatabaseError when the entry is a query, and that reaches the
    // caller; the result of run() is not used.
    TLinkForm form(tables, sources, index);
    form.run();
}

void LinkTables(int index)
{
    // Nothing happens unless both OTable::LAT and OTable::LAS are set; they serve as the table
    // list and the source list.
    if (OTable::LAT && OTable::LAS)
        LinkTables(*OTable::LAT, *OTable::LAS, index);
}
