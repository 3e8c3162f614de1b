// Calculation labels: formulas with field references, sums, counts, running totals, quoted
// texts and IF statements, evaluated by whole runs over small SQLite data. Every case runs with
// formulas read once per run and with formulas read for every record: both must print the same.
#include "runfixture.h"

#include "formatnumbertext.h"

namespace {

// One record of table t; aggregate initialization such as {1, 2} sets only price and qty, so the
// defaults give every row the text "x" for COUNT and a zero discount.
struct Row {
    double price = 0;
    int qty = 0;
    QString code = QStringLiteral("x");
    double discount = 0;
};

// Builds one row per value, varying only Price; Qty, Code and Discount keep the defaults.
QList<Row> prices(std::initializer_list<double> values)
{
    QList<Row> rows;
    for (double value : values)
        rows.append({value, 0, QStringLiteral("x"), 0});
    return rows;
}

// Converts UTF-8 literals into the QStringList that the printed texts are compared against.
QStringList strings(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

// Builds one row per value, varying only Qty; Price and Discount stay 0 and Code stays "x".
QList<Row> quantities(std::initializer_list<int> values)
{
    QList<Row> rows;
    for (int value : values)
        rows.append({0, value, QStringLiteral("x"), 0});
    return rows;
}

} // namespace

// Lets a QTest column hold QList<Row> so that labelValues can QFETCH it.
Q_DECLARE_METATYPE(QList<Row>)

class TestCalculations : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void labelValues_data();
    void labelValues();
    void formulasInErrorEndTheWalk_data();
    void formulasInErrorEndTheWalk();
    void formatNumberText_data();
    void formatNumberText();

private:
    // Writes rows into table t, numbering Id from 1 in list order.
    void createData(const QList<Row> &rows);
    // Runs a report with the one calculation label on a band of `bandType` (with a detail band
    // when that is another band), returning every text it printed and the host's messages.
    QStringList run(int bandType, const QString &formula, bool running, bool sumExtra,
                    bool compiled, QStringList *messages = nullptr);

    // A fresh database for each test function, dropped in cleanup before m_formats.
    std::unique_ptr<SqliteFixture> m_db;
    // Created first in init and reset last in cleanup, so it covers the database's whole lifetime.
    std::unique_ptr<FormatSettingsGuard> m_formats;
};

// Each test starts with table "other" holding a single row with Amount 100, which formulas reach
// as table 1 (|Amount@1|).
void TestCalculations::init()
{
    m_formats = std::make_unique<FormatSettingsGuard>();
    m_db = std::make_unique<SqliteFixture>();
    m_db->createTable(QStringLiteral("other"), QStringLiteral("Amount REAL"),
                      {QStringLiteral("100")});
}

void TestCalculations::cleanup()
{
    m_db.reset();
    m_formats.reset();
}

void TestCalculations::createData(const QList<Row> &rows)
{
    QStringList values;
    // Prices and discounts are written with 17 significant digits so the stored double equals the
    // one in Row; for example, 0.1 is written as 0.10000000000000001. Code is wrapped in SQL
    // single quotes.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Row &row = rows.at(i);
        values << QStringLiteral("%1, %2, %3, '%4', %5")
                      .arg(i + 1)
                      .arg(row.price, 0, 'g', 17)
                      .arg(row.qty)
                      .arg(row.code)
                      .arg(row.discount, 0, 'g', 17);
    }
    // The columns follow Row's fields, after the Id that createData adds.
    m_db->createTable(QStringLiteral("t"),
                      QStringLiteral("Id INTEGER PRIMARY KEY, Price REAL, Qty INTEGER, Code TEXT, "
                                     "Discount REAL"),
                      values);
}

QStringList TestCalculations::run(int bandType, const QString &formula, bool running, bool sumExtra,
                                  bool compiled, QStringList *messages)
{
    // Tables are added in the order T, Other, so T is table 0 and Other is table 1 in the
    // formulas' |Field@n| references.
    TestReportBuilder b(m_db->path());
    b.addTable(QStringLiteral("T"), QStringLiteral("t"));
    b.addTable(QStringLiteral("Other"), QStringLiteral("other"));
    TRepEdit *band = b.addBand(PBandType(bandType), 20);
    // A band other than the detail band needs its own detail band so that records are still walked
    // while the label adds up.
    if (bandType != DetailBand)
        b.caption(b.addBand(DetailBand, 20), QStringLiteral("row"));
    TRepLabel *label = b.calculation(band, formula);
    // Running and CalcExtra are set on the label before the run starts, so they apply from the
    // first record.
    label->Running = running;
    if (sumExtra)
        label->CalcExtra = extraBit(eaSum);

    RecordingHost host;
    // Chooses before the run whether formulas are read once per run or for every record;
    // labelValues calls this once for each setting.
    host.run.calculator().setCompiledFormulasEnabled(compiled);
    const PageStore &pages = host.runPages(b.report());
    // Callers that do not collect messages still see unexpected ones as warnings in the test log.
    if (messages)
        *messages = host.messages;
    else if (!host.messages.isEmpty())
        qWarning() << host.messages;
    // Returns, in print order, the texts printed under this label's tag; a label on a detail band
    // gives one text per record.
    return textsOf(pages, label->Tag());
}

