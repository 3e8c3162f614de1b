// The example reports: the files kept in examples/ are what the generator writes, each one
// runs over the demo database without an error, prints the same over SQLite, PostgreSQL and
// MariaDB, exports a workbook a spreadsheet program reads, and comes out of our PDF writer as
// it comes out of the PDF engine Qt brings.
#include "../dataaccess/mariadbserver.h"
#include "../dataaccess/postgresserver.h"
#include "dataset.h"
#include "examplereports.h"
#include "excelexport.h"
#include "formatsettings.h"
#include "outputfile.h"
#include "pageexport.h"
#include "pdfpagewriter.h"
#include "pdfwords.h"
#include "printersettings.h"
#include "qtpdfpagewriter.h"
#include "recordinghost.h"
#include "registration.h"
#include "reportfile.h"
#include "session.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// The share of pixels of two images of one size that differ by more than a little in a channel.
double differingShare(const QImage &a, const QImage &b)
{
    // A size mismatch or a null first image counts as entirely different, giving 1.0.
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            // Alpha is ignored. Any colour channel differing by more than 16 counts the whole
            // pixel, so a 100 by 100 image with 20 such pixels gives 0.002.
            if (qAbs(p.red() - q.red()) > 16 || qAbs(p.green() - q.green()) > 16
                || qAbs(p.blue() - q.blue()) > 16)
                ++differing;
        }
    }
    // The multiplication is done in qint64, so very large images do not overflow int.
    return double(differing) / (qint64(a.width()) * a.height());
}

QByteArray readAll(const QString &fileName)
{
    QFile file(fileName);
    // Gives an empty array when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray unzipEntry(const QString &archive, const QString &entry)
{
    QProcess process;
    // Runs the system's unzip with -p, which writes the entry to standard output rather than to
    // disk.
    process.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, entry});
    // Waits at most 30 seconds. A timeout or a non-zero exit, such as a missing entry, gives an
    // empty array, and an XML reader over that finds no elements.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

// A workbook's first sheet as a reader sees it: every cell with its type, its value as text and
// its number format, the column widths, the frozen rows and the number of sheets.
struct Workbook {
    struct Cell {
        QString type; // "s" (a string, shared or inline) or "n" (a number, dates included)
        QString value; // the string, or the number as written
        QString format; // the number format's code, empty for General
        bool bold = false;
        bool italic = false;
    };
    // Counted from the occurrences of "<sheet " in workbook.xml.
    int sheets = 0;
    QHash<QString, Cell> cells; // by reference, "B6"
    int columns = 0;
    // Stays empty when the sheet has no frozen pane.
    QString frozenRows; // ySplit of a frozen pane

