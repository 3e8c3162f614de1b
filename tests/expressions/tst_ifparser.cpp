// TIfParser: IF statements resolved in place, then the whole text evaluated; unresolvable
// statements end with the statement text as the answer instead of looping.
#include "classinfo.h"
#include "converterror.h"
#include "ifparser.h"

#include <QtTest>

class TestIfParser : public QObject {
    Q_OBJECT

public:
    enum class Failure { None, ParserError, ConvertError };
    Q_ENUM(Failure)

private slots:
    void answer_data();
    void answer();
    void reportCallbacksRunOncePerCall();
    void nestingDepth();
    void statementReadsEmptyAndFailureKeepsAnswer();
    void streamedProperties();
};

void TestIfParser::answer_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<Failure>("failure");

    auto row = [](const char *name, const char *statement, const char *expected,
                  Failure failure = Failure::None) {
        QTest::newRow(name) << QString::fromUtf8(statement) << QString::fromUtf8(expected)
                            << failure;
    };

    row("plain expression", "1+2*3", "7");
    row("empty text evaluates to 0", "", "0");
    row("general float form, 15 digits", "1/3", "0.333333333333333");
    row("text without IF that does not read is the answer", "Total: 12", "Total: 12");
    row("value that cannot be computed is the answer", "1/0", "1/0");

    row("greater", "IF[3>2,10,20]", "10");
    row("greater or equal holds on equal", "IF[2>=2,1,0]", "1");
    row("not equal fails on equal", "IF[2<>2,1,0]", "0");
    row("less or equal", "IF[3<=2,1,0]", "0");
    row("equal", "IF[2=2,1,0]", "1");
    row("rest of the text evaluated after the IF", "IF[1<2,5,6]*2", "10");
    row("first operand is an expression", "IF[1+1=2,3,4]", "3");
    row("negative first operand", "IF[0-5<0,1,2]", "1");
    row("then part is an expression", "IF[1>0,2*3,0]", "6");
    row("then part that does not read is the answer", "IF[1>0,abc,0]", "abc");
    row("two statements in one text", "IF[1>0,1,2]+IF[1<0,10,20]", "21");
    row("keyword in lower case", "if[3>2,10,20]", "10");
    row("nested statement in the then part", "IF[5>3,IF[1>2,7,8],9]", "8");
    row("nested statement in the else part", "IF[1>3,9,IF[1<2,7,8]]", "7");
    // The resolved nested statement is read as the second operand; the first stays 0.
    row("nested statement as first operand reads as 0", "IF[IF[1>0,5,6]<2,3,4]", "2");
    row("unterminated statement ends at the text's end", "IF[1<0,2,3)", "3");

    row("second operand must be a plain number", "IF[2=1+1,3,4]", "", Failure::ConvertError);
    row("first operand that does not read", "IF[2+*3>1,1,0]", "", Failure::ParserError);
    row("first operand that cannot be computed", "IF[1/0>1,1,0]", "", Failure::ParserError);

    // Unresolvable statements: the answer is the text as written.
    row("unknown operator", "IF[2=>1,1,0]", "IF[2=>1,1,0]");
    row("missing operator", "IF[2,1,0]", "IF[2,1,0]");
    row("comparison in the then part never moves on", "IF[1>0,2<3,4]", "IF[1>0,2<3,4]");
    row("bracket inside an operand never moves on", "IF[A[1]>0,1,2]", "IF[A[1]>0,1,2]");
    row("word holding 'if' with nothing after it", "Gift", "Gift");
    row("word holding 'if' followed by text", "Gift: 12.5", "", Failure::ParserError);
}

void TestIfParser::answer()
{
    QFETCH(QString, statement);
    QFETCH(QString, expected);
    QFETCH(Failure, failure);

    TIfParser parser;
    switch (failure) {
    case Failure::None:
        parser.SetStatement(statement);
        QCOMPARE(parser.Answer(), expected);
        break;
    case Failure::ParserError:
        QVERIFY_THROWS_EXCEPTION(EParserError, parser.SetStatement(statement));
        break;
    case Failure::ConvertError:
        QVERIFY_THROWS_EXCEPTION(EConvertError, parser.SetStatement(statement));
        break;
    }
}

// SUM and COUNA accumulate in the run, so each call must reach its handler exactly once: the
// first operand is evaluated once (later passes see its number text), then and else parts only
// after every IF is resolved, and only the part chosen.
void TestIfParser::reportCallbacksRunOncePerCall()
{
    TIfParser parser;
    QList<double> sums;
    parser.OnSum = [&sums](long double &value) {
        sums.append(double(value));
        value *= 10;
    };

    parser.SetStatement(QStringLiteral("IF[SUM(2)>1,SUM(3),SUM(4)]+SUM(5)"));
    QCOMPARE(sums, (QList<double>{2, 3, 5}));
    QCOMPARE(parser.Answer(), QStringLiteral("80"));
}

void TestIfParser::nestingDepth()
{
    auto nested = [](int depth) {
        QString text = QStringLiteral("1");
        for (int level = 0; level < depth; ++level)
            text = QStringLiteral("IF[1>0,%1,0]").arg(text);
        return text;
    };

    TIfParser parser;
    // Only the outermost statement is resolved from the outside; the rest are nested.
    parser.SetStatement(nested(TIfParser::MaxIfNesting + 1));
    QCOMPARE(parser.Answer(), QStringLiteral("1"));

    const QString tooDeep = nested(TIfParser::MaxIfNesting + 2);
    parser.SetStatement(tooDeep);
    QCOMPARE(parser.Answer(), tooDeep);

    // The depth count is restored after giving up, so the parser stays usable.
    parser.SetStatement(nested(3));
    QCOMPARE(parser.Answer(), QStringLiteral("1"));
}

void TestIfParser::statementReadsEmptyAndFailureKeepsAnswer()
{
    TIfParser parser;
    parser.SetStatement(QStringLiteral("IF[2>1,4,5]"));
    QCOMPARE(parser.Answer(), QStringLiteral("4"));
    QCOMPARE(parser.Statement(), QString());

    QVERIFY_THROWS_EXCEPTION(EConvertError, parser.SetStatement(QStringLiteral("IF[2=x,1,0]")));
    QCOMPARE(parser.Answer(), QStringLiteral("4"));
}

void TestIfParser::streamedProperties()
{
    TIfParser parser;
    const ClassInfo &info = parser.classInfo();
    QVERIFY(info.inheritsFrom(TParser::staticClassInfo()));
    const PropertyInfo *statementProperty = info.findProperty(QStringLiteral("Statement"));
    const PropertyInfo *answerProperty = info.findProperty(QStringLiteral("Answer"));
    QVERIFY(statementProperty && answerProperty);

    statementProperty->set(parser, QStringLiteral("IF[1<2,3,4]"));
    QCOMPARE(answerProperty->get(parser).toString(), QStringLiteral("3"));
    QCOMPARE(statementProperty->get(parser).toString(), QString());
}

QTEST_GUILESS_MAIN(TestIfParser)
#include "tst_ifparser.moc"
