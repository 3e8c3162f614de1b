#include "opform.h"

#include "converterror.h"
#include "editor.h"
#include "floatformat.h"
#include "modalexec.h"
#include "prompts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace OpUnit {
quint8 BackTime = 5;
} // namespace OpUnit

namespace {

// Takes any digits while typing, so that 45 can be typed; leaving the box brings the number
// into 1 to 30 (45 becomes 30). An empty box stays empty: it means a backup at every tick.
class BackupSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    QValidator::State validate(QString &input, int &pos) const override
    {
        Q_UNUSED(pos);
        for (const QChar c : input) {
            if (!c.isDigit())
                return QValidator::Invalid;
        }
        bool ok = false;
        const int value = input.toInt(&ok);
        return ok && value >= minimum() && value <= maximum() ? QValidator::Acceptable
                                                              : QValidator::Intermediate;
    }
    void fixup(QString &input) const override
    {
        if (!input.isEmpty())
            input = QString::number(TOpForm::backTimeFromText(input));
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        // The spin box would put its last value back into an empty box; cleared, it leaves
        // the box as it is.
        if (lineEdit()->text().isEmpty())
            clear();
        QSpinBox::focusOutEvent(event);
    }
};

QLineEdit *numberEdit(int value)
{
    auto *edit = new QLineEdit(QString::number(value));
    edit->setMaximumWidth(60);
    return edit;
}

} // namespace

TOpForm::TOpForm(TReportEditor &report, PrinterSettingsRecord &printer, QWidget *parent)
    : QDialog(parent), m_report(report), m_printer(printer)
{
    setWindowTitle(tr("Quill Reports Options"));
    // A small fixed dialog: no minimise or maximise button, not resizable.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    resize(447, 188);

    Edit1 = numberEdit(report.FGridX);
    Edit2 = numberEdit(report.FGridY);
    Edit3 = numberEdit(report.FStepX);
    Edit4 = numberEdit(report.FStepY);
    SpinEdit1 = new BackupSpinBox;
    SpinEdit1->setRange(1, 30);
    SpinEdit1->setValue(OpUnit::BackTime);
    CheckBox1 = new QCheckBox(tr("Require Filter Before Print"));
    CheckBox1->setChecked(report.AskFilter);
    CheckBox2 = new QCheckBox(tr("Read Only"));
    CheckBox2->setChecked(report.RepReadOnly);
    Button1 = new QPushButton(tr("Done"));
    Button2 = new QPushButton(tr("Cancel"));
    Button3 = new QPushButton(tr("Printer Setup"));
    for (QPushButton *button : {Button1, Button2, Button3})
        button->setAutoDefault(false);
    Button1->setDefault(true);

    auto *grid = new QGroupBox(tr("Grid"));
    auto *gridLayout = new QGridLayout(grid);
    gridLayout->addWidget(new QLabel(tr("Width")), 0, 0);
    gridLayout->addWidget(Edit1, 0, 1);
    gridLayout->addWidget(new QLabel(tr("Height")), 1, 0);
    gridLayout->addWidget(Edit2, 1, 1);
    auto *keys = new QGroupBox(tr("Key Movements"));
    auto *keyLayout = new QGridLayout(keys);
    keyLayout->addWidget(new QLabel(tr("Step Width")), 0, 0);
    keyLayout->addWidget(Edit3, 0, 1);
    keyLayout->addWidget(new QLabel(tr("Step Height")), 1, 0);
    keyLayout->addWidget(Edit4, 1, 1);
    auto *backup = new QGroupBox(tr("Backup Settings"));
    auto *backupLayout = new QHBoxLayout(backup);
    backupLayout->addWidget(new QLabel(tr("Backup every")));
    backupLayout->addWidget(SpinEdit1);
    backupLayout->addWidget(new QLabel(tr("Min")));

    auto *groups = new QHBoxLayout;
    groups->addWidget(grid);
    groups->addWidget(keys);
    groups->addWidget(backup);
    auto *checks = new QHBoxLayout;
    checks->addWidget(CheckBox1);
    checks->addWidget(CheckBox2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button3);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(checks);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Button1, &QPushButton::clicked, this, &TOpForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TOpForm::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TOpForm::Button3Click);
}

void TOpForm::Button1Click()
{
    m_report.RepReadOnly = CheckBox2->isChecked();
    m_report.AskFilter = CheckBox1->isChecked();
    const std::pair<QLineEdit *, int *> values[] = {{Edit1, &m_report.FGridX},
                                                    {Edit2, &m_report.FGridY},
                                                    {Edit3, &m_report.FStepX},
                                                    {Edit4, &m_report.FStepY}};
    try {
        for (const auto &[edit, target] : values)
            *target = StrToInt(edit->text());
    } catch (const EConvertError &error) {
        Prompts::instance().ShowMessage(error.message());
        return;
    }
    OpUnit::BackTime = backTimeFromText(SpinEdit1->cleanText());
    accept();
}

void TOpForm::Button2Click()
{
    reject();
}

void TOpForm::Button3Click()
{
    if (!Prompts::instance().PrinterSetupDialog(m_printer))
        return;
    // The printer's page in its own pixels; the settings record describes the page, and the
    // printers the designer meets print at 300 dots per inch.
    constexpr int PrinterDpi = 300;
    const QSize page
        = reportSizeForPage(m_printer.toPageLayout().fullRectPixels(PrinterDpi).size());
    m_report.SetBounds(m_report.Left(), m_report.Top(), page.width(), page.height());
}

quint8 TOpForm::backTimeFromText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    bool ok = false;
    const qlonglong value = trimmed.toLongLong(&ok);
    if (!ok || value < 1)
        return 1;
    return quint8(qMin<qlonglong>(value, 30));
}

QSize TOpForm::reportSizeForPage(QSize pagePixels)
{
    return QSize(int(qint64(pagePixels.width()) * 5 / 17),
                 int(qint64(pagePixels.height()) * 5 / 17));
}

void ShowOptionsForm(TReportEditor &report, PrinterSettingsRecord &printer, QWidget *parent)
{
    TOpForm form(report, printer, parent);
    ModalExec::run(form);
}

TCreateForm::TCreateForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("CreateForm"));
    resize(170, 174);
    auto *include = new QGroupBox(tr("Include"));
    auto *includeLayout = new QVBoxLayout(include);
    includeLayout->addWidget(new QCheckBox(tr("Tables")));
    includeLayout->addWidget(new QCheckBox(tr("Query's")));
    includeLayout->addWidget(new QCheckBox(tr("Layout")));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QPushButton(tr("Save")));
    buttons->addWidget(new QPushButton(tr("Cancel")));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(include);
    layout->addLayout(buttons);
}
