// The shown form of a stored formula, and the captions the report builder gives its labels.
#include "formulaforms.h"
#include "reportbuilder.h"
#include "table.h"

#include <QTest>

class TestFormulaForms : public QObject {
    Q_OBJECT

private slots:
    void shownForm_data();
    void shownForm();
    void builderCaptionsByKind();
};

// Each row pairs a stored formula with the text shown to the user. A stored reference is
// |FIELD@position|, and the position indexes the dataset key list. With keys {ORDERS, ITEMS},
// |PRICE@1| picks ITEMS and is shown as ITEMS:PRICE.
void TestFormulaForms::shownForm_data()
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
    // Position 5 is past the two keys, so the reference is copied exactly as stored, bars
    // included, and not dropped or shortened.
    QTest::newRow("position past the list stays stored") << "|AMOUNT@5|+1"
                                                         << "|AMOUNT@5|+1";
    // A position that is not a number is copied unchanged too, the same as a reference that has no
    // closing bar.
    QTest::newRow("position not a number stays stored") << "|AMOUNT@x|"
                                                        << "|AMOUNT@x|";
    QTest::newRow("unclosed reference stays stored") << "1+|AMOUNT@0"
                                                     << "1+|AMOUNT@0";
}

void TestFormulaForms::shownForm()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    // The order of the keys decides the result: index 0 is ORDERS and index 1 is ITEMS, matching
    // the @0 and @1 in the data rows.
    const QStringList keys{QStringLiteral("ORDERS"), QStringLiteral("ITEMS")};
    QCOMPARE(FormulaForms::shownForm(stored, keys), shown);
}

void TestFormulaForms::builderCaptionsByKind()
{
    // The builder's datasets become the keys for a calculation's caption. ORDERS is the only
    // dataset here, so |Amount@0| is shown as ORDERS:Amount.
    ReportBuilder builder(QStringLiteral("demo.sqlite"), QStringLiteral("Arial"), 10);
    auto *orders = builder.dataSet<TTable>(QStringLiteral("ORDERS"));
    TRepEdit *band = builder.band(DetailBand, 30);
    const LabelBox box{0, 0, 50};
    QCOMPARE(builder.field(band, orders, QStringLiteral("OrderNo"), box)->LCaption(),
             QStringLiteral("OrderNo"));
    // An empty field name falls back to the name of the label's kind, and an empty formula below
    // falls back the same way.
    QCOMPARE(builder.field(band, orders, QString(), box)->LCaption(), QStringLiteral("DBField"));
    QCOMPARE(builder.system(band, QStringLiteral("Page No"), box)->LCaption(),
             QStringLiteral("Page No"));
    QCOMPARE(builder.calculation(band, QStringLiteral("SUM(|Amount@0|)"), box)->LCaption(),
             QStringLiteral("SUM(ORDERS:Amount)"));
    QCOMPARE(builder.calculation(band, QString(), box)->LCaption(), QStringLiteral("Calculation"));
    QCOMPARE(builder.caption(band, QStringLiteral("Total"), box)->LCaption(),
             QStringLiteral("Total"));
    QCOMPARE(builder.label(band, tyDBPicture, box)->LCaption(), QStringLiteral("DBPicture"));
    // A plain picture label keeps the default caption, while a database picture label is named
    // after its kind.
    QCOMPARE(builder.label(band, tyPicture, box)->LCaption(), QStringLiteral("Caption"));
}

QTEST_MAIN(TestFormulaForms)
#include "tst_formulaforms.moc"
