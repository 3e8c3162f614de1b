// Prompts: the process-wide instance, the scripted test double, the headless default, and the
// filter conversion of the Qt implementation.
#include "headlessprompts.h"
#include "qtprompts.h"
#include "scopedprompts.h"

#include <QApplication>
#include <QBuffer>
#include <QFontDialog>
#include <QFontInfo>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

// Checks the prompt layer in four forms: the process-wide Prompts::instance(), the ScriptedPrompts
// double that answers from queues filled in advance and records every call as a PromptEvent, the
// HeadlessPrompts default that writes each prompt to a log device and declines it, and the
// QtPrompts helpers together with its real font dialog. ScopedPrompts installs a scripted double
// as the instance for its lifetime and puts the previous one back when it goes, so calls made
// through Prompts::instance() reach whichever double is innermost. Each data-driven slot pairs a
// _data function of rows with a body that fetches the columns and checks one call per row.
class TestPrompts : public QObject {
    Q_OBJECT

private slots:
    void scriptedRecordsAndAnswersInOrder();
    void scriptedDefaultAnswer();
    void scriptedDialogsTakeTheirQueues();
    void scriptedUnusedAnswersAreCounted();
    void scopedInstallRestoresThePrevious();
    void declinedAnswer_data();
    void declinedAnswer();
    void headlessLogsAndDeclines();
    void qtFilter_data();
    void qtFilter();
    void qtDefaultSuffix_data();
    void qtDefaultSuffix();
    void qtFontDialogOpensOnTheLabelsFace_data();
    void qtFontDialogOpensOnTheLabelsFace();
};

void TestPrompts::scriptedRecordsAndAnswersInOrder()
{
    // Until the end of this function, Prompts::instance() returns this double, so the calls made
    // through p below are answered from the queues filled here.
    ScopedPrompts prompts;
    // Question answers are taken in queue order: the first MessageDlg gets Yes and the second gets
    // No.
    prompts->answerNext(mrYes);
    prompts->answerNext(mrNo);
    // Text answers have a queue of their own, apart from the question answers, so InputQuery takes
    // this value and not a button.
    prompts->queueInput(u"01/02/1999"_s);
    prompts->queueFileName(u"/tmp/a.QLR"_s);

    Prompts &p = Prompts::instance();
    // A plain message uses no answer, but it is still recorded, as a Message event with an empty
    // answer.
    p.ShowMessage(u"Report saved"_s);
    QCOMPARE(p.MessageDlg(u"Save changes?"_s, mtConfirmation, mbYesNoCancel), mrYes);
    QCOMPARE(p.MessageDlg(u"Delete band?"_s, mtWarning, mbYesNo), mrNo);
    QString date = u"old"_s;
    QVERIFY(p.InputQuery(u"Query"_s, u"Enter date"_s, date));
    QCOMPARE(date, u"01/02/1999"_s);
    FileDialogOptions open;
    open.title = u"Open Report"_s;
    open.filter = u"Quill Reports|*.QLR|Backup|*.BAK"_s;
    QCOMPARE(p.OpenDialog(open), std::optional<QString>(u"/tmp/a.QLR"_s));
    // Queues are empty now: the question is declined, the dialog cancelled.
    QCOMPARE(p.MessageDlg(u"Overwrite?"_s, mtConfirmation, mbOKCancel), mrCancel);
    // No file name is left in the queue, so the save dialog returns nullopt and is recorded with
    // the answer "cancelled".
    QCOMPARE(p.SaveDialog(open), std::nullopt);

    // Each row holds the kind, the shown text, the dialog type, the buttons and the answer text.
    // InputQuery records its prompt and not its caption, both file dialogs record options.title,
    // and calls without a dialog type are recorded as mtInformation.
    const QList<PromptEvent> expected{
        {PromptEvent::Message, u"Report saved"_s, mtInformation, {}, QString()},
        {PromptEvent::Question, u"Save changes?"_s, mtConfirmation, mbYesNoCancel, u"Yes"_s},
        {PromptEvent::Question, u"Delete band?"_s, mtWarning, mbYesNo, u"No"_s},
        {PromptEvent::Input, u"Enter date"_s, mtInformation, {}, u"01/02/1999"_s},
        {PromptEvent::OpenFile, u"Open Report"_s, mtInformation, {}, u"/tmp/a.QLR"_s},
        {PromptEvent::Question, u"Overwrite?"_s, mtConfirmation, mbOKCancel, u"Cancel"_s},
        {PromptEvent::SaveFile, u"Open Report"_s, mtInformation, {}, u"cancelled"_s},
    };
    QCOMPARE(prompts->events(), expected);
    // messages() keeps only the Message and Question texts, four of the seven events, in the order
    // they were made.
    QCOMPARE(
        prompts->messages(),
        QStringList({u"Report saved"_s, u"Save changes?"_s, u"Delete band?"_s, u"Overwrite?"_s}));
    // texts() has one entry for each recorded event, seven here, file and input dialogs included.
    QCOMPARE(prompts->texts().size(), 7);
}

