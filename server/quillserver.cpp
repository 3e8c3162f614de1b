/*
 * An HTTP server that runs one render process per report request. route checks the method, the
 * health route, the token and the shutdown state, then serves metrics, the report list or a
 * render. A render checks the name, format and query, builds the render command line and queues a
 * RenderResponse, whose ended signal releases the queue slot, records metrics and logs. shutDown
 * closes the listeners, refuses waiting renders and, once nothing runs, polls the sockets until
 * they are flushed or the timeout passes, then emits drained. Every answer passes through logged,
 * which counts it and writes one JSON line to stderr.
 */
#include "quillserver.h"

#include "problemresponse.h"
#include "renderprocess.h"
#include "renderresponse.h"

#include <QDateTime>
#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>

namespace {

using Status = QHttpServerResponder::StatusCode;

// The path of the report list; a render target follows it after one more slash.
constexpr QStringView ReportsRoute = u"/reports";

struct ServedFormat {
    // Matched exactly, so the caller must lower-case the URL's format first.
    const char *name; // as in the URL and for quill render --format
    const char *contentType;
};

// Every format of `quill render` that makes one file; PNG and SVG make one per page.
constexpr ServedFormat ServedFormats[] = {
    {"pdf", "application/pdf"},
    {"txt", "text/plain; charset=utf-8"},
    {"json", "application/json"},
    {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    {"csv", "text/csv; charset=utf-8"},
    {"html", "text/html; charset=utf-8"},
};

// A linear search over the table; an empty or unknown name gives null.
const ServedFormat *servedFormat(const QString &name)
{
    for (const ServedFormat &format : ServedFormats) {
        if (name == QLatin1String(format.name))
            return &format;
    }
    return nullptr;
}

// Compares every byte whatever the first difference: how long the comparison takes tells
// nothing of the token.
bool sameToken(const QByteArray &given, const QByteArray &expected)
{
    // An empty expected token never matches, which also keeps the modulo below from dividing by
    // zero.
    if (expected.isEmpty())
        return false;
    // A length difference makes the result nonzero, but the loop still visits every given byte,
    // wrapping through expected so no index runs past its end. Example: "abc" against "abd" has
    // equal sizes, and the last bytes give 'c'^'d' = 7, so it fails.
    unsigned difference = unsigned(given.size() ^ expected.size());
    for (qsizetype i = 0; i < given.size(); ++i)
        difference |= uchar(given.at(i)) ^ uchar(expected.at(i % expected.size()));
    return difference == 0;
}

// "A-B", "A-" or "A", 1-based, A <= B.
bool isPageRange(const QString &text)
{
    // Each bound has 1 to 9 digits with no leading zero, so toInt cannot overflow; capture 1 is
    // the start and capture 3 the end. Example: "3-" passes with capture 3 empty, while "5-2"
    // matches the pattern but fails the order test.
    static const QRegularExpression form(QStringLiteral("^([1-9]\\d{0,8})(-([1-9]\\d{0,8})?)?$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return false;
    return match.captured(3).isEmpty() || match.captured(3).toInt() >= match.captured(1).toInt();
}

// Names for the log line; methods not listed are logged as OTHER.
QByteArray methodName(QHttpServerRequest::Method method)
{
    using Method = QHttpServerRequest::Method;
    switch (method) {
    case Method::Get:
        return "GET";
    case Method::Head:
        return "HEAD";
    case Method::Post:
        return "POST";
    case Method::Put:
        return "PUT";
    case Method::Delete:
        return "DELETE";
    case Method::Options:
        return "OPTIONS";
    case Method::Patch:
        return "PATCH";
    default:
        return "OTHER";
    }
}

bool isDate(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    // The pattern fixes the shape and the parse rejects impossible days: a month 13 or a 30th of
    // February fits the pattern but fails the parse.
    return form.match(text).hasMatch() && QDate::fromString(text, Qt::ISODate).isValid();
}

} // namespace

QuillServer::QuillServer(const Settings &settings, QObject *parent)
    : QAbstractHttpServer(parent), m_settings(settings), m_reports(settings.reportsDirectory),
      m_queue(settings.workers, settings.queueLength)
{
    // The metrics read the waiting and running counts through these callbacks each time they are
    // asked.
    m_metrics.setGauges([this] { return m_queue.waitingCount(); },
                        [this] { return m_queue.runningCount(); });
    // While draining, checkDrained runs every 50 ms.
    m_drainTimer.setInterval(50);
    connect(&m_drainTimer, &QTimer::timeout, this, &QuillServer::checkDrained);
}

QuillServer::~QuillServer() = default;

void QuillServer::shutDown()
{
    // A second call does nothing.
    if (m_shuttingDown)
        return;
    m_shuttingDown = true;
    // Closing the listeners stops new connections; requests on connections already open are still
    // routed and answered 503.
    for (QTcpServer *server : servers())
        server->close();
    // Renders not yet started leave the queue with a 503, while running ones go on to their end.
    for (QueuedRender *waiting : m_queue.takeWaiting())
        static_cast<RenderResponse *>(waiting)->refuse(Status::ServiceUnavailable,
                                                       tr("the server is shutting down"));
    // With nothing running the drain starts here; otherwise renderEnded calls drainedIfIdle after
    // each render.
    drainedIfIdle();
}

void QuillServer::drainedIfIdle()
{
    // The active timer check keeps a later call from restarting the deadline.
    if (!m_shuttingDown || m_queue.runningCount() > 0 || m_queue.waitingCount() > 0
        || m_drainTimer.isActive())
        return;
    // The last bytes of a response may still wait in its socket: exiting now would lose them.
    m_drainDeadline.start();
    m_drainTimer.start();
}

void QuillServer::checkDrained()
{
    const QList<QTcpSocket *> sockets = findChildren<QTcpSocket *>();
    // A socket counts as flushed once it is no longer connected or has nothing left to write; with
    // no sockets, all_of is true at once.
    const bool flushed = std::all_of(sockets.cbegin(), sockets.cend(), [](QTcpSocket *socket) {
        return socket->state() != QAbstractSocket::ConnectedState || socket->bytesToWrite() == 0;
    });
    // The wait is capped by the render timeout: with 30 seconds set, drained comes at most about
    // 30 s after the drain began, even with bytes still pending.
    if (flushed || m_drainDeadline.hasExpired(m_settings.timeoutSeconds * 1000LL)) {
        m_drainTimer.stop();
        emit drained();
    }
}

bool QuillServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    Exchange exchange;
    exchange.elapsed.start();
    exchange.method = methodName(request.method());
    exchange.route = request.url().path(QUrl::FullyDecoded);
    route(request, socket, exchange);
    // Returning true tells the base class the request has been handled.
    return true;
}

void QuillServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    Exchange exchange;
    exchange.elapsed.start();
    exchange.method = methodName(request.method());
    exchange.route = request.url().path(QUrl::FullyDecoded);
    QHttpServerResponder responder = makeResponder(request, socket);
    // Answers 404 and logs it like any route.
    problem(responder, exchange, Status::NotFound, tr("no such route"));
}

void QuillServer::route(const QHttpServerRequest &request, QTcpSocket *socket,
                        const Exchange &exchange)
{
    const QString &path = exchange.route;
    // The checks run in this order: method, health, token, shutdown. Health comes before the
    // token, so it answers without one.
    if (request.method() != QHttpServerRequest::Method::Get) {
        QHttpServerResponder responder = makeResponder(request, socket);
        problem(responder, exchange, Status::MethodNotAllowed, tr("only GET is served"),
                {{"Allow", "GET"}});
        return;
    }
    if (path == u"/healthz") {
        QHttpServerResponder responder = makeResponder(request, socket);
        // During shutdown the health route reports 503 rather than ok.
        if (m_shuttingDown)
            problem(responder, exchange, Status::ServiceUnavailable,
                    tr("the server is shutting down"));
        else
            reply(responder, exchange, Status::Ok, "application/json", "{\"status\":\"ok\"}");
        return;
    }
    if (!authorized(request)) {
        QHttpServerResponder responder = makeResponder(request, socket);
        problem(responder, exchange, Status::Unauthorized,
                tr("this server needs the Authorization: Bearer token it was given"),
                {{"WWW-Authenticate", "Bearer"}});
        return;
    }
    // Shutdown is checked after the token, so a client without the token still gets 401 during a
    // drain.
    if (m_shuttingDown) {
        QHttpServerResponder responder = makeResponder(request, socket);
        problem(responder, exchange, Status::ServiceUnavailable, tr("the server is shutting down"));
        return;
    }
    if (path == u"/metrics") {
        QHttpServerResponder responder = makeResponder(request, socket);
        reply(responder, exchange, Status::Ok, "text/plain; version=0.0.4; charset=utf-8",
              m_metrics.text());
        return;
    }
    // The list answers with or without the trailing slash.
    if (path == ReportsRoute || path == u"/reports/") {
        QHttpServerResponder responder = makeResponder(request, socket);
        listReports(responder, exchange);
        return;
    }
    if (path.startsWith(u"/reports/")) {
        // The target is the rest of the path: "/reports/sales.pdf" gives "sales.pdf".
        render(request, socket, path.mid(ReportsRoute.size() + 1), exchange);
        return;
    }
    QHttpServerResponder responder = makeResponder(request, socket);
    problem(responder, exchange, Status::NotFound, tr("no such route"));
}

bool QuillServer::authorized(const QHttpServerRequest &request) const
{
    // An empty token setting leaves every route but health open without a header as well.
    if (m_settings.token.isEmpty())
        return true;
    const QByteArray header = request.value("Authorization");
    // The scheme must match exactly, with one space; the rest is trimmed before the comparison.
    static constexpr QByteArrayView Scheme = "Bearer ";
    if (!header.startsWith(Scheme))
        return false;
    return sameToken(header.mid(Scheme.size()).trimmed(), m_settings.token);
}

void QuillServer::listReports(QHttpServerResponder &responder, const Exchange &exchange)
{
    QJsonArray reports;
    for (const QString &name : m_reports.names()) {
        const ReportDirectory::Description description = m_reports.describe(name);
        reports.append(QJsonObject{
            {QStringLiteral("name"), description.name},
            {QStringLiteral("title"), description.title},
            {QStringLiteral("datasets"), QJsonArray::fromStringList(description.datasets)},
            {QStringLiteral("asksDate"), description.asksDate},
            {QStringLiteral("loads"), description.loads},
        });
    }
    reply(responder, exchange, Status::Ok, "application/json",
          QJsonDocument(QJsonObject{{QStringLiteral("reports"), reports}})
              .toJson(QJsonDocument::Compact));
}

void QuillServer::render(const QHttpServerRequest &request, QTcpSocket *socket,
                         const QString &target, const Exchange &exchange)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    // The last dot splits name and format: "a.b.pdf" gives name "a.b" and format "pdf". With no
    // dot, or only one at the start, the format is empty and matches nothing.
    const qsizetype dot = target.lastIndexOf(u'.');
    const QString name = dot > 0 ? target.left(dot) : target;
    const QString formatName = dot > 0 ? target.mid(dot + 1).toLower() : QString();
    // A name containing ".." is refused along with names that fail the well-formed check.
    if (!ReportDirectory::isWellFormedName(name) || name.contains(u"..")) {
        problem(responder, exchange, Status::BadRequest,
                tr("a report is named by its file name in the reports folder"));
        return;
    }
    const ServedFormat *format = servedFormat(formatName);
    if (!format) {
        problem(responder, exchange, Status::BadRequest,
                tr("the format is pdf, txt, json, xlsx, csv or html (not %1)")
                    .arg(formatName.isEmpty() ? tr("none") : formatName));
        return;
    }
    // A well-formed name may still resolve to no file, which answers 404.
    const std::optional<QString> fileName = m_reports.resolve(name);
    if (!fileName) {
        problem(responder, exchange, Status::NotFound, tr("there is no report %1").arg(name));
        return;
    }

