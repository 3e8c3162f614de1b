// The designer window driven through its named commands and its controls: the file commands
// with every answer to their questions, loading what cannot or may not be loaded, the backup
// timer, the band commands, the caption editor, and the tools that follow the selection.
#include "designerfixture.h"
#include "modalexec.h"
#include "namedactions.h"
#include "reporttablesform.h"
#include "session.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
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
    void toolButtonsRunTheirNamedCommands_data();
    void toolButtonsRunTheirNamedCommands();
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

    // Columns: whether the report has a file name, whether it is changed, the answer queued for
    // the save question, whether the save dialog gets a file, whether New replaces the surface,
    // and whether a file is written.
    QTest::newRow("unchanged report: no question")
        << true << false << int(mrNone) << false << true << false;
    QTest::newRow("Cancel keeps the report")
        << true << true << int(mrCancel) << false << false << false;
    QTest::newRow("No drops the changes") << true << true << int(mrNo) << false << true << false;
    QTest::newRow("Yes saves under the name")
        << true << true << int(mrYes) << false << true << true;
    // After Yes with the save dialog cancelled, New still replaces the report: the changes are
    // dropped without being written.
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
        // The file is removed right after loading. Whether it exists afterwards then shows whether
        // New wrote it.
        form.loadReport(saveSmallReport(file));
        QFile::remove(file);
    }
    // The old surface pointer only tells whether New built a new surface; it is compared, never
    // dereferenced.
    TReportEditor *before = surface(form);
    const QString captionBefore = form.windowTitle();
    form.setReportChanged(changed);
    // Clearing the prompts drops the load's events, so only New's question is counted.
    fixture.prompts->clear();
    if (answer != mrNone)
        fixture.prompts->answerNext(TModalResult(answer));
    // Every row queues a file name, or nullopt for a cancelled dialog. Rows that never reach the
    // save dialog leave it unused.
    fixture.prompts->queueFileName(saveDialogAnswered ? std::optional<QString>(chosen)
                                                      : std::nullopt);

    trigger(form, "New1Click");

    const QStringList expectedQuestions = answer == mrNone
        ? QStringList()
        : QStringList{QStringLiteral("Report is not saved. Save now?")};
    QCOMPARE(fixture.prompts->messages(), expectedQuestions);
    QCOMPARE(surface(form) != before, replaced);
    // A named report is saved under its own name, a never-saved one under the chosen name.
    QCOMPARE(QFile::exists(named ? file : chosen), written);
    if (replaced) {
        // An untouched new report is no unsaved one, whatever was answered.
        QVERIFY(!form.isReportChanged());
        QCOMPARE(form.windowTitle(), QStringLiteral("Quill Reports V0.20 : (Nothing Loaded)"));
        QVERIFY(form.reportFileName().isEmpty());
        QVERIFY(surface(form)->Bands().isEmpty());
    } else {
        // A kept report keeps its title, whether Cancel or nothing stopped New.
        QCOMPARE(form.windowTitle(), captionBefore);
    }
}

void TestRepForm::save_data()
{
    QTest::addColumn<bool>("named");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<bool>("dialogAnswered");
    QTest::addColumn<bool>("dialogShown");
    QTest::addColumn<QString>("expectedFile"); // "named", "chosen" or "" for nothing written

    QTest::newRow("a named report saves without asking")
        << true << QByteArray("Save1Click") << false << false << "named";
    QTest::newRow("a never-saved report asks for a name")
        << false << QByteArray("Save1Click") << true << true << "chosen";
    QTest::newRow("a never-saved report, dialog cancelled")
        << false << QByteArray("Save1Click") << false << true << "";
    QTest::newRow("Save As asks even with a name")
        << true << QByteArray("SaveAs1Click") << true << true << "chosen";
    QTest::newRow("Save As cancelled writes nothing and keeps the name")
        << true << QByteArray("SaveAs1Click") << false << true << "";
}

