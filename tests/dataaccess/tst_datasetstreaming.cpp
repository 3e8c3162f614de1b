// Tables, queries and their persistent fields through the component stream: what is written
// (names, order, defaults left out, fields as children) and that reading gives the same
// objects back. No database is needed: nothing is opened.
#include "classinfo.h"
#include "componentstream.h"
#include "componentstreamer.h"
#include "dataaccessregistration.h"
#include "datasource.h"
#include "field.h"
#include "query.h"
#include "table.h"
#include "typedfields.h"

#include <QTest>

#include <memory>

namespace {
class Owner : public TComponent {
public:
    using TComponent::TComponent;
    const ClassInfo &classInfo() const override { return componentClassInfo(); }
};

// Through the binary form and back, as the report file stores a dataset.
TComponent *roundTrip(const TComponent &root, TComponent *owner, StreamReadDiagnostics *diagnostics)
{
    // Writes the tree, turns it into bytes and parses the bytes again, so each round trip covers
    // the binary writer and reader as well as the tree streamer.
    const QByteArray bytes = BinaryComponentWriter::toBytes(ComponentStreamer::write(root));
    StreamReadError error;
    const std::optional<StreamObject> tree = BinaryComponentReader::fromBytes(bytes, &error);
    // qFatal stops the whole test run: this helper returns a pointer, so QVERIFY, which returns
    // from the enclosing function, cannot be used here.
    if (!tree)
        qFatal("stream not readable: %s", qPrintable(error.message));
    // The caller owns the returned component and wraps it in a unique_ptr; diagnostics may be
    // null, as queryWithSql passes.
    return ComponentStreamer::read(*tree, owner, diagnostics);
}

// Keeps the names in written order, so a comparison checks both which properties were written and
// their order.
QStringList propertyNames(const StreamObject &object)
{
    QStringList names;
    for (const StreamProperty &property : object.properties)
        names << property.name;
    return names;
}

// Puts the field values that must survive a round trip into one string, so a mismatch shows up as
// readable text. The first arg call fills %1 to %4, Size fills %5 and the last call fills %6 to
// %8; type and kind are printed through the name tables.
QString fieldSummary(const TField *field)
{
    return QStringLiteral("%1 %2 %3 kind=%4 size=%5 keys=%6 lookupKeys=%7 result=%8")
        .arg(field->ClassName(), field->FieldName(),
             FieldTypes::typeNames().value(field->DataType()),
             FieldTypes::kindNames().value(field->FieldKind()))
        .arg(field->Size())
        .arg(field->KeyFields(), field->LookupKeyFields(), field->LookupResultField());
}
} // namespace

class TestDataSetStreaming : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests; reading creates components by class name, so the data-access
    // classes must be registered before any read.
    void initTestCase() { registerDataAccessClasses(); }
    void tableWithFields();
    void queryWithSql();
    void paramDataFromOtherWriters();
    void storedActiveDoesNotOpen();
    void registeredClasses();
};

