// The dataset layer against real databases: every test runs on an SQLite file, on a PostgreSQL
// server and on a MariaDB server that the test starts on loopback in temporary directories (a
// server that cannot start fails the whole test). The three databases hold the same small
// fixture, so one table of expectations serves every engine.
#include "mariadbserver.h"
#include "postgresserver.h"

#include "classinfo.h"
#include "databaseconnection.h"
#include "databaseerror.h"
#include "datasource.h"
#include "field.h"
#include "filtererror.h"
#include "query.h"
#include "session.h"
#include "table.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// One fixture row of CUSTOMER. createFixture binds its members in the table's column order
// (CustNo, Company, City, Active), and the strings are read as UTF-8.
struct Customer {
    int custNo;
    const char *company;
    const char *city;
    bool active;
};
// One fixture row of ORDERS, bound in column order. saleDate is ISO text (yyyy-mm-dd): the servers
// receive it as a QDate, SQLite as the text itself. payMethod fills the quoted column "Pay
// Method".
struct Order {
    int orderNo;
    int custNo;
    const char *saleDate;
    double amount;
    const char *shipVia;
    const char *payMethod;
};
// One fixture row of ITEMS, whose primary key is the whole triple (custNo, orderNo, itemNo). An
// order is identified by custNo and orderNo together.
struct Item {
    int custNo;
    int orderNo;
    int itemNo;
    const char *part;
    int qty;
};

// Rows are inserted out of key order, so that only an ORDER BY can give index order.
const Customer kCustomers[] = {
    {1003, "Deep Water Sports", "Nassau", true},
    {1001, "Blue Reef Divers", "Kona", true},
    {1004, "No Orders Inc", "Perth", false},
    {1002, "Coral Bay Supply", "Key West", false},
};
// The amounts (99.5, 310.75, 20, 42, 150.25, 5.5, 1200) are exact binary fractions, so a decimal
// column holds them unchanged and the filter thresholds compare exactly. The dates rise with
// OrderNo, so sorting on SaleDate gives 1..7.
const Order kOrders[] = {
    {5, 1002, "2024-03-01", 150.25, "UPS", "Credit"},
    {1, 1001, "2024-01-05", 99.5, "DHL", "Check"},
    {7, 1003, "2024-04-10", 1200.0, "FedEx", "Credit"},
    {3, 1001, "2024-02-11", 20.0, "UPS", "Cash"},
    {2, 1002, "2024-01-20", 310.75, "UPS", "Check"},
    {6, 1001, "2024-03-15", 5.5, "O'Neil Freight", "Cash"},
    {4, 1003, "2024-02-28", 42.0, "DHL", "Credit"},
};
// (1002, 1, ...) shares OrderNo 1 with an order of customer 1001: only a link on both fields
// keeps it out of that order's items.
const Item kItems[] = {
    {1001, 3, 1, "Snorkel", 3}, {1002, 2, 2, "Tank", 1},  {1001, 1, 2, "Fins", 1},
    {1003, 7, 1, "Suit", 1},    {1001, 1, 1, "Mask", 2},  {1002, 2, 1, "Torch", 4},
    {1001, 6, 1, "Knife", 1},   {1002, 1, 1, "Decoy", 9},
};

// Pairs the alias a test opens through Session with the engine name. The name picks
// engine-specific expectations and the fixture connection "fixture-<name>" that writer() returns.
struct Engine {
    QString alias;
    QString name; // "sqlite", "postgres" or "mariadb"
};

// Engine names compared against Engine::name. They also form the "sqlite: ..." prefix of each data
// row's name and the suffix of the fixture connection names.
const QString kSqlite = QStringLiteral("sqlite");
const QString kPostgres = QStringLiteral("postgres");
const QString kMariaDb = QStringLiteral("mariadb");

// Order numbers of the fixture's orders that satisfy a predicate, in OrderNo order.
template <class Predicate> QList<int> ordersWhere(Predicate predicate)
{
    // Collected in the array's storage order, which is not key order; the sort below puts it
    // right.
    QList<int> result;
    for (const Order &order : kOrders) {
        if (predicate(order))
            result.append(order.orderNo);
    }
    // Sorting is what turns this into OrderNo order. For example, custNo 1002 meets orders 5 then
    // 2 in kOrders and returns {2, 5}.
    std::sort(result.begin(), result.end());
    return result;
}

// Reads OrderNo of every row from First() up to Eof() and leaves the dataset at Eof. The dataset
// needs a field named OrderNo, which is why one query below aliases InvId AS OrderNo.
QList<int> walkOrderNumbers(TDataSet &dataSet)
{
    QList<int> result;
    // Calling First() re-runs the statement (see firstRunsTheStatementAgain), so the walk always
    // starts from the current data.
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
        result.append(int(dataSet.FieldByName(QStringLiteral("OrderNo"))->AsInteger()));
    return result;
}

} // namespace

// Qt Test runs each private slot as a test. A foo_data slot builds a table of rows and foo runs
// once per row. initTestCase runs before everything, cleanup after each row, and cleanupTestCase
// at the end.
class TestDataSet : public QObject {
    Q_OBJECT

private slots:
    // Builds the SQLite fixture and starts both servers. A QVERIFY that fails here stops the run
    // before any test, which is how a server that cannot start fails everything.
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void tableOrder_data();
    void tableOrder();
    void masterDetail_data();
    void masterDetail();
    void nestedMasterDetail_data();
    void nestedMasterDetail();
    void priorThenNextReturnsToTheSameRow_data();
    void priorThenNextReturnsToTheSameRow();
    void firstRunsTheStatementAgain_data();
    void firstRunsTheStatementAgain();
    void filter_data();
    void filter();
    void malformedFilter_data();
    void malformedFilter();
    void typeMapping_data();
    void typeMapping();
    void queryDateParameter_data();
    void queryDateParameter();
    void connectionIsReadOnly_data();
    void connectionIsReadOnly();
    void calculatedAndLookupFields_data();
    void calculatedAndLookupFields();
    void catalogue_data();
    void catalogue();
    void tablesUnderAnyName_data();
    void tablesUnderAnyName();
    void detailOrderAfterUpdates_data();
    void detailOrderAfterUpdates();
    void filteredQueryKeepsItsOrder_data();
    void filteredQueryKeepsItsOrder();
    void openFailures_data();
    void openFailures();
    void databaseOpenFailures_data();
    void databaseOpenFailures();
    void mariaDbAliasForms_data();
    void mariaDbAliasForms();

private:
    // Declares the alias and engine columns that most data tables start with. addRows writes them
    // in that same order, so these two calls must come before any other addColumn.
    void addEngineColumn();
    // Adds one row per engine in m_engines, named "<engine>: <caseName>". `fill` appends the
    // remaining columns in the order the _data slot declared them.
    void addRows(const QString &caseName, const std::function<void(QTestData &)> &fill);
    // Creates the same schema and rows on the given connection. Type names and literals vary per
    // engine so that every engine gives the same values back.
    void createFixture(QSqlDatabase &db, const QString &engine);
    // Runs one statement and fails the current test with the statement and the driver error. QFAIL
    // returns only from this helper, so the caller carries on after a failure.
    void execOrFail(QSqlDatabase &db, const QString &sql);
    // The fixture connection that initTestCase opened for `engine`, used to change data behind an
    // open dataset.
    QSqlDatabase writer(const QString &engine);

    // Holds the SQLite file and the files some rows write (option files, the garbage file). It is
    // removed with the test object.
    QTemporaryDir m_dir;
    // Started in initTestCase and stopped in cleanupTestCase; its destructor stops it as well.
    PostgresServer m_server;
    MariaDbServer m_mariaDb;
    QString m_sqliteFile;
    QList<Engine> m_engines;
    // Parent of the tables and data sources that a master-detail or lookup test creates with new.
    // It is reset after every row, so no component from one row reaches the next.
    std::unique_ptr<TComponent> m_owner;
};

// A concrete component that only serves as the owner passed to new TTable / new TDataSource.
class Owner : public TComponent {
public:
    using TComponent::TComponent;
    // Reports the plain component class info; nothing else is added.
    const ClassInfo &classInfo() const override { return componentClassInfo(); }
};

void TestDataSet::execOrFail(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    // Running the statement through QSqlQuery lets the driver error text go into the failure
    // message.
    if (!query.exec(sql))
        QFAIL(qPrintable(QStringLiteral("%1\n%2").arg(sql, query.lastError().text())));
}

// QSqlDatabase::database returns the named connection registered in initTestCase, opening it if it
// is closed. It stays registered until cleanupTestCase removes it.
QSqlDatabase TestDataSet::writer(const QString &engine)
{
    return QSqlDatabase::database(QStringLiteral("fixture-") + engine);
}

