/*
 * Builds and runs the modal label properties dialog. The constructor places every control at fixed
 * coordinates, then fillFromLabel loads the label's values and layOutForKind shows the
 * second-column panels and sets the width from the label's kind bits. Done checks the character
 * range and the angle and accepts; ShowCapForm then copies the controls into the label through
 * ApplyTo and reports any conversion error. The static CaptionForm pointer marks a dialog that is
 * open, and CapCancelled keeps the outcome of the last Done or Cancel.
 */
#include "captionform.h"

#include "converterror.h"
#include "datasetfields.h"
#include "donecancelbuttons.h"
#include "editor.h"
#include "fixedlayout.h"
#include "floatformat.h"
#include "formatsettings.h"
#include "modalexec.h"
#include "namedcommands.h"
#include "namedcontrol.h"
#include "prompts.h"
#include "repedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

// Non-null only while ShowCapForm's dialog exists; its scope guard resets it on every exit.
TCaptionForm *TCaptionForm::CaptionForm = nullptr;
// Cancel sets it and Done clears it; a ShowCapForm call made while a dialog is open answers from
// it.
bool TCaptionForm::CapCancelled = false;

namespace {

// Every kind uses this height; layOutForKind varies only the width.
constexpr int FormHeight = 505;
constexpr int PanelWidth = 180;
// PanelWidth plus an 8-pixel gap; the picture kinds move their panel back to x = 4.
constexpr int SecondColumnLeft = 188;

// The report whose table list the dialog offers: the label's owner, else its band's report.
TReportEditor *reportOf(const TRepLabel &label)
{
    // The owner is tried first, then the band's report; with neither, no tables are listed and
    // selectedDataSet gives null.
    if (auto *report = dynamic_cast<TReportEditor *>(label.Owner()))
        return report;
    if (auto *band = dynamic_cast<TRepEdit *>(label.parentWidget()))
        return band->Report();
    return nullptr;
}

using FixedLayout::caption;
using FixedLayout::place;

QString intText(int value)
{
    return QString::number(value);
}

// What a panel used as a button runs when clicked: its command.
std::function<void()> triggers(QAction *command)
{
    // The panel's click goes through the named command, so the panel and the command run the same
    // member.
    return [command] { command->trigger(); };
}

} // namespace

// Alternates a description and its pattern list, separated by "|"; the first entry combines every
// pattern.
const QString TCaptionForm::PictureFilter = QStringLiteral(
    "All (*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf|"
    "JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|"
    "Icons (*.ico)|*.ico|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf");

// A function-local static, so all dialogs share one hook; it stays empty until assigned, and
// Button6Click checks it before calling.
TCaptionForm::PShowCalcs &TCaptionForm::showCalcsHook()
{
    static PShowCalcs hook;
    return hook;
}

TCaptionForm::TCaptionForm(TRepLabel &label, TType kind, QWidget *parent)
    : QDialog(parent), CapLabel(label), m_kind(kind)
{
    setObjectName(QStringLiteral("CaptionForm"));
    // Closed by Done or Cancel only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(tr("Label Properties"));
    // The controls must exist before fillFromLabel writes the label's values into them.
    buildControls();
    fillFromLabel();
}

