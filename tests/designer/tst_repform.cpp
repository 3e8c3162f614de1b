// The designer window driven through its handlers: the file commands with every answer to
// their questions, loading what cannot or may not be loaded, the backup timer, the band
// commands, the caption editor, and the tools that follow the selection.
#include "designerfixture.h"
#include "modalexec.h"
#include "reporttablesform.h"
#include "session.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

using namespace Qt::StringLiterals;

class TestRepForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerDesignerClasses(); }

    void newReport_data();
    void newReport();
    void save_data();
    void save();
    void failedSaveKeepsTheReportMarkedChanged();
    void close_data();
    void close();
    void escapeDoesNotCloseTheWindow();
    void newReportTakesTheUsersSettings();
    void fontBoxOffersPlainFamiliesAndTheDefault();

    void historyItemWhoseFileIsGoneRenamesTheWindow();
    void refusedVersionKeepsTheNameAndTheReport();
    void readOnlyReportLoadsDisabled();
    void loadedBandsReportToTheWindow();

    void backupAfterThreeHundredSeconds();
    void backupSkipsNeverSavedAndBusyReports();

    void tablesCommandMarksTheReportChanged();
    void tableDialogsOpenOverTheDesigner();

    void newBandNameTakesTheFirstFreeNumber();
    void moveBandToBottomOnTheLastBandKeepsItLast();
    void moveBandUpOne();
    void deleteBandAsksFirst_data();
    void deleteBandAsksFirst();

    void captionEditorKeys_data();
    void captionEditorKeys();
    void deleteKeyWithTheCaptionEditorOpen();

    void enablingFollowsTheSelection_data();
    void enablingFollowsTheSelection();
    void toolBarHints();
    void addLabelButtonsArmTheirKind_data();
    void addLabelButtonsArmTheirKind();
    void justifyButtonsAlignTheSelectedCaptions_data();
    void justifyButtonsAlignTheSelectedCaptions();
};

void TestRepForm::newReport_data()
{
    QTest::addColumn<bool>("named");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer"); // mrNone: no question expected
    QTest::addColumn<bool>("saveDialogAnswered");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<bool>("written");

    QTest::newRow("unchanged report: no question")
        << true << false << int(mrNone) << false << true << false;
    QTest::newRow("Cancel keeps the report")
        << true << true << int(mrCancel) << false << false << false;
    QTest::newRow("No drops the changes") << true << true << int(mrNo) << false << true << false;
    QTest::newRow("Yes saves under the name")
        << true << true << int(mrYes) << false << true << true;
    QTest::newRow("Yes on a never-saved report, save dialog cancelled")
        << false << true << int(mrYes) << false << true << false;
    QTest::newRow("Yes on a never-saved report, name chosen")
        << false << true << int(mrYes) << true << true << true;
}

void TestRepForm::newReport()
{
    QFETCH(bool, named);
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(bool, saveDialogAnswered);
    QFETCH(bool, replaced);
    QFETCH(bool, written);

    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    const QString file = fixture.path(QStringLiteral("named.QLR"));
    const QString chosen = fixture.path(QStringLiteral("chosen.QLR"));
    if (named) {
        RepUnit::LoadName = saveSmallReport(file);
        form.Load1Click();
        QFile::remove(file);
    }
    TReportEditor *before = form.ReportEditor1();
    const QString captionBefore = form.windowTitle();
    RepUnit::RepChanged = changed;
    fixture.prompts->clear();
    if (answer != mrNone)
        fixture.prompts->answerNext(TModalResult(answer));
    fixture.prompts->queueFileName(saveDialogAnswered ? std::optional<QString>(chosen)
                                                      : std::nullopt);

    form.New1Click();

    const QStringList expectedQuestions = answer == mrNone
        ? QStringList()
        : QStringList{QStringLiteral("Report is not saved. Save now?")};
    QCOMPARE(fixture.prompts->messages(), expectedQuestions);
    QCOMPARE(form.ReportEditor1() != before, replaced);
    QCOMPARE(QFile::exists(named ? file : chosen), written);
    if (replaced) {
        // An untouched new report is no unsaved one, whatever was answered.
        QVERIFY(!RepUnit::RepChanged);
        QCOMPARE(form.windowTitle(), QStringLiteral("Quill Reports V0.20 : (Nothing Loaded)"));
        QVERIFY(RepUnit::RepFileName.isEmpty());
        QVERIFY(form.ReportEditor1()->Bands().isEmpty());
    } else {
        QCOMPARE(form.windowTitle(), captionBefore);
    }
}