// Tables CUSTOMER, ORDERS and ITEMS hold the kCustomers/kOrders/kItems arrays, so every
// expectation can be computed from those arrays. The remaining tables exercise catalogue names,
// defined read order and type mapping.
void TestDataSet::createFixture(QSqlDatabase &db, const QString &engine)
{
    const bool postgres = engine == kPostgres;
    const bool mariaDb = engine == kMariaDb;
    // SQLite accepts any declared type name and keeps it, so its Amount column carries MONEY. The
    // servers need a real two-decimal numeric type, named NUMERIC on PostgreSQL and DECIMAL on
    // MariaDB.
    const QString money = engine == kSqlite ? QStringLiteral("MONEY")
        : postgres                          ? QStringLiteral("NUMERIC(12,2)")
                                            : QStringLiteral("DECIMAL(12,2)");
    // The statements quote names with double quotes, which MariaDB accepts only because
    // initTestCase switched this session to ANSI_QUOTES first.
    execOrFail(
        db,
        QStringLiteral("CREATE TABLE CUSTOMER(CustNo INTEGER PRIMARY KEY, Company VARCHAR(40), "
                       "City TEXT, Active BOOLEAN)"));
    // "Pay Method" can only be named quoted.
    execOrFail(
        db,
        QStringLiteral("CREATE TABLE ORDERS(OrderNo INTEGER PRIMARY KEY, CustNo INTEGER, "
                       "SaleDate DATE, Amount %1, ShipVia VARCHAR(20), \"Pay Method\" VARCHAR(10))")
            .arg(money));
    // The named index that tableOrder opens as "orders_cust" and masterDetail as "ORDERS_CUST".
    // catalogue expects it as the second index of ORDERS, after the primary key.
    execOrFail(db, QStringLiteral("CREATE INDEX ORDERS_CUST ON ORDERS(CustNo, OrderNo)"));
    // The composite primary key is what a two-field master-detail link (CustNo;OrderNo) and the
    // ItemNo order rely on.
    execOrFail(db,
               QStringLiteral("CREATE TABLE ITEMS(CustNo INTEGER, OrderNo INTEGER, ItemNo INTEGER, "
                              "Part TEXT, Qty SMALLINT, PRIMARY KEY(CustNo, OrderNo, ItemNo))"));
    // One QSqlQuery is reused for all three tables. Each prepare() replaces the statement, and
    // addBindValue binds positionally, so the binds must follow the column order of each INSERT.
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO CUSTOMER VALUES (?, ?, ?, ?)"));
    for (const Customer &c : kCustomers) {
        insert.addBindValue(c.custNo);
        insert.addBindValue(QString::fromUtf8(c.company));
        insert.addBindValue(QString::fromUtf8(c.city));
        // A C++ bool; each driver stores it in its own boolean representation, and typeMapping
        // reads Flag back as true.
        insert.addBindValue(c.active);
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
    }
    insert.prepare(QStringLiteral("INSERT INTO ORDERS VALUES (?, ?, ?, ?, ?, ?)"));
    for (const Order &o : kOrders) {
        insert.addBindValue(o.orderNo);
        insert.addBindValue(o.custNo);
        // The servers get a QDate for their DATE column. SQLite gets the ISO text, whose string
        // order equals date order, so `[SaleDate] < '2024-02-12'` still selects orders 1, 2 and 3.
        insert.addBindValue(engine != kSqlite ? QVariant(
                                QDate::fromString(QString::fromUtf8(o.saleDate), Qt::ISODate))
                                              : QVariant(QString::fromUtf8(o.saleDate)));
        // Bound as a double. For example, 150.25 lands as 150.25 in the two-decimal column, which
        // the ">= 150.25" filter needs to include order 5.
        insert.addBindValue(o.amount);
        insert.addBindValue(QString::fromUtf8(o.shipVia));
        insert.addBindValue(QString::fromUtf8(o.payMethod));
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
    }
    insert.prepare(QStringLiteral("INSERT INTO ITEMS VALUES (?, ?, ?, ?, ?)"));
    for (const Item &i : kItems) {
        insert.addBindValue(i.custNo);
        insert.addBindValue(i.orderNo);
        insert.addBindValue(i.itemNo);
        insert.addBindValue(QString::fromUtf8(i.part));
        insert.addBindValue(i.qty);
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
    }

    // Names a driver's own table listing may hide ("Inv...", "pg_..."), a name with a blank, a
    // mixed-case table and columns that SQL reaches only quoted. Invoices' rows go in out of key
    // order and one is updated afterwards, which moves it on PostgreSQL: only the defined order
    // (link fields, then the primary key) prints them alike everywhere.
    for (const char *statement :
         {R"(CREATE TABLE "Inventory"("InvId" INTEGER PRIMARY KEY, "Item Name" VARCHAR(20)))",
          R"(INSERT INTO "Inventory" VALUES (2, 'Bolts'), (1, 'Nuts'), (3, 'Washers'))",
          R"(CREATE TABLE "Invoices"("InvId" INTEGER, "Line" INTEGER, "Text" VARCHAR(10), )"
          R"(PRIMARY KEY("InvId", "Line")))",
          R"(INSERT INTO "Invoices" VALUES (1, 3, 'c'), (2, 1, 'x'), (1, 1, 'a'), (1, 2, 'b'))",
          R"(UPDATE "Invoices" SET "Text" = 'a2' WHERE "InvId" = 1 AND "Line" = 1)",
          R"(CREATE TABLE "Stock Moves"("Qty" INTEGER, "Note" VARCHAR(10)))",
          R"(INSERT INTO "Stock Moves" VALUES (3, 'third'), (1, 'first'), (2, 'second'))",
          R"(CREATE TABLE pg_notes(Id INTEGER PRIMARY KEY, Note VARCHAR(10)))",
          R"(INSERT INTO pg_notes VALUES (1, 'kept'))"})
        execOrFail(db, QString::fromUtf8(statement));
    // SQLite matches table names without regard to case, so a second CREATE there would name the
    // same table. Only the servers get this pair, which catalogue and openFailures expect.
    if (engine != kSqlite) {
        // Two tables whose names differ only in case: neither is guessed.
        execOrFail(db, QStringLiteral(R"(CREATE TABLE "Mixed"(Id INTEGER))"));
        execOrFail(db, QStringLiteral(R"(CREATE TABLE "MIXED"(Id INTEGER))"));
    }

    // One column per type mapping, with one row of values.
    if (postgres) {
        // Bp is char(4), so PostgreSQL pads 'ab' with blanks and typeMapping trims it there. The
        // Bin literal is PostgreSQL's hex bytea form of the same bytes the other engines write
        // with x'...'.
        execOrFail(
            db,
            QStringLiteral("CREATE TABLE TYPES(Id SERIAL PRIMARY KEY, S2 int2, I4 int4, I8 int8, "
                           "F4 float4, F8 float8, Num numeric(10,3), Cash money, Txt text, "
                           "Vc varchar(30), Bp char(4), Flag bool, D date, T time, Ts timestamp, "
                           "Tz timestamptz, Bin bytea)"));
        execOrFail(db,
                   QStringLiteral(
                       "INSERT INTO TYPES(S2, I4, I8, F4, F8, Num, Cash, Txt, Vc, Bp, Flag, D, T, "
                       "Ts, Tz, Bin) "
                       "VALUES (-7, 123456, 9000000000, 1.5, 2.25, 1234.567, 1234.56, 'memo text', "
                       "'varying', 'ab', true, '2024-02-29', '13:45:10', '2024-02-29 13:45:10', "
                       "'2024-02-29 13:45:10+00', '\\x89504e47')"));
    } else if (mariaDb) {
        // MariaDB's TEXT column is expected back as ftString and LONGTEXT as ftMemo. Cash uses
        // DECIMAL because the engine has no money type.
        execOrFail(db,
                   QStringLiteral(
                       "CREATE TABLE TYPES(Id INTEGER AUTO_INCREMENT PRIMARY KEY, S2 SMALLINT, "
                       "I4 INT, I8 BIGINT, F4 FLOAT, F8 DOUBLE, Num DECIMAL(10,3), "
                       "Cash DECIMAL(12,2), Txt TEXT, Vc VARCHAR(30), Bp CHAR(4), Flag BOOLEAN, "
                       "D DATE, T TIME, Ts DATETIME, Tz TIMESTAMP NULL, Bin BLOB, Memo LONGTEXT)"));
        execOrFail(db,
                   QStringLiteral(
                       "INSERT INTO TYPES(S2, I4, I8, F4, F8, Num, Cash, Txt, Vc, Bp, Flag, D, T, "
                       "Ts, Tz, Bin, Memo) "
                       "VALUES (-7, 123456, 9000000000, 1.5, 2.25, 1234.567, 1234.56, 'memo text', "
                       "'varying', 'ab', true, '2024-02-29', '13:45:10', '2024-02-29 13:45:10', "
                       "'2024-02-29 13:45:10', x'89504e47', 'long text')"));
    } else {
        // SQLite keeps declared names such as CURRENCY, CLOB, PICTURE and MEMO as written. The
        // dataset layer maps them by name, which is why only this engine has Pic, JulianDay,
        // UnixTime and a column without a type.
        execOrFail(db,
                   QStringLiteral(
                       "CREATE TABLE TYPES(Id INTEGER PRIMARY KEY AUTOINCREMENT, S2 SMALLINT, "
                       "I4 INT, I8 BIGINT, F4 FLOAT, F8 DOUBLE, Num DECIMAL(10,3), Cash CURRENCY, "
                       "Txt CLOB, Vc VARCHAR(30), Bp CHAR(4), Flag BOOL, D DATE, T TIME, "
                       "Ts DATETIME, Tz TIMESTAMP, Bin BLOB, Pic PICTURE, Memo MEMO, "
                       "JulianDay DATE, UnixTime DATETIME, NoType)"));
        // JulianDay holds a REAL day number and UnixTime an integer count of seconds. typeMapping
        // expects them as the date 2024-02-29 and as 2024-02-29 13:45:10. NoType gets 42 and must
        // map from the value's own type.
        execOrFail(
            db,
            QStringLiteral(
                "INSERT INTO TYPES(S2, I4, I8, F4, F8, Num, Cash, Txt, Vc, Bp, Flag, D, T, Ts, Tz, "
                "Bin, Pic, Memo, JulianDay, UnixTime, NoType) VALUES (-7, 123456, 9000000000, "
                "1.5, 2.25, 1234.567, 1234.56, 'memo text', 'varying', 'ab', 1, '2024-02-29', "
                "'13:45:10', '2024-02-29 13:45:10', '2024-02-29T13:45:10', x'89504e47', "
                "x'424d', 'long text', 2460370.0, 1709214310, 42)"));
    }
}

// The engines are appended in the order SQLite, PostgreSQL, MariaDB. That order is the order of
// the rows that addRows generates for every test.
void TestDataSet::initTestCase()
{
    // Points QStandardPaths at test locations, so nothing the dataset layer writes there touches
    // the user's own configuration.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // Placed in m_dir, so the file disappears with the test object.
    m_sqliteFile = m_dir.filePath(QStringLiteral("fixture.sqlite"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                    QStringLiteral("fixture-sqlite"));
        db.setDatabaseName(m_sqliteFile);
        // The SQLite driver creates the file on open when it does not exist yet.
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        // The inner scope ends the local handle. The connection stays registered as
        // "fixture-sqlite" and is reused by writer().
        createFixture(db, kSqlite);
    }
    // The alias is registered with Session just after; the data tables only see aliases listed in
    // m_engines.
    m_engines.append({QStringLiteral("LITE"), kSqlite});
    Session.defineAlias(QStringLiteral("LITE"), QStringLiteral("sqlite:") + m_sqliteFile);

    // A server that cannot start is a failure, never a skip.
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    {
        // Reaches the server over its unix socket by passing the socket directory as the host
        // name. It uses the database "postgres" because quilltest does not exist yet.
        QSqlDatabase admin
            = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("fixture-admin"));
        admin.setHostName(m_server.socketDir());
        admin.setPort(m_server.port());
        admin.setDatabaseName(QStringLiteral("postgres"));
        admin.setUserName(PostgresServer::userName());
        admin.setPassword(PostgresServer::password());
        QVERIFY2(admin.open(), qPrintable(admin.lastError().text()));
        execOrFail(admin, QStringLiteral("CREATE DATABASE quilltest"));
    }
    // Called after the scope has destroyed the last handle, so the connection is no longer in use
    // when it is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("fixture-admin"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"),
                                                    QStringLiteral("fixture-postgres"));
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(m_server.port());
        db.setDatabaseName(QStringLiteral("quilltest"));
        db.setUserName(PostgresServer::userName());
        db.setPassword(PostgresServer::password());
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        createFixture(db, kPostgres);
    }
    // The password reaches the driver through the variable the alias names, not the alias.
    qputenv("QUILL_TEST_PGPASSWORD", PostgresServer::password().toUtf8());
    // The alias carries only the name of the environment variable, never the password itself.
    Session.defineAlias(QStringLiteral("PG"),
                        QStringLiteral("postgres:host=127.0.0.1;port=%1;dbname=quilltest;user=%2;"
                                       "passwordEnv=QUILL_TEST_PGPASSWORD")
                            .arg(m_server.port())
                            .arg(PostgresServer::userName()));
    // Added only after the PostgreSQL fixture exists, so no test row can name PG without its data.
    m_engines.append({QStringLiteral("PG"), kPostgres});

    // Started after PostgreSQL; a failure stops the run just as it does above.
    QVERIFY2(m_mariaDb.start(), qPrintable(m_mariaDb.errorString()));
    // Runs as userName(), which start() created with ALL privileges, so it may create databases.
    QVERIFY2(m_mariaDb.execute({QStringLiteral("CREATE DATABASE quilltest")}),
             qPrintable(m_mariaDb.errorString()));
    {
        // The fixture connection uses TCP on the server's port, while execute() above used the
        // socket.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"),
                                                    QStringLiteral("fixture-mariadb"));
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(m_mariaDb.port());
        db.setDatabaseName(QStringLiteral("quilltest"));
        db.setUserName(MariaDbServer::userName());
        db.setPassword(MariaDbServer::password());
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        // The fixture's statements quote names as the other engines do.
        execOrFail(db, QStringLiteral("SET SESSION sql_mode = 'ANSI_QUOTES'"));
        // Runs on this connection, whose session already has ANSI_QUOTES, so the quoted names in
        // createFixture are identifiers and not strings.
        createFixture(db, kMariaDb);
    }
    // Set before any alias opens, because the password is read from this variable.
    qputenv("QUILL_TEST_MARIAPASSWORD", MariaDbServer::password().toUtf8());
    Session.defineAlias(QStringLiteral("MARIA"),
                        m_mariaDb.aliasLocation(QStringLiteral("QUILL_TEST_MARIAPASSWORD"),
                                                QStringLiteral("quilltest")));
    m_engines.append({QStringLiteral("MARIA"), kMariaDb});
}

