// How a DatabaseName finds its database: aliases (run time, aliases files in the report's
// folder, the working directory and the configuration folder), SQLite paths, and the refusal
// of passwords in clear text. Also the declared-type mapping and the parameter scanner, which
// need no server.
#include "databaseerror.h"
#include "fieldtypemapping.h"
#include "session.h"
#include "sqlparameterscanner.h"
#include "valueconversion.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestSession : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void resolve_data();
    void resolve();
    void refusedAliases_data();
    void refusedAliases();
    void aliasNames();
    void documentedAliasesFile();
    void sqliteDeclaredTypes_data();
    void sqliteDeclaredTypes();
    void storedDates_data();
    void storedDates();
    void parameters_data();
    void parameters();
    void sortOnlyOrderBy_data();
    void sortOnlyOrderBy();

private:
    void writeFile(const QString &path, const QByteArray &text);

    QTemporaryDir m_dir;
    QString m_reportDir;
    QString m_workDir;
    QString m_configFile;
    QString m_startDir;
};

void TestSession::writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

void TestSession::initTestCase()
{
    // Test mode sends every QStandardPaths location to a throw-away test folder, so the
    // configuration aliases file written below never touches the user's own configuration.
    QStandardPaths::setTestModeEnabled(true);
    m_startDir = QDir::currentPath();
    m_reportDir = m_dir.filePath(QStringLiteral("reports"));
    m_workDir = m_dir.filePath(QStringLiteral("work"));
    QDir().mkpath(m_reportDir);
    QDir().mkpath(m_workDir);
    // Relative names are looked up in the working directory, so it is moved to the work folder
    // before any file is written or resolved.
    QDir::setCurrent(m_workDir);
    // The report folder's aliases file: keys may have blanks around the equals sign, a line
    // starting with a semicolon is a comment, and relative paths such as data/demo.sqlite are
    // taken from this file's folder.
    writeFile(m_reportDir + QStringLiteral("/quill-aliases.ini"),
              "; aliases next to the report\n"
              "[DEMO]\n"
              "driver = sqlite\n"
              "database = data/demo.sqlite\n"
              "\n"
              "[Sales]\n"
              "driver=postgres\n"
              "host=db.example.com\n"
              "port=5433\n"
              "dbname=sales\n"
              "user=reporter\n"
              "passwordEnv=SALES_PASSWORD\n"
              "sslmode=require\n"
              "\n"
              "[Shop]\n"
              "driver = mariadb\n"
              "socket = /run/mysqld/mysqld.sock\n"
              "dbname = shop\n"
              "optionFile = conf/client.cnf\n");
    // The working directory's file: its lower-case demo is hidden by the report folder's DEMO, and
    // CLEAR, CLEARMARIA and ODD exist only to be refused by refusedAliases.
    writeFile(m_workDir + QStringLiteral("/quill-aliases.ini"),
              "[demo]\ndriver=sqlite\ndatabase=shadowed.sqlite\n"
              "[WORK]\ndriver=sqlite\ndatabase=work.sqlite\n"
              "[CLEAR]\ndriver=postgres\ndbname=x\npassword=hunter2\n"
              "[CLEARMARIA]\ndriver=mysql\ndbname=x\npassword=hunter2\n"
              "[ODD]\ndriver=oracle\ndatabase=x\n");
    // The third place searched, after the report folder and the working directory: the aliases
    // file under the generic configuration location.
    m_configFile = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/QuillReports/quill-aliases.ini");
    writeFile(m_configFile, "[HOME]\ndriver=sqlite\ndatabase=home.sqlite\n");
    // Both SQLite files are empty; a name that is not an alias only has to exist as a file to be
    // accepted.
    writeFile(m_reportDir + QStringLiteral("/beside.sqlite"), "");
    writeFile(m_workDir + QStringLiteral("/here.sqlite"), "");
    Session.setReportDirectory(m_reportDir);
}

// Runs after every test function: documentedAliasesFile moves the report directory elsewhere, and
// refusedAliases and aliasNames leave a run-time RUNTIME alias behind, which would change the
// following tests' results.
void TestSession::cleanup()
{
    Session.setReportDirectory(m_reportDir);
    Session.removeAlias(QStringLiteral("RUNTIME"));
}

