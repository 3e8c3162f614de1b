// "Label Properties": the layout by kind, the format a field type brings, the character range
// checks, and what Done and Cancel leave on the label, driven through the dialog's named
// commands and controls.
#include "captionform.h"
#include "designerdialogs.h"
#include "dialogfixture.h"
#include "formatsettings.h"
#include "formulaform.h"
#include "namedactions.h"
#include "repedit.h"
#include "reporttablesform.h"
#include "scopedprompts.h"
#include "scriptedprompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The "Label Properties" dialogs that exist now, shown or not.
int captionForms()
{
    // Each window adds 1 when the cast to TCaptionForm succeeds and 0 otherwise, so hidden dialogs
    // that still exist are counted too; cleanup expects 0, and the second-open test expects
    // exactly 1 while its dialog is running.
    int count = 0;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *window : windows)
        count += dynamic_cast<const TCaptionForm *>(window) != nullptr;
    return count;
}

} // namespace

// Qt Test fills each _data slot's rows and fetches them in the test of the same name with QFETCH;
// cleanup runs after every test function, and after each row of a data-driven one.
class TestCaptionForm : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void layoutByKind_data();
    void layoutByKind();
    void openingOnTextFieldOffersRange_data();
    void openingOnTextFieldOffersRange();
    void formatByFieldType_data();
    void formatByFieldType();
    void characterRange_data();
    void characterRange();
    void doneSetsCaptionByKind_data();
    void doneSetsCaptionByKind();
    void doneAppliesEveryValue();
    void cancelLeavesLabelUnchanged();
    void wrongAngleKeepsDialogOpen();
    void calculationButton();
    void pictureChosenIsKept_data();
    void pictureChosenIsKept();
    void unreadablePictureKeepsPreviewAndOtherValues();
    void secondOpenWhileOpenShowsNothing_data();
    void secondOpenWhileOpenShowsNothing();
    void labelCommandOpensDialogThroughHook();
    void calculationButtonOpensBuildFormula();
    void tablesCommandOpensReportTables();
    void enterIsDoneEscIsCancel_data();
    void enterIsDoneEscIsCancel();
};

// Clears every static hook a test may bind, so a hook from one test never reaches the next; the
// check below then fails whichever test left a caption dialog alive after its call returned.
void TestCaptionForm::cleanup()
{
    TRepLabel::repLabelPropsHook() = nullptr;
    TRepEdit::setPanelFormHook() = nullptr;
    TCaptionForm::showCalcsHook() = nullptr;
    TReportEditor::tablesDialogHook() = nullptr;
    // Every dialog is released when its call returns.
    QCOMPARE(captionForms(), 0);
}

// The four panel flags map to Panel1 (general), Panel2 (table and field), Panel3 (picture) and
// Panel5 (system). The dialog is 195 wide with one column and 380 wide when a second panel stands
// beside the general one.
void TestCaptionForm::layoutByKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("general");
    QTest::addColumn<bool>("tableAndField");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<bool>("system");
    QTest::addColumn<bool>("calculationButton");
    QTest::addColumn<bool>("captionEditable");
    QTest::addColumn<int>("width");
    // secondPanelLeft is the x of the panel shown beside or instead of the general column; -1
    // means the kind has only the general column and no position is checked.
    QTest::addColumn<int>("secondPanelLeft");

    QTest::newRow("text: general column alone")
        << int(tyCaption) << true << false << false << false << false << true << 195 << -1;
    // Field and system labels add a panel at x 188 beside the general column, which widens the
    // dialog to 380.
    QTest::newRow("field: general column, table and field")
        << int(tyDBField) << true << true << false << false << false << false << 380 << 188;
    QTest::newRow("system: general column and system value")
        << int(tySystem) << true << false << false << true << false << false << 380 << 188;
    // Picture kinds drop the general column, so their one panel moves to x 4 and the width stays
    // 195.
    QTest::newRow("picture: picture panel alone at the left")
        << int(tyPicture) << false << false << true << false << false << true << 195 << 4;
    QTest::newRow("database picture: table and field alone at the left")
        << int(tyDBPicture) << false << true << false << false << false << true << 195 << 4;
    // The caption box is disabled here: a calculation's caption comes from its formula (see
    // calculationButton), as a field's comes from its field.
    QTest::newRow("calculation: general column with the formula button")
        << int(tyCalculation) << true << false << false << false << true << false << 195 << -1;
}