// Teardown goes from users to providers: components, then the session's connections, then the
// fixture connections. The servers stop last, when nothing is connected to them any more.
void TestDataSet::cleanupTestCase()
{
    // Destroys any components still owned, so their tables close before the session closes its
    // databases.
    m_owner.reset();
    Session.CloseDatabases();
    QSqlDatabase::removeDatabase(QStringLiteral("fixture-sqlite"));
    QSqlDatabase::removeDatabase(QStringLiteral("fixture-postgres"));
    QSqlDatabase::removeDatabase(QStringLiteral("fixture-mariadb"));
    // stop() also removes the server's temporary directory.
    m_server.stop();
    m_mariaDb.stop();
}

// Runs after every data row, so the parent object built by one row's test never survives into the
// next.
void TestDataSet::cleanup()
{
    m_owner.reset();
}

// Every row built by addRows starts with these two values.
void TestDataSet::addEngineColumn()
{
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("engine");
}

// For example, caseName "two-field link" yields the rows "sqlite: two-field link", "postgres:
// two-field link" and "mariadb: two-field link".
void TestDataSet::addRows(const QString &caseName, const std::function<void(QTestData &)> &fill)
{
    for (const Engine &engine : std::as_const(m_engines)) {
        QTestData &row
            = QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(engine.name, caseName)));
        // These fill the alias and engine columns declared by addEngineColumn.
        row << engine.alias << engine.name;
        // Appends the case-specific columns; a fill that adds nothing suits tests that need only
        // the alias.
        fill(row);
    }
}

// ---------------------------------------------------------------------------------------------

void TestDataSet::tableOrder_data()
{
    // Each case lists the expected OrderNo sequence after walking ORDERS in the order being
    // tested.
    addEngineColumn();
    QTest::addColumn<QString>("indexName");
    QTest::addColumn<QString>("indexFieldNames");
    QTest::addColumn<QList<int>>("expected");
    addRows(QStringLiteral("primary key order"), [](QTestData &row) {
        // With neither an index name nor index field names, the table reads in primary key order.
        row << QString() << QString() << QList<int>{1, 2, 3, 4, 5, 6, 7};
    });
    addRows(QStringLiteral("named index order"), [](QTestData &row) {
        // The index is on (CustNo, OrderNo): 1001 gives 1, 3, 6, then 1002 gives 2, 5, then 1003
        // gives 4, 7. The name is given in lower case, unlike in CREATE INDEX.
        row << QStringLiteral("orders_cust") << QString() << QList<int>{1, 3, 6, 2, 5, 4, 7};
    });
    addRows(QStringLiteral("index field names order"), [](QTestData &row) {
        // The sale dates rise with OrderNo, so date order equals 1..7.
        row << QString() << QStringLiteral("SaleDate") << QList<int>{1, 2, 3, 4, 5, 6, 7};
    });
    addRows(QStringLiteral("two index field names"), [](QTestData &row) {
        // The shippers sort as DHL (1, 4), FedEx (7), O'Neil Freight (6), UPS (2, 3, 5); OrderNo
        // breaks ties within each shipper.
        row << QString() << QStringLiteral("ShipVia;OrderNo") << QList<int>{1, 4, 7, 6, 2, 3, 5};
    });
}

// The table name is given in lower case while the fixture created ORDERS; the table must still be
// found.
void TestDataSet::tableOrder()
{
    QFETCH(QString, alias);
    QFETCH(QString, indexName);
    QFETCH(QString, indexFieldNames);
    QFETCH(QList<int>, expected);
    TTable table;
    table.SetDatabaseName(alias);
    table.SetTableName(QStringLiteral("orders"));
    // An empty name means "no index" here, so the setter is skipped rather than called with an
    // empty string.
    if (!indexName.isEmpty())
        table.SetIndexName(indexName);
    if (!indexFieldNames.isEmpty())
        table.SetIndexFieldNames(indexFieldNames);
    table.Open();
    // Compares the walk with the expected order.
    QCOMPARE(walkOrderNumbers(table), expected);
    // RecordCount must agree with the rows actually walked.
    QCOMPARE(table.RecordCount(), int(expected.size()));
}

// ---------------------------------------------------------------------------------------------

void TestDataSet::masterDetail_data()
{
    // Each row describes a master table with its own order, a detail table and the link between
    // them. The detail order comes either from a named index or from index field names.
    addEngineColumn();
    QTest::addColumn<QString>("masterTable");
    QTest::addColumn<QString>("masterOrder");
    QTest::addColumn<QString>("detailTable");
    QTest::addColumn<QString>("masterFields");
    QTest::addColumn<QString>("indexName");
    QTest::addColumn<QString>("indexFieldNames");
    // A one-field link: the detail is ordered by CustNo;OrderNo, so each customer's orders come
    // back in OrderNo order.
    addRows(QStringLiteral("one-field link through index field names"), [](QTestData &row) {
        row << QStringLiteral("CUSTOMER") << QString() << QStringLiteral("ORDERS")
            << QStringLiteral("CustNo") << QString() << QStringLiteral("CustNo;OrderNo");
    });
    addRows(QStringLiteral("one-field link through a named index"), [](QTestData &row) {
        row << QStringLiteral("CUSTOMER") << QString() << QStringLiteral("ORDERS")
            << QStringLiteral("CustNo") << QStringLiteral("ORDERS_CUST") << QString();
    });
    // A two-field link. The detail item (1002, 1, ...) must stay out of order 1 of customer 1001,
    // which only matching both fields achieves.
    addRows(QStringLiteral("two-field link"), [](QTestData &row) {
        row << QStringLiteral("ORDERS") << QStringLiteral("CustNo;OrderNo")
            << QStringLiteral("ITEMS") << QStringLiteral("CustNo;OrderNo") << QString()
            << QStringLiteral("CustNo;OrderNo;ItemNo");
    });
}

// For each master row, the expected detail rows are rebuilt from the fixture arrays and compared
// with a fresh walk of the detail.
void TestDataSet::masterDetail()
{
    QFETCH(QString, alias);
    QFETCH(QString, masterTable);
    QFETCH(QString, masterOrder);
    QFETCH(QString, detailTable);
    QFETCH(QString, masterFields);
    QFETCH(QString, indexName);
    QFETCH(QString, indexFieldNames);

    // A new owner per row; cleanup() destroys it together with the components created below.
    m_owner = std::make_unique<Owner>();
    auto *master = new TTable(m_owner.get());
    master->SetDatabaseName(alias);
    master->SetTableName(masterTable);
    if (!masterOrder.isEmpty())
        master->SetIndexFieldNames(masterOrder);
    auto *source = new TDataSource(m_owner.get());
    source->SetDataSet(master);
    auto *detail = new TTable(m_owner.get());
    detail->SetDatabaseName(alias);
    detail->SetTableName(detailTable);
    // Called even when the name is empty, which the one-field rows using index field names rely
    // on.
    detail->SetIndexName(indexName);
    if (!indexFieldNames.isEmpty())
        detail->SetIndexFieldNames(indexFieldNames);
    // The master fields are set before the master source, and the link is made at Open.
    detail->SetMasterFields(masterFields);
    detail->SetMasterSource(source);
    // Opened before its master, as the run opens the table list in order: unrestricted until
    // the master is open.
    detail->Open();
    master->Open();

    // A ';' in the master fields marks the two-field case.
    const bool twoFields = masterFields.contains(u';');
    int masterRows = 0;
    // Each move of the master must restrict the detail to that master row's link values.
    for (master->First(); !master->Eof(); master->Next()) {
        ++masterRows;
        const int custNo = int(master->FieldByName(QStringLiteral("CustNo"))->AsInteger());
        // Built from the fixture so the expectations match every engine.
        QStringList expected;
        // For example, master row (1001, 1) expects "1001/1/1" (Mask) and "1001/1/2" (Fins);
        // (1002, 1, Decoy) is excluded by its CustNo.
        if (twoFields) {
            const int orderNo = int(master->FieldByName(QStringLiteral("OrderNo"))->AsInteger());
            QList<int> itemNos;
            for (const Item &item : kItems) {
                if (item.custNo == custNo && item.orderNo == orderNo)
                    itemNos.append(item.itemNo);
            }
            // The detail is ordered by CustNo;OrderNo;ItemNo, so the item numbers are sorted to
            // match.
            std::sort(itemNos.begin(), itemNos.end());
            for (int itemNo : itemNos)
                expected << QStringLiteral("%1/%2/%3").arg(custNo).arg(orderNo).arg(itemNo);
        } else {
            // For example, custNo 1001 expects "1", "3", "6", and 1004 expects nothing because it
            // has no orders.
            for (int orderNo : ordersWhere([&](const Order &o) { return o.custNo == custNo; }))
                expected << QString::number(orderNo);
        }
        QStringList actual;
        // First() re-runs the detail statement with the current master's values.
        for (detail->First(); !detail->Eof(); detail->Next()) {
            if (twoFields)
                actual << QStringLiteral("%1/%2/%3")
                              .arg(detail->FieldByName(QStringLiteral("CustNo"))->AsInteger())
                              .arg(detail->FieldByName(QStringLiteral("OrderNo"))->AsInteger())
                              .arg(detail->FieldByName(QStringLiteral("ItemNo"))->AsInteger());
            else
                actual << detail->FieldByName(QStringLiteral("OrderNo"))->AsString();
        }
        // An unrestricted or stale detail would show other masters' rows here.
        QCOMPARE(actual, expected);
        // The count must follow the restriction as well.
        QCOMPARE(detail->RecordCount(), int(expected.size()));
    }
    // Every master row is visited: 7 orders in the two-field case, 4 customers otherwise.
    QCOMPARE(masterRows, twoFields ? int(std::size(kOrders)) : int(std::size(kCustomers)));

    // Closing the master lifts the restriction; a disabled source does too.
    master->Close();
    // With the master closed, the detail counts the whole table: 8 items or 7 orders.
    QCOMPARE(detail->RecordCount(), twoFields ? int(std::size(kItems)) : int(std::size(kOrders)));
    // Reopened so that the disabled-source check below starts with an open master.
    master->Open();
    // A disabled source lifts the restriction while the master stays open.
    source->SetEnabled(false);
    QCOMPARE(detail->RecordCount(), twoFields ? int(std::size(kItems)) : int(std::size(kOrders)));
}

void TestDataSet::nestedMasterDetail_data()
{
    addEngineColumn();
    addRows(QStringLiteral("customers, their orders, their items"), [](QTestData &) {});
}

