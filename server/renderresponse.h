// RenderResponse: the HTTP response of one render, from the queue to the last byte.
//
// The child's output is streamed to the client as a chunked body. The first 64 KiB (or the
// whole output, when shorter) are held back before the status line: a run that fails before
// its first page then becomes a 422 with the child's messages rather than a 200. A child that
// fails once streaming has begun leaves the body without its last chunk, so that the client
// sees an incomplete response, never a short file that looks whole. A render past its time, or
// whose client goes away, is ended with everything it started.
#pragma once

#include "renderqueue.h"

#include <QHttpServerResponder>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <optional>

class QTcpSocket;
class RenderProcess;

class RenderResponse : public QObject, public QueuedRender {
    Q_OBJECT

public:
    struct Output {
        QByteArray contentType;
        QString fileName; // for Content-Disposition
        bool pagesGiven = false; // a refused range is then the client's error (400)
    };

    RenderResponse(QHttpServerResponder &&responder, const Output &output, RenderProcess *process,
                   int timeoutSeconds, QObject *parent = nullptr);
    ~RenderResponse() override;

    void start() override;
    // Answers without rendering (queue full, shutting down) and ends the response.
    void refuse(QHttpServerResponder::StatusCode status, const QString &detail,
                const QList<std::pair<QByteArray, QByteArray>> &headers = {});

    static constexpr qint64 HeldBackBytes = 64 * 1024;

signals:
    // The response is over: its status (0 when the client went away first), the body bytes
    // sent, and the render's seconds when one ran. The queue's worker is free again.
    void ended(int status, qint64 bytes, std::optional<double> renderSeconds);

private:
    void readOutput();
    void processFinished(bool completed, int exitCode);
    void timedOut();
    void clientGone();
    void sendHeld(bool complete);
    void sendChunk(const QByteArray &data);
    void failRun(int exitCode);
    void finish(int status, bool closeConnection);
    QString childMessages() const;

    std::optional<QHttpServerResponder> m_responder;
    QPointer<QTcpSocket> m_socket;
    Output m_output;
    RenderProcess *m_process;
    QTimer m_timeout;
    QByteArray m_held;
    bool m_streaming = false;
    bool m_timedOut = false;
    bool m_over = false;
    int m_status = 0;
    qint64 m_bytes = 0;
};