void TestSession::resolve_data()
{
    QTest::addColumn<QString>("databaseName");
    QTest::addColumn<QString>("description");
    // HOME's relative database is resolved against the folder that holds the configuration aliases
    // file, not the file itself.
    const QString config = QFileInfo(m_configFile).absolutePath();
    // Alias lookup ignores case: demo finds DEMO, and the description spells the name as the
    // aliases file does.
    QTest::newRow("alias in the report's folder, path relative to that file")
        << QStringLiteral("demo")
        << QStringLiteral("alias DEMO (SQLite file %1/data/demo.sqlite)").arg(m_reportDir);
    QTest::newRow("alias in the working directory")
        << QStringLiteral("WORK")
        << QStringLiteral("alias WORK (SQLite file %1/work.sqlite)").arg(m_workDir);
    QTest::newRow("alias in the configuration folder")
        << QStringLiteral("Home")
        << QStringLiteral("alias HOME (SQLite file %1/home.sqlite)").arg(config);
    // SALES finds the section Sales; a PostgreSQL description shows the host and the port as
    // host:port.
    QTest::newRow("postgres alias")
        << QStringLiteral("SALES")
        << QStringLiteral("alias Sales (PostgreSQL database sales on db.example.com:5433)");
    // With a socket the description names the socket path where a host would stand.
    QTest::newRow("mariadb alias on a socket")
        << QStringLiteral("shop")
        << QStringLiteral("alias Shop (MariaDB database shop on /run/mysqld/mysqld.sock)");
    // A name that is no alias is tried as a file beside the report first, then in the working
    // directory.
    QTest::newRow("file beside the report")
        << QStringLiteral("beside.sqlite")
        << QStringLiteral("SQLite file %1/beside.sqlite").arg(m_reportDir);
    QTest::newRow("file in the working directory")
        << QStringLiteral("here.sqlite")
        << QStringLiteral("SQLite file %1/here.sqlite").arg(m_workDir);
    // The path is normalised before it is described: work/../work/here.sqlite becomes
    // work/here.sqlite.
    QTest::newRow("absolute path") << m_workDir + QStringLiteral("/../work/here.sqlite")
                                   << QStringLiteral("SQLite file %1/here.sqlite").arg(m_workDir);
}

void TestSession::resolve()
{
    QFETCH(QString, databaseName);
    QFETCH(QString, description);
    QCOMPARE(Session.resolve(databaseName).description(), description);
}

// An empty runtimeLocation means the alias comes from an aliases file; otherwise it is defined at
// run time before it is resolved.
void TestSession::refusedAliases_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("runtimeLocation");
    QTest::addColumn<QString>("expected");
    // The hint names the password mechanism of the alias's driver: the PostgreSQL password file
    // here, an option file for the MariaDB rows.
    QTest::newRow("password in the aliases file")
        << QStringLiteral("CLEAR") << QString()
        << QStringLiteral(
               "Alias CLEAR: a password may not be written in clear text; use the driver's "
               "password file (~/.pgpass) or passwordEnv");
    QTest::newRow("password at run time")
        << QStringLiteral("RUNTIME") << QStringLiteral("postgres:dbname=x;password=hunter2")
        << QStringLiteral(
               "Alias RUNTIME: a password may not be written in clear text; use the driver's "
               "password file (~/.pgpass) or passwordEnv");
    QTest::newRow("mariadb password in the aliases file")
        << QStringLiteral("CLEARMARIA") << QString()
        << QStringLiteral("Alias CLEARMARIA: a password may not be written in clear text; use an "
                          "option file (~/.my.cnf or optionFile) or passwordEnv");
    // A socket replaces host and port, so giving both is an error rather than a silent choice.
    QTest::newRow("mariadb socket together with a host")
        << QStringLiteral("RUNTIME")
        << QStringLiteral("mysql:host=db;socket=/run/mysqld/mysqld.sock;dbname=x")
        << QStringLiteral(
               "Alias RUNTIME: socket is given in place of host and port, not with them");
    // Keys are checked per driver: sslmode is a postgres key and is unknown to mysql.
    QTest::newRow("mariadb key of the other server")
        << QStringLiteral("RUNTIME") << QStringLiteral("mysql:dbname=x;sslmode=require")
        << QStringLiteral("Alias RUNTIME: unknown key \"sslmode\"");
    QTest::newRow("unknown driver")
        << QStringLiteral("ODD") << QString()
        << QStringLiteral("Alias ODD: unknown driver \"oracle\" (sqlite, postgres or mysql)");
    // The blank in the value would make "host=evil" read as one more connection option, so blanks,
    // quotes and semicolons are refused in option values.
    QTest::newRow("option value that would add options")
        << QStringLiteral("RUNTIME")
        << QStringLiteral("postgres:dbname=x;sslmode=disable host=evil")
        << QStringLiteral(
               "Alias RUNTIME: the value of sslmode may not contain blanks, quotes or semicolons");
    QTest::newRow("unknown key") << QStringLiteral("RUNTIME")
                                 << QStringLiteral("postgres:dbname=x;hostaddr=1.2.3.4")
                                 << QStringLiteral("Alias RUNTIME: unknown key \"hostaddr\"");
    // The message lists every path tried, in the order searched: the report folder, then the
    // working directory.
    QTest::newRow("neither alias nor file")
        << QStringLiteral("nowhere.sqlite") << QString()
        << QStringLiteral("Database nowhere.sqlite is neither an alias nor an "
                          "existing SQLite file (looked for %1/nowhere.sqlite, "
                          "%2/nowhere.sqlite)")
               .arg(m_reportDir, m_workDir);
}

