// The options dialog, the rulers and scrolling, the reports component and the Demo program's
// buttons, as a user would click them.
#include "designerfixture.h"
#include "dialogfixture.h"

#include "modalexec.h"
#include "namedactions.h"
#include "printform.h"
#include "quillpreview.h"
#include "rulers.h"
#include "testunit.h"

#include <QListWidget>

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPageLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>

class TestDesignerParts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerDesignerClasses(); }

    void optionsDone_data();
    void optionsDone();
    void optionsTypedBackupInterval_data();
    void optionsTypedBackupInterval();
    void optionsRefuseANonInteger();
    void printerSetupSizesTheReportAtOnce();
    void optionsEnterIsDoneEscIsCancel_data();
    void optionsEnterIsDoneEscIsCancel();
    void reportOptionsAppliesReadOnly();

    void rulerTicks();
    void scrollMaxima();
    void newResetsTheScrolling();

    void newReportNeedsAPreviewComponent();
    void secondNewReportWhileOpenDoesNothing();
    void loadReportFromAMissingFileOpensAnEmptySurface();
    void demoButtons();
    void checkReportBeforePreview_data();
    void checkReportBeforePreview();
};

void TestDesignerParts::optionsDone_data()
{
    QTest::addColumn<QString>("backupText");
    QTest::addColumn<int>("backTime");
    // Each row gives the backup box's text and the interval ShowOptionsForm should return: an
    // empty box gives 0, 45 is brought down to 30 and 0 is raised to 1.
    QTest::newRow("unchanged") << "5" << 5;
    QTest::newRow("empty box backs up at every tick") << "" << 0;
    QTest::newRow("above 30 comes back to 30") << "45" << 30;
    QTest::newRow("zero becomes the minimum") << "0" << 1;
}

void TestDesignerParts::optionsDone()
{
    QFETCH(QString, backupText);
    QFETCH(int, backTime);
    ScopedPrompts<> prompts;
    TReportEditor report;
    report.FStepX = 2; // steps that differ tell the two boxes apart
    report.FStepY = 4;
    PrinterSettingsRecord printer;
    // playing<TOpForm> runs the lambda on the options dialog once ShowOptionsForm opens it. The
    // first checks show that the dialog starts from the report's grid of 10, the steps 2 and 4,
    // and the interval 5 passed below.
    const auto driver = playing<TOpForm>([&](TOpForm &form) {
        QCOMPARE(control<QLineEdit>(form, "Edit1")->text(), QStringLiteral("10"));
        QCOMPARE(control<QLineEdit>(form, "Edit3")->text(), QStringLiteral("2")); // "Step Width"
        QCOMPARE(control<QLineEdit>(form, "Edit4")->text(), QStringLiteral("4")); // "Step Height"
        QCOMPARE(control<QSpinBox>(form, "SpinEdit1")->value(), 5);
        control<QLineEdit>(form, "Edit1")->setText(QStringLiteral("12"));
        control<QLineEdit>(form, "Edit4")->setText(QStringLiteral("3"));
        control<QCheckBox>(form, "CheckBox1")->setChecked(true);
        // The text goes into the spin box's inner line edit rather than through setValue. The
        // dialog therefore has to read and range the raw text itself, and an empty box can be
        // tried, which setValue could not produce.
        control<QSpinBox>(form, "SpinEdit1")->findChild<QLineEdit *>()->setText(backupText);

        // Button1Click is Done: it applies the boxes to the report and accepts the dialog.
        trigger(form, "Button1Click");

        QCOMPARE(form.result(), int(QDialog::Accepted));
    });

    // The optional holds the backup interval the dialog returned. The checks below need it to be
    // set after Done.
    const std::optional<quint8> taken = ShowOptionsForm(report, printer, 5);

    QCOMPARE(report.FGridX, 12);
    // Step width keeps 2 while step height becomes 3, which shows that each box writes its own
    // field.
    QCOMPARE(report.FStepX, 2);
    QCOMPARE(report.FStepY, 3);
    // CheckBox1 sets AskFilter.
    QVERIFY(report.AskFilter);
    QVERIFY(taken);
    QCOMPARE(int(*taken), backTime);
}

// Typed into the box and left by clicking Done, as a user does: the box brings the number into
// its range, and an empty box stays empty.
void TestDesignerParts::optionsTypedBackupInterval_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("backTime");
    QTest::addColumn<QString>("shown"); // the box after it lost the focus
    QTest::newRow("within the range") << "12" << 12 << "12";
    QTest::newRow("above 30 comes back to 30") << "45" << 30 << "30";
    QTest::newRow("zero becomes the minimum") << "0" << 1 << "1";
    QTest::newRow("empty box backs up at every tick") << "" << 0 << "";
}