    const QUrlQuery query = request.query();
    QStringList arguments{QStringLiteral("render"),   *fileName,
                          QStringLiteral("--format"), QLatin1String(format->name),
                          QStringLiteral("-o"),       QStringLiteral("-"),
                          QStringLiteral("--quiet")};
    // For a repeated key, queryItemValue gives its first value.
    const QString date = query.queryItemValue(QStringLiteral("date"), QUrl::FullyDecoded);
    const QString pages = query.queryItemValue(QStringLiteral("pages"), QUrl::FullyDecoded);
    // Every key is checked, so a single unknown parameter refuses the whole request before
    // anything is queued.
    for (const auto &[key, value] : query.queryItems()) {
        if (key != u"date" && key != u"pages") {
            problem(responder, exchange, Status::BadRequest,
                    tr("unknown parameter %1: only date and pages are taken").arg(key));
            return;
        }
    }
    // A given date is checked whatever the report; a report that asks for a date and gets none is
    // refused rather than run.
    if (query.hasQueryItem(QStringLiteral("date"))) {
        if (!isDate(date)) {
            problem(responder, exchange, Status::BadRequest, tr("date takes YYYY-MM-DD"));
            return;
        }
        arguments << QStringLiteral("--date") << date;
    } else if (m_reports.describe(name).asksDate) {
        problem(responder, exchange, Status::BadRequest,
                tr("the report asks for a date: give ?date=YYYY-MM-DD"));
        return;
    }
    if (query.hasQueryItem(QStringLiteral("pages"))) {
        if (!isPageRange(pages)) {
            problem(responder, exchange, Status::BadRequest,
                    tr("pages takes a range such as 2-5, 3- or 4"));
            return;
        }
        arguments << QStringLiteral("--pages") << pages;
    }
    // The alias file goes to every render when the server was given one.
    if (!m_settings.aliasFile.isEmpty())
        arguments << QStringLiteral("--aliases") << m_settings.aliasFile;