void TestSession::refusedAliases()
{
    QFETCH(QString, name);
    QFETCH(QString, runtimeLocation);
    QFETCH(QString, expected);
    // Whichever call throws, defineAlias or resolve, its message is the one compared; if neither
    // throws, the row fails.
    try {
        if (!runtimeLocation.isEmpty())
            Session.defineAlias(name, runtimeLocation);
        Session.resolve(name);
        QFAIL("accepted");
    } catch (const EDatabaseError &error) {
        QCOMPARE(error.message(), expected);
    }
}

// Names are collected from the run-time aliases and every aliases file, each name once, in sorted
// order.
void TestSession::aliasNames()
{
    Session.defineAlias(QStringLiteral("RUNTIME"), QStringLiteral("sqlite:here.sqlite"));
    QStringList names;
    Session.GetAliasNames(names);
    // The report folder's DEMO hides the working directory's demo.
    QCOMPARE(
        names,
        (QStringList{QStringLiteral("CLEAR"), QStringLiteral("CLEARMARIA"), QStringLiteral("DEMO"),
                     QStringLiteral("HOME"), QStringLiteral("ODD"), QStringLiteral("RUNTIME"),
                     QStringLiteral("Sales"), QStringLiteral("Shop"), QStringLiteral("WORK")}));
    // A run-time alias comes first, also over an aliases file.
    Session.defineAlias(QStringLiteral("DEMO"), QStringLiteral("sqlite:here.sqlite"));
    // The run-time DEMO's relative path is resolved against the working directory, so it yields
    // work/here.sqlite.
    QCOMPARE(Session.resolve(QStringLiteral("demo")).filePath,
             m_workDir + QStringLiteral("/here.sqlite"));
    Session.removeAlias(QStringLiteral("DEMO"));
    // Once the run-time alias is removed, the report folder's DEMO is found again.
    QCOMPARE(Session.resolve(QStringLiteral("demo")).filePath,
             m_reportDir + QStringLiteral("/data/demo.sqlite"));
}