void TestCaptionForm::layoutByKind()
{
    QFETCH(int, kind);
    QFETCH(bool, general);
    QFETCH(bool, tableAndField);
    QFETCH(bool, picture);
    QFETCH(bool, system);
    QFETCH(bool, calculationButton);
    QFETCH(bool, captionEditable);
    QFETCH(int, width);
    QFETCH(int, secondPanelLeft);

    DialogFixture fixture;
    TRepLabel *label = fixture.label(TTypes(kind));
    // The form is built directly rather than run modally, so its layout can be read without a
    // driver and without closing it.
    TCaptionForm form(*label, label->FieldType);
    const auto shown
        = [&form](const char *name) { return !control<QWidget>(form, name)->isHidden(); };
    QCOMPARE(shown("Panel1"), general);
    QCOMPARE(shown("Panel2"), tableAndField);
    QCOMPARE(shown("Panel3"), picture);
    QCOMPARE(shown("Panel5"), system);
    QCOMPARE(shown("Button6"), calculationButton);
    QCOMPARE(control<QLineEdit>(form, "Edit1")->isEnabled(), captionEditable);
    QCOMPARE(form.width(), width);
    // The height is the same for every kind; only the width changes.
    QCOMPARE(form.height(), 505);
    if (secondPanelLeft >= 0) {
        // Picks the panel expected second: Panel2 if table and field is shown, otherwise Panel3 if
        // picture is, otherwise Panel5. For tyPicture that is Panel3, checked at x 4.
        const char *second = tableAndField ? "Panel2" : picture ? "Panel3" : "Panel5";
        QCOMPARE(control<QWidget>(form, second)->x(), secondPanelLeft);
    }
    // Every kind offers the tables; the first is chosen and its fields listed.
    QCOMPARE(control<QComboBox>(form, "ComboBox2")->currentText(), QStringLiteral("ORDERS"));
    // ORDERNO shows that the field box was filled from the chosen table, not left empty.
    QCOMPARE(control<QComboBox>(form, "ComboBox3")->currentText(), QStringLiteral("ORDERNO"));
}

void TestCaptionForm::openingOnTextFieldOffersRange_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("rangeShown");
    QTest::addColumn<QString>("from");
    // from is Edit7's expected text: the label's PrintStart when a text field brings the range, 0
    // for a field of another type, and empty for a text label, whose range box is never filled.
    QTest::addColumn<QString>("format");

    QTest::newRow("text field: range from the label, format emptied")
        << int(tyDBField) << "CUSTOMER" << true << "2"
        << "";
    QTest::newRow("number field: range 0, format kept")
        << int(tyDBField) << "WEIGHT" << false << "0"
        << "#,##0.00";
    // A text label ignores its field entirely: no range box, no range text, and the format is kept
    // as set.
    QTest::newRow("text label: no range whatever its field")
        << int(tyCaption) << "CUSTOMER" << false << ""
        << "#,##0.00";
}

void TestCaptionForm::openingOnTextFieldOffersRange()
{
    QFETCH(int, kind);
    QFETCH(QString, field);
    QFETCH(bool, rangeShown);
    QFETCH(QString, from);
    QFETCH(QString, format);

    DialogFixture fixture;
    TRepLabel *label = fixture.label(TTypes(kind));
    // The table is given in lower case; the field box must still show the label's field, so ORDERS
    // is found regardless of the case of the name.
    label->Table = QStringLiteral("orders");
    label->FieldName = field;
    label->Format = QStringLiteral("#,##0.00");
    // Start 2 and stop 5 differ from any default, so Edit7 shows whether it was loaded from the
    // label (2) or set to 0.
    label->PrintStart = 2;
    label->PrintStop = 5;
    TCaptionForm form(*label, label->FieldType);
    QCOMPARE(control<QComboBox>(form, "ComboBox3")->currentText(), field);
    QCOMPARE(!control<QGroupBox>(form, "GroupBox1")->isHidden(), rangeShown);
    QCOMPARE(control<QLineEdit>(form, "Edit7")->text(), from);
    // Opening on a string field empties the format box; the number field and the text label keep
    // #,##0.00.
    QCOMPARE(control<QLineEdit>(form, "Edit5")->text(), format);
}

