#include "groupform.h"

#include "converterror.h"
#include "datasetfields.h"
#include "editor.h"
#include "fixedlayout.h"
#include "floatformat.h"
#include "modalexec.h"
#include "prompts.h"
#include "repedit.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <memory>

namespace GroupUn {
TGroupFor *GroupFor = nullptr;
TRepEdit *GroupBand = nullptr;
TReportEditor *GroupReport = nullptr;
} // namespace GroupUn

using FixedLayout::caption;
using FixedLayout::place;

TGroupFor::TGroupFor(TReportEditor *report, TRepEdit &band, QWidget *parent)
    : QDialog(parent), m_report(report), m_band(band)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(tr("Goup Rules"));
    setFixedSize(399, 407);
    buildControls();
    fill();
}

void TGroupFor::buildControls()
{
    caption(tr("Table"), this, 12, 8);
    ListBox1 = place(new QListWidget(this), 12, 24, 180, 250);
    caption(tr("Field"), this, 206, 8);
    ListBox2 = place(new QListWidget(this), 206, 24, 180, 250);
    GroupBox1 = place(new QGroupBox(tr("Check Characters"), this), 12, 286, 374, 64);
    caption(tr("Form "), GroupBox1, 12, 32);
    Edit1 = place(new QLineEdit(GroupBox1), 56, 28, 60, 24);
    caption(tr("To"), GroupBox1, 140, 32);
    Edit2 = place(new QLineEdit(GroupBox1), 170, 28, 60, 24);
    Button1 = place(new QPushButton(tr("Done"), this), 220, 366, 80, 30);
    Button2 = place(new QPushButton(tr("Cancel"), this), 306, 366, 80, 30);
    Button1->setDefault(true);
    Button2->setAutoDefault(false);
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] {
        if (!m_filling)
            ListBox1Click();
    });
    connect(ListBox2, &QListWidget::currentRowChanged, this, [this] {
        if (!m_filling)
            ListBox2Click();
    });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void TGroupFor::fill()
{
    m_filling = true;
    if (m_report) {
        for (int i = 0; i < m_report->FTables.Count(); ++i)
            ListBox1->addItem(m_report->FTables.Strings(i));
    }
    if (m_band.Table >= 0 && m_band.Table < ListBox1->count())
        ListBox1->setCurrentRow(m_band.Table);
    fillFields();
    const QList<QListWidgetItem *> field
        = ListBox2->findItems(m_band.Field, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!field.isEmpty())
        ListBox2->setCurrentItem(field.first());
    m_filling = false;

    GroupBox1->show();
    Edit1->setText(QString::number(m_band.StartSize));
    Edit2->setText(QString::number(m_band.StopSize));
    if (ListBox2->currentRow() >= 0)
        GroupBox1->setVisible(selectedFieldIsText());
}

void TGroupFor::fillFields()
{
    const bool filling = m_filling;
    m_filling = true;
    ListBox2->clear();
    ListBox2->addItems(DataSetFields::names(selectedDataSet()));
    if (ListBox2->count() > 0)
        ListBox2->setCurrentRow(0);
    m_filling = filling;
}

TDataSet *TGroupFor::selectedDataSet() const
{
    const int row = ListBox1->currentRow();
    if (!m_report || row < 0 || row >= m_report->FTables.Count())
        return nullptr;
    return m_report->FTables.Objects(row);
}

bool TGroupFor::selectedFieldIsText() const
{
    const QListWidgetItem *item = ListBox2->currentItem();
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
        Edit1->setText(QStringLiteral("-1"));
        Edit2->setText(QStringLiteral("-1"));
    }
}

void TGroupFor::Button1Click()
{
    const QString onlyIntegers = tr("Only integer values allowed");
    if (!GroupBox1->isHidden()) {
        try {
            m_band.StartSize = StrToInt(Edit1->text());
            m_band.StopSize = StrToInt(Edit2->text());
        } catch (const EConvertError &) {
            Prompts::instance().ShowMessage(onlyIntegers);
            return;
        }
        if (m_band.StartSize == 0) {
            Prompts::instance().ShowMessage(tr("Invalid Number (1->FieldLength)"));
            return;
        }
    } else {
        m_band.StartSize = 0;
        m_band.StopSize = 0;
    }
    // Without a chosen field (no datasets, or a table index outside the list) nothing is
    // stored: the band keeps a table index that still names its table.
    const QListWidgetItem *field = ListBox2->currentItem();
    if (ListBox1->currentRow() < 0 || !field) {
        Prompts::instance().ShowMessage(onlyIntegers);
        return;
    }
    m_band.Table = ListBox1->currentRow();
    m_band.Field = field->text();
    accept();
}

void TGroupFor::Button2Click()
{
    QDialog::reject();
}

void TGroupFor::done(int result)
{
    m_closed = true;
    QDialog::done(result);
}

void ShowGroupProps(TReportEditor *report, TRepEdit &band)
{
    GroupUn::GroupBand = &band;
    GroupUn::GroupReport = report;
    const std::unique_ptr<TGroupFor> form = std::make_unique<TGroupFor>(report, band);
    GroupUn::GroupFor = form.get();
    struct Forget {
        ~Forget() { GroupUn::GroupFor = nullptr; }
    } forget;
    ModalExec::run(*form);
}
