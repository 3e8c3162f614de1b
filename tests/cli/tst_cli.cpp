// The quill command-line tool as a user runs it: arguments, exit status, messages and the
// JSON page store.
#include "../dataaccess/postgresserver.h"
#include "registration.h"
#include "reportfile.h"
#include "runfixture.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <csignal>

#include <unistd.h>

namespace {

// What one quill run left behind. exitCode stays -1 when runQuill gives up waiting, so every test
// that compares exit codes fails then. Standard error is decoded to text for message checks.
// Standard output stays raw bytes because PDF and XLSX output is compared byte for byte.
struct CliResult {
    int exitCode = -1;
    QString errors;
    QByteArray output; // standard output
};

// Runs quill as a scheduled job does: no terminal, no runtime directory in the environment;
// standard input is `input` (empty: nothing).
// `wrapper`, when given, is a command that runs quill with the arguments after its own
// (prlimit, unshare).
CliResult runQuill(const QStringList &arguments, const QByteArray &input = {},
                   const QString &workingDirectory = {}, const QStringList &wrapper = {})
{
    // QProcess carries no terminal, so quill sees no tty on any channel, as under a scheduler.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The rest of the environment is inherited, so only this one variable differs from the test's
    // own.
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    process.setProcessEnvironment(environment);
    // Separate channels keep quill's messages out of the output bytes, so comparisons of standard
    // output stay exact.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    // With no input, standard input is the null device: quill reading a date or a report from it
    // sees end of file at once instead of waiting on an open pipe.
    if (input.isEmpty())
        process.setStandardInputFile(QProcess::nullDevice());
    // With wrapper {"prlimit", "--fsize=4096"}, the started program is prlimit and its arguments
    // are "--fsize=4096", QUILL_BINARY, then the arguments.
    if (wrapper.isEmpty())
        process.start(QStringLiteral(QUILL_BINARY), arguments);
    else
        process.start(wrapper.first(),
                      wrapper.mid(1) + QStringList{QStringLiteral(QUILL_BINARY)} + arguments);
    // Input is written only after start, and the write channel is closed so quill sees the end of
    // it. A piped "3/4/2024" with no newline is therefore still complete.
    if (!input.isEmpty()) {
        process.write(input);
        process.closeWriteChannel();
    }
    // Two minutes at most. On timeout the default CliResult comes back, with exit code -1 and
    // empty output.
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError()),
            process.readAllStandardOutput()};
}

// Reads quill's progress (`--progress`, standard error as the read channel) into *errors until
// it shows a second page being built: the run is then well under way. False when quill ends or
// falls silent first.
bool waitForSecondPage(QProcess &process, QByteArray *errors)
{
    // Matches "pages N, building" for N of 2 or more. "[2-9]" covers one digit and "\d\d+" covers
    // 10 and up, so "pages 1, building" alone never matches.
    const QRegularExpression secondPage(QStringLiteral("pages ([2-9]|\\d\\d+), building"));
    // The whole buffer is matched again on every pass, so a progress line split across two reads
    // is still found. The process's read channel must be standard error, since waitForReadyRead
    // waits on the read channel.
    while (!secondPage.match(QString::fromUtf8(*errors)).hasMatch()) {
        // The state is checked first, because waiting on a process that has ended gives nothing. A
        // minute with no new progress counts as silence.
        const bool running
            = process.state() == QProcess::Running && process.waitForReadyRead(60000);
        *errors += process.readAllStandardError();
        if (!running)
            return false;
    }
    return true;
}

// Returns empty bytes when the file cannot be opened, so a missing file and an empty one look the
// same to callers.
QByteArray readFile(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns an empty object when the file is missing or is no JSON object. Lookups on it then give 0
// or empty values, and the comparisons fail.
QJsonObject readJson(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                          : QJsonObject();
}

} // namespace

// Each slot runs quill as a separate process against the SQLite data that initTestCase builds
// once. The report helpers save under fixed names in m_dir, so calling a helper again overwrites
// its earlier file.
class TestCli : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void helpAndVersion_data();
    void helpAndVersion();
    void unusableArguments_data();
    void unusableArguments();
    void pagesPastTheEndWriteNothing_data();
    void pagesPastTheEndWriteNothing();
    void formatFromOptionOrExtension_data();
    void formatFromOptionOrExtension();
    void pdfTitleIsTheFileName();
    void pageRangeOnStandardOutput_data();
    void pageRangeOnStandardOutput();
    void standardOutputIsWrittenWhileTheRunBuilds();
    void reportFromStandardInput();
    void pipelineToHead();
    void pngPagesSortAndTheRunSaysWhatItWrote();
    void progressCoversBuildingAndWriting();
    void notAReportFile();
    void rendersJson();
    void failureBeforeTheFirstPageWritesNothing_data();
    void failureBeforeTheFirstPageWritesNothing();
    void tableFailingAfterTheMasterKeepsThePages();
    void queryDate_data();
    void queryDate();
    void outputToAFullDevice_data();
    void outputToAFullDevice();
    void outputFolderWithoutWritePermission();
    void outputCutShortLeavesNothing_data();
    void outputCutShortLeavesNothing();
    void serverStoppedMidRunWritesNothing();
    void spreadsheetDatesAreThePrintedDates();
    void everyRunWritesTheSameBytes_data();
    void everyRunWritesTheSameBytes();
    void twoRunsAtOnceWriteTheSame_data();
    void twoRunsAtOnceWriteTheSame();
    void endedBySignalLeavesNothing_data();
    void endedBySignalLeavesNothing();
    void closedPipeLeavesNothing_data();
    void closedPipeLeavesNothing();

private:
    // Saves the built report into m_dir under `name` and returns the full path, or an empty string
    // when the save failed.
    QString saveReport(TestReportBuilder &builder, const QString &name);
    QString listReport(); // the names of T, one line each, on one page
    QString elevenPageReport(); // one row of Many per page
    QString datedReport(); // a query asking for a date
    // The Line of each row of `table`, one per detail band: Long has 400 rows over several
    // pages, Big 100,000 (a run of some seconds).
    QString lineReport(const QString &table);
    // Holds the tables T, Many, Long and Big made in initTestCase. Every report built with
    // m_data.path() reads them.
    SqliteFixture m_data;
    // Receives every saved report and some outputs. QTemporaryDir removes it with the test object.
    QTemporaryDir m_dir;
};

void TestCli::initTestCase()
{
    // Runs once, before the first test, so the tables exist for every report any test builds.
    registerReportClasses();
    // Three rows sold on the 1st, 5th and 9th of March. queryDate depends on these: a date of
    // 2024-03-04 keeps beta and gamma.
    m_data.createTable(QStringLiteral("T"), QStringLiteral("Id INTEGER, Name TEXT, Sold DATE"),
                       {QStringLiteral("1, 'alpha', '2024-03-01'"),
                        QStringLiteral("2, 'beta', '2024-03-05'"),
                        QStringLiteral("3, 'gamma', '2024-03-09'")});
    QStringList many;
    // Ids 1 to 11. elevenPageReport puts one per page, which gives the 11 pages that several tests
    // expect.
    for (int i = 1; i <= 11; ++i)
        many.append(QString::number(i));
    m_data.createTable(QStringLiteral("Many"), QStringLiteral("Id INTEGER"), many);
    QStringList lines;
    // Row i holds 60 copies of the letter 'a' + i % 26. For example, row 1 is 60 'b's and row 26
    // is 60 'a's.
    for (int i = 1; i <= 400; ++i)
        lines.append(QStringLiteral("%1, '%2'").arg(i).arg(QString(60, QChar(u'a' + i % 26))));
    m_data.createTable(QStringLiteral("Long"), QStringLiteral("Id INTEGER, Line TEXT"), lines);
    // A recursive query counts i from 1 to 100000. Line is i zero-padded to 60 characters, so row
    // 7 is 59 zeros followed by 7.
    m_data.exec(QStringLiteral("CREATE TABLE Big AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                               "SELECT i + 1 FROM n WHERE i < 100000) "
                               "SELECT i AS Id, printf('%060d', i) AS Line FROM n"));
    // A failure here ends the whole test case before any test runs.
    QVERIFY(m_dir.isValid());
}