    RenderResponse::Output output;
    output.contentType = format->contentType;
    output.fileName = name + u'.' + QLatin1String(format->name);
    output.pagesGiven = query.hasQueryItem(QStringLiteral("pages"));
    // The response is a child of the server and is deleted later in renderEnded.
    auto *response = new RenderResponse(std::move(responder), output,
                                        new RenderProcess(m_settings.program, arguments),
                                        m_settings.timeoutSeconds, this);
    // The exchange is copied into the lambda, so its timer and route are still there for the log
    // line when the render ends.
    connect(
        response, &RenderResponse::ended, this,
        [this, response, exchange](int status, qint64 bytes, std::optional<double> renderSeconds) {
            renderEnded(response, exchange, status, bytes, renderSeconds);
        });
    // A full queue is answered 429, with the waiting count in the detail and a Retry-After of 5
    // seconds.
    if (m_queue.submit(response) == RenderQueue::Admission::Full)
        response->refuse(Status::TooManyRequests,
                         tr("%1 renders are waiting already").arg(m_queue.waitingCount()),
                         {{"Retry-After", "5"}});
}

void QuillServer::renderEnded(RenderResponse *response, const Exchange &exchange, int status,
                              qint64 bytes, std::optional<double> renderSeconds)
{
    // The slot is released first so the queue can start the next render, and the drain check comes
    // last so a shutdown sees the freed slot.
    m_queue.release(response);
    // Only renders that report a time and have a nonzero status go into the render timings.
    if (renderSeconds && status != 0)
        m_metrics.observeRender(*renderSeconds);
    logged(exchange, status, bytes);
    // deleteLater, since the response sent the signal now being handled.
    response->deleteLater();
    drainedIfIdle();
}