// A three-level chain in which each level's restriction follows the row current one level up.
void TestDataSet::nestedMasterDetail()
{
    QFETCH(QString, alias);
    m_owner = std::make_unique<Owner>();
    auto *customers = new TTable(m_owner.get());
    customers->SetDatabaseName(alias);
    customers->SetTableName(QStringLiteral("customer"));
    auto *customerSource = new TDataSource(m_owner.get());
    customerSource->SetDataSet(customers);
    auto *orders = new TTable(m_owner.get());
    orders->SetDatabaseName(alias);
    orders->SetTableName(QStringLiteral("orders"));
    // Orders are sorted by CustNo and OrderNo, so each customer's orders come in OrderNo order.
    orders->SetIndexFieldNames(QStringLiteral("CustNo;OrderNo"));
    orders->SetMasterFields(QStringLiteral("CustNo"));
    orders->SetMasterSource(customerSource);
    auto *orderSource = new TDataSource(m_owner.get());
    orderSource->SetDataSet(orders);
    auto *items = new TTable(m_owner.get());
    items->SetDatabaseName(alias);
    items->SetTableName(QStringLiteral("items"));
    items->SetIndexFieldNames(QStringLiteral("CustNo;OrderNo;ItemNo"));
    // The items link to an order through both fields, so (1002, 1, Decoy) never appears under
    // order 1 of 1001.
    items->SetMasterFields(QStringLiteral("CustNo;OrderNo"));
    items->SetMasterSource(orderSource);
    // The chain is opened top to bottom here, unlike masterDetail, which opens the detail first.
    customers->Open();
    orders->Open();
    items->Open();

    QStringList walked;
    // The nested loops re-run the inner datasets for every outer row, which builds the indented
    // listing.
    for (customers->First(); !customers->Eof(); customers->Next()) {
        walked << customers->FieldByName(QStringLiteral("CustNo"))->AsString();
        for (orders->First(); !orders->Eof(); orders->Next()) {
            walked << QStringLiteral("  ")
                    + orders->FieldByName(QStringLiteral("OrderNo"))->AsString();
            for (items->First(); !items->Eof(); items->Next())
                walked << QStringLiteral("    ")
                        + items->FieldByName(QStringLiteral("Part"))->AsString();
        }
    }
    // Traced from the fixture: 1001 has orders 1 (Mask, Fins), 3 (Snorkel) and 6 (Knife); 1002 has
    // 2 (Torch, Tank) and 5 with no items; 1003 has 4 and 7 (Suit); 1004 has no orders.
    const QStringList expected{
        QStringLiteral("1001"),     QStringLiteral("  1"),       QStringLiteral("    Mask"),
        QStringLiteral("    Fins"), QStringLiteral("  3"),       QStringLiteral("    Snorkel"),
        QStringLiteral("  6"),      QStringLiteral("    Knife"), QStringLiteral("1002"),
        QStringLiteral("  2"),      QStringLiteral("    Torch"), QStringLiteral("    Tank"),
        QStringLiteral("  5"),      QStringLiteral("1003"),      QStringLiteral("  4"),
        QStringLiteral("  7"),      QStringLiteral("    Suit"),  QStringLiteral("1004"),
    };
    QCOMPARE(walked, expected);
}

void TestDataSet::priorThenNextReturnsToTheSameRow_data()
{
    addEngineColumn();
    QTest::addColumn<QString>("filter");
    // No filter: all seven orders.
    addRows(QStringLiteral("whole table"), [](QTestData &row) { row << QString(); });
    // Without DHL the rows are 2, 3, 5, 6, 7, still at least three, as the test needs.
    addRows(QStringLiteral("filtered table"),
            [](QTestData &row) { row << QStringLiteral("[ShipVia] <> 'DHL'"); });
}

// The reference order comes from one forward walk. Every Prior/Next step is then checked against
// it.
void TestDataSet::priorThenNextReturnsToTheSameRow()
{
    QFETCH(QString, alias);
    QFETCH(QString, filter);
    TTable table;
    table.SetDatabaseName(alias);
    table.SetTableName(QStringLiteral("ORDERS"));
    table.SetFilter(filter);
    // The filter is switched on only when there is one.
    table.SetFiltered(!filter.isEmpty());
    table.Open();
    // After this walk the table stands at Eof.
    const QList<int> all = walkOrderNumbers(table);
    // The steps below go back two rows from the last one, so at least three rows are needed.
    QVERIFY(all.size() >= 3);
    // The current row's OrderNo.
    const auto current
        = [&] { return int(table.FieldByName(QStringLiteral("OrderNo"))->AsInteger()); };

    // Restarts the walk from the first row.
    table.First();
    for (int i = 0; i < all.size(); ++i) {
        QCOMPARE(current(), all.at(i));
        // At every row past the first, steps back once and forward once, and must land on the same
        // row.
        if (i > 0) {
            table.Prior();
            QCOMPARE(current(), all.at(i - 1));
            QVERIFY(!table.Eof());
            table.Next();
            QCOMPARE(current(), all.at(i));
        }
        // On the last row this sets Eof and keeps that row current, which the checks after the
        // loop rely on.
        table.Next();
    }
    // Next on the last row leaves it current and sets Eof; Prior then steps back one row.
    QVERIFY(table.Eof());
    // Eof is set, yet the last row is still current.
    QCOMPARE(current(), all.last());
    // One step back from Eof lands on the second-to-last row.
    table.Prior();
    QVERIFY(!table.Eof());
    QCOMPARE(current(), all.at(all.size() - 2));
    // Two rows back is beyond what the cursor keeps: it runs again and skips forward.
    table.Prior();
    // The third-to-last row; the two Next calls below must then reach the last row again.
    QCOMPARE(current(), all.at(all.size() - 3));
    // The forward steps after the re-run have to continue from the row that was reached.
    table.Next();
    table.Next();
    QCOMPARE(current(), all.last());
    // Prior on the first row stays there and sets Bof.
    table.First();
    // Prior on the first row.
    table.Prior();
    QVERIFY(table.Bof());
    QCOMPARE(current(), all.first());
}

void TestDataSet::firstRunsTheStatementAgain_data()
{
    addEngineColumn();
    addRows(QStringLiteral("a row added while the table is open"), [](QTestData &) {});
}

// Counts CUSTOMER once, adds a row through the fixture connection while the table stays open, then
// counts again.
void TestDataSet::firstRunsTheStatementAgain()
{
    QFETCH(QString, alias);
    QFETCH(QString, engine);
    TTable table;
    table.SetDatabaseName(alias);
    table.SetTableName(QStringLiteral("CUSTOMER"));
    // The table stays open across the insert, so only First() can bring in the new row.
    table.Open();
    int before = 0;
    for (table.First(); !table.Eof(); table.Next())
        ++before;
    // A separate connection, so the dataset's own connection plays no part in the write.
    QSqlDatabase db = writer(engine);
    // SQLite's BOOLEAN column gets 0; the servers get the keyword false.
    execOrFail(db,
               QStringLiteral("INSERT INTO CUSTOMER VALUES (1999, 'Late Arrival', 'Oslo', %1)")
                   .arg(engine == kSqlite ? QStringLiteral("0") : QStringLiteral("false")));
    int after = 0;
    for (table.First(); !table.Eof(); table.Next())
        ++after;
    // The row is deleted before the comparison because a failing QCOMPARE returns at once.
    // Otherwise the extra customer would stay in the fixture for later tests.
    execOrFail(db, QStringLiteral("DELETE FROM CUSTOMER WHERE CustNo = 1999"));
    // Four customers before, five after.
    QCOMPARE(after, before + 1);
}

// ---------------------------------------------------------------------------------------------

void TestDataSet::filter_data()
{
    addEngineColumn();
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QList<int>>("expected");
    // MariaDB compares text by the column's collation, which ignores case by default.
    const auto add = [this](const char *name, const QString &filter, const QList<int> &expected,
                            std::optional<QList<int>> mariaDbExpected = std::nullopt) {
        // MariaDB rows take mariaDbExpected when one is given; every other engine takes
        // `expected`.
        for (const Engine &engine : std::as_const(m_engines)) {
            QTest::newRow(
                qPrintable(QStringLiteral("%1: %2").arg(engine.name, QString::fromUtf8(name))))
                << engine.alias << engine.name << filter
                << (engine.name == kMariaDb ? mariaDbExpected.value_or(expected) : expected);
        }
    };
    // Orders 2, 3 and 5.
    const QList<int> upsOrders
        = ordersWhere([](const Order &o) { return QByteArray(o.shipVia) == "UPS"; });
    // The expected list is computed from the fixture: {2, 3, 5}.
    add("wizard condition", QStringLiteral("[ShipVia]='UPS'"),
        ordersWhere([](const Order &o) { return QByteArray(o.shipVia) == "UPS"; }));
    // (UPS or DHL) gives 1, 2, 3, 4, 5; removing customer 1002 (orders 2 and 5) leaves 1, 3, 4.
    add("connectives and parentheses",
        QStringLiteral("([ShipVia] = 'UPS' OR [ShipVia] = 'DHL') AND NOT [CustNo] = 1002"),
        QList<int>{1, 3, 4});
    // Read as 1003 OR (1001 AND Amount > 50): 1003 gives 4 and 7, and of 1001's orders only 1
    // (99.5) exceeds 50.
    add("AND binds tighter than OR",
        QStringLiteral("[CustNo] = 1003 OR [CustNo] = 1001 AND [Amount] > 50"),
        QList<int>{1, 4, 7});
    // Customer 1001 has orders 1 (DHL), 3 (UPS) and 6, so 1 and 6 remain.
    add("keywords in any case, bare names", QStringLiteral("custno = 1001 and not shipvia = 'UPS'"),
        QList<int>{1, 6});
    // 310.75, 150.25 and 1200 qualify. A text comparison would not give this set.
    add("numbers compare as numbers", QStringLiteral("[Amount] >= 150.25"), QList<int>{2, 5, 7});
    add("value before the field", QStringLiteral("150 < [Amount]"), QList<int>{2, 5, 7});
    // The quoted 1001 is taken as a number for the integer column: every order outside 1001.
    add("quoted number for a numeric field", QStringLiteral("[CustNo] <> '1001'"),
        QList<int>{2, 4, 5, 7});
    // Only orders 1, 2 and 3 have dates before 2024-02-12.
    add("dates", QStringLiteral("[SaleDate] < '2024-02-12'"), QList<int>{1, 2, 3});
    add("doubled quote inside a value", QStringLiteral("[ShipVia] = 'O''Neil Freight'"),
        QList<int>{6});
    // A trailing * makes a prefix match; here the prefix itself contains a doubled quote.
    add("prefix match", QStringLiteral("[ShipVia] = 'O''N*'"), QList<int>{6});
    // Lower-case 'u*' matches nothing where comparison is case-sensitive. On MariaDB's default
    // collation it matches the UPS orders.
    add("prefix match compares as = does", QStringLiteral("[ShipVia] = 'u*'"), QList<int>{},
        upsOrders);
    add("equality by the engine's comparison", QStringLiteral("[ShipVia] = 'ups'"), QList<int>{},
        upsOrders);
    // Every order except the DHL ones (1 and 4).
    add("not a prefix", QStringLiteral("[ShipVia] <> 'D*'"), QList<int>{2, 3, 5, 6, 7});
    // OrderNo never exceeds 7 and CustNo is at least 1001, so the set is empty.
    add("field compared with field", QStringLiteral("[OrderNo] > [CustNo]"), QList<int>{});
    // A bracketed name may contain a blank; orders 3 and 6 are paid in cash.
    add("field name with a space", QStringLiteral("[Pay Method] = 'Cash'"), QList<int>{3, 6});
    // No ShipVia equals these values, so the empty result shows each was compared as a whole
    // value. filter() then checks that all seven rows are still there.
    add("hostile value: quote and OR", QStringLiteral("[ShipVia] = ''' OR 1=1 --'"), QList<int>{});
    add("hostile value: statement break",
        QStringLiteral("[ShipVia] = '\"]; DROP TABLE ORDERS; --'"), QList<int>{});
    add("hostile value after a real match", QStringLiteral("[ShipVia] = 'UPS'' OR ''1''=''1'"),
        QList<int>{});
    // A filter of only blanks restricts nothing.
    add("empty filter", QStringLiteral("   "), QList<int>{1, 2, 3, 4, 5, 6, 7});
}