void TestRepForm::save_data()
{
    QTest::addColumn<bool>("named");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<bool>("dialogAnswered");
    QTest::addColumn<bool>("dialogShown");
    QTest::addColumn<QString>("expectedFile"); // "named", "chosen" or "" for nothing written

    QTest::newRow("a named report saves without asking")
        << true << "Save1" << false << false << "named";
    QTest::newRow("a never-saved report asks for a name")
        << false << "Save1" << true << true << "chosen";
    QTest::newRow("a never-saved report, dialog cancelled")
        << false << "Save1" << false << true << "";
    QTest::newRow("Save As asks even with a name") << true << "SaveAs1" << true << true << "chosen";
    QTest::newRow("Save As cancelled writes nothing and keeps the name")
        << true << "SaveAs1" << false << true << "";
}

void TestRepForm::save()
{
    QFETCH(bool, named);
    QFETCH(QString, sender);
    QFETCH(bool, dialogAnswered);
    QFETCH(bool, dialogShown);
    QFETCH(QString, expectedFile);

    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    const QString file = fixture.path(QStringLiteral("named.QLR"));
    const QString chosen = fixture.path(QStringLiteral("chosen.QLR"));
    if (named) {
        RepUnit::LoadName = file; // no such file yet: the name is taken for the next save
        form.Load1Click();
    }
    const QString captionBefore = form.windowTitle();
    RepUnit::RepChanged = true;
    fixture.prompts->clear();
    fixture.prompts->queueFileName(dialogAnswered ? std::optional<QString>(chosen) : std::nullopt);
    QObject senderObject;
    senderObject.setObjectName(sender);

    form.Save1Click(&senderObject);

    const bool asked = !fixture.prompts->events().isEmpty()
        && fixture.prompts->events().first().kind == PromptEvent::SaveFile;
    QCOMPARE(asked, dialogShown);
    QCOMPARE(QFile::exists(file), expectedFile == QLatin1String("named"));
    QCOMPARE(QFile::exists(chosen), expectedFile == QLatin1String("chosen"));
    if (expectedFile.isEmpty()) {
        QCOMPARE(form.windowTitle(), captionBefore);
        QCOMPARE(RepUnit::RepFileName, named ? file : QString());
    } else {
        const QString written = expectedFile == QLatin1String("named") ? file : chosen;
        QCOMPARE(RepUnit::RepFileName, written);
        QCOMPARE(form.windowTitle(), QStringLiteral("Quill Reports V0.20 : ") + written);
        QVERIFY(!RepUnit::RepChanged);
        QVERIFY(form.history().entries().contains(written));
    }
    QVERIFY(!RepUnit::RepBusy);
}

void TestRepForm::failedSaveKeepsTheReportMarkedChanged()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    RepUnit::RepFileName = fixture.path(QStringLiteral("no-such-folder/report.QLR"));
    RepUnit::RepChanged = true;

    form.Save1Click(form.Save1);

    QCOMPARE(fixture.prompts->messages(), QStringList{QStringLiteral("The report failed to save")});
    QVERIFY(RepUnit::RepChanged);
    QVERIFY(!RepUnit::RepBusy);
}

void TestRepForm::close_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("written");

    QTest::newRow("unchanged closes without a question") << false << int(mrNone) << true << false;
    QTest::newRow("Cancel keeps the window open") << true << int(mrCancel) << false << false;
    QTest::newRow("No closes without saving") << true << int(mrNo) << true << false;
    QTest::newRow("Yes saves, then closes") << true << int(mrYes) << true << true;
}