// The aliases file that docs/databases.md shows, copied as it stands (comments after values
// included), defines what the page says it does.
void TestSession::documentedAliasesFile()
{
    // DOCS_DIR is given by the build; the test reads the documentation page itself, so the page
    // and this test fail together.
    QFile page(QStringLiteral(DOCS_DIR "/databases.md"));
    QVERIFY(page.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(page.readAll());
    // Only the first ini block of the page is used; 7 is the length of the fence text "```ini\n",
    // three backticks, "ini" and the newline.
    const qsizetype start = text.indexOf(QStringLiteral("```ini\n"));
    QVERIFY(start >= 0);
    // The closing fence is searched for after the opening one, so the opening fence's own
    // backticks are not found again.
    const qsizetype end = text.indexOf(QStringLiteral("```"), start + 7);
    QVERIFY(end > start);
    QTemporaryDir folder;
    writeFile(folder.filePath(QStringLiteral("quill-aliases.ini")),
              text.mid(start + 7, end - start - 7).toUtf8());
    // The new report folder is searched first, so its aliases win over the working directory's and
    // the configuration folder's; cleanup() restores the report directory.
    Session.setReportDirectory(folder.path());

    QCOMPARE(Session.resolve(QStringLiteral("DEMO")).filePath,
             folder.filePath(QStringLiteral("data/demo.sqlite")));
    const DatabaseLocation sales = Session.resolve(QStringLiteral("SALES"));
    QCOMPARE(sales.engine, DatabaseLocation::Engine::PostgreSQL);
    QCOMPARE(sales.host, QStringLiteral("db.example.com"));
    QCOMPARE(sales.port, 5432);
    QCOMPARE(sales.databaseName, QStringLiteral("sales"));
    QCOMPARE(sales.userName, QStringLiteral("reporter"));
    QCOMPARE(sales.passwordVariable, QStringLiteral("SALES_DB_PASSWORD"));
    QCOMPARE(sales.options,
             (QMap<QString, QString>{{QStringLiteral("sslmode"), QStringLiteral("require")}}));
    const DatabaseLocation shop = Session.resolve(QStringLiteral("SHOP"));
    QCOMPARE(shop.engine, DatabaseLocation::Engine::MariaDB);
    QCOMPARE(shop.socketPath, QStringLiteral("/run/mysqld/mysqld.sock"));
    QCOMPARE(shop.databaseName, QStringLiteral("shop"));
    QCOMPARE(shop.userName, QStringLiteral("reporter"));
    // A relative option file lies beside the aliases file.
    QCOMPARE(shop.optionFile, folder.filePath(QStringLiteral("shop-client.cnf")));
}

void TestSession::sqliteDeclaredTypes_data()
{
    QTest::addColumn<QString>("declared");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");
    // A size of 0 means the row does not check the size.
    const auto row = [](const char *declared, TFieldType type, int size = 0) {
        QTest::newRow(declared) << QString::fromLatin1(declared) << int(type) << size;
    };
    row("INTEGER", ftInteger);
    row("int", ftInteger);
    row("BIGINT", ftInteger);
    row("SMALLINT", ftSmallint);
    row("real", ftFloat);
    row("FLOAT", ftFloat);
    row("DOUBLE PRECISION", ftFloat);
    row("NUMERIC(12,2)", ftCurrency);
    row("decimal", ftCurrency);
    row("MONEY", ftCurrency);
    row("Currency", ftCurrency);
    row("TEXT", ftString);
    row("VARCHAR(30)", ftString, 30);
    row("char(4)", ftString, 4);
    row("NVARCHAR(12)", ftString, 12);
    row("MEMO", ftMemo);
    row("CLOB", ftMemo);
    row("BOOLEAN", ftBoolean);
    row("bool", ftBoolean);
    row("DATE", ftDate);
    row("TIME", ftTime);
    row("DATETIME", ftDateTime);
    row("TIMESTAMP", ftDateTime);
    row("GRAPHIC", ftGraphic);
    row("IMAGE", ftGraphic);
    row("PICTURE", ftGraphic);
    row("BLOB", ftBlob);
    row("AUTOINC", ftAutoInc);
    // Multi-word declarations are matched by the words they contain: UNSIGNED BIG INT gives an
    // integer; VARYING CHARACTER(255) gives a string, whose size this row leaves unchecked.
    row("UNSIGNED BIG INT", ftInteger);
    row("VARYING CHARACTER(255)", ftString);
    row("LONGBLOB", ftBlob);
    // A declaration with no known word maps to a float, while an empty declaration maps to
    // ftUnknown.
    row("WHATEVER", ftFloat);
    row("", ftUnknown);
}

void TestSession::sqliteDeclaredTypes()
{
    QFETCH(QString, declared);
    QFETCH(int, type);
    QFETCH(int, size);
    const MappedType mapped = FieldTypeMapping::fromSqliteDeclaredType(declared);
    // Type names are compared instead of numbers, so a failed row prints the two names.
    QCOMPARE(FieldTypes::typeNames().value(mapped.type), FieldTypes::typeNames().value(type));
    // Only string rows with a size in parentheses check the size, for example VARCHAR(30) giving
    // 30.
    if (type == ftString && size > 0)
        QCOMPARE(mapped.size, size);
}

void TestSession::storedDates_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QDateTime>("expected");
    // The leap day catches readers that reject the 29th of February.
    const QDateTime leapNoon(QDate(2024, 2, 29), QTime(12, 0));
    QTest::newRow("ISO date") << QVariant(QStringLiteral("2024-02-29"))
                              << QDateTime(QDate(2024, 2, 29), QTime(0, 0));
    QTest::newRow("ISO date and time with blank")
        << QVariant(QStringLiteral("2024-02-29 12:00:00")) << leapNoon;
    QTest::newRow("ISO date and time with T and ms")
        << QVariant(QStringLiteral("2024-02-29T12:00:00.000")) << leapNoon;
    // Text that holds only a time lands on 30 December 1899.
    QTest::newRow("time only") << QVariant(QStringLiteral("12:00"))
                               << QDateTime(QDate(1899, 12, 30), QTime(12, 0));
    // The QVariant's type chooses the reading: a double is a Julian day number, which starts at
    // noon, so 2460370.0 is noon on 2024-02-29.
    QTest::newRow("Julian day number") << QVariant(2460370.0) << leapNoon;
    // Digits-only text is read as a Julian day, like the double, not as Unix seconds.
    QTest::newRow("Julian day as text") << QVariant(QStringLiteral("2460370")) << leapNoon;
    // A qlonglong is read as seconds since 1970; 1709208000 is again that noon.
    QTest::newRow("Unix seconds") << QVariant(qlonglong(1709208000)) << leapNoon;
    // Day-first dotted dates are not read; the result is a null QDateTime.
    QTest::newRow("not a date") << QVariant(QStringLiteral("29.02.2024")) << QDateTime();
}