void QuillServer::reply(QHttpServerResponder &responder, const Exchange &exchange,
                        QHttpServerResponder::StatusCode status, const QByteArray &contentType,
                        const QByteArray &body)
{
    // The logged bytes are the body size returned by send.
    logged(exchange, int(status), ProblemResponse::send(responder, status, contentType, body));
}

void QuillServer::problem(QHttpServerResponder &responder, const Exchange &exchange,
                          QHttpServerResponder::StatusCode status, const QString &detail,
                          const QList<std::pair<QByteArray, QByteArray>> &headers)
{
    logged(exchange, int(status), ProblemResponse::sendProblem(responder, status, detail, headers));
}

void QuillServer::logged(const Exchange &exchange, int status, qint64 bytes)
{
    // 0: the client went away before an answer; counted as such.
    m_metrics.countRequest(status);
    // One compact JSON object per request: UTC time with milliseconds, method, decoded path,
    // status, body bytes and milliseconds since the exchange's timer started.
    const QJsonObject line{
        {QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
        {QStringLiteral("method"), QString::fromLatin1(exchange.method)},
        {QStringLiteral("route"), exchange.route},
        {QStringLiteral("status"), status},
        {QStringLiteral("bytes"), bytes},
        {QStringLiteral("ms"), exchange.elapsed.elapsed()},
    };
    // A fresh QTextStream flushes when it is destroyed, so each line reaches stderr at once.
    QTextStream(stderr) << QJsonDocument(line).toJson(QJsonDocument::Compact) << "\n";
}