void TestRepForm::save()
{
    QFETCH(bool, named);
    QFETCH(QByteArray, command);
    QFETCH(bool, dialogAnswered);
    QFETCH(bool, dialogShown);
    QFETCH(QString, expectedFile);

    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    const QString file = fixture.path(QStringLiteral("named.QLR"));
    const QString chosen = fixture.path(QStringLiteral("chosen.QLR"));
    // With the name taken from a missing file, Save can write without asking, while Save As still
    // asks.
    if (named)
        form.loadReport(file); // no such file yet: the name is taken for the next save
    const QString captionBefore = form.windowTitle();
    form.setReportChanged(true);
    fixture.prompts->clear();
    fixture.prompts->queueFileName(dialogAnswered ? std::optional<QString>(chosen) : std::nullopt);

    trigger(form, command.constData());

    // The dialog counts as shown only when the first prompt after clearing was a save-file dialog.
    const bool asked = !fixture.prompts->events().isEmpty()
        && fixture.prompts->events().first().kind == PromptEvent::SaveFile;
    QCOMPARE(asked, dialogShown);
    QCOMPARE(QFile::exists(file), expectedFile == QLatin1String("named"));
    QCOMPARE(QFile::exists(chosen), expectedFile == QLatin1String("chosen"));
    // When nothing is written, title and name stay as they were, so a cancelled Save As keeps the
    // old name.
    if (expectedFile.isEmpty()) {
        QCOMPARE(form.windowTitle(), captionBefore);
        QCOMPARE(form.reportFileName(), named ? file : QString());
    } else {
        const QString written = expectedFile == QLatin1String("named") ? file : chosen;
        QCOMPARE(form.reportFileName(), written);
        QCOMPARE(form.windowTitle(), QStringLiteral("Quill Reports V0.20 : ") + written);
        QVERIFY(!form.isReportChanged());
        // A successful save puts the written name into the history.
        QVERIFY(form.history().entries().contains(written));
    }
    // Every row ends with the form no longer busy, whether the save went through or was cancelled.
    QVERIFY(!form.isBusy());
}

void TestRepForm::failedSaveKeepsTheReportMarkedChanged()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    // A name in a missing folder is taken as the report's name, so the failure comes when Save
    // writes.
    form.loadReport(fixture.path(QStringLiteral("no-such-folder/report.QLR")));
    form.setReportChanged(true);

    trigger(form, "Save1Click");

    QCOMPARE(fixture.prompts->messages(), QStringList{QStringLiteral("The report failed to save")});
    // The failure leaves the changed mark, so a later close still asks.
    QVERIFY(form.isReportChanged());
    QVERIFY(!form.isBusy());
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
    // The file does not exist yet but its name is taken. Yes makes the close write it, so its
    // existence shows whether the save ran.
    form.loadReport(file);
    form.setReportChanged(changed);
    // mrNone queues nothing, since the unchanged row must close without asking. unusedAnswerCount
    // of 0 below checks that the other rows used their answer.
    if (answer != mrNone)
        fixture.prompts->answerNext(TModalResult(answer));

    // As the title bar's close button does.
    form.close();

    QCOMPARE(form.isVisible(), !closes);
    QCOMPARE(fixture.prompts->unusedAnswerCount(), 0);
    QCOMPARE(QFile::exists(file), written);
    // The backups stop with the window; a cancelled close leaves them running.
    QCOMPARE(control<QTimer>(form, "Timer1")->isActive(), !closes);
    // The settings are written when the window closes.
    QCOMPARE(QFile::exists(fixture.settingsFile()), closes);
}

// Esc on the surface (and on the window) is no way of closing the designer.
void TestRepForm::escapeDoesNotCloseTheWindow()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    // Adds a band to take the focus and receive the keys.
    control<QToolButton>(form, "SpeedButton4")->click();
    TRepEdit *band = surface(form)->Bands().first();
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    band->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(band->hasFocus());
    // With a changed report, any attempt to close would raise the save question and show as a
    // message.
    form.setReportChanged(true);

    QTest::keyClick(band, Qt::Key_Escape);
    QTest::keyClick(&form, Qt::Key_Escape);

    QVERIFY(form.isVisible());
    QCOMPARE(fixture.prompts->messages(), QStringList());
    QVERIFY(control<QTimer>(form, "Timer1")->isActive());
}