void TestCaptionForm::formatByFieldType_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("format");
    // format is what Edit5 holds after the field is chosen; the date and time rows expect the
    // short formats the test makes current.
    QTest::addColumn<bool>("rangeShown");

    QTest::newRow("string: empty, range offered") << "CUSTOMER"
                                                  << "" << true;
    QTest::newRow("date: short date") << "SHIPPED"
                                      << "d.M.yy" << false;
    QTest::newRow("date and time: short date") << "STAMP"
                                               << "d.M.yy" << false;
    QTest::newRow("time: short time") << "SHIPTIME"
                                      << "HH:nn" << false;
    QTest::newRow("float") << "WEIGHT"
                           << "#,##0.00" << false;
    QTest::newRow("currency") << "PRICE"
                              << "#,##0.00" << false;
    // Integer fields get ###0.00, a different pattern from float and currency fields.
    QTest::newRow("integer") << "ORDERNO"
                             << "###0.00" << false;
    // A boolean field clears the format and, not being a string, brings no range box.
    QTest::newRow("boolean: empty") << "PAID"
                                    << "" << false;
}

void TestCaptionForm::formatByFieldType()
{
    QFETCH(QString, field);
    QFETCH(QString, format);
    QFETCH(bool, rangeShown);

    const FormatSettingsGuard guard;
    FormatSettings settings;
    // Short formats that differ from each other show which one a date, date-and-time or time field
    // took.
    settings.ShortDateFormat = QStringLiteral("d.M.yy");
    settings.ShortTimeFormat = QStringLiteral("HH:nn");
    FormatSettings::setCurrent(settings);

    DialogFixture fixture;
    TRepLabel *label = fixture.label(tyDBField);
    TCaptionForm form(*label, label->FieldType);
    // Edit5 is seeded with text of its own, so an empty expected value proves the field choice
    // cleared it rather than left it alone.
    control<QLineEdit>(form, "Edit5")->setText(QStringLiteral("before"));
    chooseItem(control<QComboBox>(form, "ComboBox3"), field);
    QCOMPARE(control<QLineEdit>(form, "Edit5")->text(), format);
    QCOMPARE(!control<QGroupBox>(form, "GroupBox1")->isHidden(), rangeShown);
}

void TestCaptionForm::characterRange_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // message is the single prompt Done must raise; an empty message means Done closes the dialog
    // and writes the range to the label.
    QTest::addColumn<QString>("message"); // empty: accepted

    // 0 to 0 passes while 0 to 5 is refused: a start of 0 is refused only when paired with a
    // non-zero end.
    QTest::newRow("0 to 0 accepted") << "0"
                                     << "0"
                                     << "";
    QTest::newRow("0 to 5 refused") << "0"
                                    << "5"
                                    << "Starting Range must be greater than 0";
    QTest::newRow("-2 to 1 refused") << "-2"
                                     << "1"
                                     << "Starting Range must be greater than 0";
    // Only the start is bounded; an end below the start still passes.
    QTest::newRow("3 to 1 accepted: the end is not compared") << "3"
                                                              << "1"
                                                              << "";
    // Text that does not convert, in either box, gives the general message instead of the range
    // one.
    QTest::newRow("start not a number") << "a"
                                        << "2"
                                        << "Invalid Character Range";
    QTest::newRow("end empty") << "1"
                               << ""
                               << "Invalid Character Range";
}

void TestCaptionForm::characterRange()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);

    ScopedPrompts prompts;
    DialogFixture fixture;
    TRepLabel *label = fixture.label(tyDBField);
    // A string field makes the range group visible, which the first check in the driver requires.
    label->FieldName = QStringLiteral("CUSTOMER");
    // The lambda works on the dialog while ShowCapForm is waiting on it. A refused Done leaves the
    // dialog open, so Cancel is pressed to let ShowCapForm return.
    const auto driver = playing<TCaptionForm>([&](TCaptionForm &form) {
        QVERIFY(!control<QGroupBox>(form, "GroupBox1")->isHidden());
        control<QLineEdit>(form, "Edit7")->setText(from);
        control<QLineEdit>(form, "Edit8")->setText(to);
        trigger(form, "Button2Click");
        QCOMPARE(form.isClosed(), message.isEmpty());
        QCOMPARE(form.result() == QDialog::Accepted, message.isEmpty());
        // prompts collects the messages Done raises; a refused range adds exactly one, an accepted
        // one adds none.
        QCOMPARE(prompts->messages(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!form.isClosed())
            trigger(form, "Button3Click");
    });
    // ShowCapForm answers true only when Done was accepted; after a refusal and Cancel the label's
    // range is not checked.
    QCOMPARE(ShowCapForm(*label, label->FieldType), message.isEmpty());
    if (message.isEmpty()) {
        // The accepted texts reach the label as integers: "3" and "1" give PrintStart 3 and
        // PrintStop 1.
        QCOMPARE(label->PrintStart, from.toInt());
        QCOMPARE(label->PrintStop, to.toInt());
    }
}