void TestDataSetStreaming::tableWithFields()
{
    Owner report;
    report.SetName(QStringLiteral("Report"));
    // Customers is reached from Orders only through Source0 and the lookup field; neither
    // component is part of the Orders stream.
    auto *customers = new TTable(&report);
    customers->SetName(QStringLiteral("Customers"));
    auto *source = new TDataSource(&report);
    source->SetName(QStringLiteral("Source0"));
    source->SetDataSet(customers);

    auto *orders = new TTable(&report);
    orders->SetName(QStringLiteral("Orders"));
    orders->SetDatabaseName(QStringLiteral("DBDEMOS"));
    orders->SetTableName(QStringLiteral("ORDERS"));
    orders->SetIndexFieldNames(QStringLiteral("CustNo;OrderNo"));
    orders->SetMasterFields(QStringLiteral("CustNo"));
    // The master source belongs to the report rather than to Orders, so the writer must write it
    // as a reference.
    orders->SetMasterSource(source);
    orders->SetFilter(QStringLiteral("[ShipVia]='UPS'"));
    orders->SetFiltered(true);
    // Only this field gets a component name; the other two keep just a FieldName.
    auto *orderNo = new TIntegerField(orders);
    orderNo->SetName(QStringLiteral("OrdersOrderNo"));
    orderNo->SetFieldName(QStringLiteral("OrderNo"));
    // Attaching fields in this order gives Fields(0..2) the order that the children list and the
    // loop after the read rely on.
    orderNo->SetDataSet(orders);
    auto *company = new TStringField(orders);
    company->SetFieldName(QStringLiteral("Company"));
    company->SetSize(40);
    company->SetFieldKind(fkLookup);
    company->SetKeyFields(QStringLiteral("CustNo"));
    company->SetLookupKeyFields(QStringLiteral("CustNo"));
    company->SetLookupResultField(QStringLiteral("Company"));
    company->SetLookupDataSet(customers);
    company->SetDataSet(orders);
    auto *tax = new TFloatField(orders);
    tax->SetFieldName(QStringLiteral("Tax"));
    tax->SetFieldKind(fkCalculated);
    tax->SetDataSet(orders);

    // Only Orders is written, not the report, so its fields must come out as its children.
    const StreamObject tree = ComponentStreamer::write(*orders);
    QCOMPARE(tree.className, QStringLiteral("TTable"));
    QCOMPARE(tree.name, QStringLiteral("Orders"));
    // Active is never written (it is False in every saved report); references name the
    // component through its owner, as components of another root are written.
    QCOMPARE(propertyNames(tree),
             (QStringList{QStringLiteral("DatabaseName"), QStringLiteral("Filter"),
                          QStringLiteral("Filtered"), QStringLiteral("IndexFieldNames"),
                          QStringLiteral("MasterFields"), QStringLiteral("MasterSource"),
                          QStringLiteral("TableName")}));
    // The reference is written as owner name, a dot and the component name.
    QCOMPARE(tree.findProperty(QStringLiteral("MasterSource"))->value.text,
             QStringLiteral("Report.Source0"));
    QCOMPARE(tree.children.size(), 3);
    QCOMPARE(tree.children.at(0).className, QStringLiteral("TIntegerField"));
    // The component name goes into the child's name, not its properties; default kind and size are
    // left out.
    QCOMPARE(propertyNames(tree.children.at(0)), QStringList{QStringLiteral("FieldName")});
    // The order is the writer's fixed property order, not alphabetical: KeyFields comes after
    // LookupResultField.
    QCOMPARE(propertyNames(tree.children.at(1)),
             (QStringList{QStringLiteral("FieldKind"), QStringLiteral("FieldName"),
                          QStringLiteral("LookupDataSet"), QStringLiteral("LookupKeyFields"),
                          QStringLiteral("LookupResultField"), QStringLiteral("KeyFields"),
                          QStringLiteral("Size")}));
    // Enumerated values are written as identifiers.
    QCOMPARE(tree.children.at(1).findProperty(QStringLiteral("FieldKind"))->value.text,
             QStringLiteral("fkLookup"));
    QCOMPARE(tree.children.at(2).findProperty(QStringLiteral("FieldKind"))->value.text,
             QStringLiteral("fkCalculated"));

    // Read back under another owner that holds the same neighbours, as the report file does.
    Owner copyOwner;
    copyOwner.SetName(QStringLiteral("Report"));
    auto *copyCustomers = new TTable(&copyOwner);
    copyCustomers->SetName(QStringLiteral("Customers"));
    StreamReadDiagnostics diagnostics;
    // The diagnostics collect properties the reader passed over and references it could not
    // resolve.
    std::unique_ptr<TComponent> read(roundTrip(*orders, &copyOwner, &diagnostics));
    auto *copy = dynamic_cast<TTable *>(read.get());
    QVERIFY(copy);
    // Zero means the reader knew every property the writer produced.
    QCOMPARE(diagnostics.skippedProperties, 0);
    QCOMPARE(copy->Name(), QStringLiteral("Orders"));
    QCOMPARE(copy->DatabaseName(), QStringLiteral("DBDEMOS"));
    QCOMPARE(copy->TableName(), QStringLiteral("ORDERS"));
    QCOMPARE(copy->IndexFieldNames(), QStringLiteral("CustNo;OrderNo"));
    QCOMPARE(copy->MasterFields(), QStringLiteral("CustNo"));
    QCOMPARE(copy->Filter(), QStringLiteral("[ShipVia]='UPS'"));
    QVERIFY(copy->Filtered());
    // Active stays False after reading even though nothing was set either way.
    QVERIFY(!copy->Active());
    QCOMPARE(copy->FieldCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // Comparing by index also checks that the field order survived; the summaries cover class,
        // field name, type, kind, size and the lookup settings.
        QCOMPARE(fieldSummary(copy->Fields(i)), fieldSummary(orders->Fields(i)));
        // The read fields belong to the new dataset, not to the owner passed to the reader.
        QCOMPARE(copy->Fields(i)->Owner(), copy);
        QCOMPARE(copy->Fields(i)->DataSet(), copy);
    }
    QCOMPARE(copy->Fields(0)->Name(), QStringLiteral("OrdersOrderNo"));
    // The two references name components of the report, outside the dataset's own stream:
    // the report file reader pairs the master source by its index and resolves the rest.
    QCOMPARE(diagnostics.unresolvedReferences.size(), 2);
}