void TCaptionForm::buildControls()
{
    Panel1 = place(named(new QWidget(this), "Panel1"), 4, 4, PanelWidth, 420);
    CaptionLabel = named(caption(tr("Caption"), Panel1, 0, 0), "CaptionLabel");
    Edit1 = place(named(new QLineEdit(Panel1), "Edit1"), 0, 16, 176, 24);

    SpecialBox = place(named(new QGroupBox(tr(" Special "), Panel1), "SpecialBox"), 0, 48, 176, 60);
    caption(tr("Angle"), SpecialBox, 10, 28);
    Edit6 = place(named(new QLineEdit(SpecialBox), "Edit6"), 60, 24, 60, 24);
    // The 3D text settings are kept in the dialog but not offered: the label's values pass
    // through unchanged.
    CheckBox3 = place(named(new QCheckBox(tr("3D"), SpecialBox), "CheckBox3"), 130, 24, 40, 24);
    // The offsets sit hidden at 0,0 but ApplyTo still parses them, so XOffs and YOffs pass through
    // as the integers fillFromLabel wrote.
    Edit2 = place(named(new QLineEdit(SpecialBox), "Edit2"), 0, 0, 40, 24);
    Edit3 = place(named(new QLineEdit(SpecialBox), "Edit3"), 0, 0, 40, 24);
    Panel8 = place(named(new ClickPanel(tr("..."), SpecialBox), "Panel8"), 0, 0, 30, 24);
    for (QWidget *hidden : {static_cast<QWidget *>(CheckBox3), static_cast<QWidget *>(Edit2),
                            static_cast<QWidget *>(Edit3), static_cast<QWidget *>(Panel8)})
        hidden->hide();
    Edit2->setToolTip(tr("X Offs"));
    Edit3->setToolTip(tr("X Offs"));
    Panel8->setToolTip(tr("Shadow Color"));
    Panel8->onClick = triggers(NamedCommands::add(this, "Panel8Click", &TCaptionForm::Panel8Click));

    caption(tr("Justifycation"), Panel1, 0, 118);
    ComboBox1 = place(named(new QComboBox(Panel1), "ComboBox1"), 0, 134, 176, 26);
    ComboBox1->addItems({tr("Left"), tr("Center"), tr("Right")});

    caption(tr("Format"), Panel1, 0, 170);
    Edit5 = place(named(new QLineEdit(Panel1), "Edit5"), 0, 186, 176, 24);

    // The panel itself stores the color that ApplyTo reads; the "..." panel beside it opens the
    // dialog.
    Panel4 = place(named(new ClickPanel(tr("Color"), Panel1), "Panel4"), 0, 222, 138, 28);
    Panel4->setFocusPolicy(Qt::NoFocus);
    Panel7 = place(named(new ClickPanel(tr("..."), Panel1), "Panel7"), 144, 222, 32, 28);
    Panel7->onClick
        = triggers(NamedCommands::add(this, "Button5Click", &TCaptionForm::Button5Click));
    // Hovering bolds the panel's caption, as it does for the font panel.
    Panel7->onEnter = [this] { Panel7Enter(); };
    Panel7->onExit = [this] { Panel7Exit(); };

    CheckBox2 = place(named(new QCheckBox(tr("Dont Print If Zero"), Panel1), "CheckBox2"), 0, 262,
                      176, 24);
    CheckBox1
        = place(named(new QCheckBox(tr("Transparent"), Panel1), "CheckBox1"), 0, 290, 176, 24);

    Panel6 = place(named(new ClickPanel(tr("Font"), Panel1), "Panel6"), 0, 326, 176, 32);
    Panel6->onClick
        = triggers(NamedCommands::add(this, "Button1Click", &TCaptionForm::Button1Click));
    Panel6->onEnter = [this] { Panel6Enter(); };
    Panel6->onExit = [this] { Panel6Exit(); };

    // Panel2, Panel3 and Panel5 share one slot at SecondColumnLeft; layOutForKind decides which of
    // them are shown.
    Panel2 = place(named(new QWidget(this), "Panel2"), SecondColumnLeft, 4, PanelWidth, 200);
    caption(tr("Table"), Panel2, 0, 0);
    ComboBox2 = place(named(new QComboBox(Panel2), "ComboBox2"), 0, 16, 176, 26);
    caption(tr("Field"), Panel2, 0, 52);
    ComboBox3 = place(named(new QComboBox(Panel2), "ComboBox3"), 0, 68, 176, 26);
    GroupBox1 = place(named(new QGroupBox(tr("Character Printing Range"), Panel2), "GroupBox1"), 0,
                      106, 176, 88);
    caption(tr("From"), GroupBox1, 10, 28);
    Edit7 = place(named(new QLineEdit(GroupBox1), "Edit7"), 50, 24, 60, 24);
    caption(tr("To"), GroupBox1, 10, 58);
    Edit8 = place(named(new QLineEdit(GroupBox1), "Edit8"), 50, 54, 60, 24);
    // activated fires only for a choice made by the user, not for setCurrentIndex, so
    // fillFromLabel calls ComboBox2Exit itself.
    connect(ComboBox2, &QComboBox::activated, this, [this] { ComboBox2Exit(); });
    connect(ComboBox3, &QComboBox::activated, this, [this] { ComboBox3Change(); });

    Panel3 = place(named(new QWidget(this), "Panel3"), SecondColumnLeft, 4, PanelWidth, 240);
    caption(tr("Image"), Panel3, 0, 0);
    Edit4 = place(named(new QLineEdit(Panel3), "Edit4"), 0, 16, 140, 24);
    Edit4->setReadOnly(true);
    Button4 = place(named(new QPushButton(tr("..."), Panel3), "Button4"), 146, 16, 30, 24);
    Button4->setAutoDefault(false);
    NamedCommands::bind(Button4,
                        NamedCommands::add(this, "Button4Click", &TCaptionForm::Button4Click));
    Image1 = place(named(new QLabel(Panel3), "Image1"), 0, 48, 176, 176);
    Image1->setFrameStyle(QFrame::Box | QFrame::Plain);
    // The 176x176 frame stretches the picture to fill it, ignoring its aspect ratio.
    Image1->setScaledContents(true); // stretched

    Panel5 = place(named(new QWidget(this), "Panel5"), SecondColumnLeft, 4, PanelWidth, 50);
    caption(tr("System"), Panel5, 0, 0);
    ComboBox4 = place(named(new QComboBox(Panel5), "ComboBox4"), 0, 16, 176, 26);
    ComboBox4->addItems({tr("Date"), tr("Date/Time"), tr("Page No"), tr("Time")}); // sorted

    // The second column shows only what the label's kind asks for.
    Panel2->hide();
    Panel3->hide();
    Panel5->hide();

    Button6 = place(named(new QPushButton(tr("Calculation"), this), "Button6"), 4, 372, 176, 30);
    Button6->setAutoDefault(false);
    NamedCommands::bind(Button6,
                        NamedCommands::add(this, "Button6Click", &TCaptionForm::Button6Click));
    // Enter is Done, Esc is Cancel.
    const DoneCancelButtons doneCancel(this, &TCaptionForm::Button2Click,
                                       &TCaptionForm::Button3Click);
    Button2 = place(named(doneCancel.done(), "Button2"), 4, 468, 86, 30);
    Button3 = place(named(doneCancel.cancel(), "Button3"), 94, 468, 86, 30);
    NamedCommands::add(this, "Button2Click", &TCaptionForm::Button2Click);
    NamedCommands::add(this, "Button3Click", &TCaptionForm::Button3Click);
}