QString TestCli::listReport()
{
    // A single detail band of height 20 lists the three names on one page. As text, the output is
    // "alpha\nbeta\ngamma\n".
    TestReportBuilder builder(m_data.path());
    builder.addTable(QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("Id"));
    builder.field(builder.addBand(DetailBand, 20), QStringLiteral("T"), QStringLiteral("Name"));
    return saveReport(builder, QStringLiteral("names.qlr"));
}

QString TestCli::elevenPageReport()
{
    TestReportBuilder builder(m_data.path());
    builder.addTable(QStringLiteral("Many"), QStringLiteral("Many"), QStringLiteral("Id"));
    // The band is two thirds of the page, with integer division, so a second band would need four
    // thirds. Each of the 11 rows therefore gets its own page.
    TRepEdit *detail = builder.addBand(DetailBand, builder.report().Height() * 2 / 3);
    builder.field(detail, QStringLiteral("Many"), QStringLiteral("Id"));
    return saveReport(builder, QStringLiteral("eleven.qlr"));
}

QString TestCli::datedReport()
{
    TestReportBuilder builder(m_data.path());
    // The :DATE parameter makes quill ask for a date, given by --date or read from standard input.
    builder.addQuery(QStringLiteral("Q"), QStringLiteral("SELECT Name FROM T WHERE Sold >= :DATE"));
    builder.field(builder.addBand(DetailBand, 20), QStringLiteral("Q"), QStringLiteral("Name"));
    return saveReport(builder, QStringLiteral("dated.qlr"));
}

QString TestCli::lineReport(const QString &table)
{
    TestReportBuilder builder(m_data.path());
    builder.addTable(table, table, QStringLiteral("Id"));
    builder.field(builder.addBand(DetailBand, 20), table, QStringLiteral("Line"));
    // The file is named after the table, so "Big" is saved as big.qlr.
    return saveReport(builder, table.toLower() + QStringLiteral(".qlr"));
}

// Help goes to standard output with status 0, as scripts and pagers expect.
void TestCli::helpAndVersion_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected"); // a regular expression the output matches
    // In QRegularExpression "." does not cross a newline, so "(.|\n)*" spans lines. The help must
    // name Commands, then render, then info, in that order.
    const QString general = QStringLiteral("Commands:(.|\\n)*render(.|\\n)*info");
    const QString render = QStringLiteral("usage: quill render(.|\\n)*--format(.|\\n)*--quiet");
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << general;
    QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << general;
    QTest::newRow("help") << QStringList{QStringLiteral("help")} << general;
    QTest::newRow("help render") << QStringList{QStringLiteral("help"), QStringLiteral("render")}
                                 << render;
    QTest::newRow("render --help")
        << QStringList{QStringLiteral("render"), QStringLiteral("--help")} << render;
    QTest::newRow("render -h with other arguments")
        << QStringList{QStringLiteral("render"), QStringLiteral("x.qlr"), QStringLiteral("-h")}
        << render;
    QTest::newRow("help info") << QStringList{QStringLiteral("help"), QStringLiteral("info")}
                               << QStringLiteral("usage: quill info");
    QTest::newRow("info --help") << QStringList{QStringLiteral("info"), QStringLiteral("--help")}
                                 << QStringLiteral("usage: quill info");
    QTest::newRow("help serve") << QStringList{QStringLiteral("help"), QStringLiteral("serve")}
                                << QStringLiteral("usage: quill serve(.|\\n)*--token-file");
    QTest::newRow("serve --help") << QStringList{QStringLiteral("serve"), QStringLiteral("--help")}
                                  << QStringLiteral("usage: quill serve(.|\\n)*--reports");
    // Anchored at both ends: the whole output is a single line that ends in a newline.
    QTest::newRow("--version") << QStringList{QStringLiteral(
        "--version")} << QStringLiteral("^quill \\(Quill Reports\\) \\d+\\.\\d+[^\\n]*\\n$");
}

void TestCli::helpAndVersion()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    const CliResult result = runQuill(arguments);
    QCOMPARE(result.exitCode, 0);
    // Help and version write nothing to standard error.
    QCOMPARE(result.errors, QString());
    const QString output = QString::fromUtf8(result.output);
    QVERIFY2(QRegularExpression(expected).match(output).hasMatch(), qPrintable(output));
}

QString TestCli::saveReport(TestReportBuilder &builder, const QString &name)
{
    const QString fileName = m_dir.filePath(name);
    // A default PrinterSettingsRecord is saved with the report.
    if (ReportFile::Save(builder.report(), fileName, PrinterSettingsRecord()).failed())
        return {};
    return fileName;
}

void TestCli::unusableArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message"); // the first line, or a part of it
    // Prefixes "render x.qlr" to the rest. No x.qlr exists, so the rows built this way expect
    // their argument error on the first line, ahead of any complaint about the report file.
    const auto render = [](std::initializer_list<const char *> rest) {
        QStringList arguments{QStringLiteral("render"), QStringLiteral("x.qlr")};
        for (const char *argument : rest)
            arguments.append(QString::fromLatin1(argument));
        return arguments;
    };
    // No arguments at all gives status 2 with the usage.
    QTest::newRow("no command") << QStringList() << QStringLiteral("usage");
    QTest::newRow("unknown command")
        << QStringList{QStringLiteral("bogus")} << QStringLiteral("quill: unknown command bogus");
    QTest::newRow("unknown option before a command")
        << QStringList{QStringLiteral("--bogus")}
        << QStringLiteral("quill: unknown option --bogus");
    QTest::newRow("help on an unknown command")
        << QStringList{QStringLiteral("help"), QStringLiteral("bogus")}
        << QStringLiteral("quill: unknown command bogus");
    QTest::newRow("unknown render option")
        << render({"-o", "x.pdf", "--bogus"}) << QStringLiteral("quill: unknown option --bogus");
    QTest::newRow("unknown info option")
        << QStringList{QStringLiteral("info"), QStringLiteral("--bogus")}
        << QStringLiteral("quill: unknown option --bogus");
    // An unknown extension gets a message that lists every extension the tool knows.
    QTest::newRow("extension the tool does not know")
        << render({"-o", "report.doc"})
        << QStringLiteral("cannot tell the format of report.doc from its extension: give "
                          "--format, or name it .pdf, .png, .txt, .json, .xlsx, .csv, .html or "
                          ".svg");
    QTest::newRow("SVG pages to standard output")
        << render({"-o", "-", "--format", "svg"}) << QStringLiteral("give -o NAME.svg");
    QTest::newRow("CSV separator of two characters")
        << render({"-o", "r.csv", "--csv-separator", ";;"})
        << QStringLiteral("--csv-separator takes one character");
    QTest::newRow("no extension") << render({"-o", "report"})
                                  << QStringLiteral("cannot tell the format of report");
    QTest::newRow("standard output without a format")
        << render({"-o", "-"}) << QStringLiteral("-o - needs --format");
    QTest::newRow("png to standard output")
        << render({"-o", "-", "--format", "png"}) << QStringLiteral("cannot go to standard output");
    QTest::newRow("date that is no date")
        << render({"-o", "x.pdf", "--date", "tomorrow"})
        << QStringLiteral("--date takes a date as YYYY-MM-DD or M/d/yyyy");
    // render without -o.
    QTest::newRow("no output") << QStringList{QStringLiteral("render"), QStringLiteral("x.qlr")}
                               << QStringLiteral("no output file");
    QTest::newRow("unknown format")
        << QStringList{QStringLiteral("render"), QStringLiteral("x.qlr"),    QStringLiteral("-o"),
                       QStringLiteral("x.out"),  QStringLiteral("--format"), QStringLiteral("doc")}
        << QStringLiteral("--format");
    QTest::newRow("bad page range")
        << QStringList{QStringLiteral("render"), QStringLiteral("x.qlr"),   QStringLiteral("-o"),
                       QStringLiteral("x.pdf"),  QStringLiteral("--pages"), QStringLiteral("5-2")}
        << QStringLiteral("--pages");
    QTest::newRow("missing aliases file")
        << render({"-o", "x.pdf", "--aliases", "/no/such/aliases.ini"})
        << QStringLiteral("--aliases /no/such/aliases.ini: no such file");
    QTest::newRow("missing report file")
        << QStringList{QStringLiteral("render"), QStringLiteral("/no/such.qlr"),
                       QStringLiteral("-o"), QStringLiteral("x.pdf")}
        << QStringLiteral("File does not exist");
}