// New takes the grid, step and backup settings of the settings file, and Close writes back
// what the user had.
void TestRepForm::newReportTakesTheUsersSettings()
{
    DesignerFixture fixture;
    // The five values differ from each other and from the defaults. In file order they are grid
    // width, grid height, step width, step height and backup minutes.
    const QByteArray settings("20\r\n15\r\n2\r\n3\r\n9\r\n");
    {
        QFile file(fixture.settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(settings);
    }
    TRepForm &form = fixture.open();

    trigger(form, "New1Click");

    const TReportEditor &report = *surface(form);
    QCOMPARE((QList<int>{report.FGridX, report.FGridY, report.FStepX, report.FStepY,
                         int(form.backupMinutes())}),
             (QList<int>{20, 15, 2, 3, 9}));
    // A new report that took the settings does not count as changed.
    QVERIFY(!form.isReportChanged());
    QVERIFY(form.close());
    // Close writes back, byte for byte, what was read.
    QCOMPARE(fileBytes(fixture.settingsFile()), settings);
}

// The font box names families as other machines know them: no foundry tags, generic aliases
// after the real families, and new labels in the report's default family.
void TestRepForm::fontBoxOffersPlainFamiliesAndTheDefault()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    QComboBox *fontBox = control<QComboBox>(form, "ComboBox1");
    // A family that sorts before the default one: the first item is not what new labels take.
    fontBox->addItem(QStringLiteral("Aaa Face"));
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(fontBox->itemText(0), QStringLiteral("Aaa Face"));

    QStringList items;
    for (int i = 0; i < fontBox->count(); ++i)
        items.append(fontBox->itemText(i));
    for (const QString &item : std::as_const(items))
        QVERIFY2(!item.contains(u'['), qPrintable(item));
    // Arial is listed once.
    QCOMPARE(items.count(QStringLiteral("Arial")), 1);
    // The generic alias is listed after a real family.
    QVERIFY(items.indexOf(QStringLiteral("Sans Serif"))
            > items.indexOf(QStringLiteral("Liberation Serif")));
    // The current item is Arial, the report's default, not the first item.
    QCOMPARE(fontBox->currentText(), QStringLiteral("Arial"));

    control<QToolButton>(form, "SpeedButton4")->click();
    TRepEdit *band = surface(form)->Bands().first();
    control<QToolButton>(form, "BitBtn4")->click(); // "Add Text Label"
    // The new label's properties dialog opens at once; it is closed unchanged.
    const ScopedModalDriver closeProperties([](QDialog &) { return int(QDialog::Rejected); });
    // After BitBtn4, the click on the band drops a new label, which must take the report's default
    // family.
    QTest::mouseClick(band, Qt::LeftButton, {}, QPoint(40, 20));
    QCOMPARE(band->Labels().size(), 1);
    QCOMPARE(band->Labels().first()->Font().Name(), QStringLiteral("Arial"));
}

// The table dialogs edit the report directly: whatever they did, Close must ask.
void TestRepForm::tablesCommandMarksTheReportChanged()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    form.loadReport(fixture.path(QStringLiteral("report.QLR")));
    int dialogs = 0;
    // The tables dialog is rejected, yet the report must still become changed.
    ScopedModalDriver driver([&dialogs](QDialog &) {
        ++dialogs;
        return int(QDialog::Rejected);
    });

    trigger(form, "Tables1Click");

    QCOMPARE(dialogs, 1);
    QVERIFY(form.isReportChanged());
    // Cancel to the save question keeps the window open, so close returns false.
    fixture.prompts->answerNext(mrCancel);
    QVERIFY(!form.close());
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
        // Records the dialog's class with the class of its parent's window, or "alone" when it has
        // no parent.
        parents << QLatin1String(dialog.metaObject()->className())
                + (parent ? QStringLiteral(" over ")
                           + QLatin1String(parent->window()->metaObject()->className())
                          : QStringLiteral(" alone"));
        // AddTableButton opens the table definition dialog from inside the tables dialog. Both
        // must have the designer as their window.
        if (auto *tables = qobject_cast<TOTableForm *>(&dialog))
            control<QPushButton>(*tables, "AddTableButton")->click(); // "Table Definition"
        return int(QDialog::Rejected);
    });

    trigger(form, "Tables1Click");

    QCOMPARE(parents, (QStringList{u"TOTableForm over TRepForm"_s, u"TNewForm2 over TRepForm"_s}));
}