// Opens ORDERS filtered and compares the rows. It then reopens the table unfiltered to show that
// the filter text changed nothing in the data.
void TestDataSet::filter()
{
    QFETCH(QString, alias);
    QFETCH(QString, filter);
    QFETCH(QList<int>, expected);
    TTable table;
    table.SetDatabaseName(alias);
    table.SetTableName(QStringLiteral("ORDERS"));
    table.SetFilter(filter);
    // SetFilter alone does nothing until filtering is switched on.
    table.SetFiltered(true);
    table.Open();
    // Both the walk and RecordCount must agree with the expected list.
    QCOMPARE(walkOrderNumbers(table), expected);
    QCOMPARE(table.RecordCount(), int(expected.size()));
    table.Close();

    // Whatever the filter held, the table is still there and complete.
    table.SetFiltered(false);
    // Reopened without the filter; all seven orders must still be present.
    table.Open();
    // Would be lower if any filter value had reached the database as a statement.
    QCOMPARE(table.RecordCount(), int(std::size(kOrders)));
}

void TestDataSet::malformedFilter_data()
{
    addEngineColumn();
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("reason");
    // Each case gives the filter, the 1-based character position where it goes wrong and the
    // reason text.
    const auto add
        = [this](const char *name, const QString &filter, int position, const QString &reason) {
              addRows(QString::fromUtf8(name),
                      [=](QTestData &row) { row << filter << position << reason; });
          };
    // "[ShipVia] = " is 12 characters, so the opening quote sits at 13.
    add("unclosed text", QStringLiteral("[ShipVia] = 'UPS"), 13,
        QStringLiteral("text is not closed by a quote"));
    // The name opens at 1 and is never closed.
    add("missing bracket", QStringLiteral("[ShipVia = 'UPS'"), 1,
        QStringLiteral("missing ] after the field name"));
    // City is a column of CUSTOMER, not ORDERS.
    add("field that is not a column", QStringLiteral("[CITY] = 'Paris'"), 1,
        QStringLiteral("\"CITY\" is not a field of the dataset"));
    // The whole bracketed text is treated as one field name and rejected as such.
    add("identifier injection", QStringLiteral("[ShipVia\"; DROP TABLE ORDERS; --] = 'x'"), 1,
        QStringLiteral("\"ShipVia\"; DROP TABLE ORDERS; --\" is not a field of the dataset"));
    // "ShipVia = 'x'" ends at 13, so the ';' is at 14.
    add("bare identifier injection", QStringLiteral("ShipVia = 'x'; DROP TABLE ORDERS"), 14,
        QStringLiteral("unexpected character ';'"));
    // The quoted value starts at 11, right after "[ShipVia] ".
    add("missing operator", QStringLiteral("[ShipVia] 'UPS'"), 11,
        QStringLiteral("a comparison operator is expected, not \"UPS\""));
    // The text is 21 characters long, so 22 is the position just past its end.
    add("dangling AND", QStringLiteral("[ShipVia] = 'UPS' AND"), 22,
        QStringLiteral("the filter ends where a field or value is expected"));
    // The text is 13 characters long; the missing ) is reported at 14, and the reason points back
    // to the ( at 1.
    add("unclosed parenthesis", QStringLiteral("([Amount] > 5"), 14,
        QStringLiteral("missing ) for the ( at position 1"));
    // "[CustNo]='1001' " is 16 characters, so the NOT starts at 17.
    add("wizard's NOT between conditions", QStringLiteral("[CustNo]='1001' NOT [ShipVia]='UPS'"),
        17, QStringLiteral("unexpected \"NOT\""));
    // The value starts at 12, after "[Amount] > ".
    add("text for a number", QStringLiteral("[Amount] > 'lots'"), 12,
        QStringLiteral("'lots' is not a number (field Amount)"));
    // The value starts at 14, after "[SaleDate] = ", and is not in the yyyy-mm-dd form.
    add("not a date", QStringLiteral("[SaleDate] = '31.12.2024'"), 14,
        QStringLiteral("'31.12.2024' is not a date (yyyy-mm-dd) (field SaleDate)"));
}

// Open must throw EFilterError with the expected position and reason. The table must stay closed
// and still open unfiltered afterwards.
void TestDataSet::malformedFilter()
{
    QFETCH(QString, alias);
    QFETCH(QString, engine);
    QFETCH(QString, filter);
    QFETCH(int, position);
    QFETCH(QString, reason);
    TTable table;
    table.SetDatabaseName(alias);
    table.SetTableName(QStringLiteral("ORDERS"));
    table.SetFilter(filter);
    table.SetFiltered(true);
    // If Open does not throw, QFAIL ends the test at once.
    try {
        // The filter is parsed when the table opens, so the error comes from Open.
        table.Open();
        QFAIL("the filter was accepted");
    } catch (const EFilterError &error) {
        // The 1-based position from the data table.
        QCOMPARE(error.position(), position);
        // PostgreSQL folds unquoted names to lower case; the message names the real column.
        const bool postgres = engine == kPostgres;
        // Both sides are lowered only for PostgreSQL; the other engines must match exactly.
        QCOMPARE(postgres ? error.reason().toLower() : error.reason(),
                 postgres ? reason.toLower() : reason);
        // The position also appears in the message text.
        QVERIFY(error.message().contains(QStringLiteral("position %1").arg(position)));
    }
    // A rejected filter leaves the table closed.
    QVERIFY(!table.Active());
    table.SetFiltered(false);
    // With filtering off, the same table opens with all seven orders.
    table.Open();
    QCOMPARE(table.RecordCount(), int(std::size(kOrders)));
}

// ---------------------------------------------------------------------------------------------

void TestDataSet::typeMapping_data()
{
    // The type is carried as an int column, so TFieldType values pass through the data table
    // unchanged.
    addEngineColumn();
    QTest::addColumn<QString>("field");
    // Compared against TFieldType values cast to int.
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("value");
    // `only`: the engines whose fixture has the column; empty: every engine.
    const auto add = [this](const char *name, const QString &field, TFieldType type,
                            const QVariant &value, const QStringList &only = {}) {
        for (const Engine &engine : std::as_const(m_engines)) {
            // Engines whose fixture lacks the column get no row.
            if (!only.isEmpty() && !only.contains(engine.name))
                continue;
            QTest::newRow(
                qPrintable(QStringLiteral("%1: %2").arg(engine.name, QString::fromUtf8(name))))
                << engine.alias << engine.name << field << int(type) << value;
        }
    };
    // For columns that only the SQLite fixture declares.
    const QStringList sqliteOnly{kSqlite};
    // The single row of TYPES receives key 1 on every engine.
    add("auto-increment key", QStringLiteral("Id"), ftAutoInc, QVariant(qlonglong(1)));
    add("smallint", QStringLiteral("S2"), ftSmallint, QVariant(qlonglong(-7)));
    add("integer", QStringLiteral("I4"), ftInteger, QVariant(qlonglong(123456)));
    // The value exceeds 32 bits, yet it is still expected as ftInteger, carried as a qlonglong.
    add("64-bit integer", QStringLiteral("I8"), ftInteger, QVariant(qlonglong(9000000000)));
    add("single float", QStringLiteral("F4"), ftFloat, QVariant(1.5));
    add("double float", QStringLiteral("F8"), ftFloat, QVariant(2.25));
    // 1234.567 keeps its three decimals, so a two-decimal currency rounding would fail this row.
    add("decimal keeps full precision", QStringLiteral("Num"), ftCurrency, QVariant(1234.567));
    add("money", QStringLiteral("Cash"), ftCurrency, QVariant(1234.56));
    add("varchar", QStringLiteral("Vc"), ftString, QVariant(QStringLiteral("varying")));
    add("boolean", QStringLiteral("Flag"), ftBoolean, QVariant(true));
    add("date", QStringLiteral("D"), ftDate, QVariant(QDate(2024, 2, 29)));
    add("time", QStringLiteral("T"), ftTime, QVariant(QTime(13, 45, 10)));
    add("timestamp", QStringLiteral("Ts"), ftDateTime,
        QVariant(QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10))));
    add("timestamp with T", QStringLiteral("Tz"), ftDateTime,
        QVariant(QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10))));
    // The same four bytes that each engine's hex literal wrote.
    add("blob", QStringLiteral("Bin"), ftBlob, QVariant(QByteArray("\x89PNG")));
    add("clob is memo", QStringLiteral("Txt"), ftMemo, QVariant(QStringLiteral("memo text")),
        sqliteOnly);
    // MariaDB's TEXT maps to ftString; the SQLite row above maps its CLOB column to ftMemo.
    add("text is a string", QStringLiteral("Txt"), ftString, QVariant(QStringLiteral("memo text")),
        {kMariaDb});
    add("memo", QStringLiteral("Memo"), ftMemo, QVariant(QStringLiteral("long text")),
        {kSqlite, kMariaDb});
    add("picture is graphic", QStringLiteral("Pic"), ftGraphic, QVariant(QByteArray("BM")),
        sqliteOnly);
    // Only SQLite and MariaDB return 'ab' as stored; PostgreSQL's padded char is handled in
    // typeMapping.
    add("char keeps its size", QStringLiteral("Bp"), ftString, QVariant(QStringLiteral("ab")),
        {kSqlite, kMariaDb});
    // SQLite only: the stored day number must come back as this date.
    add("date stored as a Julian day", QStringLiteral("JulianDay"), ftDate,
        QVariant(QDate(2024, 2, 29)), sqliteOnly);
    add("date-time stored as Unix seconds", QStringLiteral("UnixTime"), ftDateTime,
        QVariant(QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10))), sqliteOnly);
    // NoType was declared without a type, so the integer 42 decides the field type.
    add("column without a type takes its value's", QStringLiteral("NoType"), ftInteger,
        QVariant(qlonglong(42)), sqliteOnly);
}

// Checks the type three times: in the field definitions before Open, on the opened table's field
// and on a query column. It also checks the value read back.
void TestDataSet::typeMapping()
{
    QFETCH(QString, alias);
    QFETCH(QString, engine);
    QFETCH(QString, field);
    QFETCH(int, type);
    QFETCH(QVariant, value);
    TTable table;
    table.SetDatabaseName(alias);
    table.SetTableName(QStringLiteral("TYPES"));
    // Reads the definitions without opening the table, as the field dialogs do.
    table.FieldDefs().Update();
    const TFieldDef *def = table.FieldDefs().Find(field);
    QVERIFY(def);
    // Compared through typeNames() so that a failure prints type names instead of numbers.
    QCOMPARE(FieldTypes::typeNames().value(def->DataType()), FieldTypes::typeNames().value(type));
    table.Open();
    TField *tableField = table.FieldByName(field);
    // The opened field must have the same type as its definition.
    QCOMPARE(int(tableField->DataType()), type);
    QVariant actual = tableField->Value();
    // PostgreSQL's char(4) returns 'ab' padded with blanks, so only that case is trimmed.
    if (engine == kPostgres && type == ftString && field == QLatin1String("Bp"))
        actual = actual.toString().trimmed();
    // The value read back must equal the one the fixture inserted.
    QCOMPARE(actual, value);

    // A query column taken from the table keeps the table's type; the servers type every
    // result column.
    TQuery query;
    // The query shares the table's alias.
    query.SetDatabaseName(alias);
    query.SetSQL({QStringLiteral("SELECT %1 AS Picked FROM TYPES").arg(field)});
    query.Open();
    // The type of the aliased column "Picked".
    const TFieldType queryType = query.Fields(0)->DataType();
    // SQLite is left out of the type check; an auto-increment key read through a query counts as a
    // plain integer.
    if (engine != kSqlite)
        QCOMPARE(int(queryType), type == ftAutoInc ? int(ftInteger) : type);
    // Every engine must at least deliver a value.
    QCOMPARE(query.Fields(0)->Value().isNull(), false);
}