void TestCli::unusableArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const CliResult result = runQuill(arguments);
    // Every unusable command line ends with status 2.
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.errors.contains(message), qPrintable(result.errors));
    QCOMPARE(result.output, QByteArray());
    // What went wrong is said once, on the first line, before the usage.
    QVERIFY2(result.errors.section(u'\n', 0, 0).contains(message), qPrintable(result.errors));
    // The row with a missing report file is the only one not required to show the render usage.
    if (!arguments.contains(QStringLiteral("/no/such.qlr")))
        QVERIFY2(result.errors.contains(QStringLiteral("usage: quill render")),
                 qPrintable(result.errors));
}

// --pages past the last page: status 2 and the page count, and no file of any kind.
void TestCli::pagesPastTheEndWriteNothing_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("pages");
    QTest::addColumn<QString>("message");
    QTest::newRow("pdf, all pages past the end")
        << QStringLiteral("r.pdf") << QStringLiteral("50-60")
        << QStringLiteral("quill: --pages 50-60: report has 11 pages");
    // "12-" is an open range that starts one past the last page.
    QTest::newRow("png, from the last page on") << QStringLiteral("r.png") << QStringLiteral("12-")
                                                << QStringLiteral("report has 11 pages");
    QTest::newRow("txt, ending past the last page")
        << QStringLiteral("r.txt") << QStringLiteral("10-12")
        << QStringLiteral("report has 11 pages");
    QTest::newRow("json, one page") << QStringLiteral("r.json") << QStringLiteral("12")
                                    << QStringLiteral("report has 11 pages");
    QTest::newRow("xlsx") << QStringLiteral("r.xlsx") << QStringLiteral("20-30")
                          << QStringLiteral("report has 11 pages");
}

void TestCli::pagesPastTheEndWriteNothing()
{
    QFETCH(QString, output);
    QFETCH(QString, pages);
    QFETCH(QString, message);
    const QString report = elevenPageReport();
    // Each row writes into a fresh folder, so the listing below sees only this run's files.
    QTemporaryDir outputDir;
    const CliResult result
        = runQuill({QStringLiteral("render"), report, QStringLiteral("-o"),
                    outputDir.filePath(output), QStringLiteral("--pages"), pages});
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.errors.contains(message), qPrintable(result.errors));
    // An empty listing shows that quill did not write some pages and then fail.
    QCOMPARE(QDir(outputDir.path()).entryList(QDir::Files), QStringList());
}

// The format comes from --format, else from the extension; "-" is standard output.
void TestCli::formatFromOptionOrExtension_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("format"); // empty: no --format
    QTest::addColumn<QByteArray>("start"); // what the written bytes begin with
    QTest::newRow("pdf by extension") << QStringLiteral("r.pdf") << QString() << QByteArray("%PDF");
    // The extension is matched without regard to case.
    QTest::newRow("xlsx by extension, upper case")
        << QStringLiteral("r.XLSX") << QString() << QByteArray("PK\x03\x04");
    QTest::newRow("json by extension") << QStringLiteral("r.json") << QString() << QByteArray("{");
    QTest::newRow("txt by extension")
        << QStringLiteral("r.txt") << QString() << QByteArray("alpha\n");
    // --format txt writes plain text even into a file named .pdf.
    QTest::newRow("format wins over the extension")
        << QStringLiteral("r.pdf") << QStringLiteral("txt") << QByteArray("alpha\n");
    QTest::newRow("format for an unknown extension")
        << QStringLiteral("r.out") << QStringLiteral("json") << QByteArray("{");
    QTest::newRow("pdf to standard output")
        << QStringLiteral("-") << QStringLiteral("pdf") << QByteArray("%PDF");
    QTest::newRow("txt to standard output")
        << QStringLiteral("-") << QStringLiteral("txt") << QByteArray("alpha\nbeta\ngamma\n");
    // JSON output begins with its errorCode key.
    QTest::newRow("json to standard output")
        << QStringLiteral("-") << QStringLiteral("json") << QByteArray("{\"errorCode\":0");
    QTest::newRow("xlsx to standard output")
        << QStringLiteral("-") << QStringLiteral("xlsx") << QByteArray("PK\x03\x04");
}

void TestCli::formatFromOptionOrExtension()
{
    QFETCH(QString, output);
    QFETCH(QString, format);
    QFETCH(QByteArray, start);
    QTemporaryDir outputDir;
    // "-" is passed through as it is. Any other name is placed in the row's temporary folder.
    const bool toStdout = output == u"-";
    const QString target = toStdout ? output : outputDir.filePath(output);
    QStringList arguments{QStringLiteral("render"), listReport(), QStringLiteral("-o"), target};
    if (!format.isEmpty())
        arguments << QStringLiteral("--format") << format;
    const CliResult result = runQuill(arguments);
    QCOMPARE(result.exitCode, 0);
    const QByteArray written = toStdout ? result.output : readFile(target);
    QVERIFY2(written.startsWith(start), written.left(40).constData());
    // With a file as output, standard output stays empty.
    if (!toStdout)
        QCOMPARE(result.output, QByteArray());
    // The exact text shows that the summary line is the only thing written to standard error.
    QCOMPARE(result.errors,
             QStringLiteral("wrote 1 page to %1\n")
                 .arg(toStdout ? QStringLiteral("standard output") : target));
}

