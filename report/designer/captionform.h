// TCaptionForm, "Label Properties": edits every property of one label.
//
// ShowCapForm opens the dialog for a label and its kind, runs it modally and, when it was left
// with Done, copies its values into the label before the dialog goes; DoRepLabelProps, the
// label's properties command, is ShowCapForm for the label's own kind. Which panels show depends
// on the kind: the general column (caption, angle, justification, format, colour,
// print-if-zero, transparency, font), the table and field boxes with the character range of a
// text field, the picture file and its preview, and the system value. Controls keep the names of
// the Windows version's form as objectNames, and each button command is a QAction named after its
// handler (Button2Click is Done), so that each handler reads as the rule it carries.
#pragma once

#include "clickpanel.h"
#include "replabel.h"
#include "reportfont.h"

#include <QCoreApplication>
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
    // Its texts are translated under the class's own name (it needs no meta-object).
    Q_DECLARE_TR_FUNCTIONS(TCaptionForm)

public:
    // The formula builder ("Build Formula") for a calculation label: it edits the label's Calc
    // and LCaption directly. Bound by the formula builder; unbound, the "Calculation" button
    // only shows the label's caption again.
    using PShowCalcs = std::function<void(TRepLabel &Label)>;
    static PShowCalcs &showCalcsHook();

    // The filter of the open-picture dialog, in the Windows version's form.
    static const QString PictureFilter;

    // Builds the dialog for `label` of kind `kind` (a TType) and fills it from the label. The
    // label changes only when ShowCapForm runs the dialog and it is left with Done.
    TCaptionForm(TRepLabel &label, TType kind, QWidget *parent = nullptr);

    // True once Done or Cancel closed the dialog.
    bool isClosed() const { return m_closed; }

    // Esc, and closing the dialog otherwise than by Done, is Cancel.
    void reject() override { Button3Click(); }
    void done(int result) override;

private:
    friend bool ShowCapForm(TRepLabel &label, TType kind);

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

    void buildControls();
    void fillFromLabel();
    void layOutForKind();
    void showPicture(const QImage &image);
    TDataSet *selectedDataSet() const;
    // Copies the dialog's values into the label, in the order the properties command applies
    // them. A picture file that cannot be read is told to the user and leaves the label's
    // picture as it was; the other values are applied all the same.
    void ApplyTo(TRepLabel &label) const;

    // The one open dialog, so that a second call while it runs shows nothing; and how the last
    // dialog was left.
    static TCaptionForm *CaptionForm;
    static bool CapCancelled;

    // The label being edited.
    TRepLabel &CapLabel;
    const TType m_kind;
    // The font the label will get: its own at first, the font dialog's after a confirmed change.
    TFont RetFont;
    QImage m_preview;
    bool m_closed = false;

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
};

// Opens "Label Properties" for `label` of kind `kind` and runs it modally. Left with Done, the
// dialog's values go into the label (a value that cannot be applied is told to the user; the
// values before it stay applied) and the result is true; left otherwise, the label is unchanged
// and the result false. While a dialog is open, shows nothing, changes nothing and answers how
// the dialog before it was left (true for Done).
bool ShowCapForm(TRepLabel &label, TType kind);

// The label's properties command: ShowCapForm for the label's own kind.
void DoRepLabelProps(TRepLabel &label);
