// The two forms of a formula (shown to stored and back, the bracket check), and the captions the
// report builder gives its labels.
#include "formulanotation.h"
#include "reportbuilder.h"
#include "table.h"

#include <QTest>

class TestFormulaNotation : public QObject {
    Q_OBJECT

private slots:
    void shownForm_data();
    void shownForm();
    void storedForm_data();
    void storedForm();
    void storedFormAsksEachDatasetOnce();
    void balanced_data();
    void balanced();
    void builderCaptionsByKind();
};

// Each row pairs a stored formula, with references written |FIELD@position|, with its shown
// KEY:FIELD text. The position indexes the key list, so |PRICE@1| with keys {ORDERS, ITEMS} is
// shown as ITEMS:PRICE.
void TestFormulaNotation::shownForm_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");

    QTest::newRow("reference of the second dataset") << "|PRICE@1|*2"
                                                     << "ITEMS:PRICE*2";
    QTest::newRow("functions and several references") << "SUM(|AMOUNT@0|*|QTY@1|)"
                                                      << "SUM(ORDERS:AMOUNT*ITEMS:QTY)";
    QTest::newRow("IF statement") << "IF[|QTY@1|>20,|PRICE@1|*0.9,|PRICE@1|]"
                                  << "IF[ITEMS:QTY>20,ITEMS:PRICE*0.9,ITEMS:PRICE]";
    QTest::newRow("quoted text is copied") << "'Total: '+|AMOUNT@0|"
                                           << "'Total: '+ORDERS:AMOUNT";
    QTest::newRow("no reference") << "2*3-1"
                                  << "2*3-1";
    QTest::newRow("empty") << ""
                           << "";
    // Any reference that cannot be resolved is copied as stored: a position past the list, a
    // position that is not a number, or a missing closing bar.
    QTest::newRow("position past the list stays stored") << "|AMOUNT@5|+1"
                                                         << "|AMOUNT@5|+1";
    QTest::newRow("position not a number stays stored") << "|AMOUNT@x|"
                                                        << "|AMOUNT@x|";
    QTest::newRow("unclosed reference stays stored") << "1+|AMOUNT@0"
                                                     << "1+|AMOUNT@0";
}

void TestFormulaNotation::shownForm()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    // Key order decides the result: index 0 is ORDERS and index 1 is ITEMS.
    const QStringList keys{QStringLiteral("ORDERS"), QStringLiteral("ITEMS")};
    QCOMPARE(FormulaNotation::shownForm(stored, keys), shown);
}

// Each row converts shown text to stored text and then back. The third column can differ from the
// first for three reasons: blanks outside quotes are removed, a bare field gains the key of the
// current dataset, and a key is respelled as it appears in the key list while the field keeps the
// case it was typed in.
void TestFormulaNotation::storedForm_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shownAgain");

    QTest::newRow("first dataset") << "ORDERS:AMOUNT"
                                   << "|AMOUNT@0|"
                                   << "ORDERS:AMOUNT";
    QTest::newRow("second dataset, blanks removed") << "ITEMS:PRICE * 2"
                                                    << "|PRICE@1|*2"
                                                    << "ITEMS:PRICE*2";
    // Before any key is named, the current dataset is position 0, so the bare AMOUNT is found
    // among ORDERS' fields.
    QTest::newRow("bare field of the first dataset") << "AMOUNT + 1"
                                                     << "|AMOUNT@0|+1"
                                                     << "ORDERS:AMOUNT+1";
    // The key and the field are both matched regardless of letter case. The field is stored as
    // typed, price, and the key comes back in the list's spelling, ITEMS.
    QTest::newRow("key and field in any letter case") << "items:price"
                                                      << "|price@1|"
                                                      << "ITEMS:price";
    // Naming ITEMS makes position 1 current. The bare QTY that follows is therefore looked up in
    // ITEMS' fields, not ORDERS'.
    QTest::newRow("the named dataset stays current") << "ITEMS:PRICE*QTY"
                                                     << "|PRICE@1|*|QTY@1|"
                                                     << "ITEMS:PRICE*ITEMS:QTY";
    QTest::newRow("function over two datasets") << "SUM(ORDERS:AMOUNT * ITEMS:QTY)"
                                                << "SUM(|AMOUNT@0|*|QTY@1|)"
                                                << "SUM(ORDERS:AMOUNT*ITEMS:QTY)";
    QTest::newRow("IF statement") << "IF[ITEMS:QTY > 20, ITEMS:PRICE * 0.9, ITEMS:PRICE]"
                                  << "IF[|QTY@1|>20,|PRICE@1|*0.9,|PRICE@1|]"
                                  << "IF[ITEMS:QTY>20,ITEMS:PRICE*0.9,ITEMS:PRICE]";
    QTest::newRow("blanks in quotes survive") << "'Total : ' + ORDERS:AMOUNT"
                                              << "'Total : '+|AMOUNT@0|"
                                              << "'Total : '+ORDERS:AMOUNT";
    // Text inside quotes is never turned into a reference, even though AMOUNT is a field of
    // ORDERS.
    QTest::newRow("a quoted field name stays text") << "IF[ORDERS:AMOUNT > 0, 'AMOUNT', 'none']"
                                                    << "IF[|AMOUNT@0|>0,'AMOUNT','none']"
                                                    << "IF[ORDERS:AMOUNT>0,'AMOUNT','none']";
    // STOCK is not a key, so the colon is dropped and the two words run together. The stored text
    // then holds no reference, so its shown form is the same.
    QTest::newRow("unknown key keeps the word, drops the colon") << "STOCK:LEVEL"
                                                                 << "STOCKLEVEL"
                                                                 << "STOCKLEVEL";
    // RATE is in neither field list, so it stays a plain word.
    QTest::newRow("unknown word stays") << "RATE * 2"
                                        << "RATE*2"
                                        << "RATE*2";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void TestFormulaNotation::storedForm()
{
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    QFETCH(QString, shownAgain);
    const QStringList keys{QStringLiteral("ORDERS"), QStringLiteral("ITEMS")};
    // Field names for each dataset position: position 0 gets ORDERS' fields and any other position
    // gets ITEMS' fields.
    const FormulaNotation::FieldNames fields = [](int position) {
        return position == 0 ? QStringList{QStringLiteral("ORDERNO"), QStringLiteral("AMOUNT")}
                             : QStringList{QStringLiteral("PRICE"), QStringLiteral("QTY")};
    };
    QCOMPARE(FormulaNotation::storedForm(shown, keys, fields), stored);
    // Converting back checks that the stored text gives the expected shown form.
    QCOMPARE(FormulaNotation::shownForm(stored, keys), shownAgain);
}