void TestRepForm::historyItemWhoseFileIsGoneRenamesTheWindow()
{
    DesignerFixture fixture;
    const QString gone = fixture.path(QStringLiteral("gone.QLR"));
    {
        QFile history(fixture.historyFile());
        QVERIFY(history.open(QIODevice::WriteOnly));
        // The history file holds one path per line, in local 8-bit encoding with CRLF endings.
        history.write(gone.toLocal8Bit() + "\r\n");
    }
    TRepForm &form = fixture.open();
    const QList<QAction *> loadMenu = control<QMenu>(form, "Load1")->actions();
    // The Load menu has two fixed items before the history, so the single entry is third and runs
    // the HistOnClick command.
    QCOMPARE(loadMenu.size(), 3);
    QAction *item = loadMenu.at(2);
    QCOMPARE(item->text(), gone);
    QCOMPARE(item->objectName(), QStringLiteral("HistOnClick"));
    // Adds a band, so the surface on screen is not an empty one.
    trigger(form, "SpeedButton4Click");
    TReportEditor *shown = surface(form);

    item->trigger();

    // Choosing a history entry whose file is gone keeps the surface on screen and only renames the
    // window, without a message.
    QCOMPARE(surface(form), shown);
    QCOMPARE(form.reportFileName(), gone);
    QCOMPARE(form.windowTitle(), QStringLiteral("Quill Reports V0.20 : ") + gone);
    QVERIFY(fixture.prompts->messages().isEmpty());
    // Save then writes the report on screen under the gone name, and reloading it finds the one
    // added band.
    trigger(form, "Save1Click");
    QVERIFY(QFile::exists(gone));
    ReportFileResult reloaded = ReportFile::LoadForDesigner(gone, nullptr);
    // The loaded report is put into a unique_ptr so that it is deleted when the test ends.
    std::unique_ptr<TReportEditor> report(std::move(reloaded.report));
    QCOMPARE(report->Bands().size(), 1);
}

void TestRepForm::refusedVersionKeepsTheNameAndTheReport()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    const QString current = fixture.path(QStringLiteral("current.QLR"));
    form.loadReport(saveSmallReport(current));
    TReportEditor *shown = surface(form);
    const QString old = fixture.path(QStringLiteral("old.QLR"));
    // The file is a copy of a good report with only its first byte changed.
    QByteArray bytes = fileBytes(current);
    bytes[0] = 19; // a version below the oldest the designer reads
    {
        QFile file(old);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    fixture.prompts->clear();
    // The old file is queued as the answer to the open dialog of "Load Other ...".
    fixture.prompts->queueFileName(old);

    trigger(form, "Load1Click"); // "Load Other ..."

    QCOMPARE(fixture.prompts->messages(), QStringList{QStringLiteral("Incorrect report version")});
    // The refused load leaves the surface, the name and the title on the current report.
    QCOMPARE(surface(form), shown);
    QCOMPARE(form.reportFileName(), current);
    QCOMPARE(form.windowTitle(), QStringLiteral("Quill Reports V0.20 : ") + current);
    // A later save writes the report on screen under its own name, not over the refused file.
    trigger(form, "Save1Click");
    QCOMPARE(fileBytes(old), bytes);
}

void TestRepForm::readOnlyReportLoadsDisabled()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();

    // The second argument saves the report marked read-only.
    form.loadReport(saveSmallReport(fixture.path(QStringLiteral("locked.QLR")), true));

    QCOMPARE(fixture.prompts->messages(), QStringList{QStringLiteral("This Report is ReadOnly")});
    // Read-only disables the surface and ToolBar2 but leaves ToolBar1 enabled.
    QVERIFY(!surface(form)->isEnabled());
    QVERIFY(!control<QToolBar>(form, "ToolBar2")->isEnabled());
    QVERIFY(control<QToolBar>(form, "ToolBar1")->isEnabled());
    // Nor do the bar's commands run by name: Add Band adds nothing.
    trigger(form, "SpeedButton4Click");
    QCOMPARE(surface(form)->Bands().size(), 2);
    // Save still works.
    trigger(form, "Save1Click");
    // Save added no message beyond the read-only notice.
    QCOMPARE(fixture.prompts->messages().size(), 1);
}

