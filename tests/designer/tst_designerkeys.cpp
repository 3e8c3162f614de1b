// The designer's keys, wheel and status bar, and labels sized to their captions: the standard
// shortcuts shown in the menus, the wheel scrolling the work area, the pointer and selection
// shown in the rulers' unit, new labels and "Size to Fit" wide enough for their captions.
#include "captionform.h"
#include "designerfixture.h"
#include "labelpainter.h"
#include "modalexec.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace {

// The width is measured with the label's own font through LabelPainter, so the expected widths
// below follow whatever caption and font the label holds when this is called.
int captionWidth(const TRepLabel &label)
{
    return LabelPainter::textSize(label.Font().toQFont(), label.LCaption()).width();
}

// Sends one synchronous wheel event at the widget's centre with only an angle delta: no pixel
// delta, no buttons, no scroll phase and not inverted. One notch is 120 units of angle delta, so
// QPoint(0, -240) is two notches down.
void wheel(QWidget *widget, QPoint angleDelta, Qt::KeyboardModifiers modifiers = {})
{
    const QPointF at(widget->rect().center());
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), angleDelta, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class TestDesignerKeys : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerDesignerClasses(); }

    void menusShowTheStandardKeys_data();
    void menusShowTheStandardKeys();
    void newLabelIsAsWideAsItsCaption_data();
    void newLabelIsAsWideAsItsCaption();
    void sizeToFit();
    void statusBarShowsPointerAndSelectionInRulerUnits();
    void wheelScrollsTheWorkArea();
};

void TestDesignerKeys::menusShowTheStandardKeys_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QString>("keys");
    QTest::newRow("New") << QByteArray("New1Click") << "Ctrl+N";
    QTest::newRow("Load Other") << QByteArray("Load1Click") << "Ctrl+O";
    QTest::newRow("Save") << QByteArray("Save1Click") << "Ctrl+S";
    QTest::newRow("Save As") << QByteArray("SaveAs1Click") << "Ctrl+Shift+S";
    QTest::newRow("Undo") << QByteArray("Undo1Click") << "Ctrl+Z";
    QTest::newRow("Redo") << QByteArray("Redo1Click") << "Ctrl+Shift+Z, Ctrl+Y";
    QTest::newRow("Select All") << QByteArray("SelectAll1Click") << "Ctrl+A";
    QTest::newRow("Delete") << QByteArray("Delete1Click") << "Del";
    QTest::newRow("Cut") << QByteArray("Cut1Click") << "Ctrl+X";
}

void TestDesignerKeys::menusShowTheStandardKeys()
{
    QFETCH(QByteArray, command);
    QFETCH(QString, keys);
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    QStringList shown;
    // Each shortcut becomes text and the list is joined with ", ". A command with two shortcuts,
    // as Redo has, must show both and in this order.
    for (const QKeySequence &sequence : findCommand(form, command.constData())->shortcuts())
        shown << sequence.toString();
    QCOMPARE(shown.join(u", "_s), keys);
}

void TestDesignerKeys::newLabelIsAsWideAsItsCaption_data()
{
    QTest::addColumn<QString>("caption"); // typed in the properties dialog; empty: Cancel
    QTest::addColumn<bool>("defaultWidth");
    QTest::newRow("a short caption keeps the default width") << QString() << true;
    QTest::newRow("a long caption widens the label") << u"Amount paid by the customer"_s << false;
}

void TestDesignerKeys::newLabelIsAsWideAsItsCaption()
{
    QFETCH(QString, caption);
    QFETCH(bool, defaultWidth);
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    form.loadReport(saveSmallReport(fixture.path(u"small.QLR"_s)));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TRepEdit *band = surface(form)->Bands().first();
    trigger(form, "ToolButton5Click");
    // The properties dialog opens as soon as the click drops the label. An empty caption rejects
    // it, so the label keeps its default "Text". Otherwise the caption is typed into Edit1,
    // Button2Click closes the dialog, and the dialog's own result is handed back.
    const ScopedModalDriver driver([&caption](QDialog &dialog) {
        if (caption.isEmpty())
            return int(QDialog::Rejected);
        auto &properties = dynamic_cast<TCaptionForm &>(dialog);
        control<QLineEdit>(properties, "Edit1")->setText(caption);
        trigger(properties, "Button2Click");
        return dialog.result();
    });
    // After ToolButton5Click, the click at (200, 5) on the header band drops the new label.
    // processEvents runs any events posted by the click before the label is read.
    QTest::mouseClick(band, Qt::LeftButton, {}, QPoint(200, 5));
    QCoreApplication::processEvents();

    const TRepLabel *added = band->Labels().last();
    QCOMPARE(added->LCaption(), caption.isEmpty() ? u"Text"_s : caption);
    // Whatever the row, a new label is never narrower than its caption.
    QVERIFY(added->Width() >= captionWidth(*added));
    // The default caption fits in TRepLabel::DefaultWidth, so the label keeps that width. The long
    // caption is wider, so the label takes exactly the measured width.
    QCOMPARE(added->Width(), defaultWidth ? TRepLabel::DefaultWidth : captionWidth(*added));
    // The width goes with the label's step: one undo takes the label away.
    trigger(form, "Undo1Click");
    // The small report's header holds two labels. Getting back to two shows that one undo took
    // away the new label together with its widening.
    QCOMPARE(surface(form)->Bands().first()->Labels().size(), 2);
}

