/*
 * Collects counters as the server reports requests and renders, and builds the Prometheus text on
 * demand. The two gauges are callbacks, read only when the text is built, and they count as 0
 * while unset.
 */
#include "servermetrics.h"

void ServerMetrics::observeRender(double seconds)
{
    // Buckets are cumulative: 0.3 s counts in each bound from 0.5 up, eight of ten; a render over
    // 300 s counts in none of them, only in +Inf.
    for (std::size_t i = 0; i < BucketBounds.size(); ++i) {
        if (seconds <= BucketBounds[i])
            ++m_bucketCounts[i];
    }
    ++m_renderCount;
    m_renderSeconds += seconds;
}

void ServerMetrics::setGauges(std::function<int()> queueDepth, std::function<int()> rendersInFlight)
{
    m_queueDepth = std::move(queueDepth);
    m_rendersInFlight = std::move(rendersInFlight);
}

QByteArray ServerMetrics::text() const
{
    QByteArray text;
    text += "# HELP quill_http_requests_total HTTP requests answered, by status.\n"
            "# TYPE quill_http_requests_total counter\n";
    // QMap keeps the statuses ascending in the output.
    for (auto it = m_requestsByStatus.cbegin(); it != m_requestsByStatus.cend(); ++it)
        text += "quill_http_requests_total{status=\"" + QByteArray::number(it.key()) + "\"} "
            + QByteArray::number(it.value()) + "\n";

    text += "# HELP quill_render_seconds Seconds a render took, from its start to its end.\n"
            "# TYPE quill_render_seconds histogram\n";
    for (std::size_t i = 0; i < BucketBounds.size(); ++i)
        text += "quill_render_seconds_bucket{le=\"" + QByteArray::number(BucketBounds[i]) + "\"} "
            + QByteArray::number(m_bucketCounts[i]) + "\n";
    // +Inf holds every render, so it always equals the count.
    text += "quill_render_seconds_bucket{le=\"+Inf\"} " + QByteArray::number(m_renderCount) + "\n";
    text += "quill_render_seconds_sum " + QByteArray::number(m_renderSeconds, 'f', 6) + "\n";
    text += "quill_render_seconds_count " + QByteArray::number(m_renderCount) + "\n";

    text += "# HELP quill_render_queue_depth Renders waiting for a worker.\n"
            "# TYPE quill_render_queue_depth gauge\n"
            "quill_render_queue_depth "
        + QByteArray::number(m_queueDepth ? m_queueDepth() : 0) + "\n";
    text += "# HELP quill_renders_in_flight Renders running.\n"
            "# TYPE quill_renders_in_flight gauge\n"
            "quill_renders_in_flight "
        + QByteArray::number(m_rendersInFlight ? m_rendersInFlight() : 0) + "\n";
    return text;
}