void TestPrompts::scriptedDefaultAnswer()
{
    ScriptedPrompts prompts;
    // The default applies only once the question queue is empty: "first" takes the queued No, and
    // "second" and "third" get Yes.
    prompts.setDefaultAnswer(mrYes);
    prompts.answerNext(mrNo);
    QCOMPARE(prompts.MessageDlg(u"first"_s, mtConfirmation, mbYesNo), mrNo);
    QCOMPARE(prompts.MessageDlg(u"second"_s, mtConfirmation, mbYesNo), mrYes);
    QCOMPARE(prompts.MessageDlg(u"third"_s, mtConfirmation, mbYesNo), mrYes);
    prompts.setDefaultAnswer(std::nullopt);
    // With no default and nothing queued, the answer is the declined one for mbYesNo, which is
    // mrNo (see the declinedAnswer rows).
    QCOMPARE(prompts.MessageDlg(u"fourth"_s, mtConfirmation, mbYesNo), mrNo);
    // clear() removes the recorded events, so the record starts again from nothing.
    prompts.clear();
    QVERIFY(prompts.events().isEmpty());
}

void TestPrompts::scriptedDialogsTakeTheirQueues()
{
    ScriptedPrompts prompts;
    prompts.queueColor(clRed);
    // A queued nullopt is a scripted cancel: the second ColorDialog returns false and leaves its
    // argument as it was.
    prompts.queueColor(std::nullopt);
    TColor color = clWhite;
    QVERIFY(prompts.ColorDialog(color));
    QCOMPARE(color, clRed);
    color = clWhite;
    QVERIFY(!prompts.ColorDialog(color));
    QCOMPARE(color, clWhite);

    TFont chosen;
    chosen.SetName(u"Arial"_s);
    chosen.SetHeight(-16);
    prompts.queueFont(chosen);
    TFont font;
    QVERIFY(prompts.FontDialog(font));
    QCOMPARE(font, chosen);

    // Print and printer-setup answers are callbacks that edit the options in place, and their
    // return value becomes the dialog's result.
    prompts.queuePrint([](PrintDialogOptions &options) {
        options.printRange = prPageNums;
        options.fromPage = 2;
        options.toPage = 3;
        return true;
    });
    PrintDialogOptions print;
    print.maxPage = 5;
    QVERIFY(prompts.PrintDialog(print));
    QCOMPARE(print.printRange, prPageNums);
    QCOMPARE(print.fromPage, 2);
    QCOMPARE(print.toPage, 3);
    // The only print answer was used up, so this second call returns false.
    QVERIFY(!prompts.PrintDialog(print));

    prompts.queuePrinterSetup([](PrinterSettingsRecord &settings) {
        settings.setOrientation(PrinterSettingsRecord::DMORIENT_LANDSCAPE);
        return true;
    });
    PrinterSettingsRecord settings;
    QVERIFY(prompts.PrinterSetupDialog(settings));
    QVERIFY(settings.isLandscape());

    prompts.queueDirectory(u"/data"_s);
    QString directory;
    QVERIFY(prompts.SelectDirectory(u"Alias folder"_s, u"/"_s, directory));
    QCOMPARE(directory, u"/data"_s);
    // The directory queue does not feed InputQuery, so this call has nothing to take: it returns
    // false and leaves directory as it was.
    QVERIFY(!prompts.InputQuery(u"Query"_s, u"Enter date"_s, directory));
    QCOMPARE(directory, u"/data"_s);

    QStringList answers;
    for (const PromptEvent &event : prompts.events())
        answers.append(event.answer);
    // The answer text records a colour as a 0x-prefixed hex number, a font as its name and height,
    // an accepted print or setup dialog as "OK", and each empty queue or scripted nullopt as
    // "cancelled".
    QCOMPARE(answers,
             QStringList({u"0x000000ff"_s, u"cancelled"_s, u"Arial -16"_s, u"OK"_s, u"cancelled"_s,
                          u"OK"_s, u"/data"_s, u"cancelled"_s}));
}

