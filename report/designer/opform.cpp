/*
 * Builds and runs the report options dialog: four integer edits for grid and key step, a spin box
 * for the backup interval, two check boxes, and Done, Cancel and Printer Setup buttons. The dialog
 * writes straight into the TReportEditor it was given. Done copies the check boxes, then parses
 * the four edits in order, then stores the backup interval and accepts. ShowOptionsForm runs the
 * dialog modally and, as a friend, reads m_backTime afterwards. backTimeFromText and
 * reportSizeForPage are static, so the spin box and Printer Setup apply the same rules the header
 * states. TCreateForm is a bare layout with no behaviour.
 */
#include "opform.h"

#include "converterror.h"
#include "donecancelbuttons.h"
#include "editor.h"
#include "floatformat.h"
#include "modalexec.h"
#include "namedcommands.h"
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

namespace {

// Takes any digits while typing, so that 45 can be typed; leaving the box brings the number
// into 1 to 30 (45 becomes 30). An empty box stays empty: it means a backup at every tick.
class BackupSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    // Any non-digit makes the text Invalid, so that keystroke is refused. An all-digit text is
    // Acceptable within 1..30 and Intermediate otherwise. This lets "4" and then "45" be typed,
    // and lets an empty box, where toInt fails, stand.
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
    // QAbstractSpinBox calls this for Intermediate text. An over-range "45" becomes "30" through
    // backTimeFromText, while an empty text is left empty so that it keeps meaning 0.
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

// A narrow line edit that starts with the integer and is found by its objectName; its width is
// capped at 60 pixels.
QLineEdit *numberEdit(const char *name, int value)
{
    auto *edit = new QLineEdit(QString::number(value));
    edit->setObjectName(QLatin1String(name));
    edit->setMaximumWidth(60);
    return edit;
}

} // namespace

TOpForm::TOpForm(TReportEditor &report, PrinterSettingsRecord &printer, quint8 backTime,
                 QWidget *parent)
    : QDialog(parent), OpReport(report), m_printer(printer)
{
    setObjectName(QStringLiteral("OpForm"));
    setWindowTitle(tr("Quill Reports Options"));
    // A small fixed dialog: no minimise or maximise button, not resizable.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    resize(447, 188);

    Edit1 = numberEdit("Edit1", report.FGridX);
    Edit2 = numberEdit("Edit2", report.FGridY);
    Edit3 = numberEdit("Edit3", report.FStepX);
    Edit4 = numberEdit("Edit4", report.FStepY);
    SpinEdit1 = new BackupSpinBox;
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setRange(1, 30);
    // setValue clamps to the range, so a backTime of 0 arrives in the box as 1.
    SpinEdit1->setValue(backTime);
    CheckBox1 = new QCheckBox(tr("Require Filter Before Print"));
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(report.AskFilter);
    CheckBox2 = new QCheckBox(tr("Read Only"));
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setChecked(report.RepReadOnly);
    // DoneCancelButtons is handed both handlers and makes the two buttons, which are then named
    // like the other controls.
    const DoneCancelButtons doneCancel(this, &TOpForm::Button1Click, &TOpForm::Button2Click);
    Button1 = doneCancel.done();
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = doneCancel.cancel();
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3 = new QPushButton(tr("Printer Setup"));
    Button3->setObjectName(QStringLiteral("Button3"));
    // Not auto-default, so it never becomes the default button when focused, and Enter does not
    // open the printer setup.
    Button3->setAutoDefault(false);
    NamedCommands::add(this, "Button1Click", &TOpForm::Button1Click);
    NamedCommands::add(this, "Button2Click", &TOpForm::Button2Click);
    // Printer Setup is not one of the buttons DoneCancelButtons made, so its command is bound to
    // its button here.
    NamedCommands::bind(Button3, NamedCommands::add(this, "Button3Click", &TOpForm::Button3Click));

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
    // SetFixedSize fixes the dialog to its layout's size hint, overriding the resize above, so the
    // window cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TOpForm::Button1Click()
{
    // The check boxes are copied first, so they are kept even when a number below fails to
    // convert.
    OpReport.RepReadOnly = CheckBox2->isChecked();
    OpReport.AskFilter = CheckBox1->isChecked();
    // Pairs each edit with the report field it fills. The order matters because a failure stops
    // the loop with earlier fields already written: a bad Step Width leaves grid X and Y changed
    // and both steps as they were.
    const std::pair<QLineEdit *, int *> values[] = {{Edit1, &OpReport.FGridX},
                                                    {Edit2, &OpReport.FGridY},
                                                    {Edit3, &OpReport.FStepX},
                                                    {Edit4, &OpReport.FStepY}};
    try {
        for (const auto &[edit, target] : values)
            *target = StrToInt(edit->text());
    } catch (const EConvertError &error) {
        // The dialog stays open and m_backTime is untouched, so a later Cancel still returns
        // nothing.
        Prompts::instance().ShowMessage(error.message());
        return;
    }
    // An empty box gives 0 here, which means a backup at every tick.
    m_backTime = backTimeFromText(SpinEdit1->cleanText());
    // accept() comes last, so ShowOptionsForm only sees Accepted once m_backTime is set.
    accept();
}

void TOpForm::Button2Click()
{
    reject();
}

void TOpForm::Button3Click()
{
    // A cancelled printer setup leaves the report's size alone.
    if (!Prompts::instance().PrinterSetupDialog(m_printer))
        return;
    // The printer's page in its own pixels; the settings record describes the page, and the
    // printers the designer meets print at 300 dots per inch.
    constexpr int PrinterDpi = 300;
    const QSize page
        = reportSizeForPage(m_printer.toPageLayout().fullRectPixels(PrinterDpi).size());
    // Only the size changes; the report keeps its Left and Top.
    OpReport.SetBounds(OpReport.Left(), OpReport.Top(), page.width(), page.height());
}

quint8 TOpForm::backTimeFromText(const QString &text)
{
    // Surrounding spaces are ignored: " 7 " gives 7, and "" or "  " gives 0.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    bool ok = false;
    const qlonglong value = trimmed.toLongLong(&ok);
    // "0" gives 1, and text that does not convert also gives 1.
    if (!ok || value < 1)
        return 1;
    // qMin runs before the narrowing cast, so the result stays within 30 and fits quint8: "45"
    // gives 30.
    return quint8(qMin<qlonglong>(value, 30));
}

QSize TOpForm::reportSizeForPage(QSize pagePixels)
{
    // The product is computed in 64 bits so that width*5 cannot overflow int, and the division
    // truncates. For example, 2550 pixels give 12750/17 = 750, and 3300 give 16500/17 = 970.
    return QSize(int(qint64(pagePixels.width()) * 5 / 17),
                 int(qint64(pagePixels.height()) * 5 / 17));
}

std::optional<quint8> ShowOptionsForm(TReportEditor &report, PrinterSettingsRecord &printer,
                                      quint8 backTime, QWidget *parent)
{
    // The form lives on the stack and is gone on return; whatever it edited already sits in the
    // report.
    TOpForm form(report, printer, backTime, parent);
    // Any result other than Accepted, including a close from the title bar, counts as a cancel.
    if (ModalExec::run(form) != QDialog::Accepted)
        return std::nullopt;
    return form.m_backTime;
}

// Its check boxes and buttons are neither stored nor connected.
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
