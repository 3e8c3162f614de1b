// The designer's settings file, file history and backup name, through the window that reads
// and writes them.
#include "designerfixture.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

void writeFile(const QString &fileName, const QByteArray &bytes)
{
    // QVERIFY returns from this helper only, so a failed open is reported but the caller goes on.
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList historyItems(const TRepForm &form)
{
    QStringList captions;
    // The first two actions of Load1 are the load-other entry and a separator (see
    // historyStartsEmptyWithoutAFile), so names start at index 2 and are read from each action's
    // data, not its text.
    const QList<QAction *> items = control<QMenu>(form, "Load1")->actions();
    for (qsizetype i = 2; i < items.size(); ++i)
        captions << items.at(i)->data().toString();
    return captions;
}

// Makes the window active, as the user's return to it does: it reads the settings again.
void activate(TRepForm &form)
{
    form.show();
    form.activateWindow();
    // Waiting until the window is active makes sure the settings were read again before any check.
    QVERIFY(QTest::qWaitForWindowActive(&form));
}

} // namespace

// m_programDirectory is a writable temporary folder that lives as long as the test object, used as
// the program's own folder in settingsPlace_data.
class TestDesignerFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerDesignerClasses(); }

    void settingsRead_data();
    void settingsRead();
    void missingSettingsAreWrittenWithDefaultsOnClose();
    void settingsPlace_data();
    void settingsPlace();

    void historyStartsEmptyWithoutAFile();
    void historyKeepsSevenNewestFirst();
    void knownNamesDoNotMove_data();
    void knownNamesDoNotMove();
    void tenNamesInTheFileKeepNine();

    void backupName_data();
    void backupName();

private:
    QTemporaryDir m_programDirectory;
};

void TestDesignerFiles::settingsRead_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QList<int>>("expected"); // grid x, grid y, step x, step y, backup minutes
    QTest::newRow("five lines") << QByteArray("20\r\n15\r\n2\r\n3\r\n9\r\n")
                                << QList<int>{20, 15, 2, 3, 9};
    // Reading stops at the first bad line: the two grid values before it are kept, and steps and
    // backup keep their defaults of 1, 1 and 5.
    QTest::newRow("a bad third line keeps steps and backup")
        << QByteArray("20\r\n15\r\nx\r\n3\r\n9\r\n") << QList<int>{20, 15, 1, 1, 5};
    QTest::newRow("fewer than five lines") << QByteArray("7\r\n8\r\n") << QList<int>{7, 8, 1, 1, 5};
    QTest::newRow("the largest backup interval a byte holds")
        << QByteArray("20\r\n15\r\n2\r\n3\r\n255\r\n") << QList<int>{20, 15, 2, 3, 255};
    // 256 does not fit in the quint8 that backupMinutes returns, so the default 5 stays.
    QTest::newRow("a backup interval beyond a byte is not taken")
        << QByteArray("20\r\n15\r\n2\r\n3\r\n256\r\n") << QList<int>{20, 15, 2, 3, 5};
    // Bare line feeds split lines as well, and 0 is accepted as a backup interval.
    QTest::newRow("line feeds only")
        << QByteArray("12\n12\n4\n4\n0\n") << QList<int>{12, 12, 4, 4, 0};
}

void TestDesignerFiles::settingsRead()
{
    QFETCH(QByteArray, contents);
    QFETCH(QList<int>, expected);
    DesignerFixture fixture;
    writeFile(fixture.settingsFile(), contents);
    TRepForm &form = fixture.open();

    activate(form);

    const TReportEditor &report = *surface(form);
    // Comparing the five values as one list shows all of them when any one differs.
    QCOMPARE((QList<int>{report.FGridX, report.FGridY, report.FStepX, report.FStepY,
                         int(form.backupMinutes())}),
             expected);
    QVERIFY(fixture.prompts->events().isEmpty());
}

void TestDesignerFiles::missingSettingsAreWrittenWithDefaultsOnClose()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    activate(form);
    QCOMPARE(surface(form)->FGridX, 10);
    QCOMPARE(surface(form)->FStepY, 1);
    QCOMPARE(form.backupMinutes(), quint8(5));

    // Closing writes the five values, each followed by CR LF, in the order they are read: grid x
    // and y 10, steps 1 and 1, backup 5.
    QVERIFY(form.close());

    QCOMPARE(fileBytes(fixture.settingsFile()), QByteArray("10\r\n10\r\n1\r\n1\r\n5\r\n"));
}

// Beside the program when it runs from a folder of its own; an installed program leaves /usr to
// the package manager even when root runs it (and so can write there).
void TestDesignerFiles::settingsPlace_data()
{
    QTest::addColumn<QString>("programDirectory");
    QTest::addColumn<bool>("beside");
    QTest::newRow("a writable folder of its own") << m_programDirectory.path() << true;
    QTest::newRow("installed in /usr/bin") << QStringLiteral("/usr/bin") << false;
    QTest::newRow("installed in /usr/local/bin") << QStringLiteral("/usr/local/bin") << false;
}

