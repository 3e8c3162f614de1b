// The preview over a PostgreSQL server stopped (immediate shutdown) while the pages are built:
// the user is told which connection was lost, and the pages built so far stay to be browsed.
#include "../dataaccess/postgresserver.h"
#include "canvaspanel.h"
#include "namedactions.h"
#include "previewfixture.h"
#include "registration.h"
#include "scopedprompts.h"
#include "session.h"

#include <QTest>
#include <QTimer>

class TestPreviewLostConnection : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerReportClasses(); }
    void pagesBuiltBeforeTheStopStay();
};

void TestPreviewLostConnection::pagesBuiltBeforeTheStopStay()
{
    PostgresServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QVERIFY2(server.createRowsTable(200000), qPrintable(server.errorString()));
    qputenv("QUILL_PREVIEW_PGPASSWORD", PostgresServer::password().toUtf8());
    TSession::instance().defineAlias(
        QStringLiteral("PREVIEWPG"),
        server.aliasLocation(QStringLiteral("QUILL_PREVIEW_PGPASSWORD")));
    TestReportBuilder builder(QStringLiteral("PREVIEWPG"));
    builder.addTable(QStringLiteral("Rows"), QStringLiteral("ROWS"), QStringLiteral("Id"));
    builder.field(builder.addBand(DetailBand, 20), QStringLiteral("Rows"), QStringLiteral("Id"));

    ScopedPrompts prompts;
    TPrintForm form(builder.report(), QStringLiteral("Rows"), nullptr, false);
    // The build yields to the event loop once per record: the server is stopped there, as soon
    // as three pages are stored.
    QTimer probe;
    probe.setInterval(0);
    bool stopped = false;
    connect(&probe, &QTimer::timeout, &form, [&] {
        if (!stopped && form.isBuilding() && form.PageCount() >= 3) {
            server.stop();
            stopped = true;
        }
    });
    probe.start();
    form.startBuild();
    probe.stop();
    TSession::instance().CloseDatabases();

    QVERIFY(stopped);
    QVERIFY(!form.isBuilding());
    QVERIFY2(prompts->messages().size() == 1, qPrintable(prompts->messages().join(u'\n')));
    QVERIFY2(
        prompts->messages().first().contains(u"Rows on alias PREVIEWPG")
            && prompts->messages().first().contains(u"the connection to the database was lost"),
        qPrintable(prompts->messages().first()));
    QVERIFY(form.PageCount() >= 3);
    QVERIFY(form.PageCount() < 200000 / (builder.report().Height() / 20));
    // Every page built can still be shown.
    trigger(form, "ToolButton6Click");
    QCOMPARE(control<TCanvasPanel>(form, "PreviewPanel")->shownPage(), form.PageCount() - 1);
}

QTEST_MAIN(TestPreviewLostConnection)
#include "tst_lostconnection.moc"