void TestRepForm::close()
{
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, written);

    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QString file = fixture.path(QStringLiteral("report.QLR"));
    RepUnit::RepFileName = file;
    RepUnit::RepChanged = changed;
    if (answer != mrNone)
        fixture.prompts->answerNext(TModalResult(answer));

    // As the title bar's close button does.
    form.close();

    QCOMPARE(form.isVisible(), !closes);
    QCOMPARE(fixture.prompts->unusedAnswerCount(), 0);
    QCOMPARE(QFile::exists(file), written);
    // The backups stop with the window; a cancelled close leaves them running.
    QCOMPARE(form.Timer1->isActive(), !closes);
    // The settings are written when the window closes.
    QCOMPARE(QFile::exists(fixture.settingsFile()), closes);
}

// Esc on the surface (and on the window) is no way of closing the designer.
void TestRepForm::escapeDoesNotCloseTheWindow()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    form.SpeedButton4->click();
    TRepEdit *band = form.ReportEditor1()->Bands().first();
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    band->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(band->hasFocus());
    RepUnit::RepChanged = true;

    QTest::keyClick(band, Qt::Key_Escape);
    QTest::keyClick(&form, Qt::Key_Escape);

    QVERIFY(form.isVisible());
    QCOMPARE(fixture.prompts->messages(), QStringList());
    QVERIFY(form.Timer1->isActive());
}

// New takes the grid, step and backup settings of the settings file, and Close writes back
// what the user had.
void TestRepForm::newReportTakesTheUsersSettings()
{
    DesignerFixture fixture;
    const QByteArray settings("20\r\n15\r\n2\r\n3\r\n9\r\n");
    {
        QFile file(fixture.settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(settings);
    }
    TRepForm &form = fixture.open();

    form.New1->trigger();

    const TReportEditor &report = *form.ReportEditor1();
    QCOMPARE((QList<int>{report.FGridX, report.FGridY, report.FStepX, report.FStepY,
                         int(OpUnit::BackTime)}),
             (QList<int>{20, 15, 2, 3, 9}));
    QVERIFY(!RepUnit::RepChanged);
    QVERIFY(form.FormClose());
    QCOMPARE(fileBytes(fixture.settingsFile()), settings);
}

// The font box names families as other machines know them: no foundry tags, generic aliases
// after the real families, and new labels in the report's default family.
void TestRepForm::fontBoxOffersPlainFamiliesAndTheDefault()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    // A family that sorts before the default one: the first item is not what new labels take.
    form.ComboBox1->addItem(QStringLiteral("Aaa Face"));
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(form.ComboBox1->itemText(0), QStringLiteral("Aaa Face"));

    QStringList items;
    for (int i = 0; i < form.ComboBox1->count(); ++i)
        items.append(form.ComboBox1->itemText(i));
    for (const QString &item : std::as_const(items))
        QVERIFY2(!item.contains(u'['), qPrintable(item));
    QCOMPARE(items.count(QStringLiteral("Arial")), 1);
    QVERIFY(items.indexOf(QStringLiteral("Sans Serif"))
            > items.indexOf(QStringLiteral("Liberation Serif")));
    QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("Arial"));

    form.SpeedButton4->click();
    TRepEdit *band = form.ReportEditor1()->Bands().first();
    form.BitBtn4->click(); // "Add Text Label"
    // The new label's properties dialog opens at once; it is closed unchanged.
    const ScopedModalDriver closeProperties([](QDialog &) { return int(QDialog::Rejected); });
    QTest::mouseClick(band, Qt::LeftButton, {}, QPoint(40, 20));
    QCOMPARE(band->Labels().size(), 1);
    QCOMPARE(band->Labels().first()->Font().Name(), QStringLiteral("Arial"));
}

// The table dialogs edit the report directly: whatever they did, Close must ask.
void TestRepForm::tablesCommandMarksTheReportChanged()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    RepUnit::RepFileName = fixture.path(QStringLiteral("report.QLR"));
    int dialogs = 0;
    ScopedModalDriver driver([&dialogs](QDialog &) {
        ++dialogs;
        return int(QDialog::Rejected);
    });

    form.Tables1->trigger();

    QCOMPARE(dialogs, 1);
    QVERIFY(RepUnit::RepChanged);
    fixture.prompts->answerNext(mrCancel);
    QVERIFY(!form.FormClose());
    QCOMPARE(fixture.prompts->messages(),
             QStringList{QStringLiteral("Report is not saved. Save now?")});
}