void TestCaptionForm::doneSetsCaptionByKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("withTables");
    QTest::addColumn<QString>("calc");
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("caption");
    // withTables false gives a fixture without tables, so a field label has no field to take and
    // its caption falls back to the kind's name. pictureKept says whether the image set before the
    // dialog survives Done.
    QTest::addColumn<bool>("pictureKept");

    QTest::newRow("field label takes the field name") << int(tyDBField) << true << ""
                                                      << ""
                                                      << ""
                                                      << "ORDERNO" << true;
    QTest::newRow("field label without a field is DBField") << int(tyDBField) << false << ""
                                                            << ""
                                                            << ""
                                                            << "DBField" << true;
    QTest::newRow("calculation without formula is Calculation") << int(tyCalculation) << true << ""
                                                                << ""
                                                                << ""
                                                                << "Calculation" << true;
    // Calc holds the formula's stored form, and the label's caption is set beforehand to its shown
    // form, which Done must keep rather than replace with "Calculation".
    QTest::newRow("calculation with formula keeps its shown form")
        << int(tyCalculation) << true << "|WEIGHT@0|*2"
        << ""
        << ""
        << "ORDERS:WEIGHT*2" << true;
    QTest::newRow("system label shows its value") << int(tySystem) << true << ""
                                                  << "Page No"
                                                  << ""
                                                  << "Page No" << true;
    QTest::newRow("text label takes the typed text") << int(tyCaption) << true << ""
                                                     << ""
                                                     << "Total"
                                                     << "Total" << true;
    // A database picture loses the image given before the dialog; every other row keeps it.
    QTest::newRow("database picture drops its picture") << int(tyDBPicture) << true << ""
                                                        << ""
                                                        << ""
                                                        << "DBPicture" << false;
}

void TestCaptionForm::doneSetsCaptionByKind()
{
    QFETCH(int, kind);
    QFETCH(bool, withTables);
    QFETCH(QString, calc);
    QFETCH(QString, system);
    QFETCH(QString, typed);
    QFETCH(QString, caption);
    QFETCH(bool, pictureKept);

    DialogFixture fixture(withTables);
    TRepLabel *label = fixture.label(TTypes(kind));
    label->Calc = calc;
    // A label with a formula starts with the formula's shown caption; the others start with
    // "Caption", which Done replaces by kind.
    label->SetLCaption(calc.isEmpty() ? QStringLiteral("Caption")
                                      : QStringLiteral("ORDERS:WEIGHT*2"));
    // A 4 by 3 red image makes Pic() non-empty, so the last check can tell a kept picture from a
    // dropped one.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    label->Pic().setImage(image);

    const auto driver = playing<TCaptionForm>([&](TCaptionForm &form) {
        // Only the system and text rows touch a control; every other row presses Done on the
        // dialog as it opened.
        if (!system.isEmpty())
            control<QComboBox>(form, "ComboBox4")->setCurrentText(system);
        if (!typed.isEmpty())
            control<QLineEdit>(form, "Edit1")->setText(typed);
        trigger(form, "Button2Click");
    });
    DoRepLabelProps(*label);
    QCOMPARE(label->LCaption(), caption);
    // Done leaves Calc as it was in every row, with or without a formula.
    QCOMPARE(label->Calc, calc);
    QCOMPARE(label->Pic().isEmpty(), !pictureKept);
}