// The title a reader shows is the file's name without its last extension only.
void TestCli::pdfTitleIsTheFileName()
{
    QTemporaryDir outputDir;
    // With two dots in the name, "r.v2.pdf" must give the title "r.v2", not "r".
    const QString target = outputDir.filePath(QStringLiteral("r.v2.pdf"));
    QCOMPARE(
        runQuill({QStringLiteral("render"), listReport(), QStringLiteral("-o"), target}).exitCode,
        0);
    QProcess info;
    // pdfinfo prints the document's metadata, one "Key: value" per line.
    info.start(QStringLiteral("pdfinfo"), {target});
    QVERIFY(info.waitForFinished(30000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    // The multiline option lets ^ and $ match at each line, so the Title line must hold exactly
    // "r.v2".
    QVERIFY2(
        QRegularExpression(QStringLiteral("^Title: +r\\.v2$"), QRegularExpression::MultilineOption)
            .match(text)
            .hasMatch(),
        qPrintable(text));
}

// A range on standard output: the pages asked for, or nothing at all when the report is
// shorter than the range.
void TestCli::pageRangeOnStandardOutput_data()
{
    QTest::addColumn<QString>("pages");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("output");
    QTest::newRow("one page") << QStringLiteral("3-3") << 0 << QByteArray("3\n");
    // Text pages are separated by a form feed, so pages 10 and 11 read "10\n\f11\n".
    QTest::newRow("two pages") << QStringLiteral("10-11") << 0 << QByteArray("10\n\f11\n");
    // Pages 10 and 11 exist, yet nothing reaches standard output and the status is 2. With a
    // range, quill knows the page count before it writes.
    QTest::newRow("ending past the last page") << QStringLiteral("10-12") << 2 << QByteArray();
}

void TestCli::pageRangeOnStandardOutput()
{
    QFETCH(QString, pages);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, output);
    const CliResult result = runQuill(
        {QStringLiteral("render"), elevenPageReport(), QStringLiteral("-o"), QStringLiteral("-"),
         QStringLiteral("--format"), QStringLiteral("txt"), QStringLiteral("--pages"), pages});
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.output, output);
}

// Without a range, the pages reach standard output while the rest is still being built.
void TestCli::standardOutputIsWrittenWhileTheRunBuilds()
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // Reading standard output makes waitForReadyRead wait for the first page bytes, not for
    // progress.
    process.setReadChannel(QProcess::StandardOutput);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral(QUILL_BINARY),
                  {QStringLiteral("render"), lineReport(QStringLiteral("Big")),
                   QStringLiteral("-o"), QStringLiteral("-"), QStringLiteral("--format"),
                   QStringLiteral("txt"), QStringLiteral("--progress")});
    QVERIFY(process.waitForStarted());
    // Big takes some seconds to build, so output within this wait can come before the build ends.
    QVERIFY(process.waitForReadyRead(60000));
    const QByteArray firstOutput = process.readAllStandardOutput();
    // Progress is taken at the same moment as the first bytes. If "building 100 %" is absent, the
    // build was still running when the pages arrived.
    const QString progress = QString::fromUtf8(process.readAllStandardError());
    // Killed, because only the first bytes matter and the remaining run would take seconds.
    process.kill();
    process.waitForFinished();
    QVERIFY(!firstOutput.isEmpty());
    QVERIFY2(!progress.contains(QStringLiteral("building 100 %")), qPrintable(progress));
}

// "-" reads the report from standard input; relative database names are then found from the
// working directory.
void TestCli::reportFromStandardInput()
{
    QTemporaryDir workDir;
    // The database is copied into workDir under the relative name the report uses. It can only be
    // found with workDir as the working directory.
    QVERIFY(QFile::copy(m_data.path(), workDir.filePath(QStringLiteral("local.sqlite"))));
    TestReportBuilder builder(QStringLiteral("local.sqlite"));
    builder.addTable(QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("Id"));
    builder.field(builder.addBand(DetailBand, 20), QStringLiteral("T"), QStringLiteral("Name"));
    // The saved report is read back as bytes and piped to quill on standard input.
    const QByteArray report = readFile(saveReport(builder, QStringLiteral("relative.qlr")));
    QVERIFY(!report.isEmpty());
    const CliResult result = runQuill(
        {QStringLiteral("render"), QStringLiteral("-"), QStringLiteral("-o"), QStringLiteral("-"),
         QStringLiteral("--format"), QStringLiteral("txt"), QStringLiteral("--quiet")},
        report, workDir.path());
    QCOMPARE(result.errors, QString());
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.output, QByteArray("alpha\nbeta\ngamma\n"));

    // With no input, standard input is the null device, and "-" finds no report there.
    const CliResult empty
        = runQuill({QStringLiteral("render"), QStringLiteral("-"), QStringLiteral("-o"),
                    workDir.filePath(QStringLiteral("x.pdf"))});
    QCOMPARE(empty.exitCode, 2);
    QVERIFY2(empty.errors.contains(QStringLiteral("standard input holds no report file")),
             qPrintable(empty.errors));
}

void TestCli::pipelineToHead()
{
    QProcess shell;
    // Inside sh, $0 is the quill binary and $1 the report. Quoting them keeps paths with spaces
    // whole.
    shell.start(QStringLiteral("sh"),
                {QStringLiteral("-c"),
                 QStringLiteral("\"$0\" render \"$1\" -o - --format txt | head -3"),
                 QStringLiteral(QUILL_BINARY), elevenPageReport()});
    QVERIFY(shell.waitForFinished(120000));
    QCOMPARE(shell.exitCode(), 0);
    // head -3 keeps three lines, "1\n", "\f2\n" and "\f3\n", and each form feed opens a new page.
    // The status checked is the pipeline's, which is head's.
    QCOMPARE(shell.readAllStandardOutput(), QByteArray("1\n\f2\n\f3\n"));
}

void TestCli::pngPagesSortAndTheRunSaysWhatItWrote()
{
    const QString report = elevenPageReport();
    QTemporaryDir outputDir;
    const QString base = outputDir.filePath(QStringLiteral("page"));
    CliResult result = runQuill(
        {QStringLiteral("render"), report, QStringLiteral("-o"), base + QStringLiteral(".png")});
    QCOMPARE(result.exitCode, 0);
    QStringList expected;
    // arg(page, 2, 10, '0') pads to two digits, so page 1 becomes "01".
    for (int page = 1; page <= 11; ++page)
        expected.append(QStringLiteral("page-%1.png").arg(page, 2, 10, QChar(u'0')));
    // Sorted by name, page-10.png follows page-09.png only because of the padding.
    QCOMPARE(QDir(outputDir.path()).entryList(QDir::Files, QDir::Name), expected);
    // The summary names only the first and last files, joined by "...".
    QCOMPARE(result.errors,
             QStringLiteral("wrote 11 pages to %1-01.png ... %1-11.png\n").arg(base));

    // Pages 9 and 10 keep the width of the whole report's numbers.
    QTemporaryDir quietDir;
    // Only pages 9 and 10 are written, but the width of 2 comes from the report's 11 pages, so the
    // files are q-09.png and q-10.png.
    result = runQuill({QStringLiteral("render"), report, QStringLiteral("-o"),
                       quietDir.filePath(QStringLiteral("q.png")), QStringLiteral("--pages"),
                       QStringLiteral("9-10"), QStringLiteral("--quiet")});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.errors, QString());
    QCOMPARE(QDir(quietDir.path()).entryList(QDir::Files, QDir::Name),
             (QStringList{QStringLiteral("q-09.png"), QStringLiteral("q-10.png")}));
}

void TestCli::progressCoversBuildingAndWriting()
{
    QTemporaryDir outputDir;
    const CliResult result
        = runQuill({QStringLiteral("render"), elevenPageReport(), QStringLiteral("-o"),
                    outputDir.filePath(QStringLiteral("r.pdf")), QStringLiteral("--progress")});
    QCOMPARE(result.exitCode, 0);
    // Empty parts are skipped, so the trailing newline adds no empty line.
    const QStringList lines = result.errors.split(u'\n', Qt::SkipEmptyParts);
    // Each progress update rewrites one line after a carriage return, so all updates sit on the
    // first line.
    QCOMPARE(lines.size(), 2); // the progress line, then what was written
    // The text after the last carriage return is the final state of the progress line.
    const QString finalState = lines.first().section(u'\r', -1).trimmed();
    // Forty '#' characters make a full bar at 100 %.
    QCOMPARE(finalState,
             QStringLiteral("[%1] pages 11/11, writing PDF 100 %").arg(QString(40, u'#')));
    QVERIFY(lines.first().contains(QStringLiteral("pages 1, building ")));
    QVERIFY(lines.first().contains(QStringLiteral(", building 100 %")));
    // Pages are written while they are built: writing shows after the build, for the last
    // pages the writer still had.
    const qsizetype built = lines.first().indexOf(QStringLiteral(", building 100 %"));
    QVERIFY(lines.first().indexOf(QStringLiteral("pages 11/11, writing PDF ")) > built);
    QVERIFY(lines.last().startsWith(QStringLiteral("wrote 11 pages to ")));
}