void TestRepForm::loadedBandsReportToTheWindow()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    form.loadReport(saveSmallReport(fixture.path(QStringLiteral("bound.QLR"))));
    QCOMPARE(surface(form)->Bands().size(), 2);
    // After loading, the surface sits at (29, 29).
    QCOMPARE(surface(form)->pos(), QPoint(29, 29));
    // Relative database names now resolve beside the file, so that F9 finds the data.
    QCOMPARE(TSession::instance().reportDirectory(),
             QFileInfo(fixture.path(QStringLiteral("bound.QLR"))).absolutePath());
    // The name to load was used up: "Load Other ..." asks for a file again.
    fixture.prompts->queueFileName(std::nullopt);
    trigger(form, "Load1Click");
    // The open dialog was asked for, and the queued nullopt cancelled it.
    QCOMPARE(fixture.prompts->events().last().kind, PromptEvent::OpenFile);
    // Cleared so that the change mark checked below comes from the selection alone.
    form.setReportChanged(false);

    TRepEdit *band = surface(form)->Bands().first();
    // Selecting both header labels and reporting it through the band's callback marks the report
    // changed. It also enables ToolButton10, which the enabling test shows needs two selected
    // labels.
    band->SelectAll();
    band->OnComponentSelected(band);

    QVERIFY(form.isReportChanged());
    QVERIFY(control<QToolButton>(form, "ToolButton10")->isEnabled());
}

void TestRepForm::backupAfterThreeHundredSeconds()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    const QString file = fixture.path(QStringLiteral("SALES.QLR"));
    form.loadReport(saveSmallReport(file));
    // The default interval is 5 minutes, so with one-second ticks the backup falls due on the
    // 300th.
    QCOMPARE(form.backupMinutes(), quint8(5));
    const QString backup = fixture.path(QStringLiteral("SALES.Bak"));
    form.setReportChanged(true);

    // 299 ticks: not due yet.
    for (int second = 1; second < 300; ++second)
        tick(form);
    QVERIFY(!QFile::exists(backup));
    // The 300th tick writes the backup beside the report, with .QLR replaced by .Bak.
    tick(form);

    QVERIFY(QFile::exists(backup));
    QCOMPARE(form.reportFileName(), file);
    QCOMPARE(form.windowTitle(), QStringLiteral("Quill Reports V0.20 : ") + file);
    // A backup is no save: the name, the title and the history stay as they were.
    QVERIFY(!form.history().entries().contains(backup));
    // The report file itself is still behind the report on screen.
    QVERIFY(form.isReportChanged());
    QVERIFY(QFile::remove(backup));
    // The count starts again after a backup, so 300 more ticks write it again.
    for (int second = 0; second < 300; ++second)
        tick(form);
    QVERIFY(QFile::exists(backup));
}

namespace {

// Runs `whileOpen` while the save dialog is open, as the timer fires while the dialog runs its
// own event loop.
class PromptsDuringSave : public ScriptedPrompts {
public:
    // Runs before the scripted answer is given. When empty, the dialog behaves as ScriptedPrompts
    // does.
    std::function<void()> whileOpen;

    std::optional<QString> SaveDialog(const FileDialogOptions &options) override
    {
        if (whileOpen)
            whileOpen();
        // Delegating afterwards keeps the scripted answer and the event record.
        return ScriptedPrompts::SaveDialog(options);
    }
};

} // namespace

void TestRepForm::backupSkipsNeverSavedAndBusyReports()
{
    DesignerFixture fixture;
    {
        QFile settings(fixture.settingsFile());
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("10\r\n10\r\n1\r\n1\r\n0\r\n"); // every tick is a backup tick
    }
    TRepForm &form = fixture.open();
    trigger(form, "New1Click"); // takes the settings
    QCOMPARE(form.backupMinutes(), quint8(0));
    fixture.prompts->clear();
    tick(form);
    QVERIFY(fixture.prompts->events().isEmpty()); // a never-saved report gets no backup

    const QString backup = fixture.path(QStringLiteral("busy.Bak"));
    // busy.QLR does not exist. Loading it only gives the report a name, which is enough for
    // backups.
    form.loadReport(fixture.path(QStringLiteral("busy.QLR")));
    {
        // These prompts tick the timer while the Save As dialog is open. No file name is queued,
        // so the dialog is cancelled.
        ScopedPrompts<PromptsDuringSave> prompts;
        prompts->whileOpen = [&form] { tick(form); };
        trigger(form, "SaveAs1Click"); // the dialog is cancelled
        // The one event is the save dialog itself: the tick inside it produced nothing.
        QCOMPARE(prompts->events().size(), 1);
    }
    // While the save was busy, the tick wrote no backup.
    QVERIFY(!QFile::exists(backup));

    QVERIFY(!form.isBusy());
    // Once the form is no longer busy, one tick writes the backup.
    tick(form);
    QVERIFY(QFile::exists(backup));
}