// Under a window manager a dialog without a parent can fall behind the designer: the dialogs
// opened from it run as its children.
void TestRepForm::tableDialogsOpenOverTheDesigner()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QStringList parents;
    ScopedModalDriver driver([&](QDialog &dialog) {
        const QWidget *parent = dialog.parentWidget();
        parents << QLatin1String(dialog.metaObject()->className())
                + (parent ? QStringLiteral(" over ")
                           + QLatin1String(parent->window()->metaObject()->className())
                          : QStringLiteral(" alone"));
        if (auto *tables = qobject_cast<TOTableForm *>(&dialog))
            tables->AddTableButton->click(); // "Table Definition"
        return int(QDialog::Rejected);
    });

    form.Tables1->trigger();

    QCOMPARE(parents, (QStringList{u"TOTableForm over TRepForm"_s, u"TNewForm2 over TRepForm"_s}));
}

void TestRepForm::historyItemWhoseFileIsGoneRenamesTheWindow()
{
    DesignerFixture fixture;
    const QString gone = fixture.path(QStringLiteral("gone.QLR"));
    {
        QFile history(fixture.historyFile());
        QVERIFY(history.open(QIODevice::WriteOnly));
        history.write(gone.toLocal8Bit() + "\r\n");
    }
    TRepForm &form = fixture.open();
    QCOMPARE(form.Load1->actions().size(), 3);
    QAction *item = form.Load1->actions().at(2);
    QCOMPARE(item->text(), gone);
    form.SpeedButton4Click();
    TReportEditor *shown = form.ReportEditor1();

    form.HistOnClick(item);

    QCOMPARE(form.ReportEditor1(), shown);
    QCOMPARE(RepUnit::RepFileName, gone);
    QCOMPARE(form.windowTitle(), QStringLiteral("Quill Reports V0.20 : ") + gone);
    QVERIFY(fixture.prompts->messages().isEmpty());
    form.Save1Click(form.Save1);
    QVERIFY(QFile::exists(gone));
    ReportFileResult reloaded = ReportFile::LoadForDesigner(gone, nullptr);
    std::unique_ptr<TReportEditor> report(std::move(reloaded.report));
    QCOMPARE(report->Bands().size(), 1);
}

void TestRepForm::refusedVersionKeepsTheNameAndTheReport()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    const QString current = fixture.path(QStringLiteral("current.QLR"));
    RepUnit::LoadName = saveSmallReport(current);
    form.Load1Click();
    TReportEditor *shown = form.ReportEditor1();
    const QString old = fixture.path(QStringLiteral("old.QLR"));
    QByteArray bytes = fileBytes(current);
    bytes[0] = 19; // a version below the oldest the designer reads
    {
        QFile file(old);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    fixture.prompts->clear();
    fixture.prompts->queueFileName(old);

    form.Load1Click(form.Load2);

    QCOMPARE(fixture.prompts->messages(), QStringList{QStringLiteral("Incorrect report version")});
    QCOMPARE(form.ReportEditor1(), shown);
    QCOMPARE(RepUnit::RepFileName, current);
    QCOMPARE(form.windowTitle(), QStringLiteral("Quill Reports V0.20 : ") + current);
    // A later save writes the report on screen under its own name, not over the refused file.
    form.Save1Click(form.Save1);
    QCOMPARE(fileBytes(old), bytes);
}

void TestRepForm::readOnlyReportLoadsDisabled()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    RepUnit::LoadName = saveSmallReport(fixture.path(QStringLiteral("locked.QLR")), true);

    form.Load1Click();

    QCOMPARE(fixture.prompts->messages(), QStringList{QStringLiteral("This Report is ReadOnly")});
    QVERIFY(!form.ReportEditor1()->isEnabled());
    QVERIFY(!form.ToolBar2->isEnabled());
    QVERIFY(form.ToolBar1->isEnabled());
    // Save still works.
    form.Save1Click(form.Save1);
    QCOMPARE(fixture.prompts->messages().size(), 1);
}