void TestDesignerParts::optionsTypedBackupInterval()
{
    QFETCH(QString, typed);
    QFETCH(int, backTime);
    QFETCH(QString, shown);
    ScopedPrompts<> prompts;
    TReportEditor report;
    PrinterSettingsRecord printer;
    const auto driver = playing<TOpForm>([&](TOpForm &form) {
        // The dialog is shown and activated so that real mouse and key input reaches it. A click
        // on a window that is not shown would move no focus.
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto *spinBox = control<QSpinBox>(form, "SpinEdit1");
        QLineEdit *box = spinBox->findChild<QLineEdit *>();
        QTest::mouseClick(box, Qt::LeftButton);
        QTRY_VERIFY(spinBox->hasFocus());
        // Ctrl+A then Backspace empties the box first, so the typed text replaces the starting 5
        // instead of being added to it.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, typed);

        // Clicking Done takes the focus away from the box, and the spin box brings its text into
        // range at that moment. The shown column checks what the box displays afterwards.
        QTest::mouseClick(control<QPushButton>(form, "Button1"), Qt::LeftButton);

        QCOMPARE(box->text(), shown);
        QCOMPARE(form.result(), int(QDialog::Accepted));
    });

    const std::optional<quint8> taken = ShowOptionsForm(report, printer, 5);

    QVERIFY(taken);
    QCOMPARE(int(*taken), backTime);
}

void TestDesignerParts::optionsRefuseANonInteger()
{
    ScopedPrompts<> prompts;
    TReportEditor report;
    PrinterSettingsRecord printer;
    // The dialog is built without exec, so trigger runs Done on it synchronously. Its result stays
    // short of Accepted unless Done accepts.
    TOpForm form(report, printer, 5);
    control<QLineEdit>(form, "Edit1")->setText(QStringLiteral("15"));
    control<QLineEdit>(form, "Edit2")->setText(QStringLiteral("wide"));
    control<QCheckBox>(form, "CheckBox2")->setChecked(true);

    // Done reads the boxes in turn: Edit1 is applied, then Edit2 fails to convert and the message
    // quotes the text it refused.
    trigger(form, "Button1Click");

    QCOMPARE(prompts->messages(),
             QStringList{QStringLiteral("'wide' is not a valid integer value")});
    QVERIFY(form.result() != QDialog::Accepted);
    QCOMPARE(report.FGridX, 15); // taken before the refused value
    QCOMPARE(report.FGridY, 10);
    // The read-only box was applied as well, despite the refusal.
    QVERIFY(report.RepReadOnly);
}

void TestDesignerParts::printerSetupSizesTheReportAtOnce()
{
    // reportSizeForPage maps a page size in pixels to a report size: 2480 by 3508 gives 729 by
    // 1031. The same numbers are expected on the report after an A4 printer setup below.
    QCOMPARE(TOpForm::reportSizeForPage(QSize(2480, 3508)), QSize(729, 1031));
    ScopedPrompts<> prompts;
    // The queued handler answers the next printer setup by putting an A4 portrait layout without
    // margins into the settings. Returning true accepts the setup.
    prompts->queuePrinterSetup([](PrinterSettingsRecord &settings) {
        settings.applyPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        return true;
    });
    TReportEditor report;
    PrinterSettingsRecord printer;
    TOpForm form(report, printer, 5);

    // Button3 opens the printer setup. Button2 is Cancel, as the Enter row below shows, so the
    // report size was set by the setup at once and cancelling the options does not take it back.
    trigger(form, "Button3Click");
    trigger(form, "Button2Click");

    QCOMPARE(report.Width(), 729);
    QCOMPARE(report.Height(), 1031);
}

void TestDesignerParts::optionsEnterIsDoneEscIsCancel_data()
{
    QTest::addColumn<QByteArray>("focused");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::newRow("Enter in the grid width is Done")
        << QByteArray("Edit1") << int(Qt::Key_Return) << int(QDialog::Accepted);
    QTest::newRow("Enter on Cancel is Done all the same")
        << QByteArray("Button2") << int(Qt::Key_Return) << int(QDialog::Accepted);
    QTest::newRow("Esc is Cancel")
        << QByteArray("Edit1") << int(Qt::Key_Escape) << int(QDialog::Rejected);
}