// Something that is no report file is called that, with the reader's detail after it.
void TestCli::notAReportFile()
{
    // Plain text named README.md, passed to quill where a report is expected.
    const QString readme = m_dir.filePath(QStringLiteral("README.md"));
    QFile file(readme);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("# Notes\n\nThe binary form begins with TPF0; this is no report.\n");
    file.close();
    const CliResult result = runQuill({QStringLiteral("render"), readme, QStringLiteral("-o"),
                                       m_dir.filePath(QStringLiteral("readme.pdf"))});
    QCOMPARE(result.exitCode, 2);
    // The message names the file, then the reader's own reason in parentheses.
    QVERIFY2(result.errors.startsWith(
                 QStringLiteral("quill: %1 is not a report file (The ").arg(readme)),
             qPrintable(result.errors));
    QVERIFY(result.errors.contains(QStringLiteral("longer than the file")));
}

void TestCli::rendersJson()
{
    TestReportBuilder builder(m_data.path());
    builder.addTable(QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("Id"));
    TRepEdit *detail = builder.addBand(DetailBand, 20);
    // Only the Name field is placed in the detail band.
    builder.field(detail, QStringLiteral("T"), QStringLiteral("Name"), 0, 10);
    const QString report = saveReport(builder, QStringLiteral("list.qlr"));
    const QString output = m_dir.filePath(QStringLiteral("list.json"));
    const CliResult result = runQuill(
        {QStringLiteral("render"), report, QStringLiteral("-o"), output, QStringLiteral("-q")});
    QCOMPARE(result.exitCode, 0);
    // -q keeps standard error empty on a run that succeeds.
    QCOMPARE(result.errors, QString()); // a clean quiet run says nothing
    const QJsonObject root = readJson(output);
    QCOMPARE(root.value(u"pageCount").toInt(), 1);
    QCOMPARE(root.value(u"errorCode").toInt(), 0);
    const QJsonArray items
        = root.value(u"pages").toArray().at(0).toObject().value(u"items").toArray();
    // One item for each of the three rows of T.
    QCOMPARE(items.size(), 3);
    QCOMPARE(items.at(1).toObject().value(u"text").toString(), QStringLiteral("beta"));
    // Row two's text sits at top 20, the height of the detail band.
    QCOMPARE(items.at(1).toObject().value(u"top").toInt(), 20);
}

// A run that fails before its first page writes nothing, in no format and not to standard
// output: its pages would show none of the data. The cause is said once, with the dataset, the
// file and the driver's reason when a database did not open, and nothing that only follows from
// it (here the group header's field of the table that is not open).
void TestCli::failureBeforeTheFirstPageWritesNothing_data()
{
    // "missing file" and "not a database" point the report at a database file in the row's folder.
    // "no detail" leaves out the group header and detail band. "field" asks for a field that T
    // lacks.
    QTest::addColumn<QString>("kind"); // "missing file", "not a database", "no detail", "field"
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("message"); // the one line after "quill: nothing written: "
    const QString notADatabase = QStringLiteral("A table failed to open: OrderList: Cannot open "
                                                "SQLite file %1: file is not a database");
    // addRow puts the format into the row name. "-" means standard output, with --format txt.
    for (const char *format : {"pdf", "txt", "json", "png", "xlsx", "-"})
        QTest::addRow("not a database, %s", format)
            << QStringLiteral("not a database") << QString::fromLatin1(format) << notADatabase;
    QTest::newRow("missing file")
        << QStringLiteral("missing file") << QStringLiteral("json")
        << QStringLiteral("A table failed to open: OrderList: Cannot open SQLite file %1: the "
                          "file does not exist");
    QTest::newRow("no detail band") << QStringLiteral("no detail") << QStringLiteral("json")
                                    << QStringLiteral("No detail band was found");
    QTest::newRow("walk error without a code")
        << QStringLiteral("field") << QStringLiteral("json")
        << QStringLiteral("OrderList: Field 'Nope' not found");
}

void TestCli::failureBeforeTheFirstPageWritesNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, format);
    QFETCH(QString, message);
    QTemporaryDir folder;
    QString database = m_data.path();
    // For the two database kinds the path lies in the row's folder. In the missing file row,
    // nothing is ever created there.
    if (kind == u"missing file" || kind == u"not a database") {
        database = folder.filePath(QStringLiteral("orders.sqlite"));
        if (kind == u"not a database") {
            QFile file(database);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Text instead of an SQLite file, so the open fails with "file is not a database".
            file.write("# Notes\n\nThis is a README, not an SQLite database.\n");
        }
        // Only these kinds fill %1. The other messages contain none.
        message = message.arg(database);
    }
    TestReportBuilder builder(database);
    // OrderList is the report's only table, over T.
    builder.addTable(QStringLiteral("OrderList"), QStringLiteral("T"));
    builder.caption(builder.addBand(Header, 30), QStringLiteral("Title"));
    if (kind != u"no detail") {
        // The group header refers to table 0, OrderList, and its Name field. When the database
        // fails, the expected single line shows that this header's error is not reported on top of
        // the cause.
        TRepEdit *group = builder.addBand(GroupHeader, 20);
        group->Table = 0;
        group->Field = QStringLiteral("Name");
        builder.field(builder.addBand(DetailBand, 20), QStringLiteral("OrderList"),
                      kind == u"field" ? QStringLiteral("Nope") : QStringLiteral("Name"));
    }
    const QString report = saveReport(builder, QStringLiteral("broken.qlr"));
    const bool toStdout = format == u"-";
    const QString output = toStdout ? format : folder.filePath(QStringLiteral("broken.") + format);
    QStringList arguments{QStringLiteral("render"), report, QStringLiteral("-o"), output};
    // Standard output needs a format.
    if (toStdout)
        arguments << QStringLiteral("--format") << QStringLiteral("txt");

    const CliResult result = runQuill(arguments);
    // Status 1 marks a run that failed. Status 2 is kept for unusable arguments.
    QCOMPARE(result.exitCode, 1);
    // Compared exactly: one line, and no summary after it.
    QCOMPARE(result.errors, QStringLiteral("quill: nothing written: %1\n").arg(message));
    QCOMPARE(result.output, QByteArray());
    // Hidden files are listed too, so a temporary file left beside the output would show. The
    // database file this test made is removed from the list.
    QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    left.removeAll(QStringLiteral("orders.sqlite"));
    QCOMPARE(left, QStringList());
}