void TestDataSetStreaming::queryWithSql()
{
    Owner report;
    auto *query = new TQuery(&report);
    query->SetName(QStringLiteral("Sales"));
    query->SetDatabaseName(QStringLiteral("DBDEMOS"));
    query->SetSQL(
        {QStringLiteral("SELECT * FROM ORDERS"), QStringLiteral("WHERE SaleDate >= :DATE")});
    // The parameter list comes from the SQL text: the single ":DATE" gives one parameter.
    QCOMPARE(query->ParamCount(), 1);
    // What the tables dialog does for a ":DATE" query; the value is asked for at run time.
    query->Params()[0].SetDataType(ftDateTime);
    // This value is not expected back: after the read the parameter is null, so values are not
    // streamed.
    query->Params()[0].SetValue(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));

    const StreamObject tree = ComponentStreamer::write(*query);
    QCOMPARE(tree.className, QStringLiteral("TQuery"));
    QCOMPARE(propertyNames(tree),
             (QStringList{QStringLiteral("DatabaseName"), QStringLiteral("SQL.Strings"),
                          QStringLiteral("ParamData")}));
    // ParamData = < item DataType = ftDateTime Name = 'DATE' ParamType = ... end >
    const StreamValue &paramData = tree.properties.last().value;
    QCOMPARE(paramData.tag, ValueTag::Collection);
    QCOMPARE(paramData.collection.size(), 1);
    const auto &item = paramData.collection.first().properties;
    // Three entries: DataType, Name and ParamType; neither the value nor a size is written.
    QCOMPARE(item.size(), 3);
    QCOMPARE(item.at(0).first, QStringLiteral("DataType"));
    QCOMPARE(item.at(0).second, StreamValue::fromIdent(QStringLiteral("ftDateTime")));
    QCOMPARE(item.at(1).first, QStringLiteral("Name"));
    QCOMPARE(item.at(1).second, StreamValue::fromString(QStringLiteral("DATE")));
    QCOMPARE(item.at(2).first, QStringLiteral("ParamType"));
    // Only the tag is checked here, not which identifier the parameter type is written as.
    QCOMPARE(item.at(2).second.tag, ValueTag::Ident);

    Owner copyOwner;
    std::unique_ptr<TComponent> read(roundTrip(*query, &copyOwner, nullptr));
    auto *copy = dynamic_cast<TQuery *>(read.get());
    QVERIFY(copy);
    QCOMPARE(copy->SQL(), query->SQL());
    // A query never takes a master.
    QVERIFY(!copy->canHaveMaster());
    // The parameter list follows the SQL that was read, with the stored data type.
    QCOMPARE(copy->ParamCount(), 1);
    QCOMPARE(copy->Params()[0].Name(), QStringLiteral("DATE"));
    QCOMPARE(copy->Params()[0].DataType(), ftDateTime);
    QCOMPARE(copy->Params()[0].ParamType(), query->Params()[0].ParamType());
    // The original held a date, but only the type and name are restored.
    QVERIFY(copy->Params()[0].IsNull());

    // A query without parameters writes no ParamData.
    query->SetSQL({QStringLiteral("SELECT * FROM ORDERS")});
    QCOMPARE(propertyNames(ComponentStreamer::write(*query)),
             (QStringList{QStringLiteral("DatabaseName"), QStringLiteral("SQL.Strings")}));
}