void TestDesignerParts::optionsEnterIsDoneEscIsCancel()
{
    QFETCH(QByteArray, focused);
    QFETCH(int, key);
    QFETCH(int, result);
    ScopedPrompts<> prompts;
    TReportEditor report;
    PrinterSettingsRecord printer;
    TOpForm form(report, printer, 5);

    // pressKeyIn returns the dialog's result after the key. Enter gives Accepted even with the
    // focus on Cancel, and Esc gives Rejected.
    QCOMPARE(pressKeyIn(form, control<QWidget>(form, focused.constData()), Qt::Key(key)), result);
    // No prompt events: neither key raised a message or a file dialog.
    QCOMPARE(prompts->events(), QList<PromptEvent>());
}

void TestDesignerParts::reportOptionsAppliesReadOnly()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    // Report1Click opens the options dialog modally. The driver ticks read-only, sets the grid
    // width to 8 and presses Done, and it rejects any other dialog.
    ScopedModalDriver driver([](QDialog &dialog) {
        auto *options = qobject_cast<TOpForm *>(&dialog);
        if (!options)
            return int(QDialog::Rejected);
        control<QCheckBox>(*options, "CheckBox2")->setChecked(true);
        control<QLineEdit>(*options, "Edit1")->setText(QStringLiteral("8"));
        trigger(*options, "Button1Click");
        return options->result();
    });

    trigger(form, "Report1Click");

    // Making the report read-only marks it changed and disables both the surface and ToolBar2.
    QVERIFY(form.isReportChanged());
    QVERIFY(!surface(form)->isEnabled());
    QVERIFY(!control<QToolBar>(form, "ToolBar2")->isEnabled());
    // The settings file holds grid width, grid height, step width, step height and backup minutes,
    // one per CRLF-ended line, in the order newReportTakesTheUsersSettings reads them. Only the
    // grid width differs from the defaults here: it is 8.
    QCOMPARE(fileBytes(fixture.settingsFile()), QByteArray("8\r\n10\r\n1\r\n1\r\n5\r\n"));
}

void TestDesignerParts::rulerTicks()
{
    const QList<Rulers::Tick> ticks = Rulers::ticks(100);
    QList<int> numbered;
    QList<int> numbers;
    QList<int> shortMarks;
    // Numbered ticks are collected with their numbers. Unnumbered ticks are kept only up to the
    // first unit at 34.
    for (const Rulers::Tick &tick : ticks) {
        if (tick.numbered) {
            numbered << tick.position;
            numbers << tick.number;
        } else if (tick.position < 34) {
            shortMarks << tick.position;
        }
    }
    // Numbers fall every 33 pixels from pixel 1. The four short marks between them are 1 + 6.6 n
    // rounded: 7.6, 14.2, 20.8 and 27.4 give 8, 14, 21 and 27.
    QCOMPARE(numbered, (QList<int>{1, 34, 67}));
    QCOMPARE(numbers, (QList<int>{0, 1, 2}));
    QCOMPARE(shortMarks, (QList<int>{8, 14, 21, 27}));
    // The 6.6-pixel steps do not drift: tick 500 lies exactly on pixel 3301.
    QCOMPARE(Rulers::ticks(3302).last().position, 3301);
    // Tick 500 is numbered as well, at five ticks to a unit.
    QVERIFY(Rulers::ticks(3302).last().numbered);
}

void TestDesignerParts::scrollMaxima()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    form.resize(2000, 2000);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // In the 2000 by 2000 window the scroll box is at least 50 pixels taller than the surface.
    QVERIFY(control<QWidget>(form, "ScrollBox1")->height() - 50 >= surface(form)->Height());
    auto *vertical = control<QScrollBar>(form, "ScrollBar1");
    auto *horizontal = control<QScrollBar>(form, "ScrollBar2");

    // The values are set before the maxima are read. A bar whose maximum is 0 has to keep its
    // value at 0.
    vertical->setValue(10);
    horizontal->setValue(10);

    // The surface fits in height, so the vertical bar has no range, while the horizontal bar keeps
    // a maximum of 100.
    QCOMPARE(vertical->maximum(), 0);
    QCOMPARE(horizontal->maximum(), 100);
}