// A table that fails to open while the walk runs without it (a detail table): the pages are
// written, the run says once why the table is missing, and exits with 1.
void TestCli::tableFailingAfterTheMasterKeepsThePages()
{
    TestReportBuilder builder(m_data.path());
    builder.addTable(QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("Id"));
    // Sales is tied to T by Id over a table the database lacks, so it fails to open while T's rows
    // are walked.
    builder.addTable(QStringLiteral("Sales"), QStringLiteral("NoSuchTable"), QStringLiteral("Id"),
                     QStringLiteral("T"), QStringLiteral("Id"));
    TRepEdit *band = builder.addBand(DetailBand, 20);
    builder.field(band, QStringLiteral("T"), QStringLiteral("Name"));
    // A child band of the detail band shows Sales.Amount for each row of T.
    TRepEdit *child = builder.addBand(ChildBand, 20, band);
    builder.field(child, QStringLiteral("Sales"), QStringLiteral("Amount"));
    const QString report = saveReport(builder, QStringLiteral("nodetailtable.qlr"));
    const QString output = m_dir.filePath(QStringLiteral("nodetailtable.json"));

    const CliResult result
        = runQuill({QStringLiteral("render"), report, QStringLiteral("-o"), output});
    // The pages are written, yet the run still ends with status 1.
    QCOMPARE(result.exitCode, 1);
    const QString expected = QStringLiteral("A table failed to open: Sales: Table 'NoSuchTable' "
                                            "does not exist in SQLite file %1")
                                 .arg(m_data.path());
    // The reason comes first, on its own line, then the summary of what was written.
    QCOMPARE(result.errors,
             QStringLiteral("quill: %1\nwrote 1 page to %2\n").arg(expected, output));
    const QJsonObject root = readJson(output);
    // The JSON carries a non-zero errorCode, and the same message is its only entry in messages.
    QCOMPARE(root.value(u"errorCode").toInt(), 4);
    QCOMPARE(root.value(u"messages").toArray(), QJsonArray{expected});
    QStringList texts;
    for (const QJsonValue item :
         root.value(u"pages").toArray().at(0).toObject().value(u"items").toArray())
        texts << item.toObject().value(u"text").toString();
    // Only the master's names appear: the child band adds no text item for the table that did not
    // open.
    QCOMPARE(
        texts,
        (QStringList{QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")}));
}

void TestCli::queryDate_data()
{
    QTest::addColumn<QString>("option"); // empty: no --date
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected"); // the text written, or a part of the message
    // On and after the 4th of March, the rows sold on the 5th and 9th remain.
    const QString fromMarch4 = QStringLiteral("beta\ngamma\n");
    // No --date and no input (the null device) gives status 2.
    QTest::newRow("none at all") << QString() << QByteArray() << 2
                                 << QStringLiteral("needs a date: give it with --date");
    QTest::newRow("--date ISO") << QStringLiteral("2024-03-04") << QByteArray() << 0 << fromMarch4;
    QTest::newRow("--date short format")
        << QStringLiteral("3/4/2024") << QByteArray() << 0 << fromMarch4;
    QTest::newRow("piped ISO") << QString() << QByteArray("2024-03-04\n") << 0 << fromMarch4;
    QTest::newRow("piped short format, no newline")
        << QString() << QByteArray("3/4/2024") << 0 << fromMarch4;
    // The option's date, the 8th, keeps only gamma. The pipe's date, the 1st, would have kept all
    // three names.
    QTest::newRow("--date wins over the pipe")
        << QStringLiteral("2024-03-08") << QByteArray("2024-03-01\n") << 0
        << QStringLiteral("gamma\n");
    QTest::newRow("piped words") << QString() << QByteArray("next friday\n") << 2
                                 << QStringLiteral("\"next friday\", is no date");
    // A blank line counts as no date at all.
    QTest::newRow("piped blank line")
        << QString() << QByteArray("\n") << 2 << QStringLiteral("needs a date");
}

void TestCli::queryDate()
{
    QFETCH(QString, option);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);
    QStringList arguments{QStringLiteral("render"),   datedReport(),
                          QStringLiteral("-o"),       QStringLiteral("-"),
                          QStringLiteral("--format"), QStringLiteral("txt"),
                          QStringLiteral("-q")};
    if (!option.isEmpty())
        arguments << QStringLiteral("--date") << option;
    const CliResult result = runQuill(arguments, input);
    QCOMPARE(result.exitCode, exitCode);
    // A successful run is checked on its whole output, and a failed one on its message.
    if (exitCode == 0)
        QCOMPARE(QString::fromUtf8(result.output), expected);
    else
        QVERIFY2(result.errors.contains(expected), qPrintable(result.errors));
}

void TestCli::outputToAFullDevice_data()
{
    QTest::addColumn<QString>("format");
    for (const char *format : {"pdf", "txt", "json", "xlsx"})
        QTest::newRow(format) << QString::fromLatin1(format);
}

// A device is written directly: the full disk is reported, and nothing is created beside the
// device or renamed over it.
void TestCli::outputToAFullDevice()
{
    QFETCH(QString, format);
    // On /dev/full every write fails with "No space left on device".
    const QString device = QStringLiteral("/dev/full");
    const CliResult result = runQuill({QStringLiteral("render"), listReport(), QStringLiteral("-o"),
                                       device, QStringLiteral("--format"), format});
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.errors, QStringLiteral("quill: /dev/full: No space left on device\n"));
    const QFileInfo info(device);
    // The path still names the device, not a regular file put in its place.
    QVERIFY(info.exists() && !info.isFile());
    // The pattern catches hidden entries named after the device, such as a temporary file written
    // beside it.
    QCOMPARE(QDir(QStringLiteral("/dev"))
                 .entryList({QStringLiteral(".full*")}, QDir::AllEntries | QDir::Hidden),
             QStringList());
}

// The output's folder takes no file: the reason is given and nothing is left there. Permission
// bits do not stop root, so as root the folder is made read-only by a bind mount in a mount
// namespace of quill's own (the mount ends with the process).
void TestCli::outputFolderWithoutWritePermission()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QStringList wrapper;
    // Permission bits do not stop root, so root needs the namespace route.
    if (::geteuid() == 0) {
        QProcess probe;
        // unshare --mount true succeeds only where this process may make a mount namespace.
        // Otherwise the test is skipped instead of failing.
        probe.start(QStringLiteral("unshare"), {QStringLiteral("--mount"), QStringLiteral("true")});
        if (!probe.waitForFinished() || probe.exitStatus() != QProcess::NormalExit
            || probe.exitCode() != 0)
            QSKIP("running as root without the right to make a mount namespace");
        // Inside sh, $0 is the folder. runQuill adds the quill binary and its arguments after it,
        // and those become "$@". The folder is bind-mounted onto itself and remounted read-only.
        // exec then replaces sh with quill, so the status seen is quill's.
        wrapper = {QStringLiteral("unshare"),
                   QStringLiteral("--mount"),
                   QStringLiteral("sh"),
                   QStringLiteral("-c"),
                   QStringLiteral("mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\" "
                                  "&& exec \"$@\""),
                   folder.path()};
    } else {
        // Read and search only, with no write for the owner.
        QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    }
    const QString target = folder.filePath(QStringLiteral("out.pdf"));
    const CliResult result = runQuill(
        {QStringLiteral("render"), listReport(), QStringLiteral("-o"), target}, {}, {}, wrapper);
    // Write permission is restored before any check. A failing QCOMPARE returns at once, and
    // QTemporaryDir could not empty a folder it cannot write.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(result.exitCode, 1);
    // Root sees the read-only mount and other users see the permission bits, so either reason is
    // accepted. The path is escaped because it is placed inside a regular expression.
    QVERIFY2(QRegularExpression(QStringLiteral("^quill: %1: (Read-only file system|Permission "
                                               "denied)\n$")
                                    .arg(QRegularExpression::escape(target)))
                 .match(result.errors)
                 .hasMatch(),
             qPrintable(result.errors));
    // Hidden entries are listed too, so no temporary file may remain.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

void TestCli::outputCutShortLeavesNothing_data()
{
    QTest::addColumn<QString>("format");
    for (const char *format : {"pdf", "txt", "json", "xlsx", "png"})
        QTest::newRow(format) << QString::fromLatin1(format);
}

// A write that stops halfway (here a file size limit, as a full disk would) fails the run with
// the reason; the previous file under the output's name stays as it was and no temporary file
// is left.
void TestCli::outputCutShortLeavesNothing()
{
    QFETCH(QString, format);
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("out.") + format);
    // For PNG, the previous output is a first page file, out-1.png. Every other format overwrites
    // the target itself.
    const QString previous
        = format == u"png" ? folder.filePath(QStringLiteral("out-1.png")) : target;
    {
        QFile file(previous);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("previous");
    }
    const CliResult result
        = runQuill({QStringLiteral("render"), lineReport(QStringLiteral("Long")),
                    QStringLiteral("-o"), target},
                   {}, {}, {QStringLiteral("prlimit"), QStringLiteral("--fsize=4096")});
    QCOMPARE(result.exitCode, 1);
    // The libraries may say what failed on their own lines before quill's.
    const QString message = result.errors.trimmed().split(u'\n').constLast();
    // The file name in the message may vary, so only the folder's absolute path is required. Both
    // wordings of the cut are accepted.
    QVERIFY2(message.startsWith(QStringLiteral("quill: ") + QFileInfo(target).absolutePath())
                 && (message.contains(u"File too large") || message.contains(u"cut short")),
             qPrintable(result.errors));
    // The previous file is the only entry left, so no temporary file remains.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QFileInfo(previous).fileName()});
    QCOMPARE(readFile(previous), QByteArray("previous"));
}

