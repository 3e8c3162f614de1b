// The English translation: with it the designer's windows show the Windows version's misspelled
// texts corrected, while the texts in the source stay as written; the C language (LANGUAGE=C)
// shows them as written.
#include "captionform.h"
#include "designerfixture.h"
#include "groupform.h"
#include "quilltranslation.h"
#include "setpanelform.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace {

// The texts a user sees in the designer's windows where the Windows version misspelled them.
QStringList shownTexts()
{
    QStringList shown;
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    shown << findCommand(form, "Precent1Click")->text()
          << control<QToolButton>(form, "ToolButton14")->toolTip()
          << control<QToolButton>(form, "ToolButton15")->toolTip()
          << control<QToolButton>(form, "ToolButton18")->toolTip();

    std::unique_ptr<TReportEditor> report = smallReport();
    TRepEdit &band = *report->Bands().first();
    TRepLabel &label = *band.Labels().first();
    TCaptionForm caption(label, label.FieldType);
    for (const QLabel *text : caption.findChildren<QLabel *>()) {
        if (text->text().startsWith(u"Justif"_s))
            shown << text->text();
    }
    shown << control<QCheckBox>(caption, "CheckBox2")->text();
    TGroupFor group(report.get(), band);
    shown << group.windowTitle();
    for (const QLabel *text : group.findChildren<QLabel *>()) {
        // "Form " is the only caption that ends in a blank.
        if (text->text().endsWith(u' '))
            shown << text->text();
    }
    TSetPanelForm settings(band.FSettings, band);
    shown << control<QPushButton>(settings, "Button4")->text();
    return shown;
}

const QStringList asWritten{u"&Precent"_s,         u"Center Horizontaly"_s,
                            u"Center Verticaly"_s, u"Sapce Equally Horizontal"_s,
                            u"Justifycation"_s,    u"Dont Print If Zero"_s,
                            u"Goup Rules"_s,       u"Form "_s,
                            u"Goup Rules"_s};
const QStringList corrected{u"&Percent"_s,          u"Center Horizontally"_s,
                            u"Center Vertically"_s, u"Space Equally Horizontal"_s,
                            u"Justification"_s,     u"Don't Print If Zero"_s,
                            u"Group Rules"_s,       u"From "_s,
                            u"Group Rules"_s};

} // namespace

class TestTranslation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerDesignerClasses(); }

    void correctedTextsShow_data();
    void correctedTextsShow();
    void systemLanguageDecides_data();
    void systemLanguageDecides();
    // Run by systemLanguageDecides in a process of its own, whose environment sets the system
    // language; skipped otherwise.
    void shownUnderSystemLanguage();
};

void TestTranslation::correctedTextsShow_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("translated");
    QTest::newRow("English") << QLocale(u"en_GB"_s) << true;
    QTest::newRow("another language (the texts are English)") << QLocale(u"de_DE"_s) << true;
    QTest::newRow("C") << QLocale::c() << false;
}

void TestTranslation::correctedTextsShow()
{
    QFETCH(QLocale, locale);
    QFETCH(bool, translated);
    QTranslator *translator = QuillTranslation::install(*qApp, locale);
    QCOMPARE(translator != nullptr, translated);
    QCOMPARE(shownTexts(), translated ? corrected : asWritten);
    QCOMPARE(QCoreApplication::translate("Errors", "An unknown error occured"),
             translated ? u"An unknown error occurred"_s : u"An unknown error occured"_s);
    QCOMPARE(QCoreApplication::translate("TQuillPreview", "Todays Date? (%1)"),
             translated ? u"Today's Date? (%1)"_s : u"Todays Date? (%1)"_s);
    // Texts spelt right are no part of the translation and show as they are.
    QCOMPARE(QCoreApplication::translate("TRepForm", "&Currency"), u"&Currency"_s);

    // The source texts are those of the Windows version: without the translation they show.
    delete translator;
    QCOMPARE(shownTexts(), asWritten);
}

void TestTranslation::systemLanguageDecides_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("shown");
    QTest::newRow("LANG=en_GB.UTF-8") << QStringList{u"LANG=en_GB.UTF-8"_s} << u"Justification"_s;
    QTest::newRow("LANGUAGE=C, LANG=en_GB.UTF-8")
        << QStringList{u"LANGUAGE=C"_s, u"LANG=en_GB.UTF-8"_s} << u"Justifycation"_s;
    QTest::newRow("LC_ALL=C.UTF-8") << QStringList{u"LC_ALL=C.UTF-8"_s} << u"Justifycation"_s;
}

// The translation follows the language the environment gives the program, as the programs
// install it at start-up.
void TestTranslation::systemLanguageDecides()
{
    QFETCH(QStringList, environment);
    QFETCH(QString, shown);
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        variables.remove(QLatin1String(name));
    for (const QString &variable : environment)
        variables.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    variables.insert(u"QUILL_EXPECTED_TEXT"_s, shown);
    QProcess child;
    child.setProcessEnvironment(variables);
    child.start(QCoreApplication::applicationFilePath(), {u"shownUnderSystemLanguage"_s});
    QVERIFY(child.waitForFinished(60000));
    const QByteArray output = child.readAllStandardOutput();
    QVERIFY2(child.exitCode() == 0, output.constData());
    QVERIFY2(output.contains("PASS   : TestTranslation::shownUnderSystemLanguage"),
             output.constData());
}

void TestTranslation::shownUnderSystemLanguage()
{
    const QString expected = qEnvironmentVariable("QUILL_EXPECTED_TEXT");
    if (expected.isEmpty())
        QSKIP("runs in the process that systemLanguageDecides starts");
    QTranslator *translator = QuillTranslation::install(*qApp);
    QCOMPARE(shownTexts().at(asWritten.indexOf(u"Justifycation"_s)), expected);
    delete translator;
}

QTEST_MAIN(TestTranslation)
#include "tst_translation.moc"