void TestDesignerParts::newResetsTheScrolling()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    form.resize(600, 400);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QPoint reportAt = surface(form)->pos();
    auto *vertical = control<QScrollBar>(form, "ScrollBar1");
    auto *horizontal = control<QScrollBar>(form, "ScrollBar2");
    auto *topRuler = control<QFrame>(form, "Panel2");
    auto *leftRuler = control<QFrame>(form, "Panel3");
    // Scrolling moves the surface by the bar values. Each ruler stays at 0 on the axis it
    // measures.
    vertical->setValue(50);
    horizontal->setValue(30);
    QCOMPARE(surface(form)->pos(), reportAt - QPoint(30, 50));
    QCOMPARE(topRuler->y(), 0);
    QCOMPARE(leftRuler->x(), 0);

    trigger(form, "New1Click");

    // New puts both bars back at 0 with maxima of 100. It also returns the surface to its first
    // place and the rulers to 28, beside the corner.
    QCOMPARE(vertical->value(), 0);
    QCOMPARE(horizontal->value(), 0);
    QCOMPARE(vertical->maximum(), 100);
    QCOMPARE(horizontal->maximum(), 100);
    QCOMPARE(surface(form)->pos(), reportAt);
    QCOMPARE(topRuler->pos(), QPoint(28, 0));
    QCOMPARE(leftRuler->pos(), QPoint(0, 28));
    // The corner button is back in its corner, not over the page.
    QCOMPARE(control<QPushButton>(form, "Button1")->pos(), QPoint(0, 0));
}

void TestDesignerParts::newReportNeedsAPreviewComponent()
{
    DesignerFixture fixture;
    int windows = 0;
    // Counts every modal dialog; none may open.
    ScopedModalDriver driver([&windows](QDialog &) {
        ++windows;
        return int(QDialog::Accepted);
    });
    TQuillReports reports;

    // Without a preview component, NewReport only shows a message.
    reports.NewReport();

    QCOMPARE(fixture.prompts->messages(), QStringList{QStringLiteral("Preview component needed")});
    QCOMPARE(windows, 0);
}

void TestDesignerParts::secondNewReportWhileOpenDoesNothing()
{
    DesignerFixture fixture;
    TQuillPreview preview;
    TQuillReports reports;
    reports.SetPreview(&preview);
    int windows = 0;
    bool formIsTheOpenOne = false;
    // This runs while the designer is modal. It checks that the open-window record points at the
    // executing designer, then calls NewReport again, which must not open a second designer.
    ScopedModalDriver driver([&](QDialog &dialog) {
        ++windows;
        formIsTheOpenOne = TRepForm::openWindow() == qobject_cast<TRepForm *>(&dialog);
        reports.NewReport(); // a second designer is not opened
        return int(QDialog::Accepted);
    });

    reports.NewReport();

    QCOMPARE(windows, 1);
    QVERIFY(formIsTheOpenOne);
    // Once the modal designer returns, the open-window record is empty again.
    QCOMPARE(TRepForm::openWindow(), nullptr);
}

void TestDesignerParts::loadReportFromAMissingFileOpensAnEmptySurface()
{
    DesignerFixture fixture;
    const QString missing = fixture.path(QStringLiteral("missing.QLR"));
    TQuillReports reports; // no preview component: loading works all the same
    QString caption;
    int bands = -1;
    // Reads the title and band count of the designer that LoadReport opens, then tries Preview in
    // it.
    ScopedModalDriver driver([&](QDialog &dialog) {
        auto *form = qobject_cast<TRepForm *>(&dialog);
        caption = form->windowTitle();
        bands = int(surface(*form)->Bands().size());
        trigger(*form, "ToolButton9Click"); // Preview without a preview component does nothing
        return int(QDialog::Accepted);
    });

    reports.LoadReport(missing);

    // A missing file is no error: the title takes its name, the surface has no bands and no
    // message appears.
    QCOMPARE(caption, QStringLiteral("Quill Reports V0.20 : ") + missing);
    QCOMPARE(bands, 0);
    QVERIFY(fixture.prompts->messages().isEmpty());
}