void TestSession::storedDates()
{
    QFETCH(QVariant, stored);
    QFETCH(QDateTime, expected);
    QCOMPARE(ValueConversion::readDateTime(stored), expected);
}

void TestSession::parameters_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("positional");
    QTest::addColumn<QStringList>("names");
    // Each :NAME becomes a positional ?, and occurrences lists the names in the order of the
    // question marks.
    QTest::newRow("one parameter")
        << QStringLiteral("SELECT * FROM T WHERE D >= :DATE")
        << QStringLiteral("SELECT * FROM T WHERE D >= ?") << QStringList{QStringLiteral("DATE")};
    // A repeated name appears once per use, so each ? has its own entry to bind; letters, digits
    // and underscores make up a name.
    QTest::newRow("repeated, in order")
        << QStringLiteral("WHERE a = :A OR b = :b_2 OR c = :A")
        << QStringLiteral("WHERE a = ? OR b = ? OR c = ?")
        << QStringList{QStringLiteral("A"), QStringLiteral("b_2"), QStringLiteral("A")};
    QTest::newRow("quoted text and identifiers are skipped, comments dropped")
        << QStringLiteral("SELECT ':X', \"a:b\" -- :Y\n/* :Z */ FROM T WHERE x = :W")
        << QStringLiteral("SELECT ':X', \"a:b\"  \n  FROM T WHERE x = ?")
        << QStringList{QStringLiteral("W")};
    // A double colon is a cast and a colon right after a digit is part of a time, so neither
    // starts a parameter.
    QTest::newRow("casts and times are not parameters")
        << QStringLiteral("SELECT a::date, '10:30' FROM T WHERE t > 10:30")
        << QStringLiteral("SELECT a::date, '10:30' FROM T WHERE t > 10:30") << QStringList{};
    // A doubled quote does not close the literal, so ":not" is still inside it.
    QTest::newRow("doubled quote inside text")
        << QStringLiteral("WHERE n = 'it''s :not' AND m = :Yes")
        << QStringLiteral("WHERE n = 'it''s :not' AND m = ?") << QStringList{QStringLiteral("Yes")};
}

