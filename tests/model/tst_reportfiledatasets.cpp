// Real datasets through the report file: a report with two tables (the second linked to the
// first), a ":DATE" query, and persistent, calculated and lookup fields is saved, read back
// by both readers, and the copies are opened on the SQLite file beside the report.
#include "dataaccessregistration.h"
#include "datasource.h"
#include "field.h"
#include "query.h"
#include "registration.h"
#include "reportfile.h"
#include "session.h"
#include "table.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
// Builds one string of the properties the test compares between the saved report and its copy, so
// a failing QCOMPARE shows which property differs; the lookup dataset is compared by name because
// the copy holds different objects, and "-" stands for no lookup dataset.
QString fieldSummary(const TField *field)
{
    const TDataSet *lookup = field->LookupDataSet();
    return QStringLiteral("%1 %2 kind=%3 size=%4 keys=%5 lookup=%6 lookupKeys=%7 result=%8")
        .arg(field->ClassName(), field->FieldName(),
             FieldTypes::kindNames().value(field->FieldKind()))
        .arg(field->Size())
        .arg(field->KeyFields(), lookup ? lookup->Name() : QStringLiteral("-"),
             field->LookupKeyFields(), field->LookupResultField());
}

// Reads the field from each record from the first one until Eof and leaves the dataset at Eof; an
// empty dataset gives an empty list. Called on a detail table, it sees only the records the master
// link lets through.
QStringList walk(TDataSet &dataSet, const QString &fieldName)
{
    QStringList values;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
        values << dataSet.FieldByName(fieldName)->AsString();
    return values;
}
} // namespace

class TestReportFileDataSets : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void roundTrip_data();
    void roundTrip();

private:
    std::unique_ptr<TReportEditor> makeReport();

    // Holds the SQLite file and the saved report, and is removed with the test object.
    QTemporaryDir m_dir;
};