void TestRepForm::newBandNameTakesTheFirstFreeNumber()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    trigger(form, "SpeedButton4Click");
    trigger(form, "SpeedButton4Click");
    trigger(form, "SpeedButton4Click");
    QCOMPARE(surface(form)->Bands().size(), 3);
    // Deleting the band named Panel1 frees that number. The first free number is taken, not the
    // one after the highest.
    delete surface(form)->FindComponent(QStringLiteral("Panel1"));
    QCOMPARE(form.NewBandName(), QStringLiteral("Panel1"));

    trigger(form, "SpeedButton4Click");

    auto *band = dynamic_cast<TRepEdit *>(surface(form)->FindComponent(QStringLiteral("Panel1")));
    QVERIFY(band);
    QCOMPARE(band->Tag(), 1);
    QCOMPARE(band->Caption(), QStringLiteral("Panel1"));
    // The new band is wired to the window's callbacks and shares the surface's grid bitmap instead
    // of having its own.
    QVERIFY(band->OnComponentSelected);
    QVERIFY(band->OnHasAdded);
    QVERIFY(band->FOnResized);
    QCOMPARE(band->FGridBitmap, &surface(form)->FGridBitmap);
}

namespace {

// Shows the window and gives `band` the keyboard focus, as a click on it does.
void focusBand(TRepForm &form, TRepEdit *band)
{
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The focused band is the one the band commands act on.
    band->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(band->hasFocus());
}

// The bands from the top of the page down.
QList<TRepEdit *> stacked(const TReportEditor &report)
{
    QList<TRepEdit *> bands = report.Bands();
    // stable_sort keeps list order among bands with the same Top.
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
        trigger(form, "SpeedButton4Click");
    TReportEditor &report = *surface(form);
    const QStringList before = bandOrder(report);
    TRepEdit *last = stacked(report).last();
    focusBand(form, last);
    const int top = last->Top();

    // SpeedButton7 on the last band keeps the order, and the band may only move down.
    control<QToolButton>(form, "SpeedButton7")->click();

    QCOMPARE(bandOrder(report), before);
    QCOMPARE(stacked(report).last(), last);
    QVERIFY(last->Top() >= top);

    TRepEdit *first = stacked(report).first();
    focusBand(form, first);
    control<QToolButton>(form, "SpeedButton7")->click();
    // Pressed on the first band, it puts that band below all the others.
    QCOMPARE(stacked(report).last(), first);
}

void TestRepForm::moveBandUpOne()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    for (int i = 0; i < 3; ++i)
        trigger(form, "SpeedButton4Click");
    TReportEditor &report = *surface(form);
    TRepEdit *top = stacked(report).first();
    focusBand(form, top);
    const QStringList before = bandOrder(report);
    const int topBefore = top->Top();

    control<QToolButton>(form, "SpeedButton6")->click(); // the top band has nothing above it

    QCOMPARE(bandOrder(report), before);
    QCOMPARE(top->Top(), topBefore);

    TRepEdit *third = stacked(report).at(2);
    focusBand(form, third);
    // The third band trades places with the second; the first stays where it is.
    control<QToolButton>(form, "SpeedButton6")->click();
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
    trigger(form, "SpeedButton4Click");
    trigger(form, "SpeedButton4Click");
    TRepEdit *band = surface(form)->Bands().first();
    focusBand(form, band);
    // The queued answer goes to the confirmation that names the band.
    fixture.prompts->answerNext(TModalResult(answer));

    trigger(form, "SpeedButton5Click");

    QCOMPARE(fixture.prompts->messages(),
             QStringList{QStringLiteral("Delete Selected Band : Panel0")});
    // OK removes Panel0 from the surface; Cancel leaves it.
    QCOMPARE(surface(form)->FindComponent(QStringLiteral("Panel0")) == nullptr, deleted);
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
    form.loadReport(saveSmallReport(fixture.path(QStringLiteral("edit.QLR"))));
    TRepEdit *band = surface(form)->Bands().first();
    TRepLabel *label = band->Labels().first();
    QLineEdit *editor = control<QLineEdit>(form, "Edit1");
    focusBand(form, band);
    // Selects the first label through the band's selection list, keyed by its tag as text, without
    // a click.
    band->FSelected.Add(QString::number(label->Tag()), label);
    // Enter on a band with a selected label opens Edit1 inside the band, holding the caption.
    QTest::keyClick(band, Qt::Key_Return);
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->parentWidget(), band);
    QCOMPARE(editor->text(), QStringLiteral("Title"));

    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Renamed"));
    QTest::keyClick(editor, Qt::Key(key));

    // Both keys write the typed caption, hide the editor and move it back into ScrollBox1.
    QCOMPARE(label->LCaption(), QStringLiteral("Renamed"));
    QVERIFY(!editor->isVisible());
    QCOMPARE(editor->parentWidget(), control<QWidget>(form, "ScrollBox1"));
    // The key ends the editing only: the window neither closes nor asks to.
    QVERIFY(form.isVisible());
    QCOMPARE(fixture.prompts->messages(), QStringList());
}