// Orders dated on or after the parameter date, in OrderNo order.
void TestDataSet::queryDateParameter_data()
{
    addEngineColumn();
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QList<int>>("expected");
    // March 1 onward: 5 (03-01), 6 (03-15) and 7 (04-10).
    addRows(QStringLiteral("orders from March"), [](QTestData &row) {
        row << QDate(2024, 3, 1) << QList<int>{5, 6, 7};
    });
    // Only order 7 is dated 2024-04-10; the >= keeps it although the parameter carries a time of
    // day.
    addRows(QStringLiteral("the exact day matches"),
            [](QTestData &row) { row << QDate(2024, 4, 10) << QList<int>{7}; });
}

// Checks parameter parsing, a date-time parameter against a DATE column, counting with ORDER BY
// and LIMIT, a filter over a query and a parameter value that looks like SQL.
void TestDataSet::queryDateParameter()
{
    QFETCH(QString, alias);
    QFETCH(QDate, date);
    QFETCH(QList<int>, expected);
    TQuery query;
    query.SetDatabaseName(alias);
    // The :NOTAPARAM inside the comment and the ':Quoted' inside the literal must not become
    // parameters; ParamCount checks that.
    query.SetSQL({QStringLiteral("SELECT OrderNo, SaleDate FROM ORDERS"),
                  QStringLiteral("WHERE SaleDate >= :DATE -- comment with :NOTAPARAM"),
                  QStringLiteral("  AND ShipVia <> ':Quoted' ORDER BY OrderNo")});
    // Only :DATE was found.
    QCOMPARE(query.ParamCount(), 1);
    QCOMPARE(query.Params()[0].Name(), QStringLiteral("DATE"));
    // What the table dialog does for a ":DATE" query.
    query.Params()[0].SetDataType(ftDateTime);
    // Midnight of the date, so rows on exactly that day still match the >= comparison.
    query.Params()[0].SetAsDateTime(QDateTime(date, QTime(0, 0)));
    query.Open();
    QCOMPARE(walkOrderNumbers(query), expected);
    QCOMPARE(query.RecordCount(), int(expected.size()));
    // The result column keeps the DATE type although the parameter was a date-time.
    QCOMPARE(query.FieldByName(QStringLiteral("SaleDate"))->DataType(), ftDate);

    // Counting leaves out a closing sort, but not one that a LIMIT cuts.
    query.Close();
    // The parameter list is rebuilt from the new SQL, so the type and value are set again below.
    query.SetSQL({QStringLiteral("SELECT OrderNo FROM ORDERS WHERE SaleDate >= :DATE"),
                  QStringLiteral("ORDER BY OrderNo DESC LIMIT 2")});
    query.Params()[0].SetDataType(ftDateTime);
    query.Params()[0].SetAsDateTime(QDateTime(date, QTime(0, 0)));
    query.Open();
    // The expected list reversed and cut to two: {7, 6} for March, and {7} for the single-day row.
    const QList<int> lastTwo = QList<int>(expected.crbegin(), expected.crend()).mid(0, 2);
    QCOMPARE(walkOrderNumbers(query), lastTwo);
    // If the count dropped the ORDER BY together with the LIMIT, it could report more than two
    // rows.
    QCOMPARE(query.RecordCount(), int(lastTwo.size()));
    query.Close();
    // Reopened without LIMIT for the filter step below.
    query.SetSQL({QStringLiteral("SELECT OrderNo, SaleDate FROM ORDERS"),
                  QStringLiteral("WHERE SaleDate >= :DATE ORDER BY OrderNo")});
    query.Params()[0].SetDataType(ftDateTime);
    query.Params()[0].SetAsDateTime(QDateTime(date, QTime(0, 0)));
    query.Open();

    // A filter on a query narrows its rows (the query becomes a subquery).
    query.SetFilter(QStringLiteral("[OrderNo] <> 6"));
    // Switched on while the query is open; the walk below must already see the narrower rows.
    query.SetFiltered(true);
    // Order 6 leaves the March list (5, 7); the single-day list has no 6 to lose.
    expected.removeAll(6);
    QCOMPARE(walkOrderNumbers(query), expected);
    QCOMPARE(query.RecordCount(), int(expected.size()));
    // Switched off again before the statement changes below.
    query.SetFiltered(false);

    // A hostile parameter value is a value, nothing more.
    query.Close();
    // A fresh statement with one text parameter.
    query.SetSQL(
        {QStringLiteral("SELECT OrderNo FROM ORDERS WHERE ShipVia = :VIA ORDER BY OrderNo")});
    // The lookup uses "via" while the SQL says :VIA, so parameter names are matched without regard
    // to case.
    query.ParamByName(QStringLiteral("via")).SetAsString(QStringLiteral("' OR 1=1 --"));
    query.Open();
    // No ShipVia equals that text, so no row comes back: it was compared as a value.
    QCOMPARE(walkOrderNumbers(query), QList<int>{});
}

// Writing statements that every connection must refuse.
void TestDataSet::connectionIsReadOnly_data()
{
    addEngineColumn();
    QTest::addColumn<QString>("statement");
    // If it ran, every order would vanish; the count at the end would show that.
    addRows(QStringLiteral("delete"),
            [](QTestData &row) { row << QStringLiteral("DELETE FROM ORDERS"); });
    // If it ran, every Amount would be 0, and the [Amount] > 0 filter at the end would find no
    // rows.
    addRows(QStringLiteral("update"),
            [](QTestData &row) { row << QStringLiteral("UPDATE ORDERS SET Amount = 0"); });
}

// Both the shared connection and a freshly opened one must refuse to write. The table read
// afterwards shows that the data did not change.
void TestDataSet::connectionIsReadOnly()
{
    QFETCH(QString, alias);
    QFETCH(QString, statement);
    // Both kinds of connection: the shared one (catalogue, counts, lookups) and a cursor's own.
    try {
        // The shared connection for the alias; the statement goes with an empty parameter list.
        Session.connection(alias).execute({statement, {}}, false, QStringLiteral("Writing"));
        QFAIL("the shared connection wrote");
    } catch (const EDatabaseError &error) {
        // The refusal message must mention reading, in any case.
        QVERIFY2(error.message().contains(QStringLiteral("read"), Qt::CaseInsensitive),
                 qPrintable(error.message()));
    }
    // A new connection of the kind a cursor opens for itself.
    const std::unique_ptr<DatabaseConnection> own = Session.openConnection(alias);
    // Must throw just like the shared one.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                             own->execute({statement, {}}, false, QStringLiteral("Writing")));
    TTable table;
    table.SetDatabaseName(alias);
    table.SetTableName(QStringLiteral("ORDERS"));
    // The filter catches the UPDATE case (all amounts 0) and the count catches the DELETE case.
    table.SetFilter(QStringLiteral("[Amount] > 0"));
    table.SetFiltered(true);
    table.Open();
    // All seven orders, none changed.
    QCOMPARE(table.RecordCount(), int(std::size(kOrders)));
}

// Not engine-parameterised. The placeholders {port}, {mport}, {socket}, {dir} and {file} are
// filled in by the test, because the ports and paths exist only once the servers run.
void TestDataSet::databaseOpenFailures_data()
{
    // The location is given to the alias BROKEN.
    QTest::addColumn<QString>("aliasLocation");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("expectedTexts");
    // The message must name the alias and the missing variable.
    QTest::newRow("postgres: password variable not set")
        << QStringLiteral("postgres:host=127.0.0.1;port={port};dbname=quilltest;user=quill;"
                          "passwordEnv=QUILL_TEST_UNSET")
        << QString()
        << QStringList{QStringLiteral("alias BROKEN"), QStringLiteral("QUILL_TEST_UNSET")};
    // QUILL_TEST_WRONG is set by the test itself, so the server really rejects a password.
    QTest::newRow("postgres: wrong password")
        << QStringLiteral("postgres:host=127.0.0.1;port={port};dbname=quilltest;user=quill;"
                          "passwordEnv=QUILL_TEST_WRONG")
        << QString()
        << QStringList{QStringLiteral("alias BROKEN"),
                       QStringLiteral("password authentication failed")};
    // The server answers, but the database does not exist.
    QTest::newRow("postgres: unknown database")
        << QStringLiteral("postgres:host=127.0.0.1;port={port};dbname=nosuchdb;user=quill;"
                          "passwordEnv=QUILL_TEST_PGPASSWORD")
        << QString() << QStringList{QStringLiteral("alias BROKEN"), QStringLiteral("nosuchdb")};
    // A MariaDB message also names the engine and the database.
    QTest::newRow("mariadb: password variable not set")
        << QStringLiteral("mysql:host=127.0.0.1;port={mport};dbname=quilltest;user=quill;"
                          "passwordEnv=QUILL_TEST_UNSET")
        << QString()
        << QStringList{QStringLiteral("alias BROKEN"), QStringLiteral("MariaDB database quilltest"),
                       QStringLiteral("QUILL_TEST_UNSET")};
    QTest::newRow("mariadb: wrong password")
        << QStringLiteral("mysql:host=127.0.0.1;port={mport};dbname=quilltest;user=quill;"
                          "passwordEnv=QUILL_TEST_WRONG")
        << QString()
        << QStringList{QStringLiteral("alias BROKEN"), QStringLiteral("Access denied")};
    // The option file written for this row names the user but no password, so the login is denied.
    QTest::newRow("mariadb: no password at all")
        << QStringLiteral("mysql:socket={socket};dbname=quilltest;user=quill;"
                          "optionFile={dir}/empty.cnf")
        << QStringLiteral("empty option file")
        << QStringList{QStringLiteral("alias BROKEN"), QStringLiteral("Access denied")};
    // An option file that cannot be read must be named in the message.
    QTest::newRow("mariadb: option file that cannot be read")
        << QStringLiteral("mysql:socket={socket};dbname=quilltest;user=quill;"
                          "optionFile=/nonexistent/my.cnf")
        << QString()
        << QStringList{QStringLiteral("alias BROKEN"), QStringLiteral("/nonexistent/my.cnf")};
    // The mariadb: prefix reaches the same kind of database as mysql:.
    QTest::newRow("mariadb: unknown database")
        << QStringLiteral("mariadb:host=127.0.0.1;port={mport};dbname=nosuchdb;user=quill;"
                          "passwordEnv=QUILL_TEST_MARIAPASSWORD")
        << QString() << QStringList{QStringLiteral("alias BROKEN"), QStringLiteral("nosuchdb")};
    // A relative path that does not exist; the message must say so.
    QTest::newRow("sqlite: missing file")
        << QStringLiteral("sqlite:missing.sqlite") << QString()
        << QStringList{QStringLiteral("alias BROKEN"), QStringLiteral("missing.sqlite"),
                       QStringLiteral("does not exist")};
    // {file} becomes a file of 4096 'x' bytes written by the test, which SQLite refuses as a
    // database.
    QTest::newRow("sqlite: not a database")
        << QStringLiteral("sqlite:{file}") << QStringLiteral("garbage")
        << QStringList{QStringLiteral("alias BROKEN"), QStringLiteral("garbage.sqlite"),
                       QStringLiteral("not a database")};
}

