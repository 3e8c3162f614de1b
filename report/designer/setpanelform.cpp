/*
 * Builds the "Panel Properties" dialog at fixed pixel positions, fills it from a band's settings
 * record and from the band itself, and on Done checks the choices and writes them back. The owner
 * box lists "(None)" and every band of the report; m_owners holds the band for each item at the
 * same index. ComboBox5Change keeps the owner box and the group rules button in step with the
 * chosen type. Done stores values into the working copy P one field at a time and stops at the
 * first refusal, which leaves the dialog open.
 */
#include "setpanelform.h"

#include "converterror.h"
#include "donecancelbuttons.h"
#include "editor.h"
#include "fixedlayout.h"
#include "floatformat.h"
#include "groupform.h"
#include "modalexec.h"
#include "namedcommands.h"
#include "namedcontrol.h"
#include "prompts.h"
#include "repedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

using FixedLayout::caption;
using FixedLayout::place;

TSetPanelForm::TSetPanelForm(const TBandSettings &settings, TRepEdit &band, QWidget *parent)
    : QDialog(parent), P(settings), PanelBand(band)
{
    setObjectName(QStringLiteral("SetPanelForm"));
    // Only a title bar is requested, with no close or other window buttons, so the dialog is left
    // through Done or through Cancel (Esc).
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(tr("Panel Properties"));
    setFixedSize(358, 418);
    buildControls();
    fill(settings);
}

void TSetPanelForm::buildControls()
{
    caption(tr("Band Name"), this, 12, 8);
    Edit5 = place(named(new QLineEdit(this), "Edit5"), 12, 24, 160, 24);
    caption(tr("Band Type"), this, 186, 8);
    ComboBox5 = place(named(new QComboBox(this), "ComboBox5"), 186, 24, 160, 26);
    ComboBox5->addItems({tr("Header"), tr("DetailBand"), tr("ChildBand"), tr("Footer"),
                         tr("Summary"), tr("Calculation"), tr("GroupHeader"), tr("GroupFooter")});
    caption(tr("Owner Band"), this, 12, 58);
    ComboBox6 = place(named(new QComboBox(this), "ComboBox6"), 12, 74, 160, 26);
    // activated fires only on the user's choice, not on setCurrentIndex, so fill() does not run
    // ComboBox5Change.
    connect(ComboBox5, &QComboBox::activated, this, [this] { ComboBox5Change(); });

    BordersBox = place(named(new QGroupBox(tr("Borders"), this), "BordersBox"), 12, 112, 334, 160);
    caption(tr("Border Style"), BordersBox, 96, 20);
    caption(tr("Thickness"), BordersBox, 226, 20);
    // Builds one border row in BordersBox: a check box, a style box and a width edit, named
    // CheckBoxN, ComboBoxN and EditN. Style index 1 is Double.
    const auto row = [this](const QString &side, int top, int number, QCheckBox *&check,
                            QComboBox *&style, QLineEdit *&width) {
        const QString n = QString::number(number);
        check = place(new QCheckBox(side, BordersBox), 10, top, 80, 26);
        check->setObjectName(QStringLiteral("CheckBox") + n);
        style = place(new QComboBox(BordersBox), 96, top, 110, 26);
        style->setObjectName(QStringLiteral("ComboBox") + n);
        style->addItems({tr("Single"), tr("Double")});
        width = place(new QLineEdit(BordersBox), 226, top, 60, 26);
        width->setObjectName(QStringLiteral("Edit") + n);
    };
    row(tr("Top"), 40, 1, CheckBox1, ComboBox1, Edit1);
    row(tr("Bottom"), 70, 2, CheckBox2, ComboBox2, Edit2);
    row(tr("Left"), 100, 3, CheckBox3, ComboBox3, Edit3);
    row(tr("Right"), 130, 4, CheckBox4, ComboBox4, Edit4);

    Panel1 = place(named(new ClickPanel(tr("Color"), this), "Panel1"), 12, 286, 124, 30);
    Panel1->setFocusPolicy(Qt::NoFocus);
    Button3 = place(named(new QPushButton(tr("..."), this), "Button3"), 142, 286, 32, 30);
    CheckBox5 = place(named(new QCheckBox(tr("New Page"), this), "CheckBox5"), 186, 288, 160, 26);
    Button4 = place(named(new QPushButton(tr("Goup Rules"), this), "Button4"), 12, 330, 124, 30);
    // Enter is Done, Esc is Cancel.
    const DoneCancelButtons doneCancel(this, &TSetPanelForm::Button1Click,
                                       &TSetPanelForm::Button2Click);
    Button1 = place(named(doneCancel.done(), "Button1"), 186, 376, 76, 30);
    Button2 = place(named(doneCancel.cancel(), "Button2"), 270, 376, 76, 30);
    // Without autoDefault, a focused "..." or "Goup Rules" button does not take Enter away from
    // Done.
    for (QPushButton *button : {Button3, Button4})
        button->setAutoDefault(false);
    NamedCommands::add(this, "Button1Click", &TSetPanelForm::Button1Click);
    NamedCommands::add(this, "Button2Click", &TSetPanelForm::Button2Click);
    NamedCommands::bind(Button3,
                        NamedCommands::add(this, "Button3Click", &TSetPanelForm::Button3Click));
    NamedCommands::bind(Button4,
                        NamedCommands::add(this, "Button4Click", &TSetPanelForm::Button4Click));
}