void TestRepForm::deleteKeyWithTheCaptionEditorOpen()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    form.loadReport(saveSmallReport(fixture.path(QStringLiteral("delete.QLR"))));
    TRepEdit *band = surface(form)->Bands().first();
    TRepLabel *label = band->Labels().first();
    QLineEdit *editor = control<QLineEdit>(form, "Edit1");
    focusBand(form, band);
    band->FSelected.Add(QString::number(label->Tag()), label);
    QTest::keyClick(band, Qt::Key_Return);
    QVERIFY(editor->hasFocus());
    // With the cursor at the start, Delete would erase the first character if the editor took the
    // key.
    editor->setCursorPosition(0);

    // Delete goes to the selected label instead.
    QTest::keyClick(editor, Qt::Key_Delete);

    QCOMPARE(band->Labels().size(), 1); // the selected label is gone
    QCOMPARE(editor->text(), QStringLiteral("Title")); // the text was not edited
    // A tool button ends the editing first ("Left Justify Text", with no label selected now).
    trigger(form, "BitBtn9Click");
    // The remaining label keeps "Subtitle": ending the edit did not write the editor's "Title"
    // into it.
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
    // Builds a header band 80 high with three labels, each 25 wide, at x 10, 40 and 70.
    ReportBuilder builder(QString(), QStringLiteral("Arial"), 10);
    TRepEdit *band = builder.band(Header, 80);
    for (int i = 0; i < 3; ++i)
        builder.caption(band, QStringLiteral("L%1").arg(i), {10 + 30 * i, 10, 25, 18});
    std::unique_ptr<TReportEditor> report = builder.take();
    for (int i = 0; i < selected; ++i)
        band->FSelected.Add(QString::number(band->Labels().at(i)->Tag()), band->Labels().at(i));
    // The window's test reads the surface's selection; the report shown is replaced for it.
    const QString file = fixture.path(QStringLiteral("sel.QLR"));
    ReportFile::Save(*report, file, PrinterSettingsRecord());
    form.loadReport(file);
    TRepEdit *shownBand = surface(form)->Bands().first();
    for (int i = 0; i < selected; ++i)
        shownBand->FSelected.Add(QString::number(shownBand->Labels().at(i)->Tag()),
                                 shownBand->Labels().at(i));

    // The band tells the window that its selection changed.
    shownBand->OnComponentSelected(shownBand);

    const auto enabled
        = [&form](const char *name) { return control<QToolButton>(form, name)->isEnabled(); };
    // The selection callback marks the report changed.
    QVERIFY(form.isReportChanged());
    QCOMPARE(enabled("ToolButton20"), snap);
    QCOMPARE(enabled("ToolButton14"), center);
    QCOMPARE(enabled("ToolButton15"), center);
    // These six buttons need at least two selected labels.
    for (const char *name :
         {"ToolButton10", "ToolButton11", "ToolButton12", "ToolButton13", "BitBtn20", "BitBtn21"})
        QCOMPARE(enabled(name), align);
    QCOMPARE(enabled("ToolButton17"), space);
    QCOMPARE(enabled("ToolButton18"), space);
    // SpeedButton1 stays enabled in every row, including the one with nothing selected.
    QVERIFY(enabled("SpeedButton1"));
}