    // Reads shared strings first, then styles, then the first sheet. Both the styles and the sheet
    // need what the earlier steps collected.
    static Workbook read(const QString &fileName)
    {
        Workbook book;
        book.sheets = int(unzipEntry(fileName, QStringLiteral("xl/workbook.xml"))
                              .count(QByteArrayLiteral("<sheet ")));
        QStringList strings;
        QXmlStreamReader sst(unzipEntry(fileName, QStringLiteral("xl/sharedStrings.xml")));
        // Takes every t element in document order, so the position in strings matches the shared
        // string index a cell's v refers to. The readNext branch steps over end elements until the
        // end of the data.
        while (sst.readNextStartElement() || !sst.atEnd()) {
            if (sst.isStartElement() && sst.name() == u"t")
                strings.append(sst.readElementText());
            else if (!sst.isStartElement())
                sst.readNext();
        }
        QHash<int, QString> formatCodes;
        struct Style {
            int numFmt;
            int font;
        };
        QList<Style> styles;
        QList<std::pair<bool, bool>> fonts;
        QXmlStreamReader xml(unzipEntry(fileName, QStringLiteral("xl/styles.xml")));
        bool inCellXfs = false;
        bool inFonts = false;
        // Builds the lookups a cell's s attribute goes through: the xf index gives a numFmtId and
        // a fontId, and these give a format code and a bold/italic pair.
        while (!xml.atEnd()) {
            xml.readNext();
            const auto name = xml.name();
            // Only formats declared with a numFmt element get a code. Any other id looks up as an
            // empty string.
            if (xml.isStartElement() && name == u"numFmt")
                formatCodes.insert(
                    xml.attributes().value(QLatin1StringView("numFmtId")).toInt(),
                    xml.attributes().value(QLatin1StringView("formatCode")).toString());
            else if (name == u"cellXfs")
                inCellXfs = xml.isStartElement();
            else if (name == u"fonts")
                inFonts = xml.isStartElement();
            else if (inFonts && xml.isStartElement() && name == u"font")
                fonts.append({false, false});
            else if (inFonts && xml.isStartElement() && name == u"b")
                fonts.last().first = true;
            else if (inFonts && xml.isStartElement() && name == u"i")
                fonts.last().second = true;
            else if (inCellXfs && xml.isStartElement() && name == u"xf")
                styles.append({xml.attributes().value(QLatin1StringView("numFmtId")).toInt(),
                               xml.attributes().value(QLatin1StringView("fontId")).toInt()});
        }
        QXmlStreamReader sheet(unzipEntry(fileName, QStringLiteral("xl/worksheets/sheet1.xml")));
        QString reference;
        Cell cell;
        while (!sheet.atEnd()) {
            sheet.readNext();
            if (!sheet.isStartElement())
                continue;
            const QXmlStreamAttributes attributes = sheet.attributes();
            // Each col element counts as one column of width information.
            if (sheet.name() == u"col") {
                ++book.columns;
            } else if (sheet.name() == u"pane"
                       && attributes.value(QLatin1StringView("state")) == u"frozen") {
                book.frozenRows = attributes.value(QLatin1StringView("ySplit")).toString();
            } else if (sheet.name() == u"c") {
                reference = attributes.value(QLatin1StringView("r")).toString();
                cell = Cell();
                // A cell without a t attribute is a number.
                cell.type = attributes.hasAttribute(QLatin1StringView("t"))
                    ? attributes.value(QLatin1StringView("t")).toString()
                    : QStringLiteral("n");
                // A workbook written row by row keeps its strings in their cells.
                if (cell.type == u"inlineStr")
                    cell.type = QStringLiteral("s");
                // A missing s attribute reads as 0, the first xf. An index beyond the list falls
                // back to numFmt 0 and font 0.
                const Style style
                    = styles.value(attributes.value(QLatin1StringView("s")).toInt(), Style{0, 0});
                cell.format = formatCodes.value(style.numFmt);
                cell.bold = fonts.value(style.font).first;
                cell.italic = fonts.value(style.font).second;
            } else if (sheet.name() == u"t") { // an inline string
                // The inline string's text becomes the value, and the cell is stored under its
                // reference.
                cell.value = sheet.readElementText();
                book.cells.insert(reference, cell);
            } else if (sheet.name() == u"v") {
                const QString value = sheet.readElementText();
                // For a shared string, v holds an index into strings; otherwise v holds the value
                // as written.
                cell.value = cell.type == u"s" ? strings.value(value.toInt()) : value;
                book.cells.insert(reference, cell);
            }
        }
        return book;
    }
};

} // namespace

class TestExamples : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void keptFilesAreUpToDate_data();
    void keptFilesAreUpToDate();
    // One row per example name, as for the kept files.
    void runsOverTheDemoDatabase_data() { keptFilesAreUpToDate_data(); }
    void runsOverTheDemoDatabase();
    void showcasePicturesFromPostgres();
    void printsAlikeOnEveryEngine();
    void workbookReadsBackCellByCell_data();
    void workbookReadsBackCellByCell();
    void pdfAsQtWritesIt_data() { keptFilesAreUpToDate_data(); }
    void pdfAsQtWritesIt();

private:
    // Runs an example; its datasets read `database` (empty: demo.sqlite beside it). Page 1 as an
    // image; the picture items of database picture labels are counted in *pictures.
    // Loads an example, points its tables at `database` (empty: as stored) and runs it;
    // nullptr when it does not load or run cleanly.
    std::unique_ptr<TReportEditor> runExample(const QString &name, const QString &database,
                                              RecordingHost &host);
    // Returns a null image if the run or the PNG export fails; *pictures is set only after the run
    // succeeds.
    QImage firstPage(const QString &name, const QString &database, int *pictures);
    // The lines an example prints over `database` (empty: demo.sqlite); empty on a failure.
    QStringList printedLines(const QString &name, const QString &database);
    template <typename Server> void loadDemoData(Server &server, const QString &engine);
    // The statements that load the demo database into a server of `engine`.
    QStringList demoDataStatements(const QString &engine);

    // Holds demo.sqlite made in initTestCase and every file the tests write. It lives as long as
    // the test object, so data rows can reuse what earlier rows wrote.
    QTemporaryDir m_dir;
};