void TestDesignerParts::demoButtons()
{
    DesignerFixture fixture;
    const QString file = saveSmallReport(fixture.path(QStringLiteral("demo.QLR")));
    TForm1 demo;
    QCOMPARE(demo.windowTitle(), QStringLiteral("Demo"));
    // In the middle of the screen, where no window manager places it.
    const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
    // A tolerance of one pixel allows for halving odd sizes.
    QVERIFY(qAbs(demo.geometry().center().x() - middle.x()) <= 1);
    QVERIFY(qAbs(demo.geometry().center().y() - middle.y()) <= 1);
    QStringList seen;
    // Dialogs arrive nested. A designer previews through ToolButton9Click, which opens a
    // TPrintForm. The preview starts its build and is closed with ToolButton7Click unless the
    // build has already closed it.
    ScopedModalDriver driver([&](QDialog &dialog) {
        if (auto *form = qobject_cast<TRepForm *>(&dialog)) {
            seen << QStringLiteral("designer: ") + form->windowTitle();
            // Preview from the designer goes through the demo's preview component.
            trigger(*form, "ToolButton9Click");
            return int(QDialog::Accepted);
        }
        if (auto *preview = qobject_cast<TPrintForm *>(&dialog)) {
            seen << QStringLiteral("preview");
            preview->startBuild();
            if (!preview->isClosed())
                trigger(*preview, "ToolButton7Click");
            return preview->result();
        }
        return int(QDialog::Rejected);
    });

    // New Report and Load Report each open a designer. Preview Report takes a file name and opens
    // only the preview, so it adds no designer entry.
    control<QPushButton>(demo, "Button1")->click(); // "New Report"
    fixture.prompts->queueFileName(file);
    control<QPushButton>(demo, "Button3")->click(); // "Load Report"
    fixture.prompts->queueFileName(file);
    control<QPushButton>(demo, "Button2")->click(); // "Preview Report"
    // nullopt answers the next open dialog as cancelled.
    fixture.prompts->queueFileName(std::nullopt);
    control<QPushButton>(demo, "Button2")->click(); // a cancelled open dialog does nothing

    // Each preview reached the run, which refuses a report without tables in its own words.
    QCOMPARE(seen,
             (QStringList{QStringLiteral("designer: Quill Reports V0.20 : (Nothing Loaded)"),
                          QStringLiteral("designer: Quill Reports V0.20 : ") + file}));
    const QString noTables = QStringLiteral("No Tables have been selected!");
    // Three runs reached the message: one preview from each designer and one from Preview Report.
    // The cancelled fourth click added none.
    QCOMPARE(fixture.prompts->messages(), (QStringList{noTables, noTables, noTables}));
}

// "Check Report" lists what the check finds; F9 shows it first when it finds something, and
// goes on to the preview only with "Preview anyway".
void TestDesignerParts::checkReportBeforePreview_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("button"); // pressed in the check's window
    QTest::addColumn<bool>("previewed");

    QTest::newRow("menu item") << "CheckReport1Click"
                               << "CloseButton" << false;
    QTest::newRow("F9, cancelled") << "ToolButton9Click"
                                   << "CloseButton" << false;
    QTest::newRow("F9, preview anyway") << "ToolButton9Click"
                                        << "PreviewButton" << true;
}

void TestDesignerParts::checkReportBeforePreview()
{
    QFETCH(QString, command);
    QFETCH(QString, button);
    QFETCH(bool, previewed);
    DesignerFixture fixture;
    std::unique_ptr<TReportEditor> report = smallReport();
    // Moving the first label to y = 50 puts it below the header band, which gives the check
    // exactly one finding.
    report->Bands().first()->Labels().first()->SetBounds(10, 50, 80, 18); // past the band
    const QString file = fixture.path(QStringLiteral("outside.QLR"));
    QVERIFY(!ReportFile::Save(*report, file, PrinterSettingsRecord()).failed());

    TQuillReports reports;
    TQuillPreview preview;
    reports.SetPreview(&preview);
    QStringList findings;
    // The designer runs the row's command. Any dialog holding ListBox1 is the check's window: its
    // lines are collected, then the row's button closes it and its result is passed on.
    ScopedModalDriver driver([&](QDialog &dialog) {
        if (auto *form = qobject_cast<TRepForm *>(&dialog)) {
            trigger(*form, command.toLatin1().constData());
            return int(QDialog::Accepted);
        }
        if (auto *list = dialog.findChild<QListWidget *>(QStringLiteral("ListBox1"))) {
            for (int i = 0; i < list->count(); ++i)
                findings << list->item(i)->text();
            control<QPushButton>(dialog, button.toLatin1().constData())->click();
            return dialog.result();
        }
        return int(QDialog::Rejected);
    });
    reports.LoadReport(file);

    // The finding names the band, the label's number and its caption. On failure, its actual text
    // is printed.
    QCOMPARE(findings.size(), 1);
    QVERIFY2(findings.first().contains(
                 QStringLiteral("(Header), label 1 Title: it lies outside its band")),
             qPrintable(findings.first()));
    // The run refuses a report without tables in its own words: the preview was reached.
    QCOMPARE(fixture.prompts->messages().contains(QStringLiteral("No Tables have been selected!")),
             previewed);
}

QTEST_MAIN(TestDesignerParts)
#include "tst_designerparts.moc"