void TCaptionForm::fillFromLabel()
{
    // RetFont holds the font until Done; Button1Click replaces it only when the font dialog is
    // confirmed.
    RetFont = CapLabel.Font();
    Panel8->setColor(CapLabel.ShadowColor);
    Edit5->setText(CapLabel.Format);
    CheckBox3->setChecked(CapLabel.Text3D);
    Edit2->setText(intText(CapLabel.XOffs));
    Edit3->setText(intText(CapLabel.YOffs));
    CheckBox1->setChecked(CapLabel.Transparent());
    CheckBox2->setChecked(CapLabel.PrintZero);
    Panel4->setColor(CapLabel.Color());
    Edit4->setText(CapLabel.PicName);

    if (const TReportEditor *report = reportOf(CapLabel)) {
        for (int i = 0; i < report->FTables.Count(); ++i)
            ComboBox2->addItem(report->FTables.Strings(i));
    }
    ComboBox2->setCurrentIndex(ComboBox2->count() > 0 ? 0 : -1);
    ComboBox4->setCurrentIndex(0);
    GroupBox1->hide();

    // MatchFixedString compares case-insensitively; a table name that is not listed leaves the
    // first table selected.
    const int table = ComboBox2->findText(CapLabel.Table, Qt::MatchFixedString);
    if (table >= 0)
        ComboBox2->setCurrentIndex(table);
    ComboBox2Exit();
    // Choosing a table clears the preview; on opening the label's own picture is shown.
    showPicture(CapLabel.Pic().image());
    const int field = ComboBox3->findText(CapLabel.FieldName, Qt::MatchFixedString);
    if (field >= 0)
        ComboBox3->setCurrentIndex(field);
    // A field name that is not found falls back to the table's first field.
    if (ComboBox3->currentIndex() < 0 && ComboBox3->count() > 0)
        ComboBox3->setCurrentIndex(0);

    layOutForKind();

    Edit1->setText(CapLabel.LCaption());
    // Combo entries 0, 1 and 2 stand for left, center and right; any other alignment shows as
    // Left, and ApplyTo maps the index back.
    switch (CapLabel.AlignMent()) {
    case taCenter:
        ComboBox1->setCurrentIndex(1);
        break;
    case taRightJustify:
        ComboBox1->setCurrentIndex(2);
        break;
    default:
        ComboBox1->setCurrentIndex(0);
        break;
    }
    Edit6->setText(intText(CapLabel.Angle()));

    // For data kinds with a table, a string field shows the range box with the label's PrintStart
    // and PrintStop and clears the format loaded earlier; any other type, or a field typeOf cannot
    // find (an empty optional is not equal to ftString), resets both range fields to 0.
    if (!(m_kind & (typeBit(tyCaption) | typeBit(tyCalculation)))
        && ComboBox2->currentIndex() >= 0) {
        const auto type = DataSetFields::typeOf(selectedDataSet(), ComboBox3->currentText());
        if (type == ftString) {
            Edit5->clear();
            GroupBox1->show();
            Edit7->setText(intText(CapLabel.PrintStart));
            Edit8->setText(intText(CapLabel.PrintStop));
        } else {
            Edit7->setText(QStringLiteral("0"));
            Edit8->setText(QStringLiteral("0"));
        }
    }
}

