// ServerMetrics: what GET /metrics tells, in the Prometheus text format: requests by status,
// a histogram of render seconds, the renders waiting and the renders running.
#pragma once

#include <QByteArray>
#include <QMap>

#include <array>
#include <functional>

class ServerMetrics {
public:
    void countRequest(int status) { ++m_requestsByStatus[status]; }
    void observeRender(double seconds);
    // The gauges are read when the text is made.
    void setGauges(std::function<int()> queueDepth, std::function<int()> rendersInFlight);

    QByteArray text() const;

private:
    static constexpr std::array<double, 10> BucketBounds{0.1, 0.25, 0.5, 1,  2.5,
                                                         5,   10,   30,  60, 300};
    QMap<int, quint64> m_requestsByStatus;
    std::array<quint64, BucketBounds.size()> m_bucketCounts{};
    quint64 m_renderCount = 0;
    double m_renderSeconds = 0;
    std::function<int()> m_queueDepth;
    std::function<int()> m_rendersInFlight;
};
