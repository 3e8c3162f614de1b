// TSetPanelForm, "Panel Properties": edits a band's name, type, owner band, borders, colour and
// page break, and for a group header opens its "Goup Rules".
//
// The settings record is edited through the dialog's working copy P, which ShowSetPanelForm
// copies back into the band's record however the dialog was left, so a Done that was refused
// half-way keeps what it had stored. The band's Caption and Master are written directly by Done.
// Controls carry their names on the form as objectNames; the button commands are QActions named
// after their handlers (Button1Click is Done).
#pragma once

#include "clickpanel.h"
#include "panelp.h"

#include <QCoreApplication>
#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TRepEdit;

class TSetPanelForm : public QDialog {
    // Its texts are translated under the class's own name (it needs no meta-object).
    Q_DECLARE_TR_FUNCTIONS(TSetPanelForm)

public:
    // Builds the dialog for `band` from its settings `settings`.
    TSetPanelForm(const TBandSettings &settings, TRepEdit &band, QWidget *parent = nullptr);

    // The band an owner box item stands for; nullptr for "(None)".
    TRepEdit *ownerAt(int index) const { return m_owners.value(index); }
    // True once Done or Cancel closed the dialog.
    bool isClosed() const { return m_closed; }

    // Esc is Cancel.
    void reject() override { Button2Click(); }
    void done(int result) override;

private:
    friend bool ShowSetPanelForm(TBandSettings &settings, TRepEdit &band);

    // --- handlers ---
    void ComboBox5Change();
    // Done: checks the type and the name, then takes every value.
    void Button1Click();
    void Button2Click();
    void Button3Click();
    // "Goup Rules" for a group header.
    void Button4Click();

    void buildControls();
    void fill(const TBandSettings &settings);

    // The working copy of the band's settings record.
    TBandSettings P;
    // Done changed the band's owner band: the band moves under it.
    bool ShiftPanel = false;
    TRepEdit &PanelBand;
    QList<TRepEdit *> m_owners; // parallel to ComboBox6's items
    bool m_closed = false;

    // --- controls ---
    QLineEdit *Edit5 = nullptr; // "Band Name"
    QComboBox *ComboBox5 = nullptr; // "Band Type", item index = PBandType
    QComboBox *ComboBox6 = nullptr; // "Owner Band"
    QGroupBox *BordersBox = nullptr; // "Borders"
    QCheckBox *CheckBox1 = nullptr; // "Top"
    QCheckBox *CheckBox2 = nullptr; // "Bottom"
    QCheckBox *CheckBox3 = nullptr; // "Left"
    QCheckBox *CheckBox4 = nullptr; // "Right"
    QComboBox *ComboBox1 = nullptr; // top style
    QComboBox *ComboBox2 = nullptr; // bottom style
    QComboBox *ComboBox3 = nullptr; // left style
    QComboBox *ComboBox4 = nullptr; // right style
    QLineEdit *Edit1 = nullptr; // top width
    QLineEdit *Edit2 = nullptr; // bottom width
    QLineEdit *Edit3 = nullptr; // left width
    QLineEdit *Edit4 = nullptr; // right width
    ClickPanel *Panel1 = nullptr; // "Color"
    QPushButton *Button3 = nullptr; // "..."
    QCheckBox *CheckBox5 = nullptr; // "New Page"
    QPushButton *Button1 = nullptr; // "Done"
    QPushButton *Button2 = nullptr; // "Cancel"
    QPushButton *Button4 = nullptr; // "Goup Rules"
};

// Runs "Panel Properties" modally for `band`; `settings` (the band's own record) gets the
// working copy back however the dialog was left. True when Done changed the band's owner band.
bool ShowSetPanelForm(TBandSettings &settings, TRepEdit &band);