void TCaptionForm::layOutForKind()
{
    // The checks run in order and a later bit overrides the width: one column is 180 + 15 = 195,
    // two columns are 180 + 180 + 20 = 380.
    int width = Panel1->width() + 15;
    Edit1->setEnabled(true);
    Panel2->move(SecondColumnLeft, Panel2->y());
    Panel3->move(SecondColumnLeft, Panel3->y());
    Panel1->show();
    Panel5->hide();
    if (m_kind & typeBit(tySystem)) {
        Panel5->show();
        Panel2->hide();
        Panel3->hide();
        width = Panel5->width() + Panel1->width() + 20;
        Edit1->setEnabled(false);
        // A name that is not found sets the index to -1, which leaves the combo's text empty.
        ComboBox4->setCurrentIndex(ComboBox4->findText(CapLabel.SSystem, Qt::MatchFixedString));
    }
    if (m_kind & typeBit(tyDBField)) {
        Panel2->show();
        width = Panel2->width() + Panel1->width() + 20;
        Edit1->setEnabled(false);
    }
    // A picture label shows only the image panel, moved into the first column's place, so the
    // width is 180 + 15 = 195.
    if (m_kind & typeBit(tyPicture)) {
        Panel3->move(4, 4);
        Panel3->show();
        Panel2->hide();
        width = Panel3->width() + 15;
        Panel1->hide();
    }
    // A database picture label uses the table and field panel instead of the image panel.
    if (m_kind & typeBit(tyDBPicture)) {
        Panel3->hide();
        Panel2->move(4, 4);
        Panel2->show();
        width = Panel2->width() + 15;
        Panel1->hide();
    }
    // A calculation's caption is not typed: Button6 runs the calculations hook and then reloads
    // Edit1 from the label.
    const bool calculation = m_kind & typeBit(tyCalculation);
    Button6->setVisible(calculation);
    if (calculation) {
        CaptionLabel->setEnabled(false);
        Edit1->setEnabled(false);
    }
    setFixedSize(width, FormHeight);
}

TDataSet *TCaptionForm::selectedDataSet() const
{
    // Null when there is no report, no table is selected, or the index lies beyond the report's
    // current table list.
    const TReportEditor *report = reportOf(CapLabel);
    const int index = ComboBox2->currentIndex();
    if (!report || index < 0 || index >= report->FTables.Count())
        return nullptr;
    return report->FTables.Objects(index);
}

void TCaptionForm::showPicture(const QImage &image)
{
    m_preview = image;
    // A null image clears the preview frame.
    Image1->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
}

void TCaptionForm::ComboBox2Exit()
{
    // Choosing a table again drops the old field list and the preview.
    ComboBox3->clear();
    showPicture(QImage());
    if (ComboBox2->currentIndex() >= 0)
        ComboBox3->addItems(DataSetFields::names(selectedDataSet()));
}