// A python script generates the demo database into the temporary folder. It may take up to two
// minutes, and on failure its standard error becomes the message.
void TestExamples::initTestCase()
{
    registerReportClasses();
    QVERIFY(m_dir.isValid());
    QProcess generator;
    generator.start(QStringLiteral("python3"),
                    {QStringLiteral(EXAMPLES_DIR "/make_demo_db.py"),
                     m_dir.filePath(QStringLiteral("demo.sqlite"))});
    QVERIFY(generator.waitForFinished(120000));
    QVERIFY2(generator.exitCode() == 0, generator.readAllStandardError().constData());
}

void TestExamples::keptFilesAreUpToDate_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : ExampleReports::names())
        QTest::newRow(qPrintable(name)) << name;
}

void TestExamples::keptFilesAreUpToDate()
{
    QFETCH(QString, name);
    std::unique_ptr<TReportEditor> report = ExampleReports::build(name);
    // Saved with default printer settings and then compared byte for byte with the file kept in
    // examples/.
    const QString written = m_dir.filePath(name + QStringLiteral(".qlr"));
    QCOMPARE(ReportFile::Save(*report, written, PrinterSettingsRecord()).code, Errors::erNone);
    const QString kept = QStringLiteral(EXAMPLES_DIR "/") + name + QStringLiteral(".qlr");
    QVERIFY2(readAll(written) == readAll(kept),
             "examples/ is out of date: run build/bin/make_examples examples");
}

void TestExamples::runsOverTheDemoDatabase()
{
    QFETCH(QString, name);
    const QString fileName = QStringLiteral(EXAMPLES_DIR "/") + name + QStringLiteral(".qlr");
    ReportFileResult loaded = ReportFile::LoadForPreview(fileName, nullptr);
    std::unique_ptr<TReportEditor> report = std::move(loaded.report);
    QCOMPARE(loaded.code, Errors::erNone);
    // The report names "demo.sqlite": resolve it in the temporary folder.
    TSession::instance().setReportDirectory(m_dir.path());
    RecordingHost host;
    QCOMPARE(host.runReport(*report), RunResult::Built);
    QCOMPARE(host.run.errorCode(), Errors::erNone);
    QCOMPARE(host.messages, QStringList());
    QVERIFY(host.run.pageCount() >= 1);
    const QString text = PageExport::pagesText(host.run.pages());
    // The exported text of the pages must contain "Page".
    QVERIFY(text.contains(QStringLiteral("Page")));
}

std::unique_ptr<TReportEditor>
TestExamples::runExample(const QString &name, const QString &database, RecordingHost &host)
{
    ReportFileResult loaded = ReportFile::LoadForPreview(
        QStringLiteral(EXAMPLES_DIR "/") + name + QStringLiteral(".qlr"), nullptr);
    std::unique_ptr<TReportEditor> report = std::move(loaded.report);
    if (!report)
        return nullptr;
    TSession::instance().setReportDirectory(m_dir.path());
    // An empty database keeps each table's stored database name. Otherwise every table is pointed
    // at the given name, such as an alias.
    if (!database.isEmpty()) {
        for (int i = 0; i < report->FTables.Count(); ++i)
            report->FTables.Objects(i)->SetDatabaseName(database);
    }
    // A build that produced any message counts as a failure. The example, the database and the
    // messages are logged, and nullptr is returned.
    if (host.runReport(*report) != RunResult::Built || !host.messages.isEmpty()) {
        qWarning() << name << database << host.messages;
        return nullptr;
    }
    return report;
}

QImage TestExamples::firstPage(const QString &name, const QString &database, int *pictures)
{
    RecordingHost host;
    const std::unique_ptr<TReportEditor> report = runExample(name, database, host);
    if (!report)
        return {};
    *pictures = 0;
    // Counts the picture items on the first page that actually hold an image.
    const TStore &items = host.run.pages().items(0);
    for (int i = 0; i < items.count(); ++i) {
        if (items.isPicture(i) && !items.picture(i).isNull())
            ++*pictures;
    }
    QStringList written;
    QString error;
    // The "-lite" and "-pg" suffixes keep the two runs' PNG files from overwriting each other.
    const QString base = m_dir.filePath(
        name + (database.isEmpty() ? QStringLiteral("-lite") : QStringLiteral("-pg")));
    if (!PageExport::writePngs(base, *report, host.run.pages(), PageRange{0, 0}, 96, &written,
                               &error))
        return {};
    // If no file was written, value(0) is an empty name and the image is null.
    return QImage(written.value(0));
}