// ParamData as other writers store it: items with an order value, a stored Value and an
// unknown property are read; what is not known is passed over.
void TestDataSetStreaming::paramDataFromOtherWriters()
{
    // A tree built by hand, with no writer involved, so entries that this writer never produces
    // can be fed to the reader.
    StreamObject tree;
    tree.className = QStringLiteral("TQuery");
    tree.name = QStringLiteral("Query1");
    tree.properties.append(
        {QStringLiteral("SQL.Strings"),
         StreamValue::fromStringList({QStringLiteral("SELECT * FROM T WHERE a > :FROMDATE")})});
    StreamValue paramData;
    paramData.tag = ValueTag::Collection;
    StreamCollectionItem item;
    // The item carries an explicit order value, as other writers store it.
    item.hasOrder = true;
    item.order = 0;
    item.properties = {
        {QStringLiteral("datatype"), StreamValue::fromIdent(QStringLiteral("ftDate"))},
        {QStringLiteral("Name"), StreamValue::fromString(QStringLiteral("FROMDATE"))},
        {QStringLiteral("ParamType"), StreamValue::fromIdent(QStringLiteral("ptInput"))},
        {QStringLiteral("Value"), StreamValue::fromString(QStringLiteral("2024-01-01"))},
        {QStringLiteral("Size"), StreamValue::fromInteger(8)},
    };
    paramData.collection.append(item);
    tree.properties.append({QStringLiteral("ParamData"), paramData});

    Owner report;
    std::unique_ptr<TComponent> read(ComponentStreamer::read(tree, &report));
    auto *query = dynamic_cast<TQuery *>(read.get());
    QVERIFY(query);
    QCOMPARE(query->ParamCount(), 1);
    QCOMPARE(query->Params()[0].DataType(), ftDate);
    QCOMPARE(query->Params()[0].ParamType(), ptInput);

    // A DataType that names no field type is an error of the dataset's stream.
    paramData.collection[0].properties[0].second = StreamValue::fromIdent(QStringLiteral("ftNone"));
    // The tree holds its own copy of paramData, so the changed copy has to be stored back before
    // the second read.
    tree.properties.last().value = paramData;
    QVERIFY_THROWS_EXCEPTION(EReadError, ComponentStreamer::read(tree, &report));
}

void TestDataSetStreaming::storedActiveDoesNotOpen()
{
    StreamObject tree;
    tree.className = QStringLiteral("TTable");
    tree.name = QStringLiteral("Table1");
    // A stored Active of True, which the writer itself never produces.
    tree.properties.append({QStringLiteral("Active"), StreamValue::fromBool(true)});
    tree.properties.append({QStringLiteral("DatabaseName"),
                            StreamValue::fromString(QStringLiteral("nowhere.sqlite"))});
    tree.properties.append(
        {QStringLiteral("TableName"), StreamValue::fromString(QStringLiteral("T"))});
    Owner report;
    // Opening would fail (no such database): reading must not try.
    std::unique_ptr<TComponent> read(ComponentStreamer::read(tree, &report));
    auto *table = dynamic_cast<TTable *>(read.get());
    QVERIFY(table);
    // Active is still False, so no attempt to open the table was made.
    QVERIFY(!table->Active());
    // The properties after Active are still read.
    QCOMPARE(table->TableName(), QStringLiteral("T"));
}

void TestDataSetStreaming::registeredClasses()
{
    const QStringList names = ClassRegistry::classNames();
    for (const char *name :
         {"TTable", "TQuery", "TDataSource", "TStringField", "TSmallintField", "TIntegerField",
          "TFloatField", "TCurrencyField", "TBCDField", "TNumericField", "TBooleanField",
          "TDateField", "TTimeField", "TDateTimeField", "TAutoIncField", "TMemoField",
          "TGraphicField", "TBlobField"}) {
        // Each class name must resolve to an entry with a factory.
        const ClassInfo *info = ClassRegistry::find(QString::fromLatin1(name));
        QVERIFY2(info && info->create, name);
        Owner owner;
        // made is declared after owner, so it is destroyed first.
        std::unique_ptr<TComponent> made(info->create(&owner));
        // The created object reports the registered name, so the factory builds that exact class
        // and not a base class.
        QCOMPARE(made->ClassName(), QString::fromLatin1(name));
    }
    QVERIFY(names.contains(QStringLiteral("TTable")));
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestDataSetStreaming)
#include "tst_datasetstreaming.moc"