void TCaptionForm::ComboBox3Change()
{
    // Hidden first, so only a string field shows the range box again; an empty name or a type
    // typeOf cannot find leaves the format as it was.
    GroupBox1->hide();
    const QString fieldName = ComboBox3->currentText();
    if (fieldName.isEmpty())
        return;
    const auto type = DataSetFields::typeOf(selectedDataSet(), fieldName);
    if (!type)
        return;
    switch (*type) {
    case ftDate:
    case ftDateTime:
        Edit5->setText(FormatSettings::current().ShortDateFormat);
        break;
    case ftTime:
        Edit5->setText(FormatSettings::current().ShortTimeFormat);
        break;
    case ftString:
        Edit5->clear();
        GroupBox1->show();
        break;
    case ftFloat:
    case ftCurrency:
        Edit5->setText(QStringLiteral("#,##0.00"));
        break;
    case ftBoolean:
        Edit5->clear();
        break;
    default:
        // Every type not listed above, integer types included, gets this pattern.
        Edit5->setText(QStringLiteral("###0.00"));
        break;
    }
}

void TCaptionForm::Button1Click()
{
    // The dialog edits a copy, so cancelling it leaves RetFont unchanged.
    TFont font = RetFont;
    if (Prompts::instance().FontDialog(font))
        RetFont = font;
}

void TCaptionForm::Button5Click()
{
    TColor color = Panel4->color();
    if (Prompts::instance().ColorDialog(color))
        Panel4->setColor(color);
}

void TCaptionForm::Panel8Click()
{
    TColor color = Panel8->color();
    if (Prompts::instance().ColorDialog(color))
        Panel8->setColor(color);
}

void TCaptionForm::Button4Click()
{
    FileDialogOptions options;
    options.filter = PictureFilter;
    // No value means the file dialog was cancelled and nothing changes; an empty name clears
    // Edit4, so ApplyTo loads no file.
    const std::optional<QString> fileName = Prompts::instance().OpenDialog(options);
    if (!fileName)
        return;
    Edit4->setText(*fileName);
    if (fileName->isEmpty())
        return;
    // A file the preview cannot read keeps the new name and the old preview, silently.
    const QImage image = QImageReader(*fileName).read();
    if (!image.isNull())
        showPicture(image);
}

void TCaptionForm::Button6Click()
{
    // The hook receives the label itself, not a copy held by the dialog; without a hook only the
    // caption is reloaded.
    if (showCalcsHook())
        showCalcsHook()(CapLabel);
    Edit1->setText(CapLabel.LCaption());
}

void TCaptionForm::Button2Click()
{
    // The range is checked only while its box is shown: 0..5 is refused, while 0..0 and 3..0 pass.
    if (!GroupBox1->isHidden()) {
        int start = 0;
        int stop = 0;
        try {
            start = StrToInt(Edit7->text());
            stop = StrToInt(Edit8->text());
        } catch (const EConvertError &) {
            Prompts::instance().ShowMessage(tr("Invalid Character Range"));
            return;
        }
        if (start < 1 && stop != 0) {
            Prompts::instance().ShowMessage(tr("Starting Range must be greater than 0"));
            return;
        }
    }
    // The angle is checked here rather than while applying, so that a wrong angle cannot
    // leave the label with half of the dialog's values.
    try {
        // The value is discarded; only whether it parses matters, and ApplyTo parses it again.
        StrToInt(Edit6->text());
    } catch (const EConvertError &error) {
        Prompts::instance().ShowMessage(error.message());
        return;
    }
    CapCancelled = false;
    accept();
}

void TCaptionForm::Button3Click()
{
    CapCancelled = true;
    QDialog::reject();
}

void TCaptionForm::done(int result)
{
    // Every way of closing passes through done, so m_closed is set whatever the result.
    m_closed = true;
    QDialog::done(result);
}

void TCaptionForm::Panel6Enter()
{
    Panel6->setBold(true);
}

void TCaptionForm::Panel6Exit()
{
    Panel6->setBold(false);
}

void TCaptionForm::Panel7Enter()
{
    Panel7->setBold(true);
}

