/*
 * Moves one render response through held, streaming and over. Output collects in m_held until 64
 * KiB or the child's end. sendHeld then writes either a whole response or chunked headers, and
 * m_streaming routes later output straight to sendChunk. The child's end, the timer and a lost
 * client all lead to finish, whose m_over makes every later signal do nothing.
 */
#include "renderresponse.h"

#include "problemresponse.h"
#include "renderprocess.h"

#include <QTcpSocket>
#include <QUrl>

namespace {

using Status = QHttpServerResponder::StatusCode;

// The render's exit statuses, as `quill render` documents them.
constexpr int ExitUnusable = 2;

// attachment; filename="orders.pdf"; filename*=UTF-8''orders.pdf: the plain form keeps
// letters, digits and ._- only, the encoded one the whole name.
QByteArray contentDisposition(const QString &fileName)
{
    // Example: "Rapport été.pdf" gives the plain form "Rapport__t_.pdf", so no quote or backslash
    // can break the quoted value, while the encoded form carries %20 and %C3%A9.
    QByteArray plain;
    for (const QChar c : fileName) {
        const bool kept = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')
            || (c >= u'0' && c <= u'9') || c == u'.' || c == u'_' || c == u'-';
        plain += kept ? char(c.unicode()) : '_';
    }
    return "attachment; filename=\"" + plain + "\"; filename*=UTF-8''"
        + QUrl::toPercentEncoding(fileName);
}

} // namespace

RenderResponse::RenderResponse(QHttpServerResponder &&responder, const Output &output,
                               RenderProcess *process, int timeoutSeconds, QObject *parent)
    : QObject(parent), m_output(output), m_process(process)
{
    m_responder.emplace(std::move(responder));
    m_socket = m_responder->socket();
    m_process->setParent(this);
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(std::chrono::seconds(timeoutSeconds));
    connect(&m_timeout, &QTimer::timeout, this, &RenderResponse::timedOut);
    connect(m_process, &RenderProcess::outputReady, this, &RenderResponse::readOutput);
    connect(m_process, &RenderProcess::finished, this, &RenderResponse::processFinished);
    // The socket is deleted after it disconnects: the responder goes before it.
    connect(m_socket, &QTcpSocket::disconnected, this, &RenderResponse::clientGone);
}

RenderResponse::~RenderResponse() = default;

void RenderResponse::start()
{
    if (m_over)
        return;
    // The timer starts here, not in the constructor, so time spent waiting in the queue does not
    // count against the limit.
    m_timeout.start();
    m_process->start();
}

void RenderResponse::refuse(QHttpServerResponder::StatusCode status, const QString &detail,
                            const QList<std::pair<QByteArray, QByteArray>> &headers)
{
    if (m_over)
        return;
    m_bytes = ProblemResponse::sendProblem(*m_responder, status, detail, headers);
    finish(int(status), false);
}

void RenderResponse::readOutput()
{
    const QByteArray data = m_process->readOutput();
    if (m_over || data.isEmpty())
        return;
    if (m_streaming) {
        sendChunk(data);
        return;
    }
    m_held += data;
    // Example: 40 KiB then 30 KiB arrive; the second makes 70 KiB, past 65536, so the headers go
    // out and all 70 KiB form the first chunk.
    if (m_held.size() >= HeldBackBytes)
        sendHeld(false);
}

void RenderResponse::sendHeld(bool complete)
{
    m_status = int(Status::Ok);
    if (complete) {
        m_bytes = ProblemResponse::send(
            *m_responder, Status::Ok, m_output.contentType, m_held,
            {{"Content-Disposition", contentDisposition(m_output.fileName)}});
        m_held.clear();
        return;
    }
    m_responder->writeStatusLine(Status::Ok);
    m_responder->writeHeader("Content-Type", m_output.contentType);
    m_responder->writeHeader("Content-Disposition", contentDisposition(m_output.fileName));
    m_responder->writeHeader("Transfer-Encoding", "chunked");
    // The connection carries this response only: a cut-off body cannot confuse the next one.
    m_responder->writeHeader("Connection", "close");
    m_streaming = true;
    sendChunk(std::exchange(m_held, {}));
}

void RenderResponse::sendChunk(const QByteArray &data)
{
    if (data.isEmpty())
        return; // an empty chunk would end the body
    // Chunk framing is the size in hexadecimal, CRLF, the data, CRLF: 70000 bytes are framed as
    // 11170; m_bytes counts the data alone.
    m_responder->writeBody(QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n");
    m_bytes += data.size();
}

void RenderResponse::processFinished(bool completed, int exitCode)
{
    if (m_over)
        return;
    // finished arrives queued, so output still in the pipe is taken first; it may cross the
    // threshold and start streaming here.
    readOutput();
    if (m_over)
        return;
    // Checked before completed: the kill makes the run end unfinished, which would otherwise be
    // answered as the render's own failure (422).
    if (m_timedOut) {
        if (m_streaming)
            finish(m_status, true); // cut off: no last chunk
        else
            refuse(Status::GatewayTimeout,
                   tr("the render took longer than %1 seconds and was ended")
                       .arg(m_timeout.interval() / 1000));
        return;
    }
    if (!completed) {
        failRun(exitCode);
        return;
    }
    if (m_streaming) {
        // The last chunk, written only after a clean exit, tells the client the body is whole.
        m_responder->writeBody("0\r\n\r\n");
        finish(m_status, true);
    } else {
        sendHeld(true);
        finish(m_status, false);
    }
}

void RenderResponse::failRun(int exitCode)
{
    if (m_streaming) {
        finish(m_status, true); // cut off: no last chunk
        return;
    }
    const QString messages = childMessages();
    // The arguments were checked before the render; the child refuses a page range only once
    // it knows how many pages the run has.
    const bool pagesRefused = exitCode == ExitUnusable && m_output.pagesGiven
        && messages.contains(QStringLiteral("--pages "));
    refuse(pagesRefused ? Status::BadRequest : Status::UnprocessableEntity, messages);
}

QString RenderResponse::childMessages() const
{
    QStringList lines;
    // A line such as "quill: no such table" keeps "no such table"; usage and blank lines go, and
    // an empty error stream yields the generic message.
    for (const QString &line : QString::fromUtf8(m_process->errors()).split(u'\n')) {
        QString text = line.trimmed();
        if (text.startsWith(QStringLiteral("quill: ")))
            text = text.mid(7);
        if (!text.isEmpty() && !text.startsWith(QStringLiteral("usage:")))
            lines.append(text);
    }
    return lines.isEmpty() ? tr("the render failed") : lines.join(u'\n');
}

void RenderResponse::timedOut()
{
    // Only the kill happens here; processFinished ends the response once the child's end arrives.
    m_timedOut = true;
    m_process->kill();
}

void RenderResponse::clientGone()
{
    if (m_over)
        return;
    m_process->kill();
    m_responder.reset();
    finish(0, false);
}

void RenderResponse::finish(int status, bool closeConnection)
{
    m_over = true;
    m_timeout.stop();
    if (m_process->isRunning())
        m_process->kill();
    if (closeConnection && m_socket)
        m_socket->disconnectFromHost();
    m_status = status;
    // seconds() is nullopt when no child started, as for a refusal from the queue.
    emit ended(status, m_bytes, m_process->seconds());
}