void TestPrompts::scriptedUnusedAnswersAreCounted()
{
    ScriptedPrompts prompts;
    prompts.answerNext(mrYes);
    prompts.queueFileName(u"a.QLR"_s);
    prompts.queueInput(std::nullopt);
    // The count covers every queue and includes a queued nullopt, so three answers are waiting;
    // the question then uses one of them, which leaves two.
    QCOMPARE(prompts.unusedAnswerCount(), 3);
    prompts.MessageDlg(u"Sure?"_s, mtConfirmation, mbYesNo);
    QCOMPARE(prompts.unusedAnswerCount(), 2);
}

void TestPrompts::scopedInstallRestoresThePrevious()
{
    // With no scope active, the instance is the headless default.
    Prompts *headless = &Prompts::instance();
    QVERIFY(dynamic_cast<HeadlessPrompts *>(headless));
    {
        ScopedPrompts outer;
        QCOMPARE(&Prompts::instance(), &*outer);
        {
            ScopedPrompts inner;
            QCOMPARE(&Prompts::instance(), &*inner);
            // The message goes to the inner double, which is installed at this point.
            Prompts::instance().ShowMessage(u"inner"_s);
        }
        QCOMPARE(&Prompts::instance(), &*outer);
        // Once the inner scope ends, the outer double is back, and its own record never saw the
        // inner message.
        QVERIFY(outer->events().isEmpty());
    }
    QCOMPARE(&Prompts::instance(), headless);
}

// The answer MessageDlg gives when no one chooses is a declining button from the set offered:
// Cancel for YES/NO/CANCEL, No for YES/NO, OK when OK stands alone. A lone Yes is not taken as
// agreement and gives mrCancel, even though Cancel is not offered.
void TestPrompts::declinedAnswer_data()
{
    QTest::addColumn<TMsgDlgButtons>("buttons");
    QTest::addColumn<TModalResult>("answer");
    QTest::newRow("yes, no, cancel: cancel") << mbYesNoCancel << mrCancel;
    QTest::newRow("yes, no: no") << mbYesNo << mrNo;
    QTest::newRow("OK, cancel: cancel") << mbOKCancel << mrCancel;
    QTest::newRow("OK alone: OK") << TMsgDlgButtons(mbOK) << mrOk;
    QTest::newRow("abort, retry, ignore: abort") << mbAbortRetryIgnore << mrAbort;
    QTest::newRow("yes alone is not agreed to") << TMsgDlgButtons(mbYes) << mrCancel;
}

void TestPrompts::declinedAnswer()
{
    QFETCH(TMsgDlgButtons, buttons);
    QFETCH(TModalResult, answer);
    // The call is qualified because the free function has the same name as this slot.
    QCOMPARE(::declinedAnswer(buttons), answer);
}

void TestPrompts::headlessLogsAndDeclines()
{
    QBuffer log;
    // The log goes to an in-memory buffer, so the test can read back what was written.
    log.open(QIODevice::WriteOnly);
    HeadlessPrompts prompts(&log);
    prompts.ShowMessage(u"The report failed to load"_s);
    QCOMPARE(prompts.MessageDlg(u"Save changes?"_s, mtConfirmation, mbYesNoCancel), mrCancel);
    // An error that offers only OK is answered with mrOk, since there is nothing to decline.
    QCOMPARE(prompts.MessageDlg(u"Disk full"_s, mtError, mbOK), mrOk);
    QString value = u"kept"_s;
    QVERIFY(!prompts.InputQuery(u"Query"_s, u"Enter date"_s, value));
    QCOMPARE(value, u"kept"_s);
    FileDialogOptions open;
    open.title = u"Open Report"_s;
    QCOMPARE(prompts.OpenDialog(open), std::nullopt);
    TColor color = clRed;
    QVERIFY(!prompts.ColorDialog(color));
    QCOMPARE(color, clRed);
    // Each prompt writes one line. A plain message writes its text, and a question writes a type
    // label before its text, with the declined button in brackets when other buttons were offered.
    // Input, file and colour dialogs write "[cancelled: no one to answer]" after the caption, the
    // title or "Color". The final newline makes split() end with an empty string.
    QCOMPARE(
        QString::fromUtf8(log.data()).split(u'\n'),
        QStringList({u"The report failed to load"_s, u"Confirm: Save changes? [Cancel]"_s,
                     u"Error: Disk full"_s, u"Query: Enter date [cancelled: no one to answer]"_s,
                     u"Open Report [cancelled: no one to answer]"_s,
                     u"Color [cancelled: no one to answer]"_s, QString()}));
}