void TSetPanelForm::fill(const TBandSettings &settings)
{
    struct Owner {
        QString caption;
        TRepEdit *band;
    };
    // m_owners is filled in the same order as the box items, so ownerAt(i) maps an item back to
    // its band. The band being edited is listed too.
    QList<Owner> owners{{tr("(None)"), nullptr}};
    if (TReportEditor *report = PanelBand.Report()) {
        for (TRepEdit *band : report->Bands())
            owners.append({band->Caption(), band});
    }
    // A sorted box, ordered as the Windows version's sorted lists are: letter case ignored.
    std::stable_sort(owners.begin(), owners.end(), [](const Owner &a, const Owner &b) {
        // stable_sort keeps bands with the same caption in report order. "(None)" is sorted along
        // with the rest rather than pinned to the top.
        return a.caption.compare(b.caption, Qt::CaseInsensitive) < 0;
    });
    for (const Owner &owner : owners) {
        ComboBox6->addItem(owner.caption);
        m_owners.append(owner.band);
    }

    CheckBox1->setChecked(settings.hasBorder(pbTop));
    CheckBox2->setChecked(settings.hasBorder(pbBottom));
    CheckBox3->setChecked(settings.hasBorder(pbLeft));
    CheckBox4->setChecked(settings.hasBorder(pbRight));
    Edit5->setText(PanelBand.Caption());
    // A type beyond the list leaves no item selected, and Done then does nothing.
    ComboBox5->setCurrentIndex(settings.BandType < BandTypeCount ? int(settings.BandType) : -1);
    ComboBox1->setCurrentIndex(settings.TopStyle);
    ComboBox2->setCurrentIndex(settings.BottomStyle);
    ComboBox3->setCurrentIndex(settings.LeftStyle);
    ComboBox4->setCurrentIndex(settings.RightStyle);
    Edit1->setText(QString::number(settings.TopWidth));
    Edit2->setText(QString::number(settings.BottomWidth));
    Edit3->setText(QString::number(settings.LeftWidth));
    Edit4->setText(QString::number(settings.RightWidth));
    Panel1->setColor(settings.BandColor);
    CheckBox5->setChecked(settings.PageBreak);

    int owner = -1;
    // The master is looked up by its caption, with letter case ignored. If there is no master or
    // no match, "(None)" is selected.
    if (PanelBand.Master())
        owner = ComboBox6->findText(PanelBand.Master()->Caption(), Qt::MatchFixedString);
    if (owner < 0)
        owner = int(m_owners.indexOf(nullptr));
    ComboBox6->setCurrentIndex(owner);

    Button4->setVisible(settings.BandType == GroupHeader);
    ComboBox6->setEnabled(true);
}