void TestCaptionForm::doneAppliesEveryValue()
{
    ScopedPrompts prompts;
    TFont chosen;
    chosen.SetName(QStringLiteral("Courier New"));
    chosen.SetSize(14);
    // Answers are queued in the order the dialog asks: the colour chooser opens first on
    // Button5Click, the font chooser next on Button1Click.
    prompts->queueColor(clYellow); // label colour
    prompts->queueFont(chosen);

    DialogFixture fixture;
    TRepLabel *label = fixture.label(tyDBField);
    // The 3D settings get values other than their defaults, so the checks at the end show they
    // pass through Done unchanged.
    label->Text3D = true;
    label->XOffs = 3;
    label->YOffs = -2;
    label->ShadowColor = clGray;
    const auto driver = playing<TCaptionForm>([](TCaptionForm &form) {
        // Choosing ITEMS refills the field box, so PART can be chosen from it next.
        chooseItem(control<QComboBox>(form, "ComboBox2"), QStringLiteral("ITEMS"));
        chooseItem(control<QComboBox>(form, "ComboBox3"), QStringLiteral("PART"));
        control<QLineEdit>(form, "Edit7")->setText(QStringLiteral("2"));
        control<QLineEdit>(form, "Edit8")->setText(QStringLiteral("4"));
        // Edit6 holds the angle as text; Done converts it, so "90" becomes Angle() 90.
        control<QLineEdit>(form, "Edit6")->setText(QStringLiteral("90"));
        // Index 2 of the alignment box gives taRightJustify.
        control<QComboBox>(form, "ComboBox1")->setCurrentIndex(2);
        trigger(form, "Button5Click"); // "..." beside the colour
        trigger(form, "Button1Click"); // "Font"
        // CheckBox1 unchecked leaves the label not transparent, and CheckBox2 checked sets
        // PrintZero.
        control<QCheckBox>(form, "CheckBox1")->setChecked(false);
        control<QCheckBox>(form, "CheckBox2")->setChecked(true);
        trigger(form, "Button2Click");
    });
    DoRepLabelProps(*label);

    QCOMPARE(label->Table, QStringLiteral("ITEMS"));
    QCOMPARE(label->FieldName, QStringLiteral("PART"));
    // A field label's caption becomes the chosen field's name.
    QCOMPARE(label->LCaption(), QStringLiteral("PART"));
    // Choosing PART rewrote the format box by the field's type, leaving it empty.
    QCOMPARE(label->Format, QString());
    QCOMPARE(label->PrintStart, 2);
    QCOMPARE(label->PrintStop, 4);
    QCOMPARE(label->Angle(), 90);
    QCOMPARE(label->AlignMent(), taRightJustify);
    QCOMPARE(label->Color(), clYellow);
    QCOMPARE(label->Font().Name(), QStringLiteral("Courier New"));
    QCOMPARE(label->Font().Size(), 14);
    QCOMPARE(label->Transparent(), false);
    QCOMPARE(label->PrintZero, true);
    // The 3D settings are not offered; they pass through.
    QCOMPARE(label->Text3D, true);
    QCOMPARE(label->XOffs, 3);
    QCOMPARE(label->YOffs, -2);
    QCOMPARE(label->ShadowColor, clGray);
    // The system box is taken for every kind: its first entry.
    QCOMPARE(label->SSystem, QStringLiteral("Date"));
}

void TestCaptionForm::cancelLeavesLabelUnchanged()
{
    ScopedPrompts prompts;
    TFont chosen;
    chosen.SetName(QStringLiteral("Courier New"));
    // The choosers are answered as in doneAppliesEveryValue, so a colour and a font are picked
    // inside the dialog before it is cancelled.
    prompts->queueColor(clYellow);
    prompts->queueFont(chosen);

    DialogFixture fixture;
    TRepLabel *label = fixture.label(tyDBField);
    label->FieldName = QStringLiteral("CUSTOMER");
    label->SetLCaption(QStringLiteral("CUSTOMER"));
    label->Format = QStringLiteral("keep");
    // Turns every value the dialog could change into text, so one comparison covers them all.
    const auto snapshot = [label] {
        return QStringList{label->LCaption(),
                           label->Table,
                           label->FieldName,
                           label->Format,
                           label->SSystem,
                           label->Font().Name(),
                           QString::number(label->Color()),
                           QString::number(label->Angle()),
                           QString::number(label->AlignMent()),
                           QString::number(label->PrintStart),
                           QString::number(label->Transparent())};
    };
    const QStringList before = snapshot();
    const auto driver = playing<TCaptionForm>([](TCaptionForm &form) {
        chooseItem(control<QComboBox>(form, "ComboBox2"), QStringLiteral("ITEMS"));
        control<QLineEdit>(form, "Edit6")->setText(QStringLiteral("45"));
        control<QLineEdit>(form, "Edit7")->setText(QStringLiteral("3"));
        control<QComboBox>(form, "ComboBox1")->setCurrentIndex(1);
        trigger(form, "Button5Click");
        trigger(form, "Button1Click");
        control<QCheckBox>(form, "CheckBox1")->setChecked(false);
        // Escape rejects the dialog; isClosed confirms it went away before ShowCapForm returns.
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(form.isClosed());
    });
    QVERIFY(!ShowCapForm(*label, label->FieldType)); // cancelled
    // Nothing picked inside the dialog reaches the label, not even the colour and font the
    // choosers returned.
    QCOMPARE(snapshot(), before);
}

