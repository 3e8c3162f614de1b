// RenderQueue: at most `workers` renders at once and at most `maxWaiting` waiting for one.
// A render is anything with a start(); the queue starts it when a worker is free. A render
// that ends, or leaves the queue before its start, is released.
#pragma once

#include <QList>

class QueuedRender {
public:
    virtual ~QueuedRender() = default;
    virtual void start() = 0;
};

class RenderQueue {
public:
    enum class Admission { Started, Waiting, Full };

    RenderQueue(int workers, int maxWaiting) : m_workers(workers), m_maxWaiting(maxWaiting) { }

    Admission submit(QueuedRender *render);
    // A running render ended (its worker takes the next waiting one), or a waiting one leaves
    // the queue (its client went away).
    void release(QueuedRender *render);
    // The waiting renders, removed from the queue (the server is shutting down).
    QList<QueuedRender *> takeWaiting();

    int waitingCount() const { return int(m_waiting.size()); }
    int runningCount() const { return int(m_running.size()); }

private:
    void startWaiting();

    int m_workers;
    int m_maxWaiting;
    QList<QueuedRender *> m_running;
    QList<QueuedRender *> m_waiting;
};