void TestDesignerFiles::settingsPlace()
{
    QFETCH(QString, programDirectory);
    QFETCH(bool, beside);
    // Test mode moves AppConfigLocation to a test-only folder, so the expected path never points
    // at the user's real configuration.
    QStandardPaths::setTestModeEnabled(true);
    const QString expected = beside
        ? programDirectory + QLatin1Char('/')
        : QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QLatin1Char('/');
    // Both answers end with a slash, ready for a file name to be appended.
    QCOMPARE(DesignerFiles::settingsDirectoryFor(programDirectory), expected);
}

void TestDesignerFiles::historyStartsEmptyWithoutAFile()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    QVERIFY(fixture.prompts->events().isEmpty());
    QCOMPARE(control<QMenu>(form, "Load1")->actions().size(),
             2); // "&Load Other ..." and the separator
    // Destroying the window writes the history file, even though no report was opened.
    fixture.form.reset();
    QVERIFY(QFile::exists(fixture.historyFile()));
}

void TestDesignerFiles::historyKeepsSevenNewestFirst()
{
    DesignerFixture fixture;
    TRepForm &form = fixture.open();
    QStringList names;
    // Eight reports are opened and saved one after another, r1 first.
    for (int i = 1; i <= 8; ++i) {
        names << saveSmallReport(fixture.path(QStringLiteral("r%1.QLR").arg(i)));
        form.loadReport(names.last());
    }

    // Only seven are kept: r1 drops off, and the menu lists the rest newest first, r8 down to r2.
    QStringList newestFirst = names.mid(1);
    std::reverse(newestFirst.begin(), newestFirst.end());
    QCOMPARE(historyItems(form), newestFirst);
    fixture.form.reset();
    QStringList lines = QString::fromLocal8Bit(fileBytes(fixture.historyFile()))
                            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The file keeps the opposite order, oldest first, r2 to r8, one name per CR LF line.
    QCOMPARE(lines, names.mid(1));
}

void TestDesignerFiles::knownNamesDoNotMove_data()
{
    QTest::addColumn<QString>("again");
    QTest::newRow("the same name") << "b.QLR";
    // Names match whatever the case of their letters, so B.qlr counts as the known b.QLR.
    QTest::newRow("letters a to z in another case") << "B.qlr";
}

void TestDesignerFiles::knownNamesDoNotMove()
{
    QFETCH(QString, again);
    DesignerFixture fixture;
    const QStringList known{fixture.path(QStringLiteral("a.QLR")),
                            fixture.path(QStringLiteral("b.QLR")),
                            fixture.path(QStringLiteral("c.QLR"))};
    writeFile(fixture.historyFile(),
              (known.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLocal8Bit());
    TRepForm &form = fixture.open();

    // Opening a report adds its name to the history.
    form.loadReport(saveSmallReport(fixture.path(again)));

    // A known name is neither added again nor moved; the menu still opens with c.QLR, the last
    // line of the file.
    QCOMPARE(form.history().entries(), known);
    QCOMPARE(historyItems(form).first(), known.last());
}

void TestDesignerFiles::tenNamesInTheFileKeepNine()
{
    DesignerFixture fixture;
    QByteArray contents;
    for (int i = 0; i < 10; ++i)
        contents += "name" + QByteArray::number(i) + ".QLR\r\n";
    writeFile(fixture.historyFile(), contents);
    TRepForm &form = fixture.open();
    // Reading keeps the last nine, so name0, the oldest, is dropped.
    QCOMPARE(form.history().entries().size(), 9);
    QCOMPARE(form.history().entries().first(), QStringLiteral("name1.QLR"));
    const QString opened = saveSmallReport(fixture.path(QStringLiteral("new.QLR")));

    form.loadReport(opened);

    // A new name drops the oldest again, keeping nine, and goes to the end of the list.
    QCOMPARE(form.history().entries().size(), 9);
    QCOMPARE(form.history().entries().last(), opened);
}

void TestDesignerFiles::backupName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("backup");
    // The four characters from the file name's first dot are overwritten by .Bak, and the name
    // grows when fewer remain; a name without a dot gets .Bak appended. Dots in directories are
    // ignored.
    QTest::newRow("three-letter extension") << "/data/SALES.QLR"
                                            << "/data/SALES.Bak";
    QTest::newRow("no extension") << "/data/SALES"
                                  << "/data/SALES.Bak";
    QTest::newRow("a dot in a directory name only") << "/data/v1.2/SALES"
                                                    << "/data/v1.2/SALES.Bak";
    QTest::newRow("a dot in the directory and the file") << "/my.reports/SALES.qlr"
                                                         << "/my.reports/SALES.Bak";
    QTest::newRow("short extension") << "/data/SALES.Q"
                                     << "/data/SALES.Bak";
    // In a.b.QLR the first dot starts ".b.Q", which becomes .Bak, so LR is left after it: a.BakLR.
    QTest::newRow("first dot of the file name counts") << "/data/a.b.QLR"
                                                       << "/data/a.BakLR";
}

void TestDesignerFiles::backupName()
{
    QFETCH(QString, fileName);
    QFETCH(QString, backup);
    QCOMPARE(DesignerFiles::BackupName(fileName), backup);
}

QTEST_MAIN(TestDesignerFiles)
#include "tst_designerfiles.moc"