// The showcase over PostgreSQL, its part pictures in a bytea column, prints what it prints over
// SQLite: the same pictures, the same page.
void TestExamples::showcasePicturesFromPostgres()
{
    PostgresServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    {
        // The admin connection lives in its own block, so its QSqlDatabase handle is gone before
        // removeDatabase. Qt expects no open handles when a connection is removed.
        QSqlDatabase admin
            = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("examples-admin"));
        // This connection goes through the server's socket directory; the copy below uses TCP on
        // 127.0.0.1.
        admin.setHostName(server.socketDir());
        admin.setPort(server.port());
        admin.setDatabaseName(QStringLiteral("postgres"));
        admin.setUserName(PostgresServer::userName());
        admin.setPassword(PostgresServer::password());
        QVERIFY2(admin.open(), qPrintable(admin.lastError().text()));
        QSqlQuery create(admin);
        QVERIFY2(create.exec(QStringLiteral("CREATE DATABASE demo")),
                 qPrintable(create.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("examples-admin"));
    {
        QSqlDatabase lite
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("examples-lite"));
        lite.setDatabaseName(m_dir.filePath(QStringLiteral("demo.sqlite")));
        QVERIFY(lite.open());
        QSqlDatabase pg
            = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("examples-pg"));
        pg.setHostName(QStringLiteral("127.0.0.1"));
        pg.setPort(server.port());
        pg.setDatabaseName(QStringLiteral("demo"));
        pg.setUserName(PostgresServer::userName());
        pg.setPassword(PostgresServer::password());
        QVERIFY2(pg.open(), qPrintable(pg.lastError().text()));
        QSqlQuery create(pg);
        QVERIFY2(create.exec(QStringLiteral(
                     "CREATE TABLE PARTS(PartNo INTEGER PRIMARY KEY, VendorNo INTEGER, "
                     "Description VARCHAR(40), OnHand INTEGER, OnOrder INTEGER, "
                     "Cost NUMERIC(12,2), ListPrice NUMERIC(12,2), Picture BYTEA)")),
                 qPrintable(create.lastError().text()));
        // Copies every PARTS row from the SQLite file, binding its eight columns in the order of
        // the CREATE TABLE above, pictures included.
        QSqlQuery read(QStringLiteral("SELECT * FROM PARTS"), lite);
        QSqlQuery insert(pg);
        QVERIFY(
            insert.prepare(QStringLiteral("INSERT INTO PARTS VALUES (?, ?, ?, ?, ?, ?, ?, ?)")));
        while (read.next()) {
            for (int column = 0; column < 8; ++column)
                insert.addBindValue(read.value(column));
            QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("examples-lite"));
    QSqlDatabase::removeDatabase(QStringLiteral("examples-pg"));
    // The alias names the environment variable, not the password, and the variable is set here
    // before the alias is used.
    qputenv("QUILL_EXAMPLES_PGPASSWORD", PostgresServer::password().toUtf8());
    TSession::instance().defineAlias(
        QStringLiteral("DEMOPG"),
        QStringLiteral("postgres:host=127.0.0.1;port=%1;dbname=demo;user=%2;"
                       "passwordEnv=QUILL_EXAMPLES_PGPASSWORD")
            .arg(server.port())
            .arg(PostgresServer::userName()));

    int litePictures = 0;
    int pgPictures = 0;
    const QImage lite = firstPage(QStringLiteral("showcase"), QString(), &litePictures);
    const QImage pg = firstPage(QStringLiteral("showcase"), QStringLiteral("DEMOPG"), &pgPictures);
    // Closes the session's connections before the checks, so they are closed even when a check
    // below ends the test early.
    TSession::instance().CloseDatabases();
    QVERIFY(!lite.isNull());
    QVERIFY(!pg.isNull());
    QVERIFY(litePictures > 5); // the header's own picture and the parts' pictures
    QCOMPARE(pgPictures, litePictures);
    // Money printed from NUMERIC(12,2) and from SQLite's MONEY may round a last digit
    // differently; pictures are a large share of the page.
    const double share = differingShare(lite, pg);
    // Fewer than 0.2 percent of the pixels may differ beyond the tolerance.
    QVERIFY2(share < 0.002, qPrintable(QString::number(share)));
}

