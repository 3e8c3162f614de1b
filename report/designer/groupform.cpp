/*
 * Builds and runs the group-rules dialog for one band. The constructor places fixed-position
 * controls, then fill selects the band's table and field and loads its character range. A click on
 * the table list refills the field list, and a click on the field list shows or hides the range
 * box. m_filling marks selection made by code, so those handlers stay quiet while lists are
 * filled. Done writes the range, then the table and field, into the band, and ShowGroupProps runs
 * the dialog through ModalExec.
 */
#include "groupform.h"

#include "converterror.h"
#include "datasetfields.h"
#include "donecancelbuttons.h"
#include "editor.h"
#include "fixedlayout.h"
#include "floatformat.h"
#include "modalexec.h"
#include "namedcommands.h"
#include "namedcontrol.h"
#include "prompts.h"
#include "repedit.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using FixedLayout::caption;
using FixedLayout::place;

TGroupFor::TGroupFor(TReportEditor *report, TRepEdit &band, QWidget *parent)
    : QDialog(parent), GroupReport(report), GroupBand(band)
{
    setObjectName(QStringLiteral("GroupFor"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(tr("Goup Rules"));
    setFixedSize(399, 407);
    buildControls();
    fill();
}

void TGroupFor::buildControls()
{
    caption(tr("Table"), this, 12, 8);
    ListBox1 = place(named(new QListWidget(this), "ListBox1"), 12, 24, 180, 250);
    caption(tr("Field"), this, 206, 8);
    ListBox2 = place(named(new QListWidget(this), "ListBox2"), 206, 24, 180, 250);
    GroupBox1
        = place(named(new QGroupBox(tr("Check Characters"), this), "GroupBox1"), 12, 286, 374, 64);
    caption(tr("Form "), GroupBox1, 12, 32);
    Edit1 = place(named(new QLineEdit(GroupBox1), "Edit1"), 56, 28, 60, 24);
    caption(tr("To"), GroupBox1, 140, 32);
    Edit2 = place(named(new QLineEdit(GroupBox1), "Edit2"), 170, 28, 60, 24);
    // Enter is Done, Esc is Cancel.
    const DoneCancelButtons doneCancel(this, &TGroupFor::Button1Click, &TGroupFor::Button2Click);
    Button1 = place(named(doneCancel.done(), "Button1"), 220, 366, 80, 30);
    Button2 = place(named(doneCancel.cancel(), "Button2"), 306, 366, 80, 30);
    NamedCommands::add(this, "Button1Click", &TGroupFor::Button1Click);
    NamedCommands::add(this, "Button2Click", &TGroupFor::Button2Click);
    // currentRowChanged also fires for the setCurrentRow calls in fill and fillFields, and the
    // m_filling check keeps those from reaching the click handlers.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] {
        if (!m_filling)
            ListBox1Click();
    });
    connect(ListBox2, &QListWidget::currentRowChanged, this, [this] {
        if (!m_filling)
            ListBox2Click();
    });
}

void TGroupFor::fill()
{
    m_filling = true;
    if (GroupReport) {
        for (int i = 0; i < GroupReport->FTables.Count(); ++i)
            ListBox1->addItem(GroupReport->FTables.Strings(i));
    }
    // A Table outside the list leaves no row selected, so selectedDataSet gives nullptr and the
    // field list stays empty.
    if (GroupBand.Table >= 0 && GroupBand.Table < ListBox1->count())
        ListBox1->setCurrentRow(GroupBand.Table);
    fillFields();
    const QList<QListWidgetItem *> field
        = ListBox2->findItems(GroupBand.Field, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!field.isEmpty())
        ListBox2->setCurrentItem(field.first());
    m_filling = false;

    GroupBox1->show();
    Edit1->setText(QString::number(GroupBand.StartSize));
    Edit2->setText(QString::number(GroupBand.StopSize));
    // The box starts visible and is hidden here only when a field is selected that is not a string
    // field. Without a selected field it shows the band's stored values.
    if (ListBox2->currentRow() >= 0)
        GroupBox1->setVisible(selectedFieldIsText());
}

void TGroupFor::fillFields()
{
    // Restores the caller's flag rather than clearing it. Called from fill, it must keep fill's
    // true, and called from a click, it returns to false.
    const bool filling = m_filling;
    m_filling = true;
    ListBox2->clear();
    ListBox2->addItems(DataSetFields::names(selectedDataSet()));
    // Selecting row 0 here runs no ListBox2Click, because m_filling is set.
    if (ListBox2->count() > 0)
        ListBox2->setCurrentRow(0);
    m_filling = filling;
}

TDataSet *TGroupFor::selectedDataSet() const
{
    const int row = ListBox1->currentRow();
    if (!GroupReport || row < 0 || row >= GroupReport->FTables.Count())
        return nullptr;
    return GroupReport->FTables.Objects(row);
}

bool TGroupFor::selectedFieldIsText() const
{
    const QListWidgetItem *item = ListBox2->currentItem();
    // A nullopt type (no dataset, or no such field) compares unequal to ftString and counts as not
    // text.
    return item && DataSetFields::typeOf(selectedDataSet(), item->text()) == ftString;
}

void TGroupFor::ListBox1Click()
{
    fillFields();
}

void TGroupFor::ListBox2Click()
{
    if (selectedFieldIsText()) {
        GroupBox1->show();
    } else {
        GroupBox1->hide();
        // A non-text field shows -1 in both boxes. Done ignores them while the box is hidden and
        // stores 0 instead.
        Edit1->setText(QStringLiteral("-1"));
        Edit2->setText(QStringLiteral("-1"));
    }
}

void TGroupFor::Button1Click()
{
    const QString onlyIntegers = tr("Only integer values allowed");
    // isHidden reads the box's own hidden flag, which ListBox2Click and fill set.
    if (!GroupBox1->isHidden()) {
        try {
            // StartSize is stored before StopSize is parsed, so "3" and "x" leave StartSize at 3
            // after the refusal.
            GroupBand.StartSize = StrToInt(Edit1->text());
            GroupBand.StopSize = StrToInt(Edit2->text());
        } catch (const EConvertError &) {
            Prompts::instance().ShowMessage(onlyIntegers);
            return;
        }
        // A start of 0 is refused, with StopSize already stored.
        if (GroupBand.StartSize == 0) {
            Prompts::instance().ShowMessage(tr("Invalid Number (1->FieldLength)"));
            return;
        }
    } else {
        GroupBand.StartSize = 0;
        GroupBand.StopSize = 0;
    }
    // Without a chosen field (no datasets, or a table index outside the list) nothing is
    // stored: the band keeps a table index that still names its table.
    const QListWidgetItem *field = ListBox2->currentItem();
    if (ListBox1->currentRow() < 0 || !field) {
        Prompts::instance().ShowMessage(onlyIntegers);
        return;
    }
    GroupBand.Table = ListBox1->currentRow();
    GroupBand.Field = field->text();
    accept();
}

void TGroupFor::Button2Click()
{
    // Calls the base reject because reject() is overridden to call Button2Click, and calling it
    // here would loop.
    QDialog::reject();
}

void TGroupFor::done(int result)
{
    // Setting the flag in done marks every close, whether by accept, by reject or by any other
    // path through done.
    m_closed = true;
    QDialog::done(result);
}

void ShowGroupProps(TReportEditor *report, TRepEdit &band)
{
    TGroupFor form(report, band);
    ModalExec::run(form);
}