void TestRepForm::loadedBandsReportToTheWindow()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    RepUnit::LoadName = saveSmallReport(fixture.path(QStringLiteral("bound.QLR")));
    form.Load1Click();
    QCOMPARE(form.ReportEditor1()->Bands().size(), 2);
    QCOMPARE(form.ReportEditor1()->pos(), QPoint(29, 29));
    QVERIFY(RepUnit::LoadName.isEmpty());
    // Relative database names now resolve beside the file, so that F9 finds the data.
    QCOMPARE(TSession::instance().reportDirectory(),
             QFileInfo(fixture.path(QStringLiteral("bound.QLR"))).absolutePath());
    RepUnit::RepChanged = false;

    TRepEdit *band = form.ReportEditor1()->Bands().first();
    band->SelectAll();
    band->OnComponentSelected(band);

    QVERIFY(RepUnit::RepChanged);
    QVERIFY(form.ToolButton10->isEnabled());
}

void TestRepForm::backupAfterThreeHundredSeconds()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    const QString file = fixture.path(QStringLiteral("SALES.QLR"));
    RepUnit::LoadName = saveSmallReport(file);
    form.Load1Click();
    form.FormActivate();
    QCOMPARE(OpUnit::BackTime, quint8(5));
    const QString backup = fixture.path(QStringLiteral("SALES.Bak"));
    RepUnit::RepChanged = true;

    for (int second = 1; second < 300; ++second)
        form.Timer1Timer();
    QVERIFY(!QFile::exists(backup));
    form.Timer1Timer();

    QVERIFY(QFile::exists(backup));
    QCOMPARE(RepUnit::RepFileName, file);
    QCOMPARE(form.windowTitle(), QStringLiteral("Quill Reports V0.20 : ") + file);
    QVERIFY(!form.history().entries().contains(backup));
    // The report file itself is still behind the report on screen.
    QVERIFY(RepUnit::RepChanged);
    QVERIFY(QFile::remove(backup));
    for (int second = 0; second < 300; ++second)
        form.Timer1Timer();
    QVERIFY(QFile::exists(backup));
}

void TestRepForm::backupSkipsNeverSavedAndBusyReports()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    OpUnit::BackTime = 0; // every tick is a backup tick
    form.Timer1Timer();
    QVERIFY(fixture.prompts->events().isEmpty()); // a never-saved report gets no backup

    RepUnit::RepFileName = fixture.path(QStringLiteral("busy.QLR"));
    RepUnit::RepBusy = true;
    form.Timer1Timer();
    QVERIFY(!QFile::exists(fixture.path(QStringLiteral("busy.Bak"))));

    RepUnit::RepBusy = false;
    form.Timer1Timer();
    QVERIFY(QFile::exists(fixture.path(QStringLiteral("busy.Bak"))));
}

void TestRepForm::newBandNameTakesTheFirstFreeNumber()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    form.SpeedButton4Click();
    form.SpeedButton4Click();
    form.SpeedButton4Click();
    QCOMPARE(form.ReportEditor1()->Bands().size(), 3);
    delete form.ReportEditor1()->FindComponent(QStringLiteral("Panel1"));
    QCOMPARE(form.NewBandName(), QStringLiteral("Panel1"));

    form.SpeedButton4Click();

    auto *band
        = dynamic_cast<TRepEdit *>(form.ReportEditor1()->FindComponent(QStringLiteral("Panel1")));
    QVERIFY(band);
    QCOMPARE(band->Tag(), 1);
    QCOMPARE(band->Caption(), QStringLiteral("Panel1"));
    QVERIFY(band->OnComponentSelected);
    QVERIFY(band->OnHasAdded);
    QVERIFY(band->FOnResized);
    QCOMPARE(band->FGridBitmap, &form.ReportEditor1()->FGridBitmap);
}