// The PostgreSQL server stops (immediate shutdown) while quill walks a table of 200,000 rows:
// quill is held (SIGSTOP) as soon as its progress shows a second page, the server is stopped, and
// quill goes on. The run ends with the lost connection named, exit status 1 and no output file.
void TestCli::serverStoppedMidRunWritesNothing()
{
    PostgresServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // Two hundred thousand rows keep the walk running long enough to be stopped partway.
    QVERIFY2(server.createRowsTable(200000), qPrintable(server.errorString()));
    // ROWSPG is an alias name, resolved by the --alias given to quill below.
    TestReportBuilder builder(QStringLiteral("ROWSPG"));
    builder.addTable(QStringLiteral("Rows"), QStringLiteral("ROWS"), QStringLiteral("Id"));
    builder.field(builder.addBand(DetailBand, 20), QStringLiteral("Rows"), QStringLiteral("Line"));
    const QString report = saveReport(builder, QStringLiteral("rows.qlr"));
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("rows.json"));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The password reaches quill through the environment variable named in the alias location, not
    // on the command line.
    environment.insert(QStringLiteral("QUILL_ROWS_PGPASSWORD"), PostgresServer::password());
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setReadChannel(QProcess::StandardError); // the progress is read as it comes
    process.start(QStringLiteral(QUILL_BINARY),
                  {QStringLiteral("render"), report, QStringLiteral("-o"), target,
                   QStringLiteral("--progress"), QStringLiteral("--alias"),
                   QStringLiteral("ROWSPG=")
                       + server.aliasLocation(QStringLiteral("QUILL_ROWS_PGPASSWORD"))});
    QVERIFY(process.waitForStarted());
    QByteArray errors;
    // A second page means the walk is under way, well before its end.
    QVERIFY2(waitForSecondPage(process, &errors), errors.constData());
    ::kill(pid_t(process.processId()), SIGSTOP);
    server.stop();
    ::kill(pid_t(process.processId()), SIGCONT);
    QVERIFY(process.waitForFinished(120000));
    // Whatever quill wrote after resuming is added to the progress already read.
    errors += process.readAllStandardError();

    // A normal exit: quill handles the lost connection itself and is not killed by it.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    const QString text = QString::fromUtf8(errors);
    QVERIFY2(
        text.contains(QStringLiteral("quill: Rows on alias ROWSPG"))
            && text.contains(u"the connection to the database was lost")
            && text.contains(u"quill: nothing written: The connection to a database was lost\n"),
        qPrintable(text));
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

// A Date label with a Format makes the run print every later date in that format, and the
// spreadsheet outputs read the dates back in it: "01/03/2024" printed day first is the 1st of
// March, not the 3rd of January.
void TestCli::spreadsheetDatesAreThePrintedDates()
{
    TestReportBuilder builder(m_data.path());
    builder.addTable(QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("Id"));
    // A system Date label in the header, with the day-first format dd/mm/yyyy.
    builder.system(builder.addBand(Header, 20), QStringLiteral("Date"),
                   QStringLiteral("dd/mm/yyyy"), 0, 300);
    TRepEdit *detail = builder.addBand(DetailBand, 20);
    builder.field(detail, QStringLiteral("T"), QStringLiteral("Id"));
    builder.field(detail, QStringLiteral("T"), QStringLiteral("Sold"), 0, 150);
    const QString report = saveReport(builder, QStringLiteral("dayfirst.qlr"));
    const CliResult result = runQuill({QStringLiteral("render"), report, QStringLiteral("-q"),
                                       QStringLiteral("--format"), QStringLiteral("csv"),
                                       QStringLiteral("-o"), QStringLiteral("-")});
    QCOMPARE(result.exitCode, 0);
    const QByteArray csv = result.output;
    // Lines end in CRLF. Row 1's Sold is stored as 2024-03-01 and printed as 01/03/2024. It is
    // read back as the 1st of March and written in ISO form.
    QVERIFY2(csv.contains("1,2024-03-01\r\n"), csv.constData());
    QVERIFY2(csv.contains("2,2024-03-05\r\n"), csv.constData());
    QVERIFY2(csv.contains("3,2024-03-09\r\n"), csv.constData());
}

// The same report gives the same bytes in every run, whatever order the process's hash
// tables keep (one run has its seed fixed, the other a random one): outputs go into version
// control and caches.
void TestCli::everyRunWritesTheSameBytes_data()
{
    QTest::addColumn<QString>("format");
    for (const char *format : {"html", "csv", "json", "txt"})
        QTest::newRow(format) << QString::fromLatin1(format);
}

void TestCli::everyRunWritesTheSameBytes()
{
    QFETCH(QString, format);
    TestReportBuilder builder(m_data.path());
    builder.addTable(QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("Id"));
    TRepEdit *detail = builder.addBand(DetailBand, 20);
    // Twelve fields alternate Id (even columns) and Name (odd columns), with the last argument at
    // column * 50, from 0 to 550. Twelve fields give hash order room to show.
    for (int column = 0; column < 12; ++column)
        builder.field(detail, QStringLiteral("T"),
                      column % 2 ? QStringLiteral("Name") : QStringLiteral("Id"), 0, column * 50);
    const QString report = saveReport(builder, QStringLiteral("columns.qlr"));
    const QStringList arguments{QStringLiteral("render"),   report, QStringLiteral("-q"),
                                QStringLiteral("--format"), format, QStringLiteral("-o"),
                                QStringLiteral("-")};
    // env sets QT_HASH_SEED=0 for this run only. The other run inherits the test's environment.
    const CliResult seeded
        = runQuill(arguments, {}, {}, {QStringLiteral("env"), QStringLiteral("QT_HASH_SEED=0")});
    const CliResult random = runQuill(arguments);
    QCOMPARE(seeded.exitCode, 0);
    QCOMPARE(random.exitCode, 0);
    QVERIFY(!seeded.output.isEmpty());
    // Byte for byte: any dependence on hash order would change the output.
    QCOMPARE(random.output, seeded.output);
}

