/*
 * Builds and writes HTTP responses. title maps a status to its reason phrase, and body puts
 * status, title and detail into a compact problem JSON object. send writes the status line, the
 * content headers, any extra headers and the body, and sendProblem combines body and send for
 * errors.
 */
#include "problemresponse.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace ProblemResponse {

QString title(QHttpServerResponder::StatusCode status)
{
    using Status = QHttpServerResponder::StatusCode;
    switch (status) {
    case Status::BadRequest:
        return QStringLiteral("Bad Request");
    case Status::Unauthorized:
        return QStringLiteral("Unauthorized");
    case Status::NotFound:
        return QStringLiteral("Not Found");
    case Status::MethodNotAllowed:
        return QStringLiteral("Method Not Allowed");
    case Status::UnprocessableEntity:
        return QStringLiteral("Unprocessable Entity");
    case Status::TooManyRequests:
        return QStringLiteral("Too Many Requests");
    case Status::ServiceUnavailable:
        return QStringLiteral("Service Unavailable");
    case Status::GatewayTimeout:
        return QStringLiteral("Gateway Timeout");
    // Any status not listed, success codes included, gets the reason phrase of 500.
    default:
        return QStringLiteral("Internal Server Error");
    }
}

QByteArray body(QHttpServerResponder::StatusCode status, const QString &detail)
{
    // Example: status 404 with detail "no such route" gives
    // {"type":"about:blank","status":404,"title":"Not Found","detail":"no such route"}.
    const QJsonObject problem{{QStringLiteral("type"), QStringLiteral("about:blank")},
                              {QStringLiteral("status"), int(status)},
                              {QStringLiteral("title"), title(status)},
                              {QStringLiteral("detail"), detail}};
    return QJsonDocument(problem).toJson(QJsonDocument::Compact);
}

qint64 send(QHttpServerResponder &responder, QHttpServerResponder::StatusCode status,
            const QByteArray &contentType, const QByteArray &body, const Headers &headers)
{
    responder.writeStatusLine(status);
    responder.writeHeader("Content-Type", contentType);
    // The length is the byte count of the whole body, which is written in one piece below.
    responder.writeHeader("Content-Length", QByteArray::number(body.size()));
    for (const auto &[name, value] : headers)
        responder.writeHeader(name, value);
    responder.writeBody(body);
    // The returned size counts only the body, not the status line or headers; the server logs it
    // as the response's bytes.
    return body.size();
}

qint64 sendProblem(QHttpServerResponder &responder, QHttpServerResponder::StatusCode status,
                   const QString &detail, const Headers &headers)
{
    return send(responder, status, "application/problem+json", body(status, detail), headers);
}

} // namespace ProblemResponse