void TestCalculations::labelValues_data()
{
    QTest::addColumn<int>("bandType");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("sumExtra");
    QTest::addColumn<QList<Row>>("rows");
    QTest::addColumn<QStringList>("expected");

    const int detail = DetailBand;
    const int summary = Summary;
    // 3.5 * 2 = 7.
    QTest::newRow("field times two on a detail band")
        << detail << "|Price@0|*2" << false << false << prices({3.5}) << strings({"7"});
    // The running label adds the formula for each record: 2 + 4 + 6 = 12.
    QTest::newRow("running field on the summary adds every record")
        << summary << "|Price@0|*2" << true << false << prices({1, 2, 3}) << strings({"12"});
    QTest::newRow("sum extra makes a label add up")
        << summary << "|Price@0|" << false << true << prices({1, 2, 3}) << strings({"6"});
    QTest::newRow("SUM on the summary")
        << summary << "SUM(|Qty@0|)" << false << false << quantities({2, 5, 1}) << strings({"8"});
    // SUM(Qty) = 2 + 5 + 1 = 8 and SUM(Price) = 1 + 2 + 3 = 6, so 8 * 1000 + 6 = 8006 shows that
    // the two sums never share a total.
    QTest::newRow("each SUM keeps its own total")
        << summary << "SUM(|Qty@0|)*1000+SUM(|Price@0|)" << false << false
        << QList<Row>{{1, 2}, {2, 5}, {3, 1}} << strings({"8006"});
    // 1.5 * 2 + 2 * 3 = 3 + 6 = 9.
    QTest::newRow("SUM of a product") << summary << "SUM(|Price@0|*|Qty@0|)" << false << false
                                      << QList<Row>{{1.5, 2}, {2, 3}} << strings({"9"});
    // The binary sum of 0.1 and 0.2 prints as 0.3 once it is shown with 15 significant digits.
    QTest::newRow("SUM of fractions in 15 digits")
        << summary << "SUM(|Price@0|)" << false << false << prices({0.1, 0.2}) << strings({"0.3"});
    QTest::newRow("COUNT on the summary") << summary << "COUNT(|Code@0|)" << false << false
                                          << prices({1, 2, 3, 4, 5}) << strings({"5"});
    QTest::newRow("COUNT on an accumulating label is never evaluated")
        << summary << "COUNT(|Code@0|)" << true << false << prices({1, 2, 3, 4, 5})
        << strings({"0"});
    // On the summary, Amount of table 1 reads as 0, so 0 + 1 = 1; the running variant below prints
    // its untouched 0.
    QTest::newRow("another table's fields read 0, a plain label takes the result")
        << summary << "|Amount@1|+1" << false << false << prices({1, 2}) << strings({"1"});
    QTest::newRow("another table's fields leave an accumulating label alone")
        << summary << "|Amount@1|+1" << true << false << prices({1, 2}) << strings({"0"});
    // On the header, 100 * 2 plus the first record's Price of 4 gives 204.
    QTest::newRow("header label reads every table")
        << int(Header) << "|Amount@1|*2+|Price@0|" << false << false << prices({4, 5})
        << strings({"204"});
    QTest::newRow("quoted text joined to a field")
        << detail << "'Total: '+|Price@0|" << false << false << prices({12.5})
        << strings({"Total: 12.5"});
    // The text "abc" takes the reference's place, and since "abc*2" is no number the substituted
    // formula itself is printed.
    QTest::newRow("text field prints the substituted formula")
        << detail << "|Code@0|*2" << false << false << QList<Row>{{0, 0, QStringLiteral("abc")}}
        << strings({"abc*2"});
    QTest::newRow("empty formula prints its value")
        << detail << "" << false << false << prices({1}) << strings({"0"});
    // 1 / 3 printed with 15 significant digits.
    QTest::newRow("general format of the value") << detail << "|Price@0|/3" << false << false
                                                 << prices({1}) << strings({"0.333333333333333"});
    // 200 > 100 gives 200 * 0.9 = 180, while 50 keeps its value.
    QTest::newRow("IF picks the discounted value")
        << detail << "IF[|Qty@0|>100,|Qty@0|*0.9,|Qty@0|]" << false << false
        << quantities({200, 50}) << strings({"180", "50"});
    // 2 < 3 picks 5, and 5 * 2 = 10; 5 picks 6, and 6 * 2 = 12.
    QTest::newRow("IF result takes part in the rest of the formula")
        << detail << "IF[|Qty@0|<3,5,6]*2" << false << false << quantities({2, 5})
        << strings({"10", "12"});
    // The field name Discount ends in "count", yet it must be read as a plain field: 1.25 * 2 =
    // 2.5.
    QTest::newRow("a field whose name holds COUNT")
        << detail << "|Discount@0|*2" << false << false
        << QList<Row>{{0, 0, QStringLiteral("x"), 1.25}} << strings({"2.5"});
    // With Price 3 the text -3^2 gives -9; with Price -3 the two minus signs produce 9.
    QTest::newRow("negative value binds as its text reads")
        << detail << "-|Price@0|^2" << false << false << prices({-3, 3}) << strings({"9", "-9"});
    // With -5 substituted the formula reads 10--5, which gives 15.
    QTest::newRow("subtracting a negative value")
        << detail << "10-|Price@0|" << false << false << prices({-5}) << strings({"15"});
    // Division by zero yields no number, so the substituted statement "4/0" is printed.
    QTest::newRow("division by zero prints the statement")
        << detail << "|Price@0|/0" << false << false << prices({4}) << strings({"4/0"});
    // Two references with nothing between them substitute "12" and "12", which read as 1212.
    QTest::newRow("references side by side join their digits")
        << detail << "|Qty@0||Qty@0|" << false << false << quantities({12}) << strings({"1212"});
}