namespace {

// Shows the window and gives `band` the keyboard focus, as a click on it does.
void focusBand(TRepForm &form, TRepEdit *band)
{
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    band->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(band->hasFocus());
}

// The bands from the top of the page down.
QList<TRepEdit *> stacked(const TReportEditor &report)
{
    QList<TRepEdit *> bands = report.Bands();
    std::stable_sort(bands.begin(), bands.end(),
                     [](const TRepEdit *a, const TRepEdit *b) { return a->Top() < b->Top(); });
    return bands;
}

QStringList bandOrder(const TReportEditor &report)
{
    QStringList names;
    for (const TRepEdit *band : stacked(report))
        names << band->Name();
    return names;
}

} // namespace

void TestRepForm::moveBandToBottomOnTheLastBandKeepsItLast()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    for (int i = 0; i < 3; ++i)
        form.SpeedButton4Click();
    TReportEditor &report = *form.ReportEditor1();
    const QStringList before = bandOrder(report);
    TRepEdit *last = stacked(report).last();
    focusBand(form, last);
    const int top = last->Top();

    form.SpeedButton7->click();

    QCOMPARE(bandOrder(report), before);
    QCOMPARE(stacked(report).last(), last);
    QVERIFY(last->Top() >= top);

    TRepEdit *first = stacked(report).first();
    focusBand(form, first);
    form.SpeedButton7->click();
    QCOMPARE(stacked(report).last(), first);
}

void TestRepForm::moveBandUpOne()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    for (int i = 0; i < 3; ++i)
        form.SpeedButton4Click();
    TReportEditor &report = *form.ReportEditor1();
    TRepEdit *top = stacked(report).first();
    focusBand(form, top);
    const QStringList before = bandOrder(report);
    const int topBefore = top->Top();

    form.SpeedButton6->click(); // the top band has nothing above it

    QCOMPARE(bandOrder(report), before);
    QCOMPARE(top->Top(), topBefore);

    TRepEdit *third = stacked(report).at(2);
    focusBand(form, third);
    form.SpeedButton6->click();
    QCOMPARE(bandOrder(report), (QStringList{before.at(0), before.at(2), before.at(1)}));
}

void TestRepForm::deleteBandAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("OK deletes the band") << int(mrOk) << true;
    QTest::newRow("Cancel keeps the band") << int(mrCancel) << false;
}

void TestRepForm::deleteBandAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(bool, deleted);
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    form.SpeedButton4Click();
    form.SpeedButton4Click();
    TRepEdit *band = form.ReportEditor1()->Bands().first();
    focusBand(form, band);
    fixture.prompts->answerNext(TModalResult(answer));

    form.SpeedButton5Click();

    QCOMPARE(fixture.prompts->messages(),
             QStringList{QStringLiteral("Delete Selected Band : Panel0")});
    QCOMPARE(form.ReportEditor1()->FindComponent(QStringLiteral("Panel0")) == nullptr, deleted);
}

void TestRepForm::captionEditorKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter commits") << int(Qt::Key_Return);
    QTest::newRow("Esc keeps the typed caption as well") << int(Qt::Key_Escape);
}

void TestRepForm::captionEditorKeys()
{
    QFETCH(int, key);
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    RepUnit::LoadName = saveSmallReport(fixture.path(QStringLiteral("edit.QLR")));
    form.Load1Click();
    TRepEdit *band = form.ReportEditor1()->Bands().first();
    TRepLabel *label = band->Labels().first();
    focusBand(form, band);
    band->FSelected.Add(QString::number(label->Tag()), label);
    QTest::keyClick(band, Qt::Key_Return);
    QVERIFY(form.Edit1->isVisible());
    QCOMPARE(form.Edit1->parentWidget(), band);
    QCOMPARE(form.Edit1->text(), QStringLiteral("Title"));

    form.Edit1->selectAll();
    QTest::keyClicks(form.Edit1, QStringLiteral("Renamed"));
    QTest::keyClick(form.Edit1, Qt::Key(key));

    QCOMPARE(label->LCaption(), QStringLiteral("Renamed"));
    QVERIFY(!form.Edit1->isVisible());
    QCOMPARE(form.Edit1->parentWidget(), form.ScrollBox1);
    // The key ends the editing only: the window neither closes nor asks to.
    QVERIFY(form.isVisible());
    QCOMPARE(fixture.prompts->messages(), QStringList());
}