void TCaptionForm::Panel7Exit()
{
    Panel7->setBold(false);
}

void TCaptionForm::ApplyTo(TRepLabel &label) const
{
    // Fields are assigned in order, so a throw partway leaves the earlier ones applied; the
    // caption rules that follow override one another, the last matching kind winning.
    label.Text3D = CheckBox3->isChecked();
    label.ShadowColor = Panel8->color();
    label.XOffs = StrToInt(Edit2->text());
    label.YOffs = StrToInt(Edit3->text());
    label.SetTransparent(CheckBox1->isChecked());
    // While the range box is hidden, the label keeps its old PrintStart and PrintStop.
    if (!GroupBox1->isHidden()) {
        label.PrintStart = StrToInt(Edit7->text());
        label.PrintStop = StrToInt(Edit8->text());
    }
    if (m_kind & typeBit(tyDBField)) {
        const QString field = ComboBox3->currentText();
        // A database field label is captioned with its field name, or with "DBField" when no field
        // is chosen.
        label.SetLCaption(field.isEmpty() ? QStringLiteral("DBField") : field);
    } else {
        label.SetLCaption(Edit1->text());
    }
    if ((m_kind & typeBit(tyCalculation)) && label.Calc.isEmpty())
        label.SetLCaption(QStringLiteral("Calculation"));
    if (m_kind & typeBit(tyDBPicture)) {
        label.Pic().clear();
        label.SetLCaption(QStringLiteral("DBPicture"));
    }
    label.PrintZero = CheckBox2->isChecked();
    label.PicName = Edit4->text();
    label.SetColor(Panel4->color());
    label.Format = Edit5->text();
    // Written for every kind; a label that is not of the system kind gets entry 0, "Date", as set
    // by fillFromLabel.
    label.SSystem = ComboBox4->currentText();
    if ((m_kind & typeBit(tySystem)) && !label.SSystem.isEmpty())
        label.SetLCaption(label.SSystem);
    label.SetAlignMent(ComboBox1->currentIndex() == 1       ? taCenter
                           : ComboBox1->currentIndex() == 2 ? taRightJustify
                                                            : taLeftJustify);
    // A database picture label takes its picture from the record, never from a file.
    if (!label.PicName.isEmpty() && !(m_kind & typeBit(tyDBPicture))) {
        try {
            // A graphics error is shown and the remaining values are still applied; any other
            // exception goes on to ShowCapForm.
            label.Pic().loadFromFile(label.PicName);
        } catch (const EInvalidGraphic &error) {
            Prompts::instance().ShowMessage(QString::fromStdString(error.what()));
        }
    }
    // The parse cannot fail here, because Button2Click has already checked the angle.
    label.SetAngle(StrToInt(Edit6->text()));
    // Table and field are stored for every kind, including kinds whose table panel was hidden.
    label.Table = ComboBox2->currentText();
    label.FieldName = ComboBox3->currentText();
    label.SetFont(RetFont);
    label.update();
}

bool ShowCapForm(TRepLabel &label, TType kind)
{
    // While a dialog is open, another call opens nothing and returns the outcome of the last Done
    // or Cancel; false only after a Cancel.
    if (TCaptionForm::CaptionForm)
        return !TCaptionForm::CapCancelled;
    TCaptionForm form(label, kind);
    TCaptionForm::CaptionForm = &form;
    const auto closed = qScopeGuard([] { TCaptionForm::CaptionForm = nullptr; });
    // Done and Cancel leave CapCancelled for a later call; a run that ends otherwise than by
    // Done changes nothing.
    if (ModalExec::run(form) != QDialog::Accepted)
        return false;
    try {
        // Conversion and standard errors from ApplyTo are shown but true is still returned, so the
        // label may be only partly updated.
        form.ApplyTo(label);
    } catch (const EConvertError &error) {
        Prompts::instance().ShowMessage(error.message());
    } catch (const std::exception &error) {
        Prompts::instance().ShowMessage(QString::fromUtf8(error.what()));
    }
    return true;
}

void DoRepLabelProps(TRepLabel &label)
{
    // The label's own FieldType is the kind, and the result is not used.
    ShowCapForm(label, label.FieldType);
}