void TSetPanelForm::ComboBox5Change()
{
    const int type = ComboBox5->currentIndex();
    Button4->setVisible(type == GroupHeader);
    // Only child and calculation bands take an owner band. Any other type resets the box to
    // "(None)" and locks it.
    if (type == ChildBand || type == Calculation) {
        ComboBox6->setEnabled(true);
    } else {
        ComboBox6->setEnabled(false);
        ComboBox6->setCurrentIndex(int(m_owners.indexOf(nullptr)));
    }
}

void TSetPanelForm::Button1Click()
{
    const int type = ComboBox5->currentIndex();
    // With no type selected, Done neither closes the dialog nor shows a message.
    if (type < 0)
        return;
    // Child and calculation bands may repeat. Any other type may appear only once, so another band
    // of the same type refuses Done.
    if (type != ChildBand && type != Calculation) {
        if (TReportEditor *report = PanelBand.Report()) {
            for (const TRepEdit *band : report->Bands()) {
                if (band != &PanelBand && band->BandType() == type) {
                    Prompts::instance().ShowMessage(tr("This Band already exists"));
                    return;
                }
            }
        }
    }
    // The type is stored before the name check, so an empty name that is refused still leaves the
    // new type in P.
    P.BandType = PBandType(type);
    if (Edit5->text().isEmpty()) {
        Prompts::instance().ShowMessage(tr("Invalid Name"));
        return;
    }
    TRepEdit *owner = ownerAt(ComboBox6->currentIndex());
    // Any change of owner, including a change to or from "(None)", sets ShiftPanel.
    if (owner != PanelBand.Master())
        ShiftPanel = true;
    PanelBand.SetCaption(Edit5->text());

    // Borders are rebuilt from zero, so an unchecked side clears its bit.
    P.Borders = 0;
    if (CheckBox1->isChecked())
        P.Borders |= borderBit(pbTop);
    if (CheckBox2->isChecked())
        P.Borders |= borderBit(pbBottom);
    if (CheckBox3->isChecked())
        P.Borders |= borderBit(pbLeft);
    if (CheckBox4->isChecked())
        P.Borders |= borderBit(pbRight);
    P.TopStyle = ComboBox1->currentIndex();
    P.BottomStyle = ComboBox2->currentIndex();
    P.LeftStyle = ComboBox3->currentIndex();
    P.RightStyle = ComboBox4->currentIndex();
    // Widths are taken in order. If Edit3 is not a number, TopWidth and BottomWidth are already
    // stored and the dialog stays open after the message.
    try {
        P.TopWidth = StrToInt(Edit1->text());
        P.BottomWidth = StrToInt(Edit2->text());
        P.LeftWidth = StrToInt(Edit3->text());
        P.RightWidth = StrToInt(Edit4->text());
    } catch (const EConvertError &error) {
        Prompts::instance().ShowMessage(error.message());
        return;
    }
    P.PageBreak = CheckBox5->isChecked();
    P.BandColor = Panel1->color();
    // The band's owner is changed only after every check has passed.
    PanelBand.SetMaster(owner);
    accept();
}

void TSetPanelForm::Button2Click()
{
    // Calls QDialog::reject directly, because reject() is overridden to call this handler and
    // would recurse.
    QDialog::reject();
}

void TSetPanelForm::Button3Click()
{
    TColor color = Panel1->color();
    // The panel keeps its colour unless the colour dialog returns true.
    if (Prompts::instance().ColorDialog(color))
        Panel1->setColor(color);
}

void TSetPanelForm::Button4Click()
{
    // Opens the group rules for this band at once, whatever type the type box shows now.
    ShowGroupProps(PanelBand.Report(), PanelBand);
}

void TSetPanelForm::done(int result)
{
    // accept() and reject() both end here, so m_closed covers Done and Cancel alike.
    m_closed = true;
    QDialog::done(result);
}

bool ShowSetPanelForm(TBandSettings &settings, TRepEdit &band)
{
    TSetPanelForm form(settings, band);
    ModalExec::run(form);
    settings = form.P;
    return form.ShiftPanel;
}
