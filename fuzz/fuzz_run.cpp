// A report file read by the preview component's reader and run over a small fixed SQLite
// database (the tables of the example reports, a few rows each), its pages written to the JSON
// page store: whatever the file says, the run ends (built, or failed with its message), and the
// pages it built make valid JSON.
#include "fuzzsupport.h"
#include "pageexport.h"
#include "pagestore.h"
#include "query.h"
#include "registration.h"
#include "reportfile.h"
#include "reportrun.h"
#include "runhost.h"
#include "session.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdlib>

namespace {

const QDateTime Clock(QDate(2024, 3, 5), QTime(14, 7, 9));

class QuietHost : public RunHost {
public:
    void showMessage(const QString &text) override { m_messages.append(text); }
    QDateTime now() const override { return Clock; }
    const QStringList &messages() const { return m_messages; }

private:
    QStringList m_messages;
};

QByteArray tinyPng()
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The example reports' tables with the columns they read, in the declared types that map onto
// the report writer's field types.
void createDatabase(const QString &fileName)
{
    static const char *const statements[] = {
        "CREATE TABLE CUSTOMER(CustNo INTEGER PRIMARY KEY, Company VARCHAR(40), Addr1 VARCHAR(40),"
        " City VARCHAR(30), State VARCHAR(20), Zip VARCHAR(10), Country VARCHAR(20),"
        " Phone VARCHAR(20), Contact VARCHAR(40), TaxRate NUMERIC, LastInvoiceDate DATETIME)",
        "CREATE TABLE EMPLOYEE(EmpNo INTEGER PRIMARY KEY, LastName VARCHAR(20),"
        " FirstName VARCHAR(15), PhoneExt VARCHAR(4), HireDate DATE, Salary MONEY, Photo GRAPHIC)",
        "CREATE TABLE PARTS(PartNo INTEGER PRIMARY KEY, VendorNo INTEGER, Description VARCHAR(40),"
        " OnHand INTEGER, OnOrder INTEGER, Cost MONEY, ListPrice MONEY, Picture GRAPHIC)",
        "CREATE TABLE ORDERS(OrderNo INTEGER PRIMARY KEY, CustNo INTEGER, EmpNo INTEGER,"
        " SaleDate DATE, ShipDate DATETIME, ShipVia VARCHAR(7), Terms VARCHAR(6),"
        " PaymentMethod VARCHAR(7), ItemsTotal MONEY, TaxRate NUMERIC, Freight MONEY,"
        " AmountPaid MONEY, Paid BOOLEAN)",
        "CREATE TABLE ITEMS(OrderNo INTEGER, ItemNo INTEGER, PartNo INTEGER, Qty SMALLINT,"
        " Discount REAL, PRIMARY KEY(OrderNo, ItemNo))",
        "CREATE INDEX ORDERS_CUST ON ORDERS(CustNo, OrderNo)",
        "CREATE INDEX ORDERS_DATE ON ORDERS(SaleDate)",
        "CREATE INDEX ITEMS_PART ON ITEMS(PartNo)",
        "INSERT INTO CUSTOMER VALUES (1221, 'Kauai Dive Shoppe', '4-976 Sugarloaf Hwy', 'Kapaa',"
        " 'HI', '94766', 'US', '808-555-0269', 'Erica Norman', 8.5, '1995-02-02 01:05:03'),"
        " (1231, 'Unisco', 'PO Box Z-547', 'Freeport', '', 'F-42', 'Bahamas', '809-555-3915',"
        " 'George Weathers', 0, NULL), (1351, 'Sight Diver', '1 Neptune Lane', 'Kato Paphos', '',"
        " '', 'Cyprus', '357-6-876708', 'Phyllis Spooner', 0, '1994-10-18 19:20:30')",
        "INSERT INTO EMPLOYEE VALUES (2, 'Nelson', 'Robert', '250', '1988-12-28', 40000, NULL),"
        " (4, 'Young', 'Bruce', '233', '1988-12-28', 55500, NULL)",
        "INSERT INTO PARTS VALUES (900, 3820, 'Dive kayak', 24, 16, 1356.75, 3999.95, NULL),"
        " (912, 3820, 'Underwater Diver Vehicle', 5, 3, 504, 1680, :png),"
        " (1313, 3511, 'Regulator System', 165, 0, 117.5, 250, NULL)",
        "INSERT INTO ORDERS VALUES (1003, 1351, 2, '1988-04-12', '1988-05-03 00:00:00', 'UPS',"
        " 'FOB', 'Credit', 1250, 0, 0, 0, 0), (1004, 1221, 4, '1988-04-17', NULL, 'UPS', 'FOB',"
        " 'Check', 7885, 8.5, 0, 7885, 1), (1005, 1221, 2, '1988-04-20', '1988-01-21 12:00:00',"
        " 'Emery', 'FOB', 'Visa', 4807, 0, 0, 4807, 1), (1006, 1231, 4, '1994-11-06', NULL,"
        " 'DHL', 'Net 30', 'Cash', 31987, 0, 12.5, 0, 0)",
        "INSERT INTO ITEMS VALUES (1003, 1, 1313, 5, 0), (1003, 2, 900, 1, 0.1),"
        " (1004, 1, 912, 2, 0), (1005, 1, 1313, 10, 0.25), (1006, 1, 900, 3, 0)",
    };
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                          QStringLiteral("fuzz-run-setup"));
        database.setDatabaseName(fileName);
        if (!database.open())
            FuzzSupport::fail("creating the run database", database.lastError().text());
        for (const char *statement : statements) {
            QSqlQuery query(database);
            query.prepare(QString::fromUtf8(statement));
            if (query.boundValues().size() == 1)
                query.bindValue(QStringLiteral(":png"), tinyPng());
            if (!query.exec())
                FuzzSupport::fail("creating the run database", query.lastError().text());
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fuzz-run-setup"));
}

// The date question of a dated query, answered as the command-line tool's --date does.
void answerQueryDate(TReportEditor &report)
{
    for (int i = 0; i < report.FTables.Count(); ++i) {
        auto *query = dynamic_cast<TQuery *>(report.FTables.Objects(i));
        if (query && query->ParamCount() > 0) {
            query->Params().Items(0).SetAsDateTime(Clock);
            return;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::initialise(argc, argv);
    registerReportClasses();
    // The example reports name their database "demo.sqlite", beside the report. No aliases
    // file of the user's is read: the working directory and home are the scratch folder.
    const QString folder = FuzzSupport::scratchDirectory();
    qputenv("HOME", QFile::encodeName(folder));
    QDir::setCurrent(folder);
    createDatabase(folder + QStringLiteral("/demo.sqlite"));
    TSession::instance().setReportDirectory(folder);
    // The application object lives as long as the process, so its end does not close the
    // shared connections; this does, before Qt's connection registry (made above) goes.
    std::atexit([] { TSession::instance().CloseDatabases(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzSupport::MemoryFile file;
    PrinterSettingsRecord printer;
    ReportFileResult loaded = ReportFile::LoadForPreview(file.write(data, size), &printer);
    if (loaded.failed())
        return 0;
    TReportEditor &report = *loaded.report;
    answerQueryDate(report);

    QuietHost host;
    ReportRun run;
    run.RunPrint(report.FMasterTable, report, host);

    const QByteArray json
        = PageExport::pagesJson(run.pages(), int(run.errorCode()), host.messages());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    FUZZ_CHECK(error.error == QJsonParseError::NoError, error.errorString());
    FUZZ_CHECK(document.object().value(QStringLiteral("pageCount")).toInt()
                   == run.pages().pageCount(),
               QString::fromUtf8(json.left(200)));
    return 0;
}