void TestCli::twoRunsAtOnceWriteTheSame_data()
{
    QTest::addColumn<bool>("postgres");
    QTest::newRow("SQLite file") << false;
    QTest::newRow("PostgreSQL database") << true;
}

// Two scheduled jobs render the same report over the same database at the same time: both
// complete, and their outputs are the same bytes.
void TestCli::twoRunsAtOnceWriteTheSame()
{
    QFETCH(bool, postgres);
    // Built for both rows but started only for PostgreSQL. The SQLite row uses the fixture's Long
    // table.
    PostgresServer server;
    QString database = m_data.path();
    QStringList aliasArguments;
    if (postgres) {
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QVERIFY2(server.execute({QStringLiteral("CREATE TABLE Long (Id INTEGER PRIMARY KEY, "
                                                "Line VARCHAR(100))"),
                                 QStringLiteral("INSERT INTO Long SELECT g, repeat(chr(97 + g % "
                                                "26), 60) FROM generate_series(1, 20000) g")}),
                 qPrintable(server.errorString()));
        // The report names the alias, and --alias maps it to the server's location.
        database = QStringLiteral("TWICEPG");
        aliasArguments = {QStringLiteral("--alias"),
                          QStringLiteral("TWICEPG=")
                              + server.aliasLocation(QStringLiteral("QUILL_TWICE_PGPASSWORD"))};
    }
    TestReportBuilder builder(database);
    builder.addTable(QStringLiteral("Long"), QStringLiteral("Long"), QStringLiteral("Id"));
    TRepEdit *detail = builder.addBand(DetailBand, 20);
    builder.field(detail, QStringLiteral("Long"), QStringLiteral("Id"));
    builder.field(detail, QStringLiteral("Long"), QStringLiteral("Line"), 0, 120);
    // A calculated item on each row, next to the two fields.
    builder.calculation(detail, QStringLiteral("|Id@0|*2"), 0, 500);
    const QString report = saveReport(builder, QStringLiteral("twice.qlr"));
    QTemporaryDir folder;

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUILL_TWICE_PGPASSWORD"), PostgresServer::password());
    // Both are started before either is waited on, so the two runs overlap.
    QProcess runs[2];
    for (int i = 0; i < 2; ++i) {
        runs[i].setProcessEnvironment(environment);
        runs[i].setStandardInputFile(QProcess::nullDevice());
        runs[i].start(QStringLiteral(QUILL_BINARY),
                      QStringList{QStringLiteral("render"), report, QStringLiteral("-q"),
                                  QStringLiteral("-o"),
                                  folder.filePath(QStringLiteral("run%1.json").arg(i))}
                          + aliasArguments);
    }
    for (QProcess &run : runs) {
        QVERIFY(run.waitForFinished(120000));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        // -q keeps a run that succeeds silent, so any message fails the row.
        QCOMPARE(run.readAllStandardError(), QByteArray());
        QCOMPARE(run.exitCode(), 0);
    }
    const QByteArray first = readFile(folder.filePath(QStringLiteral("run0.json")));
    const QJsonObject root = QJsonDocument::fromJson(first).object();
    // More than one page, so the runs overlap for more than an instant.
    QVERIFY(root.value(u"pageCount").toInt() > 1);
    QCOMPARE(root.value(u"errorCode").toInt(), 0);
    // The second run's file must equal the first byte for byte.
    QCOMPARE(readFile(folder.filePath(QStringLiteral("run1.json"))), first);
}

void TestCli::endedBySignalLeavesNothing_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("reportFromStdin");
    QTest::newRow("SIGTERM, PDF") << int(SIGTERM) << QStringLiteral("pdf") << false;
    QTest::newRow("SIGINT, JSON") << int(SIGINT) << QStringLiteral("json") << false;
    QTest::newRow("SIGHUP, text, report on stdin") << int(SIGHUP) << QStringLiteral("txt") << true;
}

// A scheduler's SIGTERM, a Ctrl+C or a closed terminal ends a run half way: the process ends by
// that signal as before, and neither the output's temporary file beside the target nor quill's
// own folders and files in the temporary folder are left behind.
void TestCli::endedBySignalLeavesNothing()
{
    QFETCH(int, signalNumber);
    QFETCH(QString, format);
    QFETCH(bool, reportFromStdin);
    const QString report = lineReport(QStringLiteral("Big"));
    QTemporaryDir folder;
    // Set as TMPDIR, so any temporary file or folder quill makes lands here and can be checked.
    QTemporaryDir temporaryFolder;
    const QString target = folder.filePath(QStringLiteral("big.") + format);

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.insert(QStringLiteral("TMPDIR"), temporaryFolder.path());
    process.setProcessEnvironment(environment);
    process.setReadChannel(QProcess::StandardError); // the progress is read as it comes
    // When the report comes from standard input, that channel stays a pipe, and the report is
    // written to it after start.
    if (!reportFromStdin)
        process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral(QUILL_BINARY),
                  {QStringLiteral("render"), reportFromStdin ? QStringLiteral("-") : report,
                   QStringLiteral("-o"), target, QStringLiteral("--progress")});
    QVERIFY(process.waitForStarted());
    if (reportFromStdin) {
        // Closing the channel marks the end of the report, so quill can start building.
        process.write(readFile(report));
        process.closeWriteChannel();
    }
    QByteArray errors;
    // The signal arrives in the middle of the run, after the second page has begun.
    QVERIFY2(waitForSecondPage(process, &errors), errors.constData());
    ::kill(pid_t(process.processId()), signalNumber);
    QVERIFY(process.waitForFinished(120000));

    // QProcess reports a process ended by a signal as CrashExit. quill ends by the signal, not
    // with an exit status.
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    // Both folders are listed with hidden entries, and the combined list must be empty.
    const QStringList left
        = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
        + QDir(temporaryFolder.path())
              .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QCOMPARE(left, QStringList());
}

void TestCli::closedPipeLeavesNothing_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("text, streamed") << QStringLiteral("txt");
    QTest::newRow("XLSX, copied from a temporary file") << QStringLiteral("xlsx");
}

// A reader that stops reading (`| head`) ends quill by SIGPIPE, as it does any other tool; the
// temporary folder is left as it was.
void TestCli::closedPipeLeavesNothing()
{
    QFETCH(QString, format);
    QTemporaryDir temporaryFolder;
    QProcess shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.insert(QStringLiteral("TMPDIR"), temporaryFolder.path());
    shell.setProcessEnvironment(environment);
    // bash is used for PIPESTATUS. head -c 100 exits after 100 bytes, and quill's next write into
    // the closed pipe brings SIGPIPE. echo prints quill's own status, not head's.
    shell.start(QStringLiteral("bash"),
                {QStringLiteral("-c"),
                 QStringLiteral("\"$0\" render \"$1\" -o - --format $2 | head -c 100 >/dev/null; "
                                "echo ${PIPESTATUS[0]}"),
                 QStringLiteral(QUILL_BINARY), lineReport(QStringLiteral("Big")), format});
    QVERIFY(shell.waitForFinished(120000));
    // bash reports a process ended by a signal as 128 plus the signal's number.
    QCOMPARE(shell.readAllStandardOutput().trimmed(), QByteArray::number(128 + SIGPIPE));
    // Hidden entries count too. The temporary folder must be as empty as it started.
    QCOMPARE(QDir(temporaryFolder.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

// Builds main(), which creates TestCli and runs initTestCase, then each slot with every row of its
// _data function.
QTEST_MAIN(TestCli)
#include "tst_cli.moc"