// Field names are fetched once per dataset, in the order the datasets are first named: ITEMS, then
// ORDERS. The later mentions of ITEMS do not ask again. The callback's returned list does not
// matter here, because only the calls are recorded.
void TestFormulaNotation::storedFormAsksEachDatasetOnce()
{
    QList<int> asked;
    const QStringList keys{QStringLiteral("ORDERS"), QStringLiteral("ITEMS")};
    FormulaNotation::storedForm(QStringLiteral("ITEMS:PRICE*ITEMS:QTY+ORDERS:AMOUNT-ITEMS:PRICE"),
                             keys, [&asked](int position) {
                                 asked.append(position);
                                 return QStringList{QStringLiteral("PRICE")};
                             });
    QCOMPARE(asked, (QList<int>{1, 0}));
}

// The result depends on whether brackets are matched, not on their order. A round or square
// bracket left unclosed fails, ")(" passes, and an empty string has nothing to match, so it
// passes.
void TestFormulaNotation::balanced_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("balanced");
    QTest::newRow("balanced") << "SUM(|AMOUNT@0|)" << true;
    QTest::newRow("missing round bracket") << "SUM(|AMOUNT@0|" << false;
    QTest::newRow("missing square bracket") << "IF[1>0,1,2" << false;
    QTest::newRow("order is not checked") << ")(" << true;
    QTest::newRow("empty") << "" << true;
}

void TestFormulaNotation::balanced()
{
    QFETCH(QString, stored);
    QFETCH(bool, balanced);
    QCOMPARE(FormulaNotation::isBalanced(stored), balanced);
}

void TestFormulaNotation::builderCaptionsByKind()
{
    // Each label kind takes its caption from the argument it is given. An empty field name or
    // formula falls back to the kind's name. A calculation shows its formula with the builder's
    // dataset names as keys, and ORDERS, being the only dataset, is position 0.
    ReportBuilder builder(QStringLiteral("demo.sqlite"), QStringLiteral("Arial"), 10);
    auto *orders = builder.dataSet<TTable>(QStringLiteral("ORDERS"));
    TRepEdit *band = builder.band(DetailBand, 30);
    const LabelBox box{0, 0, 50};
    QCOMPARE(builder.field(band, orders, QStringLiteral("OrderNo"), box)->LCaption(),
             QStringLiteral("OrderNo"));
    QCOMPARE(builder.field(band, orders, QString(), box)->LCaption(), QStringLiteral("DBField"));
    QCOMPARE(builder.system(band, QStringLiteral("Page No"), box)->LCaption(),
             QStringLiteral("Page No"));
    QCOMPARE(builder.calculation(band, QStringLiteral("SUM(|Amount@0|)"), box)->LCaption(),
             QStringLiteral("SUM(ORDERS:Amount)"));
    QCOMPARE(builder.calculation(band, QString(), box)->LCaption(), QStringLiteral("Calculation"));
    QCOMPARE(builder.caption(band, QStringLiteral("Total"), box)->LCaption(),
             QStringLiteral("Total"));
    QCOMPARE(builder.label(band, tyDBPicture, box)->LCaption(), QStringLiteral("DBPicture"));
    // A plain picture label keeps the generic default caption, while a database picture label is
    // named after its kind.
    QCOMPARE(builder.label(band, tyPicture, box)->LCaption(), QStringLiteral("Caption"));
}

QTEST_MAIN(TestFormulaNotation)
#include "tst_formulanotation.moc"