void TestReportFileDataSets::initTestCase()
{
    registerReportClasses();
    registerDataAccessClasses();
    QVERIFY(m_dir.isValid());
    {
        // The inner block ends the life of this handle before removeDatabase, which Qt requires of
        // a connection that is still referenced.
        QSqlDatabase db
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
        db.setDatabaseName(m_dir.filePath(QStringLiteral("shop.sqlite")));
        QVERIFY(db.open());
        QSqlQuery query(db);
        // Customers and orders are inserted out of key order, so the ordered results expected in
        // roundTrip come from the index and ORDER BY rather than from insertion order.
        for (const char *statement : {
                 "CREATE TABLE CUSTOMER(CustNo INTEGER PRIMARY KEY, Company VARCHAR(30))",
                 "CREATE TABLE ORDERS(OrderNo INTEGER PRIMARY KEY, CustNo INTEGER, SaleDate DATE, "
                 "Amount MONEY)",
                 "INSERT INTO CUSTOMER VALUES (2, 'Coral Bay'), (1, 'Blue Reef')",
                 "INSERT INTO ORDERS VALUES (12, 1, '2024-05-02', 10.5), (10, 2, '2024-01-09', 7), "
                 "(11, 1, '2024-03-15', 99.25), (13, 2, '2024-06-30', 1)",
             })
            QVERIFY2(query.exec(QString::fromLatin1(statement)),
                     qPrintable(query.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("writer"));
    // A relative database name is looked up beside the report.
    Session.setReportDirectory(m_dir.path());
}

void TestReportFileDataSets::cleanupTestCase()
{
    Session.CloseDatabases();
    Session.setReportDirectory(QString());
}

// Builds the report as the designer would: the datasets and sources are children of the report and
// are deleted with it.
std::unique_ptr<TReportEditor> TestReportFileDataSets::makeReport()
{
    auto report = std::make_unique<TReportEditor>();
    report->SetName(QStringLiteral("ReportEditor1"));
    auto *customers = new TTable(report.get());
    customers->SetName(QStringLiteral("Customers"));
    // A bare file name, resolved against the report directory set in initTestCase.
    customers->SetDatabaseName(QStringLiteral("shop.sqlite"));
    customers->SetTableName(QStringLiteral("CUSTOMER"));
    auto *orders = new TTable(report.get());
    orders->SetName(QStringLiteral("Orders"));
    orders->SetDatabaseName(QStringLiteral("shop.sqlite"));
    orders->SetTableName(QStringLiteral("ORDERS"));
    // Orders are sorted by customer, then order number, and CustNo links each order to the current
    // record of the master dataset.
    orders->SetIndexFieldNames(QStringLiteral("CustNo;OrderNo"));
    orders->SetMasterFields(QStringLiteral("CustNo"));
    auto *recent = new TQuery(report.get());
    recent->SetName(QStringLiteral("Recent"));
    recent->SetDatabaseName(QStringLiteral("shop.sqlite"));
    recent->SetSQL({QStringLiteral("SELECT OrderNo FROM ORDERS"),
                    QStringLiteral("WHERE SaleDate >= :DATE ORDER BY OrderNo")});
    // :DATE is the query's only parameter, so it is index 0; its type is set before the value.
    recent->Params()[0].SetDataType(ftDateTime);
    recent->Params()[0].SetAsDateTime(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));

    // Persistent fields as the field dialog makes them: data fields, then the added ones.
    orders->FieldDefs().Update();
    const int dataFields = orders->FieldDefs().Count();
    for (int i = 0; i < dataFields; ++i)
        orders->FieldDefs()[i]->CreateField(orders);
    orders->FieldDefs().Add(QStringLiteral("CustName"), ftString, 30);
    // Lookup example: an order with CustNo 1 finds the Customers record with CustNo 1 and shows
    // its Company, "Blue Reef".
    TField *lookup = orders->FieldDefs()[dataFields]->CreateField(orders);
    lookup->SetFieldKind(fkLookup);
    lookup->SetLookupDataSet(customers);
    lookup->SetKeyFields(QStringLiteral("CustNo"));
    lookup->SetLookupKeyFields(QStringLiteral("CustNo"));
    lookup->SetLookupResultField(QStringLiteral("Company"));
    orders->FieldDefs().Add(QStringLiteral("Tax"), ftCurrency);
    orders->FieldDefs()[dataFields + 1]->CreateField(orders)->SetFieldKind(fkCalculated);

    // Sources are named from the table count before Add, giving Source0, Source1 and Source2;
    // tables and sources are added in the same order, so source 0 belongs to Customers.
    for (TDataSet *dataSet : {static_cast<TDataSet *>(customers), static_cast<TDataSet *>(orders),
                              static_cast<TDataSet *>(recent)}) {
        auto *source = new TDataSource(report.get());
        source->SetName(QStringLiteral("Source%1").arg(report->FTables.Count()));
        source->SetDataSet(dataSet);
        report->FTables.Add(dataSet->Name(), dataSet);
        report->FDataSources.Add(source->Name(), source);
    }
    // Set after the loop, because the sources exist only once it has run.
    orders->SetMasterSource(report->FDataSources.Objects(0));
    report->FMasterTable = QStringLiteral("Customers");
    return report;
}

void TestReportFileDataSets::roundTrip_data()
{
    QTest::addColumn<bool>("designer");
    QTest::newRow("designer reader") << true;
    QTest::newRow("preview reader") << false;
}

void TestReportFileDataSets::roundTrip()
{
    QFETCH(bool, designer);
    std::unique_ptr<TReportEditor> report = makeReport();
    const QString fileName = m_dir.filePath(QStringLiteral("shop.QLR"));
    // Saved with default printer settings; both readers load the same file.
    QCOMPARE(ReportFile::Save(*report, fileName, PrinterSettingsRecord()).code, Errors::erNone);

    PrinterSettingsRecord printer;
    ReportFileResult loaded = designer ? ReportFile::LoadForDesigner(fileName, &printer)
                                       : ReportFile::LoadForPreview(fileName, &printer);
    QCOMPARE(loaded.code, Errors::erNone);
    std::unique_ptr<TReportEditor> copy = std::move(loaded.report);
    QVERIFY(copy);
    QCOMPARE(copy->FMasterTable, QStringLiteral("Customers"));
    QCOMPARE(copy->FTables.Count(), 3);

    // The file keeps the table order: 0 Customers, 1 Orders, 2 Recent; the casts also check that
    // each class was restored.
    auto *customers = dynamic_cast<TTable *>(copy->FTables.Objects(0));
    auto *orders = dynamic_cast<TTable *>(copy->FTables.Objects(1));
    auto *recent = dynamic_cast<TQuery *>(copy->FTables.Objects(2));
    QVERIFY(customers && orders && recent);
    QCOMPARE(orders->TableName(), QStringLiteral("ORDERS"));
    QCOMPARE(orders->IndexFieldNames(), QStringLiteral("CustNo;OrderNo"));
    QCOMPARE(orders->MasterFields(), QStringLiteral("CustNo"));
    QVERIFY(orders->MasterSource());
    // The restored link must point at the copy's own Customers, not at the original report's.
    QCOMPARE(orders->MasterSource()->DataSet(), customers);
    QCOMPARE(recent->SQL(), dynamic_cast<TQuery *>(report->FTables.Objects(2))->SQL());
    QCOMPARE(recent->ParamCount(), 1);
    QCOMPARE(recent->Params()[0].DataType(), ftDateTime); // kept in ParamData

    const TDataSet *original = report->FTables.Objects(1);
    // Same count and order of persistent fields: the data fields, then CustName and Tax.
    QCOMPARE(orders->FieldCount(), original->FieldCount());
    for (int i = 0; i < orders->FieldCount(); ++i) {
        QCOMPARE(fieldSummary(orders->Fields(i)), fieldSummary(original->Fields(i)));
    }

    // The copies work on the database beside the report.
    customers->Open();
    orders->Open();
    QStringList linked;
    // For each customer the linked orders are walked, e.g. customer 1 with orders 12 and 11 gives
    // "1:11,12" through the CustNo;OrderNo index.
    for (customers->First(); !customers->Eof(); customers->Next())
        linked << customers->FieldByName(QStringLiteral("CustNo"))->AsString() + u':'
                + walk(*orders, QStringLiteral("OrderNo")).join(u',');
    QCOMPARE(linked, (QStringList{QStringLiteral("1:11,12"), QStringLiteral("2:10,13")}));
    // The run asks for the date of the first parameter query before it opens the tables.
    recent->Params()[0].SetAsDateTime(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    recent->Open();
    // Dates on or after 2024-03-01: 11 (03-15), 12 (05-02) and 13 (06-30); order 10 (01-09) is
    // left out.
    QCOMPARE(walk(*recent, QStringLiteral("OrderNo")),
             (QStringList{QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13")}));
    customers->Close();
    orders->Close();
    recent->Close();
}

QTEST_MAIN(TestReportFileDataSets)
#include "tst_reportfiledatasets.moc"