void TestCaptionForm::wrongAngleKeepsDialogOpen()
{
    ScopedPrompts prompts;
    DialogFixture fixture;
    TRepLabel *label = fixture.label(tyCaption);
    // A known starting angle, so the check after the refusal shows Done wrote nothing to the
    // label.
    label->SetAngle(30);
    TCaptionForm form(*label, label->FieldType);
    control<QLineEdit>(form, "Edit6")->setText(QStringLiteral("ninety"));
    // Done on a non-integer angle raises the conversion message and keeps the form open.
    trigger(form, "Button2Click");
    QVERIFY(!form.isClosed());
    QCOMPARE(prompts->messages(),
             QStringList{QStringLiteral("'ninety' is not a valid integer value")});
    QCOMPARE(label->Angle(), 30);
}

void TestCaptionForm::calculationButton()
{
    DialogFixture fixture;
    TRepLabel *label = fixture.label(tyCalculation);
    label->Calc = QStringLiteral("|WEIGHT@0|");
    label->SetLCaption(QStringLiteral("ORDERS:WEIGHT"));
    const auto driver = playing<TCaptionForm>([&](TCaptionForm &form) {
        // A formula label's caption box is read-only to the user but can be set here, which shows
        // that Button6Click reloads it from the label.
        QLineEdit *caption = control<QLineEdit>(form, "Edit1");
        // No formula builder bound: the formula stays, the caption box shows the label's again.
        caption->setText(QStringLiteral("typed"));
        trigger(form, "Button6Click");
        QCOMPARE(label->Calc, QStringLiteral("|WEIGHT@0|"));
        QCOMPARE(caption->text(), QStringLiteral("ORDERS:WEIGHT"));

        // Binding the hook while the dialog is open: the next Button6Click passes it the label,
        // and the caption box is refreshed from what the hook wrote.
        TCaptionForm::showCalcsHook() = [](TRepLabel &edited) {
            edited.Calc = QStringLiteral("|WEIGHT@0|*2");
            edited.SetLCaption(QStringLiteral("ORDERS:WEIGHT*2"));
        };
        trigger(form, "Button6Click");
        QCOMPARE(caption->text(), QStringLiteral("ORDERS:WEIGHT*2"));
        // Done keeps the Calc and caption the hook wrote; cleanup unbinds the hook afterwards.
        trigger(form, "Button2Click");
    });
    DoRepLabelProps(*label);
    QCOMPARE(label->LCaption(), QStringLiteral("ORDERS:WEIGHT*2"));
    QCOMPARE(label->Calc, QStringLiteral("|WEIGHT@0|*2"));
}

void TestCaptionForm::pictureChosenIsKept_data()
{
    // Each row saves a 16 by 8 image in that format with QImage, so the row needs a Qt image
    // plugin that can write it.
    QTest::addColumn<QString>("format");
    QTest::newRow("bitmap") << "bmp";
    QTest::newRow("PNG") << "png";
    QTest::newRow("JPEG") << "jpg";
    QTest::newRow("icon") << "ico";
}

void TestCaptionForm::pictureChosenIsKept()
{
    QFETCH(QString, format);
    // The temporary folder and the picture in it are removed when the test ends.
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("picture.") + format);
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(image.save(fileName));

    ScopedPrompts prompts;
    // The queued name answers the file prompt that Button4Click opens.
    prompts->queueFileName(fileName);
    DialogFixture fixture;
    TRepLabel *label = fixture.label(tyPicture);
    const auto driver = playing<TCaptionForm>([&](TCaptionForm &form) {
        trigger(form, "Button4Click");
        QCOMPARE(control<QLineEdit>(form, "Edit4")->text(), fileName);
        // The preview is filled as soon as the file is chosen, before Done.
        QVERIFY(!control<QLabel>(form, "Image1")->pixmap().isNull());
        trigger(form, "Button2Click");
    });
    DoRepLabelProps(*label);
    QCOMPARE(label->PicName, fileName);
    // The label holds the image read from the file, at its 16 by 8 size.
    QCOMPARE(label->Pic().image().size(), QSize(16, 8));
    QCOMPARE(prompts->messages(), QStringList());
}