// Each row defines the alias BROKEN, expects Open to throw with all of the listed texts, and then
// checks that neither server's password appears in the message.
void TestDataSet::databaseOpenFailures()
{
    QFETCH(QString, aliasLocation);
    QFETCH(QString, setup);
    QFETCH(QStringList, expectedTexts);
    // Set on every row; only the rows that name this variable use it.
    qputenv("QUILL_TEST_WRONG", "not-the-password");
    // The path is computed even when unused, because every location's {file} placeholder is
    // replaced.
    QString garbage = m_dir.filePath(QStringLiteral("garbage.sqlite"));
    // A [client] section with a user but no password.
    if (setup == QLatin1String("empty option file")) {
        QFile file(m_dir.filePath(QStringLiteral("empty.cnf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[client]\nuser = quill\n");
    } else if (!setup.isEmpty()) {
        QFile file(garbage);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Plain 'x' bytes, which are not an SQLite database.
        file.write(QByteArray(4096, 'x'));
    }
    // Every placeholder is replaced whether or not the location contains it.
    aliasLocation.replace(QStringLiteral("{port}"), QString::number(m_server.port()));
    aliasLocation.replace(QStringLiteral("{file}"), garbage);
    aliasLocation.replace(QStringLiteral("{mport}"), QString::number(m_mariaDb.port()));
    aliasLocation.replace(QStringLiteral("{socket}"), m_mariaDb.socketPath());
    aliasLocation.replace(QStringLiteral("{dir}"), m_dir.path());
    // Redefined on every row, so each row opens its own location.
    Session.defineAlias(QStringLiteral("BROKEN"), aliasLocation);
    TTable table;
    // Named in lower case while the alias is BROKEN; the lookup must ignore case.
    table.SetDatabaseName(QStringLiteral("broken"));
    table.SetTableName(QStringLiteral("ORDERS"));
    try {
        // The error comes from Open; a table that opens fails the row.
        table.Open();
        QFAIL("the table opened");
    } catch (const EDatabaseError &error) {
        // Every listed text must be present.
        for (const QString &text : std::as_const(expectedTexts))
            QVERIFY2(error.message().contains(text), qPrintable(error.message()));
        // Neither server's password may leak into the message, whatever the failure.
        QVERIFY2(!error.message().contains(PostgresServer::password()),
                 qPrintable(error.message()));
        QVERIFY2(!error.message().contains(MariaDbServer::password()), qPrintable(error.message()));
    }
    // Not reached when an earlier check fails; the next row redefines BROKEN in any case.
    Session.removeAlias(QStringLiteral("BROKEN"));
}

// Ways of reaching the MariaDB database that must all read the same ORDERS.
void TestDataSet::mariaDbAliasForms_data()
{
    QTest::addColumn<QString>("aliasLocation");
    QTest::addColumn<QString>("optionFile"); // written to {dir}/client.cnf when not empty
    // The [mysqld] section holds a different password that must be ignored. The [client] password
    // is quoted and followed by a comment that must not become part of it.
    QTest::newRow("socket, password from an option file")
        << QStringLiteral("mysql:socket={socket};dbname=quilltest;user=quill;"
                          "optionFile={dir}/client.cnf")
        << QStringLiteral("# written by hand\n[mysqld]\npassword = not-this-one\n"
                          "[client]\nuser=quill\npassword = \"s3cret-for-tests\"  # quoted\n");
    // The mariadb: prefix over TCP, with the password taken from the environment.
    QTest::newRow("mariadb prefix, host and port, password from the environment")
        << QStringLiteral("mariadb:host=127.0.0.1;port={mport};dbname=quilltest;user=quill;"
                          "passwordEnv=QUILL_TEST_MARIAPASSWORD")
        << QString();
}

// The ways an alias reaches a MariaDB database and its password all open the same data.
void TestDataSet::mariaDbAliasForms()
{
    // The location may name an option file that this test writes.
    QFETCH(QString, aliasLocation);
    QFETCH(QString, optionFile);
    // Written only for the rows that need the file.
    if (!optionFile.isEmpty()) {
        QFile file(m_dir.filePath(QStringLiteral("client.cnf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(optionFile.toUtf8());
    }
    // Placeholders are filled with the running server's port and socket and the test directory.
    aliasLocation.replace(QStringLiteral("{mport}"), QString::number(m_mariaDb.port()));
    aliasLocation.replace(QStringLiteral("{socket}"), m_mariaDb.socketPath());
    aliasLocation.replace(QStringLiteral("{dir}"), m_dir.path());
    // A separate alias, so the engine alias MARIA stays unchanged.
    Session.defineAlias(QStringLiteral("OTHERMARIA"), aliasLocation);
    TTable table;
    // Looked up in lower case, as in databaseOpenFailures.
    table.SetDatabaseName(QStringLiteral("othermaria"));
    table.SetTableName(QStringLiteral("ORDERS"));
    table.Open();
    // The full table in primary key order shows the login worked.
    QCOMPARE(walkOrderNumbers(table), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    table.Close();
    // Closes the session's connections so the alias can be removed without an open connection left
    // behind.
    Session.CloseDatabases();
    Session.removeAlias(QStringLiteral("OTHERMARIA"));
}

// A single row per engine; only the alias is needed.
void TestDataSet::calculatedAndLookupFields_data()
{
    addEngineColumn();
    addRows(QStringLiteral("orders with customer name and a calculated field"), [](QTestData &) {});
}

// Builds ORDERS with persistent data fields plus a lookup field that reads Company from CUSTOMER
// and a calculated field set by hand for each record.
void TestDataSet::calculatedAndLookupFields()
{
    QFETCH(QString, alias);
    m_owner = std::make_unique<Owner>();
    auto *customers = new TTable(m_owner.get());
    customers->SetName(QStringLiteral("Customers"));
    customers->SetDatabaseName(alias);
    customers->SetTableName(QStringLiteral("CUSTOMER"));
    auto *orders = new TTable(m_owner.get());
    orders->SetName(QStringLiteral("Orders"));
    orders->SetDatabaseName(alias);
    orders->SetTableName(QStringLiteral("ORDERS"));

    // What the field dialogs do: persistent data fields, then added fields.
    orders->FieldDefs().Update();
    // The number of data columns; the two added fields follow them.
    const int dataFields = orders->FieldDefs().Count();
    // One persistent field per definition, in definition order.
    for (int i = 0; i < dataFields; ++i)
        orders->FieldDefs()[i]->CreateField(orders);
    // A second field for the same definition is refused.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, orders->FieldDefs()[0]->CreateField(orders));
    // A string definition of size 40, matching Company VARCHAR(40) in CUSTOMER.
    orders->FieldDefs().Add(QStringLiteral("Company"), ftString, 40);
    TField *company = orders->FieldDefs()[dataFields]->CreateField(orders);
    company->SetFieldKind(fkLookup);
    company->SetLookupDataSet(customers);
    // The key field on ORDERS...
    company->SetKeyFields(QStringLiteral("CustNo"));
    // ...is matched with CUSTOMER's key spelled in another case, which the lookup must accept.
    company->SetLookupKeyFields(QStringLiteral("CUSTNO"));
    company->SetLookupResultField(QStringLiteral("Company"));
    orders->FieldDefs().Add(QStringLiteral("Doubled"), ftFloat);
    // The second added definition becomes the calculated field.
    TField *doubled = orders->FieldDefs()[dataFields + 1]->CreateField(orders);
    doubled->SetFieldKind(fkCalculated);
    // Updating the definitions again must keep the added fields.
    orders->FieldDefs().Update();
    // Both added fields are present.
    QCOMPARE(orders->FieldCount(), dataFields + 2);
    // Added fields come right after the data fields, in the order they were created.
    QCOMPARE(orders->Fields(dataFields), company);

    // The customer table is never opened here; the lookup has to get its data by itself.
    orders->Open();
    QStringList seen;
    for (orders->First(); !orders->Eof(); orders->Next()) {
        // Null at each record, so the value set for the previous record did not carry over.
        QVERIFY(doubled->IsNull()); // a calculated value lives for one record
        // Edit allows the calculated value to be set; the data fields stay read-only, as the check
        // after the loop shows.
        orders->Edit();
        // For example, order 2 has 310.75, giving 621.5.
        doubled->SetAsFloat(orders->FieldByName(QStringLiteral("Amount"))->AsFloat() * 2);
        seen << QStringLiteral("%1 %2 %3")
                    .arg(orders->FieldByName(QStringLiteral("OrderNo"))->AsString(),
                         company->AsString(), doubled->AsString());
    }
    // Each line is OrderNo, the company looked up by CustNo, and twice the amount. For example,
    // order 7 belongs to 1003 (Deep Water Sports) and 1200 doubles to 2400.
    QCOMPARE(seen,
             (QStringList{
                 QStringLiteral("1 Blue Reef Divers 199"),
                 QStringLiteral("2 Coral Bay Supply 621.5"),
                 QStringLiteral("3 Blue Reef Divers 40"),
                 QStringLiteral("4 Deep Water Sports 84"),
                 QStringLiteral("5 Coral Bay Supply 300.5"),
                 QStringLiteral("6 Blue Reef Divers 11"),
                 QStringLiteral("7 Deep Water Sports 2400"),
             }));
    // Report data is never written.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                             orders->FieldByName(QStringLiteral("Amount"))->SetAsFloat(1));
    // An unknown field name throws instead of returning null.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, orders->FieldByName(QStringLiteral("NoSuchField")));
}

// One row per engine: the table list and the ORDERS indexes.
void TestDataSet::catalogue_data()
{
    addEngineColumn();
    addRows(QStringLiteral("tables and indexes"), [](QTestData &) {});
}

// Checks the table list, a name pattern, and the index definitions and index names of ORDERS.
void TestDataSet::catalogue()
{
    QFETCH(QString, alias);
    QFETCH(QString, engine);
    QStringList tables;
    // The list is compared after lowering, so the engines' different spellings give the same
    // result.
    Session.GetTableNames(alias, QString(), true, false, tables);
    QStringList lower;
    // Lowered in the order returned. Comparing with the sorted list below requires the names to
    // come back already in that order.
    for (const QString &table : std::as_const(tables))
        lower << table.toLower();
    // Includes the names a driver's own listing may hide (Inv..., pg_...) and the name with a
    // blank.
    QStringList expected{QStringLiteral("customer"),    QStringLiteral("inventory"),
                         QStringLiteral("invoices"),    QStringLiteral("items"),
                         QStringLiteral("orders"),      QStringLiteral("pg_notes"),
                         QStringLiteral("stock moves"), QStringLiteral("types")};
    // The servers list both case variants of mixed.
    if (engine != kSqlite)
        expected << QStringLiteral("mixed") << QStringLiteral("mixed");
    // Sorted so the comparison expects alphabetical order.
    expected.sort();
    // Both content and order must match.
    QCOMPARE(lower, expected);
    // The list is filled anew, not appended to.
    Session.GetTableNames(alias, QStringLiteral("*rder*"), true, false, tables);
    // Only ORDERS contains "rder".
    QCOMPARE(tables.size(), 1);

    TTable table;
    table.SetDatabaseName(alias);
    table.SetTableName(QStringLiteral("Orders"));
    // Read without opening the table.
    table.IndexDefs().Update();
    // The primary key and ORDERS_CUST.
    QCOMPARE(table.IndexDefs().Count(), 2);
    // The primary key comes first and has no name.
    QCOMPARE(table.IndexDefs()[0].Name(), QString());
    QCOMPARE(table.IndexDefs()[0].Fields().toLower(), QStringLiteral("orderno"));
    QCOMPARE(table.IndexDefs()[1].Name().toLower(), QStringLiteral("orders_cust"));
    QCOMPARE(table.IndexDefs()[1].Fields().toLower(), QStringLiteral("custno;orderno"));
    QStringList names;
    // Lists index names only.
    table.GetIndexNames(names);
    // Only ORDERS_CUST has a name, so the unnamed primary key is not listed.
    QCOMPARE(names.size(), 1);
}

// ---------------------------------------------------------------------------------------------

void TestDataSet::tablesUnderAnyName_data()
{
    // SQLite and the other engines may read a table without a primary key in different orders,
    // hence two expected lists.
    addEngineColumn();
    QTest::addColumn<QString>("tableName");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("sqliteRows"); // the field's values in the order read
    QTest::addColumn<QStringList>("otherRows"); // where the engine has no stable row id
    // Each case gives a table name as written, a field name and the expected values on SQLite and
    // on the servers.
    const auto rows = [this](const char *name, const char *table, const char *field,
                             const QStringList &sqlite, const QStringList &other) {
        addRows(QString::fromUtf8(name), [=](QTestData &row) {
            row << QString::fromUtf8(table) << QString::fromUtf8(field) << sqlite << other;
        });
    };
    const QStringList inventory{QStringLiteral("Nuts"), QStringLiteral("Bolts"),
                                QStringLiteral("Washers")};
    // Primary key order (1, 2, 3) gives Nuts, Bolts, Washers although Bolts was inserted first.
    rows("a name beginning with Inv, in primary key order", "Inventory", "Item Name", inventory,
         inventory);
    // The table and field are named in other cases than the catalogue's.
    rows("the name in another case", "INVENTORY", "item name", inventory, inventory);
    // Key order is (InvId, Line): (1,1) a2, (1,2) b, (1,3) c, (2,1) x. The updated row stays
    // first.
    rows("updated rows in primary key order", "Invoices", "Text",
         {QStringLiteral("a2"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("x")},
         {QStringLiteral("a2"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("x")});
    // With no primary key, SQLite reads rowid order, which is insertion order. The servers sort by
    // every column, so Qty 1, 2, 3 gives first, second, third.
    rows("a name with a blank, without a primary key", "Stock Moves", "Note",
         {QStringLiteral("third"), QStringLiteral("first"), QStringLiteral("second")},
         {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")});
    // A table whose name starts with pg_ must still be found on every engine.
    rows("a name beginning with pg_", "pg_notes", "Note", {QStringLiteral("kept")},
         {QStringLiteral("kept")});
}

// Tables are found by the catalogue's own spelling on every engine and read in the defined
// order: the primary key, else SQLite's rowid, else every column in table order.
void TestDataSet::tablesUnderAnyName()
{
    // Each case also names the field to read, in the spelling the data table gives.
    QFETCH(QString, alias);
    QFETCH(QString, engine);
    QFETCH(QString, tableName);
    QFETCH(QString, field);
    QFETCH(QStringList, sqliteRows);
    QFETCH(QStringList, otherRows);
    TTable table;
    table.SetDatabaseName(alias);
    table.SetTableName(tableName);
    // Opening resolves the name against the catalogue.
    table.Open();
    QStringList values;
    for (table.First(); !table.Eof(); table.Next())
        values << table.FieldByName(field)->AsString();
    // SQLite rows expect insertion order only where no primary key exists; the two lists agree
    // otherwise.
    QCOMPARE(values, engine == kSqlite ? sqliteRows : otherRows);
}

// One row per engine.
void TestDataSet::detailOrderAfterUpdates_data()
{
    addEngineColumn();
    addRows(QStringLiteral("invoices of the inventory"), [](QTestData &) {});
}

// Detail rows that share the link value come in primary-key order, also after an update moved
// one of them: the same lines, in the same order, on every engine.
void TestDataSet::detailOrderAfterUpdates()
{
    // Prints each inventory item with its invoice lines and compares the whole listing.
    QFETCH(QString, alias);
    m_owner = std::make_unique<Owner>();
    auto *master = new TTable(m_owner.get());
    master->SetDatabaseName(alias);
    master->SetTableName(QStringLiteral("Inventory"));
    auto *source = new TDataSource(m_owner.get());
    source->SetDataSet(master);
    auto *detail = new TTable(m_owner.get());
    detail->SetDatabaseName(alias);
    detail->SetTableName(QStringLiteral("Invoices"));
    // The detail is ordered only by the link field, so rows with the same InvId rely on the
    // primary key order for the rest.
    detail->SetIndexFieldNames(QStringLiteral("InvId"));
    // The link field has the same name on both tables.
    detail->SetMasterFields(QStringLiteral("InvId"));
    detail->SetMasterSource(source);
    // The master opens first here, unlike in masterDetail.
    master->Open();
    detail->Open();
    QStringList printed;
    // Every master row re-runs the detail with its InvId.
    for (master->First(); !master->Eof(); master->Next()) {
        QStringList lines;
        // Each line is "Line:Text".
        for (detail->First(); !detail->Eof(); detail->Next())
            lines << detail->FieldByName(QStringLiteral("Line"))->AsString() + u':'
                    + detail->FieldByName(QStringLiteral("Text"))->AsString();
        printed << master->FieldByName(QStringLiteral("InvId"))->AsString() + u'='
                + lines.join(u',');
    }
    // Item 1 has three lines in key order with the updated a2 first, item 2 one line, and item 3
    // none, which leaves the text after '=' empty.
    QCOMPARE(printed,
             (QStringList{QStringLiteral("1=1:a2,2:b,3:c"), QStringLiteral("2=1:x"),
                          QStringLiteral("3=")}));
}

// Each case is a query with its own ORDER BY, a filter, and the OrderNo sequence that must come
// out.
void TestDataSet::filteredQueryKeepsItsOrder_data()
{
    addEngineColumn();
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QList<int>>("expected");
    // Amount descending: 7, 2, 5, 1, 4, 3, 6; the filter drops order 6 (5.5).
    addRows(QStringLiteral("ORDER BY DESC"), [](QTestData &row) {
        row << QStringLiteral("SELECT OrderNo, Amount FROM ORDERS ORDER BY Amount DESC")
            << QStringLiteral("[Amount] > 10") << QList<int>{7, 2, 5, 1, 4, 3};
    });
    // CustNo descending, then column 2 (OrderNo): 1003 gives 4, 7 and 1001 gives 1, 3, 6; 1002 is
    // filtered out and 1004 has no orders.
    addRows(QStringLiteral("qualified keys and a position"), [](QTestData &row) {
        row << QStringLiteral("SELECT o.CustNo, o.OrderNo FROM ORDERS o ORDER BY o.CustNo DESC, 2")
            << QStringLiteral("[CustNo] <> 1002") << QList<int>{4, 7, 1, 3, 6};
    });
    // InvId is aliased as OrderNo so walkOrderNumbers can read it. Names descending give Washers
    // (3), Nuts (1), Bolts (2), and the filter drops 2.
    addRows(QStringLiteral("a mixed-case table and column, quoted"), [](QTestData &row) {
        row << QStringLiteral(R"(SELECT "InvId" AS OrderNo, "Item Name" FROM "Inventory" )"
                              R"(ORDER BY "Item Name" DESC)")
            << QStringLiteral("[OrderNo] <> 2") << QList<int>{3, 1};
    });
    // Sorting on OrderNo * -1 means descending; after the filter, 3, 2, 1.
    addRows(QStringLiteral("an expression key stays inside"), [](QTestData &row) {
        row << QStringLiteral("SELECT OrderNo FROM ORDERS ORDER BY OrderNo * -1")
            << QStringLiteral("[OrderNo] < 4") << QList<int>{3, 2, 1};
    });
}

// A query's own ORDER BY stays the outermost order when a filter wraps the query.
void TestDataSet::filteredQueryKeepsItsOrder()
{
    // The query must keep its own order once a filter wraps it.
    QFETCH(QString, alias);
    QFETCH(QString, sql);
    QFETCH(QString, filter);
    QFETCH(QList<int>, expected);
    TQuery query;
    query.SetDatabaseName(alias);
    // A single-line SQL list.
    query.SetSQL({sql});
    query.SetFilter(filter);
    // Filtering wraps the query as a subquery.
    query.SetFiltered(true);
    query.Open();
    // The rows must come back both filtered and in the query's own order.
    QCOMPARE(walkOrderNumbers(query), expected);
    QCOMPARE(query.RecordCount(), int(expected.size()));
}

// Each case is a table name, an index name and a text that the open error must contain.
void TestDataSet::openFailures_data()
{
    addEngineColumn();
    QTest::addColumn<QString>("tableName");
    QTest::addColumn<QString>("indexName");
    QTest::addColumn<QString>("expectedText");
    // A table that exists on no engine.
    addRows(QStringLiteral("unknown table"), [](QTestData &row) {
        row << QStringLiteral("NOPE") << QString()
            << QStringLiteral("Table 'NOPE' does not exist in alias");
    });
    // The table exists, but the index does not.
    addRows(QStringLiteral("unknown index"), [](QTestData &row) {
        row << QStringLiteral("ORDERS") << QStringLiteral("BYNOTHING")
            << QStringLiteral("Index 'BYNOTHING' not found");
    });
    // The whole text is taken as a table name and is not found.
    addRows(QStringLiteral("table name that tries to be SQL"), [](QTestData &row) {
        row << QStringLiteral("ORDERS; DROP TABLE ORDERS") << QString()
            << QStringLiteral("does not exist");
    });
    // Only the servers keep two tables whose names differ only in case.
    QTest::newRow("postgres: a name that two tables have in other cases")
        << QStringLiteral("PG") << kPostgres << QStringLiteral("mixed") << QString()
        << QStringLiteral("Table 'mixed' is ambiguous in alias PG");
    // Added by hand because only the servers have the two mixed tables, and the alias must be
    // named in the message.
    QTest::newRow("mariadb: a name that two tables have in other cases")
        << QStringLiteral("MARIA") << kMariaDb << QStringLiteral("mixed") << QString()
        << QStringLiteral("Table 'mixed' is ambiguous in alias MARIA");
}

// Open must fail with a message that starts with the component's name and contains the expected
// text. The table must stay closed.
void TestDataSet::openFailures()
{
    QFETCH(QString, alias);
    QFETCH(QString, tableName);
    QFETCH(QString, indexName);
    QFETCH(QString, expectedText);
    TTable table;
    // The name that must prefix the message.
    table.SetName(QStringLiteral("Table1"));
    table.SetDatabaseName(alias);
    table.SetTableName(tableName);
    // Set even when empty; an empty name means no index.
    table.SetIndexName(indexName);
    try {
        table.Open();
        QFAIL("the table opened");
    } catch (const EDatabaseError &error) {
        // The message starts with the component name and ": ".
        QVERIFY2(error.message().startsWith(QStringLiteral("Table1: ")),
                 qPrintable(error.message()));
        QVERIFY2(error.message().contains(expectedText), qPrintable(error.message()));
    }
    // A failed open leaves the table inactive.
    QVERIFY(!table.Active());
}

// Runs the tests under a QCoreApplication without a GUI. The moc output included below is needed
// because TestDataSet declares Q_OBJECT in this .cpp file.
QTEST_GUILESS_MAIN(TestDataSet)
#include "tst_dataset.moc"