void TestSession::parameters()
{
    QFETCH(QString, sql);
    QFETCH(QString, positional);
    QFETCH(QStringList, names);
    const SqlParameterScan scan = SqlParameterScanner::scan(sql);
    QCOMPARE(scan.positionalSql, positional);
    QCOMPARE(scan.occurrences, names);
}

void TestSession::sortOnlyOrderBy_data()
{
    QTest::addColumn<QString>("sql");
    // The query with its closing sort cut off, used to count the rows.
    QTest::addColumn<QString>("counted"); // what is left for counting the rows
    const QString select = QStringLiteral("SELECT a, b FROM T");
    auto row = [&](const char *name, const QString &tail, const QString &kept) {
        QTest::newRow(name) << select + tail << select + kept;
    };
    // The cut starts at ORDER, so the blank before it is kept, leaving " ".
    row("closing sort", QStringLiteral(" ORDER BY a"), QStringLiteral(" "));
    row("keys with directions, nulls and collation",
        QStringLiteral(" order by a DESC NULLS LAST, lower(b) COLLATE NOCASE"),
        QStringLiteral(" "));
    // Everything from ORDER BY to the end is cut, the comment included.
    row("comment after the sort", QStringLiteral(" ORDER BY a -- newest first\n"),
        QStringLiteral(" "));
    // When LIMIT, OFFSET, FETCH or FOR follows the sort, the sort decides which rows are returned,
    // so nothing is cut.
    row("limit after the sort", QStringLiteral(" ORDER BY a LIMIT 5"),
        QStringLiteral(" ORDER BY a LIMIT 5"));
    row("offset after the sort", QStringLiteral(" ORDER BY a OFFSET 2 ROWS"),
        QStringLiteral(" ORDER BY a OFFSET 2 ROWS"));
    row("fetch first", QStringLiteral(" ORDER BY a FETCH FIRST 3 ROWS ONLY"),
        QStringLiteral(" ORDER BY a FETCH FIRST 3 ROWS ONLY"));
    row("locking clause", QStringLiteral(" ORDER BY a FOR UPDATE"),
        QStringLiteral(" ORDER BY a FOR UPDATE"));
    // A sort inside parentheses belongs to a subquery or a window and is never cut; only the
    // closing sort at the outer level is.
    row("sort inside a subquery", QStringLiteral(" WHERE a IN (SELECT a FROM U ORDER BY a)"),
        QStringLiteral(" WHERE a IN (SELECT a FROM U ORDER BY a)"));
    // Words inside quotes, single or double, are not keywords.
    row("quoted words", QStringLiteral(" WHERE b = 'x ORDER BY a' AND \"ORDER\" BY"),
        QStringLiteral(" WHERE b = 'x ORDER BY a' AND \"ORDER\" BY"));
    row("window sort kept, closing sort dropped",
        QStringLiteral(" WHERE r IN (SELECT row_number() OVER (ORDER BY a) FROM U) ORDER BY b"),
        QStringLiteral(" WHERE r IN (SELECT row_number() OVER (ORDER BY a) FROM U) "));
    // The closing sort of a union sorts the whole union and is cut like any other closing sort.
    row("sort of a union", QStringLiteral(" UNION SELECT a, b FROM U ORDER BY a"),
        QStringLiteral(" UNION SELECT a, b FROM U "));
    row("no sort", QStringLiteral(" WHERE a > 1"), QStringLiteral(" WHERE a > 1"));
}

void TestSession::sortOnlyOrderBy()
{
    QFETCH(QString, sql);
    QFETCH(QString, counted);
    const SqlParameterScan scan = SqlParameterScanner::scan(sql);
    // A negative sortOnlyOrderBy means there is no closing sort to drop; otherwise it is the index
    // in positionalSql where ORDER begins.
    const QString left = scan.sortOnlyOrderBy < 0 ? scan.positionalSql
                                                  : scan.positionalSql.left(scan.sortOnlyOrderBy);
    QCOMPARE(left, counted);
}

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