void TestCaptionForm::unreadablePictureKeepsPreviewAndOtherValues()
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("broken.bmp"));
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Plain text under a .bmp name, so the file is found but cannot be read as a picture.
    file.write("not a picture");
    file.close();

    ScopedPrompts prompts;
    prompts->queueFileName(fileName);
    DialogFixture fixture;
    TRepLabel *label = fixture.label(tyPicture);
    // A 5 by 5 picture on the label beforehand, so its size shows which image survives.
    QImage old(5, 5, QImage::Format_RGB32);
    old.fill(Qt::green);
    label->Pic().setImage(old);
    const auto driver = playing<TCaptionForm>([&](TCaptionForm &form) {
        QLabel *preview = control<QLabel>(form, "Image1");
        QVERIFY(!preview->pixmap().isNull());
        trigger(form, "Button4Click");
        QCOMPARE(control<QLineEdit>(form, "Edit4")->text(), fileName);
        // The failed read leaves the old 5 by 5 preview in place and raises no message while the
        // dialog is open.
        QCOMPARE(preview->pixmap().size(), QSize(5, 5));
        QVERIFY(prompts->messages().isEmpty());
        control<QLineEdit>(form, "Edit6")->setText(QStringLiteral("180"));
        trigger(form, "Button2Click");
    });
    DoRepLabelProps(*label);
    // The one message comes from Done, when the chosen file is read for the label; the label keeps
    // its old picture, yet the name and the angle from the same visit are applied.
    QCOMPARE(prompts->messages().size(), 1);
    QCOMPARE(label->Pic().image().size(), QSize(5, 5));
    QCOMPARE(label->PicName, fileName);
    QCOMPARE(label->Angle(), 180);
}

void TestCaptionForm::secondOpenWhileOpenShowsNothing_data()
{
    QTest::addColumn<QByteArray>("lastLeftWith");
    QTest::addColumn<bool>("answer");
    // answer is what a call made while the dialog is open must return: false after a cancelled
    // dialog, true after one left with Done.
    QTest::newRow("the dialog before was cancelled") << QByteArray("Button3Click") << false;
    QTest::newRow("the dialog before was left with Done") << QByteArray("Button2Click") << true;
}

void TestCaptionForm::secondOpenWhileOpenShowsNothing()
{
    QFETCH(QByteArray, lastLeftWith);
    QFETCH(bool, answer);
    DialogFixture fixture;
    TRepLabel *label = fixture.label(tyCaption);
    TRepLabel *other = fixture.label(tyCaption);
    // The two labels start with different captions, so a write to the wrong one is visible at the
    // end.
    other->SetLCaption(QStringLiteral("other"));
    QVERIFY(label->LCaption() != other->LCaption());
    {
        // A first complete run, left with the row's button, sets the answer the nested call below
        // must give.
        const auto before = playing<TCaptionForm>(
            [&lastLeftWith](TCaptionForm &form) { trigger(form, lastLeftWith.constData()); });
        DoRepLabelProps(*label);
    }
    const auto driver = playing<TCaptionForm>([&](TCaptionForm &form) {
        // A call while the dialog is open answers how the dialog before was left.
        QCOMPARE(ShowCapForm(*other, other->FieldType), answer);
        // The label command on the other label returns as well, without a second dialog; the last
        // check shows it leaves that label's caption alone.
        DoRepLabelProps(*other);
        // Still the one dialog, for the first label.
        QCOMPARE(captionForms(), 1);
        QLineEdit *caption = control<QLineEdit>(form, "Edit1");
        QCOMPARE(caption->text(), label->LCaption());
        caption->setText(QStringLiteral("mine"));
        trigger(form, "Button2Click");
    });
    // This call is the one the driver plays; the nested calls inside it returned without showing a
    // dialog of their own.
    DoRepLabelProps(*label);
    QCOMPARE(label->LCaption(), QStringLiteral("mine"));
    QCOMPARE(other->LCaption(), QStringLiteral("other"));
}