QStringList TestExamples::printedLines(const QString &name, const QString &database)
{
    RecordingHost host;
    // A failed run gives an empty list, which cannot match the lines of a successful one.
    if (!runExample(name, database, host))
        return {};
    return PageExport::pagesText(host.run.pages()).split(u'\n');
}

QStringList TestExamples::demoDataStatements(const QString &engine)
{
    QProcess script;
    // The script reads demo.sqlite and prints SQL for the named engine.
    script.start(
        QStringLiteral("python3"),
        {QStringLiteral(DEMO_DATA_SQL), m_dir.filePath(QStringLiteral("demo.sqlite")), engine});
    if (!script.waitForFinished(120000) || script.exitCode() != 0) {
        qWarning() << script.readAllStandardError();
        return {};
    }
    QStringList statements;
    // Only lines ending in ';' are taken, with the semicolon dropped; all other output lines are
    // skipped.
    for (const QString &line : QString::fromUtf8(script.readAllStandardOutput()).split(u'\n')) {
        if (line.endsWith(u';'))
            statements << line.chopped(1);
    }
    return statements;
}

// The demo database's rows into a database "demo" of a started test server.
template <typename Server> void TestExamples::loadDemoData(Server &server, const QString &engine)
{
    // The QVERIFY checks here return only from this helper, which is why the caller checks
    // currentTestFailed after each call.
    const QStringList statements = demoDataStatements(engine);
    QVERIFY(statements.size() > 10);
    QVERIFY2(server.execute({QStringLiteral("CREATE DATABASE demo")}),
             qPrintable(server.errorString()));
    QVERIFY2(server.execute(statements, QStringLiteral("demo")), qPrintable(server.errorString()));
}

// Every example prints the same text over SQLite, PostgreSQL and MariaDB, the servers holding
// the demo database's rows: the same rows in the same order, the same sums and formats.
void TestExamples::printsAlikeOnEveryEngine()
{
    PostgresServer postgres;
    QVERIFY2(postgres.start(), qPrintable(postgres.errorString()));
    loadDemoData(postgres, QStringLiteral("postgres"));
    // Stops the test if loading into PostgreSQL failed inside loadDemoData.
    if (QTest::currentTestFailed())
        return;
    MariaDbServer mariaDb;
    QVERIFY2(mariaDb.start(), qPrintable(mariaDb.errorString()));
    loadDemoData(mariaDb, QStringLiteral("mariadb"));
    if (QTest::currentTestFailed())
        return;
    qputenv("QUILL_ALIKE_PGPASSWORD", PostgresServer::password().toUtf8());
    qputenv("QUILL_ALIKE_MARIAPASSWORD", MariaDbServer::password().toUtf8());
    // The passwords travel through environment variables named in each alias location, and the
    // aliases point at the database "demo" loaded above.
    TSession::instance().defineAlias(
        QStringLiteral("ALIKEPG"),
        postgres.aliasLocation(QStringLiteral("QUILL_ALIKE_PGPASSWORD"), QStringLiteral("demo")));
    TSession::instance().defineAlias(
        QStringLiteral("ALIKEMARIA"),
        mariaDb.aliasLocation(QStringLiteral("QUILL_ALIKE_MARIAPASSWORD"), QStringLiteral("demo")));

    for (const QString &name : ExampleReports::names()) {
        const QStringList lite = printedLines(name, QString());
        // Each example must print more than 20 lines over SQLite before the other two engines are
        // compared with it line by line.
        QVERIFY2(lite.size() > 20, qPrintable(name));
        QCOMPARE(printedLines(name, QStringLiteral("ALIKEPG")), lite);
        QCOMPARE(printedLines(name, QStringLiteral("ALIKEMARIA")), lite);
    }
    // Closes the connections and removes both aliases once every example has been compared.
    TSession::instance().CloseDatabases();
    TSession::instance().removeAlias(QStringLiteral("ALIKEPG"));
    TSession::instance().removeAlias(QStringLiteral("ALIKEMARIA"));
}

