// QuillServer: the HTTP front of `quill serve`.
//
//   GET /reports                  the reports of the folder (JSON)
//   GET /reports/NAME.FORMAT      renders NAME.qlr (?date=YYYY-MM-DD&pages=A-B)
//   GET /healthz                  200 while requests are taken
//   GET /metrics                  the Prometheus text
//
// Clients name a report and a format, a date and a page range: never an alias, SQL, a path or
// an output file. With a token every request but /healthz needs it. Each request ends with one
// JSON line on standard error (time, method, route, status, bytes, ms); headers, and so the
// token, are never logged.
#pragma once

#include "renderqueue.h"
#include "reportdirectory.h"
#include "servermetrics.h"

#include <QAbstractHttpServer>
#include <QElapsedTimer>
#include <QHttpServerResponder>
#include <QTimer>

class RenderResponse;

class QuillServer : public QAbstractHttpServer {
    Q_OBJECT

public:
    struct Settings {
        QString reportsDirectory;
        QString aliasFile; // empty: none
        int workers = 1;
        int queueLength = 64;
        int timeoutSeconds = 300;
        QByteArray token; // empty: no token asked
        QString program; // the quill binary the renders run
    };

    explicit QuillServer(const Settings &settings, QObject *parent = nullptr);
    ~QuillServer() override;

    // Stops taking requests: the listening sockets close, waiting renders are answered 503 and
    // those running go on; drained() follows when none runs any more and the answers are sent.
    void shutDown();
    bool isShuttingDown() const { return m_shuttingDown; }

signals:
    void drained();

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Exchange {
        QByteArray method;
        QString route;
        QElapsedTimer elapsed;
    };

    void route(const QHttpServerRequest &request, QTcpSocket *socket, const Exchange &exchange);
    void listReports(QHttpServerResponder &responder, const Exchange &exchange);
    void render(const QHttpServerRequest &request, QTcpSocket *socket, const QString &target,
                const Exchange &exchange);
    void renderEnded(RenderResponse *response, const Exchange &exchange, int status, qint64 bytes,
                     std::optional<double> renderSeconds);
    bool authorized(const QHttpServerRequest &request) const;
    void reply(QHttpServerResponder &responder, const Exchange &exchange,
               QHttpServerResponder::StatusCode status, const QByteArray &contentType,
               const QByteArray &body);
    void problem(QHttpServerResponder &responder, const Exchange &exchange,
                 QHttpServerResponder::StatusCode status, const QString &detail,
                 const QList<std::pair<QByteArray, QByteArray>> &headers = {});
    void logged(const Exchange &exchange, int status, qint64 bytes);
    void drainedIfIdle();
    void checkDrained();

    Settings m_settings;
    ReportDirectory m_reports;
    RenderQueue m_queue;
    ServerMetrics m_metrics;
    bool m_shuttingDown = false;
    QTimer m_drainTimer;
    QElapsedTimer m_drainDeadline;
};