void TestRepForm::deleteKeyWithTheCaptionEditorOpen()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    RepUnit::LoadName = saveSmallReport(fixture.path(QStringLiteral("delete.QLR")));
    form.Load1Click();
    TRepEdit *band = form.ReportEditor1()->Bands().first();
    TRepLabel *label = band->Labels().first();
    focusBand(form, band);
    band->FSelected.Add(QString::number(label->Tag()), label);
    QTest::keyClick(band, Qt::Key_Return);
    QVERIFY(form.Edit1->hasFocus());
    form.Edit1->setCursorPosition(0);

    QTest::keyClick(form.Edit1, Qt::Key_Delete);

    QCOMPARE(band->Labels().size(), 1); // the selected label is gone
    QCOMPARE(form.Edit1->text(), QStringLiteral("Title")); // the text was not edited
    form.EndCaptionEdit();
    QCOMPARE(band->Labels().first()->LCaption(), QStringLiteral("Subtitle"));
}

void TestRepForm::enablingFollowsTheSelection_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("snap");
    QTest::addColumn<bool>("center");
    QTest::addColumn<bool>("align");
    QTest::addColumn<bool>("space");
    QTest::newRow("nothing selected") << 0 << false << false << false << false;
    QTest::newRow("one label: snap and centre") << 1 << true << true << false << false;
    QTest::newRow("two labels: align and grow") << 2 << true << true << true << false;
    QTest::newRow("three labels: spacing") << 3 << true << true << true << true;
}

void TestRepForm::enablingFollowsTheSelection()
{
    QFETCH(int, selected);
    QFETCH(bool, snap);
    QFETCH(bool, center);
    QFETCH(bool, align);
    QFETCH(bool, space);
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    ReportBuilder builder(QString(), QStringLiteral("Arial"), 10);
    TRepEdit *band = builder.band(Header, 80);
    for (int i = 0; i < 3; ++i)
        builder.caption(band, QStringLiteral("L%1").arg(i), {10 + 30 * i, 10, 25, 18});
    std::unique_ptr<TReportEditor> report = builder.take();
    for (int i = 0; i < selected; ++i)
        band->FSelected.Add(QString::number(band->Labels().at(i)->Tag()), band->Labels().at(i));
    // The window's test reads the surface's selection; the report shown is replaced for it.
    RepUnit::LoadName.clear();
    const QString file = fixture.path(QStringLiteral("sel.QLR"));
    ReportFile::Save(*report, file, PrinterSettingsRecord());
    RepUnit::LoadName = file;
    form.Load1Click();
    TRepEdit *shownBand = form.ReportEditor1()->Bands().first();
    for (int i = 0; i < selected; ++i)
        shownBand->FSelected.Add(QString::number(shownBand->Labels().at(i)->Tag()),
                                 shownBand->Labels().at(i));

    form.ReportEditor1ComponentSelected(shownBand);

    QVERIFY(RepUnit::RepChanged);
    QCOMPARE(form.ToolButton20->isEnabled(), snap);
    QCOMPARE(form.ToolButton14->isEnabled(), center);
    QCOMPARE(form.ToolButton15->isEnabled(), center);
    for (QToolButton *button : {form.ToolButton10, form.ToolButton11, form.ToolButton12,
                                form.ToolButton13, form.BitBtn20, form.BitBtn21})
        QCOMPARE(button->isEnabled(), align);
    QCOMPARE(form.ToolButton17->isEnabled(), space);
    QCOMPARE(form.ToolButton18->isEnabled(), space);
    QVERIFY(form.SpeedButton1->isEnabled());
}