// The examples exported to XLSX, read back as a spreadsheet program reads them. The demo data
// come from a fixed seed, so the cells are known.
void TestExamples::workbookReadsBackCellByCell_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("frozenRows");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("value"); // a regular expression
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("style"); // "b", "i", "bi" or ""
    const auto row
        = [](const char *tag, const char *name, int columns, const char *frozen, const char *cell,
             const char *type, const char *value, const char *format, const char *style) {
              // Packs the Latin-1 arguments into one data row. The value is read as UTF-8 because
              // it is a regular expression.
              QTest::newRow(tag) << QString::fromLatin1(name) << columns
                                 << QString::fromLatin1(frozen) << QString::fromLatin1(cell)
                                 << QString::fromLatin1(type) << QString::fromUtf8(value)
                                 << QString::fromLatin1(format) << QString::fromLatin1(style);
          };
    row("showcase title", "showcase", 5, "4", "B1", "s", "^Parts Showcase$", "", "bi");
    // Date and time are stored as a number: five digits, a point and a fraction.
    row("showcase date and time", "showcase", 5, "4", "B2", "n", "^\\d{5}\\.\\d+$",
        "m/d/yyyy h:mm:ss AM/PM", "");
    row("showcase column title", "showcase", 5, "4", "D4", "s", "^List price$", "", "b");
    row("showcase vendor", "showcase", 5, "4", "A5", "s", "^Vendor 2014$", "", "b");
    row("showcase part number", "showcase", 5, "4", "A6", "n", "^975$", "", "");
    row("showcase description", "showcase", 5, "4", "B6", "s", "^Standard Regulator$", "", "");
    row("showcase on hand", "showcase", 5, "4", "C6", "n", "^387$", "", "");
    row("showcase list price", "showcase", 5, "4", "D6", "n", "^503\\.82$", "#,##0.00", "");
    row("showcase offer", "showcase", 5, "4", "E6", "n", "^453\\.44$", "#,##0.00", "b");
    row("showcase stock value", "showcase", 5, "4", "D49", "n", "^2099609\\.85$", "#,##0.00", "");
    // The footer text "Page 3" appears once, at E50.
    row("showcase page footer, once", "showcase", 5, "4", "E50", "s", "^Page 3$", "", "");
    row("invoices title", "invoices", 7, "1", "A1", "s", "^Customer Invoices$", "", "b");
    row("invoices customer", "invoices", 7, "1", "A2", "n", "^1221$", "", "b");
    row("invoices company", "invoices", 7, "1", "C2", "s", "^Sea Breeze Dive Shop$", "", "b");
    row("invoices order title", "invoices", 7, "1", "B3", "s", "^Order$", "", "i");
    row("invoices order", "invoices", 7, "1", "B4", "n", "^1123$", "", "");
    row("invoices sale date", "invoices", 7, "1", "D4", "n", "^34577$", "m/d/yyyy", "");
    row("invoices ship via", "invoices", 7, "1", "E4", "s", "^US Mail$", "", "");
    row("invoices amount paid", "invoices", 7, "1", "G4", "n", "^413\\.31$", "#,##0.00", "");
    // A caption goes into the column its left edge lies in, here the amounts'.
    row("invoices amount title", "invoices", 7, "1", "G3", "s", "^Amount paid$", "", "i");
    row("invoices customer total", "invoices", 7, "1", "F8", "n", "^22219\\.58$", "#,##0.00", "b");
}