void TestRepForm::toolBarHints()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    // Tooltips are compared exactly, spelled as the form spells them.
    const QList<std::pair<const char *, QString>> hints = {
        {"BitBtn1", QStringLiteral("New Report")},
        {"BitBtn2", QStringLiteral("Open Existing Report")},
        {"BitBtn3", QStringLiteral("Save Report")},
        {"BitBtn8", QStringLiteral("Preview")},
        {"ToolButton14", QStringLiteral("Center Horizontaly")},
        {"ToolButton17", QStringLiteral("Space Equally Vertical")},
        {"ToolButton18", QStringLiteral("Sapce Equally Horizontal")},
        {"ToolButton2", QStringLiteral("Exit Quill Reports")},
        {"SpeedButton7", QStringLiteral("Move Band To Bottom")},
    };
    for (const auto &[button, hint] : hints)
        QCOMPARE(control<QToolButton>(form, button)->toolTip(), hint);
    const QList<QToolButton *> buttons = form.findChildren<QToolButton *>();
    // Every named tool button has a tooltip. Names starting with qt_ belong to Qt's own internal
    // widgets and are skipped.
    for (QToolButton *button : buttons) {
        if (!button->objectName().isEmpty() && !button->objectName().startsWith(u"qt_"))
            QVERIFY2(!button->toolTip().isEmpty(), qPrintable(button->objectName()));
    }
    // Print and Preview carry F8 and F9, and two commands start disabled.
    QCOMPARE(findCommand(form, "Print1Click")->shortcut(), QKeySequence(Qt::Key_F8));
    QCOMPARE(findCommand(form, "ToolButton9Click")->shortcut(), QKeySequence(Qt::Key_F9));
    QVERIFY(!findCommand(form, "CreateFrom1Click")->isEnabled());
    QVERIFY(!control<QAction>(form, "ReportWizard1")->isEnabled());
}

// Each tool button runs the command named after the handler the form gives it, whatever the
// button's own name: "Save Report" is BitBtn3 and runs ToolButton4Click.
void TestRepForm::toolButtonsRunTheirNamedCommands_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("command");
    QTest::newRow("Save Report") << "BitBtn3"
                                 << "ToolButton4Click";
    QTest::newRow("Cut") << "SpeedButton1"
                         << "eClick";
    QTest::newRow("Copy") << "SpeedButton2"
                          << "fClick";
    QTest::newRow("Paste") << "SpeedButton3"
                           << "gClick";
    QTest::newRow("Add Picture") << "BitBtn6"
                                 << "ToolButton8ClickToolButton8Click";
    QTest::newRow("Add Database Picture") << "BitBtn17"
                                          << "aClick";
    QTest::newRow("Preview, as the menu item") << "BitBtn8"
                                               << "ToolButton9Click";
    QTest::newRow("Add Band") << "SpeedButton4"
                              << "SpeedButton4Click";
}

void TestRepForm::toolButtonsRunTheirNamedCommands()
{
    QFETCH(QString, button);
    QFETCH(QString, command);
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    // A tool button runs through its default action. That action's object name is the command, and
    // it must be the very action findCommand returns.
    QAction *action = control<QToolButton>(form, qPrintable(button))->defaultAction();
    QVERIFY(action);
    QCOMPARE(action->objectName(), command);
    QCOMPARE(action, findCommand(form, qPrintable(command)));
}

// The small report loaded into the window, its first label selected.
static TRepLabel *loadSmallReportSelectingALabel(DesignerFixture &fixture, TRepForm &form)
{
    // The header's first label is selected directly through FSelected and returned.
    form.loadReport(saveSmallReport(fixture.path(QStringLiteral("small.QLR"))));
    TRepEdit *header = surface(form)->Bands().first();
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
    // A label is selected before the button is clicked.
    loadSmallReportSelectingALabel(fixture, form);

    control<QToolButton>(form, qPrintable(button))->click();

    const QList<TRepEdit *> bands = surface(form)->Bands();
    QCOMPARE(bands.size(), 2);
    // One add button arms every band with the kind's bit, so a click on any band afterwards adds
    // that kind.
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
    TRepLabel *other = surface(form)->Bands().first()->Labels().last();
    // The starting alignment always differs from the button's target: right for the centre button,
    // centre for the other two.
    const TAlignment before = alignment == taCenter ? taRightJustify : taCenter;
    selected->SetAlignMent(before);
    other->SetAlignMent(before);

    control<QToolButton>(form, qPrintable(button))->click();

    QCOMPARE(int(selected->AlignMent()), alignment);
    // The label that is not selected keeps its alignment.
    QCOMPARE(other->AlignMent(), before);
}

QTEST_MAIN(TestRepForm)
#include "tst_repform.moc"
