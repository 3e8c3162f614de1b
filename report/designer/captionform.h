// TCaptionForm, "Label Properties": edits every property of one label.
//
// ShowCapForm opens the dialog for a label and its kind and runs it modally; the dialog stays
// alive (CapUnit::CaptionForm) after its run so that the caller reads its controls, and
// DoRepLabelProps, the label's properties command, copies them into the label (ApplyTo) and
// releases the dialog. Which panels show depends on the kind: the general column (caption,
// angle, justification, format, colour, print-if-zero, transparency, font), the table and field
// boxes with the character range of a text field, the picture file and its preview, and the
// system value. Controls keep the names of the Windows version's form, so that each handler
// (Button2Click ...) reads as the rule it carries; tests drive the handlers without a modal run.
#pragma once

#include "clickpanel.h"
#include "replabel.h"
#include "reportfont.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TDataSet;

class TCaptionForm : public QDialog {
public:
    // The formula builder ("Build Formula") for a calculation label: it edits the label's Calc
    // and LCaption directly. Bound by the formula builder; unbound, the "Calculation" button
    // only shows the label's caption again.
    using PShowCalcs = std::function<void(TRepLabel &Label)>;
    static PShowCalcs &showCalcsHook();

    // The filter of the open-picture dialog, in the Windows version's form.
    static const QString PictureFilter;

    // Builds the dialog for `label` of kind `kind` (a TType) and fills it from the label.
    TCaptionForm(TRepLabel &label, TType kind, QWidget *parent = nullptr);

    // Copies the dialog's values into the label, in the order the properties command applies
    // them. A picture file that cannot be read is told to the user and leaves the label's
    // picture as it was; the other values are applied all the same.
    void ApplyTo(TRepLabel &label) const;

    // True once Done or Cancel closed the dialog.
    bool isClosed() const { return m_closed; }

    // --- handlers ---
    // Table chosen: lists the chosen dataset's fields.
    void ComboBox2Exit();
    // Field chosen: sets Format by the field's type; a text field offers the character range.
    void ComboBox3Change();
    // Font: the font dialog starts with RetFont and confirmed replaces it.
    void Button1Click();
    // Label colour and shadow colour.
    void Button5Click();
    void Panel8Click();
    // Picture: chooses a file and previews it.
    void Button4Click();
    // Calculation: runs the formula builder for the label.
    void Button6Click();
    // Done: checks the character range and the angle; closes when they are sound.
    void Button2Click();
    // Cancel (also Esc).
    void Button3Click();
    void Panel6Enter();
    void Panel6Exit();
    void Panel7Enter();
    void Panel7Exit();

    void reject() override { Button3Click(); }
    void done(int result) override;

    // --- controls ---
    QWidget *Panel1 = nullptr; // general column
    QLabel *CaptionLabel = nullptr; // "Caption"
    QLineEdit *Edit1 = nullptr; // caption
    QGroupBox *SpecialBox = nullptr; // " Special "
    QLineEdit *Edit6 = nullptr; // angle
    QCheckBox *CheckBox3 = nullptr; // "3D"
    QLineEdit *Edit2 = nullptr; // x offset
    QLineEdit *Edit3 = nullptr; // y offset
    ClickPanel *Panel8 = nullptr; // shadow colour
    QComboBox *ComboBox1 = nullptr; // justification
    QLineEdit *Edit5 = nullptr; // format
    ClickPanel *Panel4 = nullptr; // label colour
    ClickPanel *Panel7 = nullptr; // "..." beside the colour
    QCheckBox *CheckBox2 = nullptr; // "Dont Print If Zero"
    QCheckBox *CheckBox1 = nullptr; // "Transparent"
    ClickPanel *Panel6 = nullptr; // "Font"
    QWidget *Panel2 = nullptr; // table and field
    QComboBox *ComboBox2 = nullptr; // table
    QComboBox *ComboBox3 = nullptr; // field
    QGroupBox *GroupBox1 = nullptr; // "Character Printing Range"
    QLineEdit *Edit7 = nullptr; // from
    QLineEdit *Edit8 = nullptr; // to
    QWidget *Panel3 = nullptr; // picture
    QLineEdit *Edit4 = nullptr; // picture file
    QPushButton *Button4 = nullptr; // "..."
    QLabel *Image1 = nullptr; // picture preview
    QWidget *Panel5 = nullptr; // system value
    QComboBox *ComboBox4 = nullptr; // system value
    QPushButton *Button2 = nullptr; // "Done"
    QPushButton *Button3 = nullptr; // "Cancel"
    QPushButton *Button6 = nullptr; // "Calculation"

private:
    void buildControls();
    void fillFromLabel();
    void layOutForKind();
    void showPicture(const QImage &image);
    TDataSet *selectedDataSet() const;

    TRepLabel &m_label;
    const TType m_kind;
    QImage m_preview;
    bool m_closed = false;
};

// The state of the one open "Label Properties" dialog.
namespace CapUnit {
// The open dialog; nullptr when none is open.
extern TCaptionForm *CaptionForm;
// The font the label will get: its own at first, the font dialog's after a confirmed change.
extern TFont RetFont;
// The label being edited.
extern TRepLabel *CapLabel;
// The last dialog was closed with Cancel.
extern bool CapCancelled;
} // namespace CapUnit

// Opens "Label Properties" for `label` of kind `kind` and runs it modally; true when it was
// closed with Done. The dialog is left in CapUnit::CaptionForm for the caller to read and
// release. While a dialog is open, shows nothing and answers !CapCancelled.
bool ShowCapForm(TRepLabel &label, TType kind);

// The label's properties command: ShowCapForm, then on Done the dialog's values go into the
// label. The dialog is released however it ended. A call while a dialog is open changes
// nothing (that dialog still belongs to its own call).
void DoRepLabelProps(TRepLabel &label);