void TestExamples::workbookReadsBackCellByCell()
{
    QFETCH(QString, name);
    QFETCH(int, columns);
    QFETCH(QString, frozenRows);
    QFETCH(QString, cell);
    QFETCH(QString, type);
    QFETCH(QString, value);
    QFETCH(QString, format);
    QFETCH(QString, style);
    // Each example's workbook is written on the first data row that needs it. Later rows for the
    // same example read the same file back from the temporary folder.
    const QString fileName = m_dir.filePath(name + QStringLiteral(".xlsx"));
    if (!QFile::exists(fileName)) {
        ReportFileResult loaded = ReportFile::LoadForPreview(
            QStringLiteral(EXAMPLES_DIR "/") + name + QStringLiteral(".qlr"), nullptr);
        std::unique_ptr<TReportEditor> report = std::move(loaded.report);
        QVERIFY(report);
        TSession::instance().setReportDirectory(m_dir.path());
        // The default formats, not those the reports before this one left behind.
        FormatSettingsGuard formats;
        FormatSettings::setCurrent(FormatSettings());
        RecordingHost host;
        QCOMPARE(host.runReport(*report), RunResult::Built);
        QString error;
        QVERIFY2(ExcelExport::write(fileName, *report, host.run.pages(), PageRange{}, &error),
                 qPrintable(error));
    }
    const Workbook book = Workbook::read(fileName);
    QCOMPARE(book.sheets, 1);
    QCOMPARE(book.columns, columns);
    QCOMPARE(book.frozenRows, frozenRows);
    QVERIFY2(book.cells.contains(cell), qPrintable(cell));
    const Workbook::Cell &read = book.cells.value(cell);
    QCOMPARE(read.type, type);
    // The value column holds a regular expression and is matched, not compared, so
    // "^\\d{5}\\.\\d+$" accepts any date-time serial.
    QVERIFY2(QRegularExpression(value).match(read.value).hasMatch(), qPrintable(read.value));
    QCOMPARE(read.format, format);
    // Builds "b", "i", "bi" or "" from the cell's flags, so it compares with the style column.
    QCOMPARE(QString::fromLatin1(read.bold ? "b" : "")
                 + QString::fromLatin1(read.italic ? "i" : ""),
             style);
}

// Our PDF writer puts every word where QPdfWriter puts it, to a hundredth of a point, embeds
// subsets of its fonts with their characters, writes a file qpdf finds nothing wrong with, and
// a file no larger than QPdfWriter's by more than a tenth.
void TestExamples::pdfAsQtWritesIt()
{
    QFETCH(QString, name);
    RecordingHost host;
    const std::unique_ptr<TReportEditor> report = runExample(name, QString(), host);
    QVERIFY(report);
    const PageStore &pages = host.run.pages();
    const RunOutcome outcome{pages.pageCount(), 0, {}};
    const QString ours = m_dir.filePath(name + QStringLiteral("-quill.pdf"));
    const QString qts = m_dir.filePath(name + QStringLiteral("-qt.pdf"));
    QString error;
    // Both writers get the same pages, default printer settings and name, so any difference in the
    // files comes from the writers themselves.
    PdfPageWriter quillWriter(std::make_unique<OutputFile>(ours), *report, PrinterSettingsRecord(),
                              {}, name);
    QVERIFY2(PageExport::writePages(quillWriter, pages, {}, outcome, &error), qPrintable(error));
    QtPdfPageWriter qtWriter(std::make_unique<OutputFile>(qts), *report, PrinterSettingsRecord(),
                             {}, name);
    QVERIFY2(PageExport::writePages(qtWriter, pages, {}, outcome, &error), qPrintable(error));

    const QList<PdfWord> expected = pdfWords(qts);
    const QList<PdfWord> written = pdfWords(ours);
    QVERIFY(expected.size() > 100);
    // Every word must match the one QPdfWriter wrote to within 0.01 in position.
    compareWords(written, expected, 0.01);

    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {ours});
    QVERIFY(fonts.waitForFinished(60000));
    const QStringList lines
        = QString::fromUtf8(fonts.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).mid(2);
    QVERIFY(!lines.isEmpty());
    static const QRegularExpression embeddedSubset(
        QStringLiteral("^[A-Z]{6}\\+\\S+\\s+CID TrueType\\s+Identity-H\\s+yes yes yes "));
    for (const QString &line : lines)
        QVERIFY2(embeddedSubset.match(line).hasMatch(), qPrintable(line));

    QProcess check;
    check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), ours});
    QVERIFY(check.waitForFinished(60000));
    // qpdf --check must exit with 0; its output is shown otherwise.
    QVERIFY2(check.exitCode() == 0, check.readAllStandardOutput().constData());

    // Our file may be at most 1.1 times the size of QPdfWriter's; both sizes are shown on failure.
    QVERIFY2(QFileInfo(ours).size() <= QFileInfo(qts).size() * 1.1,
             qPrintable(QStringLiteral("%1 bytes, QPdfWriter's %2")
                            .arg(QFileInfo(ours).size())
                            .arg(QFileInfo(qts).size())));
}

QTEST_MAIN(TestExamples)
#include "tst_examples.moc"