// "Size to Fit" gives each selected label its caption's width (at least the default one), not
// past the band's right edge; the height stays.
void TestDesignerKeys::sizeToFit()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    form.loadReport(saveSmallReport(fixture.path(u"small.QLR"_s)));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QList<TRepLabel *> labels = surface(form)->Bands().first()->Labels();
    // Label 0 gets a caption wider than 80 pixels. Label 1 gets one far narrower than the default
    // width.
    labels.at(0)->SetLCaption(u"A caption longer than eighty pixels"_s);
    labels.at(1)->SetLCaption(u"Ab"_s);
    labels.at(1)->SetLeft(10);
    // The first click selects label 0 alone and each Shift-click adds a label, so all labels are
    // selected when Size to Fit runs.
    for (TRepLabel *label : labels)
        QTest::mouseClick(label, Qt::LeftButton,
                          label == labels.first() ? Qt::NoModifier : Qt::ShiftModifier,
                          QPoint(5, 5));

    trigger(form, "SizeToFit1Click");

    QCOMPARE(labels.at(0)->Width(), captionWidth(*labels.at(0)));
    QVERIFY(labels.at(0)->Width() > 80);
    // "Ab" measures less than the default width, so the default acts as the lower bound.
    QCOMPARE(labels.at(1)->Width(), TRepLabel::DefaultWidth);
    QCOMPARE(labels.at(0)->Height(), 18);
    // The undo command names the last step, which shows that Size to Fit was recorded as one
    // undoable step.
    QCOMPARE(findCommand(form, "Undo1Click")->text(), u"&Undo Size to Fit"_s);

    labels.at(0)->SetLeft(650);
    trigger(form, "SizeToFit1Click");
    // At x = 650 the long caption would run past the band, so the width is cut to the band's width
    // minus 650.
    QCOMPARE(labels.at(0)->Width(), surface(form)->Bands().first()->Width() - 650);
}

void TestDesignerKeys::statusBarShowsPointerAndSelectionInRulerUnits()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    form.loadReport(saveSmallReport(fixture.path(u"small.QLR"_s)));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TRepEdit *header = surface(form)->Bands().first();
    QCOMPARE(control<QLabel>(form, "SelectionLabel")->text(), u"No selection"_s);

    // One ruler unit is 33 pixels: the pointer at (66, 33) reads 2.00 and 1.00.
    QTest::mouseMove(header, QPoint(66, 33 + 0));
    QCOMPARE(control<QLabel>(form, "PointerLabel")->text(), u"x 2.00  y 1.00"_s);

    TRepLabel *subtitle = header->Labels().at(1); // 10, 30, 80 x 18
    QTest::mouseClick(subtitle, Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    // The subtitle's bounds 10, 30, 80 and 18, each divided by 33, give 0.30, 0.91, 2.42 and 0.55
    // at two decimals.
    QCOMPARE(control<QLabel>(form, "SelectionLabel")->text(),
             u"Left 0.30  Top 0.91  Width 2.42  Height 0.55"_s);
    QVERIFY(control<QLabel>(form, "KeysLabel")->text().contains(u"Shift+arrows resize"_s));
}

// The wheel scrolls down and up; with Shift it scrolls sideways. The contents move with the
// bars, as the bars move them.
void TestDesignerKeys::wheelScrollsTheWorkArea()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    form.resize(600, 500);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Adds a band to wheel over. The 600 by 500 window leaves the surface larger than its view, so
    // both bars have room to move.
    trigger(form, "SpeedButton4Click");
    TReportEditor *report = surface(form);
    auto *vertical = control<QScrollBar>(form, "ScrollBar1");
    auto *horizontal = control<QScrollBar>(form, "ScrollBar2");
    const QPoint start = report->pos();

    // A wheel over a band still scrolls the work area. Two notches move the vertical bar by 80,
    // that is 40 a notch, and the surface moves up by the same 80.
    wheel(report->Bands().first(), QPoint(0, -240));
    QCOMPARE(vertical->value(), 80);
    QCOMPARE(report->pos(), start - QPoint(0, 80));
    // One notch up takes 40 back.
    wheel(report, QPoint(0, 120));
    QCOMPARE(vertical->value(), 40);

    // With Shift the same delta moves the horizontal bar instead. The surface then moves left by
    // 40 and keeps its vertical offset of 40.
    wheel(report, QPoint(0, -120), Qt::ShiftModifier);
    QCOMPARE(horizontal->value(), 40);
    QCOMPARE(report->pos(), start - QPoint(40, 40));
}

QTEST_MAIN(TestDesignerKeys)
#include "tst_designerkeys.moc"
