// The answers of `quill serve` other than a report: every error as application/problem+json
// with the status, a short title and the detail (for a failed run, its messages).
#pragma once

#include <QByteArray>
#include <QHttpServerResponder>
#include <QList>
#include <QString>

#include <utility>

namespace ProblemResponse {

using Headers = QList<std::pair<QByteArray, QByteArray>>;

QByteArray body(QHttpServerResponder::StatusCode status, const QString &detail);
// The standard reason phrase of the status ("Too Many Requests").
QString title(QHttpServerResponder::StatusCode status);

// Writes a whole response; returns the size of its body.
qint64 send(QHttpServerResponder &responder, QHttpServerResponder::StatusCode status,
            const QByteArray &contentType, const QByteArray &body, const Headers &headers = {});
// Writes the problem; returns the size of its body.
qint64 sendProblem(QHttpServerResponder &responder, QHttpServerResponder::StatusCode status,
                   const QString &detail, const Headers &headers = {});

} // namespace ProblemResponse