void TestCalculations::labelValues()
{
    QFETCH(int, bandType);
    QFETCH(QString, formula);
    QFETCH(bool, running);
    QFETCH(bool, sumExtra);
    QFETCH(QList<Row>, rows);
    QFETCH(QStringList, expected);

    // The data is written once and read by both runs, so the two modes see the same records.
    createData(rows);
    for (const bool compiled : {true, false}) {
        QStringList messages;
        const QStringList texts = run(bandType, formula, running, sumExtra, compiled, &messages);
        QCOMPARE(messages, QStringList());
        // QCOMPARE does not say which pass failed, so this warning names the mode first.
        if (texts != expected)
            qWarning() << (compiled ? "formula read once per run" : "formula read per record");
        QCOMPARE(texts, expected);
    }
}

// These end the walk; the run shows why and still prints the rest.
void TestCalculations::formulasInErrorEndTheWalk_data()
{
    QTest::addColumn<int>("bandType");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("message");

    // One SUM plus twenty more gives the 21 sums.
    QString twentyOneSums = QStringLiteral("SUM(1)");
    for (int i = 1; i < 21; ++i)
        twentyOneSums += QStringLiteral("+SUM(1)");
    QTest::newRow("COUNT without a field reference") << int(Summary) << "COUNT()"
                                                     << "'' is not a valid integer value";
    // A label has 20 sum slots, 0 to 19, so the 21st SUM asks for slot 20.
    QTest::newRow("a 21st SUM") << int(Summary) << twentyOneSums
                                << "Sum slot 20 is out of range: a label has slots 0 to 19";
    QTest::newRow("unknown field") << int(DetailBand) << "|Nope@0|*2"
                                   << "Field 'Nope' not found";
    // Only tables 0 and 1 exist, so table 7 is out of range.
    QTest::newRow("table number outside the table list") << int(DetailBand) << "|Price@7|"
                                                         << "List index out of bounds (7)";
    QTest::newRow("table number that is no number") << int(DetailBand) << "|Price@zero|"
                                                    << "'zero' is not a valid integer value";
    // The IF comparison must read its right side as a plain number, so "1+1" fails to parse.
    QTest::newRow("IF comparing with an expression") << int(DetailBand) << "IF[2=1+1,3,4]"
                                                     << "'1+1' is not a valid floating point value";
}

void TestCalculations::formulasInErrorEndTheWalk()
{
    QFETCH(int, bandType);
    QFETCH(QString, formula);
    QFETCH(QString, message);

    // Two records give the walk a second record to reach; exactly one message in each mode shows
    // that the error ended the walk.
    createData(prices({1, 2}));
    for (const bool compiled : {true, false}) {
        QStringList messages;
        run(bandType, formula, false, false, compiled, &messages);
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().contains(message), qPrintable(messages.first()));
    }
}

void TestCalculations::formatNumberText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    QTest::newRow("thousands and decimals") << "1234.5"
                                            << "#,##0.00"
                                            << "1,234.50";
    // Text that does not parse as a number comes back unchanged.
    QTest::newRow("text that is no number stays") << "abc"
                                                  << "#,##0.00"
                                                  << "abc";
    QTest::newRow("empty text stays empty") << ""
                                            << "0.00"
                                            << "";
    // An empty pattern still yields the parsed number, without the surrounding blanks.
    QTest::newRow("blanks around a number") << " 12 "
                                            << ""
                                            << "12";
    QTest::newRow("exponent") << "1e3"
                              << "0"
                              << "1000";
    // The second section of the pattern formats negatives, so its brackets replace the minus sign.
    QTest::newRow("negative section") << "-0.5"
                                      << "0.0;(0.0)"
                                      << "(0.5)";
    QTest::newRow("leading zeros go") << "007"
                                      << ""
                                      << "7";
    // A thousands separator in the input keeps it from parsing, so the text stays as it is.
    QTest::newRow("thousands separator is no number") << "1,234"
                                                      << "0"
                                                      << "1,234";
}

void TestCalculations::formatNumberText()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(FormatNumberText(text, pattern), expected);
}

QTEST_MAIN(TestCalculations)
#include "tst_calculations.moc"