// The filter is read in description|pattern pairs and turned into Qt's "description (patterns)"
// entries joined by ";;". Semicolons between patterns become spaces, a description that already
// shows its patterns is not given them twice, a trailing bar is dropped, and a lone description
// gets "(*)".
void TestPrompts::qtFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");
    QTest::newRow("save dialog of the designer") << "Quill Reports|*.QLR|All Files|*.*"
                                                 << "Quill Reports (*.QLR);;All Files (*.*)";
    QTest::newRow("open dialog with backups") << "Quill Reports|*.QLR|Backup|*.BAK"
                                              << "Quill Reports (*.QLR);;Backup (*.BAK)";
    QTest::newRow("several patterns") << "Pictures|*.bmp;*.ico"
                                      << "Pictures (*.bmp *.ico)";
    QTest::newRow("patterns already in the description") << "Bitmaps (*.bmp)|*.bmp"
                                                         << "Bitmaps (*.bmp)";
    QTest::newRow("trailing bar") << "Filters|*.flt|"
                                  << "Filters (*.flt)";
    QTest::newRow("description without pattern") << "Everything"
                                                 << "Everything (*)";
    QTest::newRow("empty") << ""
                           << "";
}

void TestPrompts::qtFilter()
{
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QCOMPARE(QtPrompts::toQtFilter(filter), expected);
}

// The extension may be given bare, with a dot or as a pattern; each form gives the bare suffix,
// and an empty one stays empty.
void TestPrompts::qtDefaultSuffix_data()
{
    QTest::addColumn<QString>("defaultExt");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("bare") << "QLR"
                          << "QLR";
    QTest::newRow("with dot") << ".QLR"
                              << "QLR";
    QTest::newRow("as a pattern") << "*.QLR"
                                  << "QLR";
    QTest::newRow("none") << ""
                          << "";
}

void TestPrompts::qtDefaultSuffix()
{
    QFETCH(QString, defaultExt);
    QFETCH(QString, suffix);
    QCOMPARE(QtPrompts::toDefaultSuffix(defaultExt), suffix);
}

// The font dialog opens on the face a label is drawn with, in its own style (a plain "Arial"
// label shows Liberation Sans, Regular), and a confirmed dialog keeps the name the file had.
void TestPrompts::qtFontDialogOpensOnTheLabelsFace_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("style"); // TFontStyles
    QTest::addColumn<QString>("styleName");
    QTest::newRow("plain") << u"Arial"_s << 0 << u"Regular"_s;
    QTest::newRow("bold") << u"Arial"_s << int(TFontStyles(fsBold).toInt()) << u"Bold"_s;
    QTest::newRow("italic") << u"Arial"_s << int(TFontStyles(fsItalic).toInt()) << u"Italic"_s;
    // A name only fontconfig knows, which the dialog's own lists do not hold.
    QTest::newRow("plain, fontconfig alias") << u"Helvetica"_s << 0 << u"Regular"_s;
}

void TestPrompts::qtFontDialogOpensOnTheLabelsFace()
{
    QFETCH(QString, name);
    QFETCH(int, style);
    QFETCH(QString, styleName);
    TFont font;
    font.SetName(name);
    font.SetHeight(-13);
    font.SetStyle(TFontStyles::fromInt(style));
    QFont shown;
    // The zero-delay timer runs once the modal dialog's event loop is spinning. It records the
    // font the dialog opened on and accepts the dialog without changes.
    QTimer::singleShot(0, [&shown] {
        auto *dialog = qobject_cast<QFontDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = dialog->currentFont();
        dialog->accept();
    });
    QtPrompts prompts;
    QVERIFY(prompts.FontDialog(font));
    // The family is compared with the one Qt resolves for the label's font through QFontInfo, not
    // with the stored name, so the alias rows pass too.
    QCOMPARE(shown.family(), QFontInfo(font.toQFont()).family());
    QCOMPARE(shown.styleName(), styleName);
    // Accepting without changes leaves name, style and height as they were set, even though the
    // dialog showed the resolved family.
    QCOMPARE(font.Name(), name);
    QCOMPARE(font.Style().toInt(), style);
    QCOMPARE(font.Height(), -13);
}

QTEST_MAIN(TestPrompts)
#include "tst_prompts.moc"
