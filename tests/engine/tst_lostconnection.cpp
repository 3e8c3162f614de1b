// A PostgreSQL server stopped (immediate shutdown) while a run walks its table: the run ends with
// the lost-connection code and a message naming the database; the pages built so far are kept.
#include "../dataaccess/postgresserver.h"
#include "pagestore.h"
#include "runfixture.h"
#include "session.h"

#include <QTest>

namespace {

constexpr int RowCount = 200000;

// Stops the server once the second page is stored: the walk is then far from its end.
class StoppingHost : public RecordingHost {
public:
    explicit StoppingHost(PostgresServer &server) : m_server(server) { }
    void pageStored(int pageIndex) override
    {
        RecordingHost::pageStored(pageIndex);
        if (pageIndex == 1)
            m_server.stop();
    }

private:
    PostgresServer &m_server;
};

} // namespace

class TestLostConnection : public QObject {
    Q_OBJECT

private slots:
    void runEndsWhenTheServerStops();
};

void TestLostConnection::runEndsWhenTheServerStops()
{
    PostgresServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QVERIFY2(server.createRowsTable(RowCount), qPrintable(server.errorString()));
    qputenv("QUILL_LOST_PGPASSWORD", PostgresServer::password().toUtf8());
    TSession::instance().defineAlias(QStringLiteral("LOSTPG"),
                                     server.aliasLocation(QStringLiteral("QUILL_LOST_PGPASSWORD")));

    TestReportBuilder builder(QStringLiteral("LOSTPG"));
    builder.addTable(QStringLiteral("Rows"), QStringLiteral("ROWS"), QStringLiteral("Id"));
    TRepEdit *detail = builder.addBand(DetailBand, 20);
    builder.field(detail, QStringLiteral("Rows"), QStringLiteral("Id"));
    builder.field(detail, QStringLiteral("Rows"), QStringLiteral("Line"), 0, 120);
    builder.setMaster(QStringLiteral("Rows"));

    StoppingHost host(server);
    const PageStore &pages = host.runPages(builder.report());
    TSession::instance().CloseDatabases();

    QCOMPARE(host.run.errorCode(), Errors::erConnectionLost);
    QVERIFY2(host.messages.size() == 1, qPrintable(host.messages.join(u'\n')));
    const QString message = host.messages.first();
    QVERIFY2(message.contains(u"the connection to the database was lost")
                 && message.contains(u"LOSTPG"),
             qPrintable(message));
    // The pages built before the stop are kept, the first one starting at the first record.
    const int rowsPerPage = builder.report().Height() / 20;
    QVERIFY(pages.pageCount() >= 2);
    QVERIFY(pages.pageCount() < RowCount / rowsPerPage);
    QCOMPARE(pageTexts(pages, 0).first(), QStringLiteral("1"));
}

QTEST_MAIN(TestLostConnection)
#include "tst_lostconnection.moc"