void TestCaptionForm::labelCommandOpensDialogThroughHook()
{
    DialogFixture fixture;
    TRepLabel *label = fixture.label(tySystem);
    // The member DoRepLabelProps reaches the caption dialog only through the designer's dialogs
    // bound here.
    bindDesignerDialogs();
    const auto driver = playing<TCaptionForm>([](TCaptionForm &form) {
        control<QComboBox>(form, "ComboBox4")->setCurrentText(QStringLiteral("Time"));
        trigger(form, "Button2Click");
    });
    label->DoRepLabelProps();
    // On a system label, choosing Time sets both SSystem and the caption.
    QCOMPARE(label->SSystem, QStringLiteral("Time"));
    QCOMPARE(label->LCaption(), QStringLiteral("Time"));
}

void TestCaptionForm::calculationButtonOpensBuildFormula()
{
    DialogFixture fixture;
    TRepLabel *label = fixture.label(tyCalculation);
    bindDesignerDialogs();
    QString captionAfterBuilder;
    // One driver serves both dialogs: the formula builder opens inside the caption form's
    // Button6Click, so it is played while the caption form is still waiting.
    const ScopedModalDriver driver([&captionAfterBuilder](QDialog &dialog) {
        if (auto *form = qobject_cast<TCalcForm *>(&dialog)) {
            control<QLineEdit>(*form, "Edit1")->setText(QStringLiteral("ITEMS:ITEMNO * 2"));
            trigger(*form, "DoneClick");
        } else if (auto *form = dynamic_cast<TCaptionForm *>(&dialog)) {
            trigger(*form, "Button6Click");
            // Read after Button6Click returns, so it holds the caption the builder produced.
            captionAfterBuilder = control<QLineEdit>(*form, "Edit1")->text();
            trigger(*form, "Button2Click");
        }
        // Each dialog answers with the result its own button left, so both modal calls end as a
        // user's clicks would.
        return dialog.result();
    });
    label->DoRepLabelProps();
    QCOMPARE(captionAfterBuilder, QStringLiteral("ITEMS:ITEMNO * 2"));
    // Calc holds the stored form of the typed formula, while the caption keeps the text as typed,
    // spaces included.
    QCOMPARE(label->Calc, QStringLiteral("|ITEMNO@1|*2"));
    QCOMPARE(label->LCaption(), QStringLiteral("ITEMS:ITEMNO * 2"));
}

void TestCaptionForm::tablesCommandOpensReportTables()
{
    DialogFixture fixture;
    // ORDERS is set first, so a change to another table is visible.
    fixture.report().FMasterTable = QStringLiteral("ORDERS");
    bindDesignerDialogs();
    const auto driver = playing<TOTableForm>([](TOTableForm &form) {
        // Index 1 of the master table box is ITEMS.
        control<QComboBox>(form, "ComboBox1")->setCurrentIndex(1);
        trigger(form, "CloseClick");
    });
    fixture.report().EditTables();
    QCOMPARE(fixture.report().FMasterTable, QStringLiteral("ITEMS"));
}

void TestCaptionForm::enterIsDoneEscIsCancel_data()
{
    QTest::addColumn<QByteArray>("focused");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    // result is the QDialog code the key must leave the dialog with, whichever control has the
    // focus.
    QTest::newRow("Enter in the caption is Done")
        << QByteArray("Edit1") << int(Qt::Key_Return) << int(QDialog::Accepted);
    // Return gives Done even while the Cancel button has the focus.
    QTest::newRow("Enter on Cancel is Done all the same")
        << QByteArray("Button3") << int(Qt::Key_Return) << int(QDialog::Accepted);
    QTest::newRow("Enter on the Font panel is Done")
        << QByteArray("Panel6") << int(Qt::Key_Return) << int(QDialog::Accepted);
    QTest::newRow("Esc is Cancel")
        << QByteArray("Edit1") << int(Qt::Key_Escape) << int(QDialog::Rejected);
}

void TestCaptionForm::enterIsDoneEscIsCancel()
{
    QFETCH(QByteArray, focused);
    QFETCH(int, key);
    QFETCH(int, result);
    ScopedPrompts prompts;
    DialogFixture fixture;
    TRepLabel *label = fixture.label(tyCaption);
    // Built directly, not run modally; the key is pressed into the chosen control and the dialog's
    // result compared.
    TCaptionForm form(*label, label->FieldType);

    QCOMPARE(pressKeyIn(form, control<QWidget>(form, focused.constData()), Qt::Key(key)), result);
    // Neither key raises a prompt of any kind.
    QCOMPARE(prompts->events(), QList<PromptEvent>());
}

QTEST_MAIN(TestCaptionForm)
#include "tst_captionform.moc"