void TestRepForm::toolBarHints()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    const QList<std::pair<QToolButton *, QString>> hints = {
        {form.BitBtn1, QStringLiteral("New Report")},
        {form.BitBtn2, QStringLiteral("Open Existing Report")},
        {form.BitBtn3, QStringLiteral("Save Report")},
        {form.ToolButton14, QStringLiteral("Center Horizontaly")},
        {form.ToolButton17, QStringLiteral("Space Equally Vertical")},
        {form.ToolButton18, QStringLiteral("Sapce Equally Horizontal")},
        {form.ToolButton2, QStringLiteral("Exit Quill Reports")},
        {form.SpeedButton7, QStringLiteral("Move Band To Bottom")},
    };
    for (const auto &[button, hint] : hints)
        QCOMPARE(button->toolTip(), hint);
    const QList<QToolButton *> buttons = form.findChildren<QToolButton *>();
    for (QToolButton *button : buttons) {
        if (!button->objectName().isEmpty() && !button->objectName().startsWith(u"qt_"))
            QVERIFY2(!button->toolTip().isEmpty(), qPrintable(button->objectName()));
    }
    QCOMPARE(form.Print1->shortcut(), QKeySequence(Qt::Key_F8));
    QCOMPARE(form.Preview1->shortcut(), QKeySequence(Qt::Key_F9));
    QVERIFY(!form.CreateFrom1->isEnabled());
    QVERIFY(!form.ReportWizard1->isEnabled());
}

// The small report loaded into the window, its first label selected.
static TRepLabel *loadSmallReportSelectingALabel(DesignerFixture &fixture, TRepForm &form)
{
    RepUnit::LoadName = saveSmallReport(fixture.path(QStringLiteral("small.QLR")));
    form.Load1Click();
    TRepEdit *header = form.ReportEditor1()->Bands().first();
    TRepLabel *label = header->Labels().first();
    header->FSelected.Add(QString::number(label->Tag()), label);
    return label;
}

void TestRepForm::addLabelButtonsArmTheirKind_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("kind");
    QTest::newRow("Add Text Label") << "BitBtn4" << int(tyCaption);
    QTest::newRow("Add Database Label") << "BitBtn5" << int(tyDBField);
    QTest::newRow("Add Picture") << "BitBtn6" << int(tyPicture);
    QTest::newRow("Add Database Picture") << "BitBtn17" << int(tyDBPicture);
    QTest::newRow("Add Calculation Label") << "BitBtn7" << int(tyCalculation);
    QTest::newRow("Add System Label") << "BitBtn19" << int(tySystem);
}

void TestRepForm::addLabelButtonsArmTheirKind()
{
    QFETCH(QString, button);
    QFETCH(int, kind);
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    loadSmallReportSelectingALabel(fixture, form);

    form.findChild<QToolButton *>(button)->click();

    const QList<TRepEdit *> bands = form.ReportEditor1()->Bands();
    QCOMPARE(bands.size(), 2);
    for (const TRepEdit *band : bands) {
        QVERIFY(band->FAddMode);
        QCOMPARE(band->FAddKind, typeBit(TTypes(kind)));
    }
}

void TestRepForm::justifyButtonsAlignTheSelectedCaptions_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("alignment");
    QTest::newRow("Left Justify Text") << "BitBtn9" << int(taLeftJustify);
    QTest::newRow("Center Text") << "BitBtn10" << int(taCenter);
    QTest::newRow("Right Justify Text") << "BitBtn11" << int(taRightJustify);
}

void TestRepForm::justifyButtonsAlignTheSelectedCaptions()
{
    QFETCH(QString, button);
    QFETCH(int, alignment);
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    TRepLabel *selected = loadSmallReportSelectingALabel(fixture, form);
    TRepLabel *other = form.ReportEditor1()->Bands().first()->Labels().last();
    const TAlignment before = alignment == taCenter ? taRightJustify : taCenter;
    selected->SetAlignMent(before);
    other->SetAlignMent(before);

    form.findChild<QToolButton *>(button)->click();

    QCOMPARE(int(selected->AlignMent()), alignment);
    QCOMPARE(other->AlignMent(), before);
}

QTEST_MAIN(TestRepForm)
#include "tst_repform.moc"
