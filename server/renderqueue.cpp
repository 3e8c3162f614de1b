/*
 * Admits renders against two lists: submit starts one at once while fewer than m_workers run,
 * otherwise queues it until m_maxWaiting wait and answers Full; a freed worker takes waiting
 * renders in arrival order.
 */
#include "renderqueue.h"

#include <utility>

RenderQueue::Admission RenderQueue::submit(QueuedRender *render)
{
    if (m_running.size() < m_workers) {
        m_running.append(render);
        render->start();
        return Admission::Started;
    }
    if (m_waiting.size() >= m_maxWaiting)
        return Admission::Full;
    m_waiting.append(render);
    return Admission::Waiting;
}

void RenderQueue::release(QueuedRender *render)
{
    m_waiting.removeOne(render);
    // Only a running render frees a worker.
    if (m_running.removeOne(render))
        startWaiting();
}

QList<QueuedRender *> RenderQueue::takeWaiting()
{
    return std::exchange(m_waiting, {});
}

void RenderQueue::startWaiting()
{
    while (m_running.size() < m_workers && !m_waiting.isEmpty()) {
        QueuedRender *next = m_waiting.takeFirst();
        m_running.append(next);
        next->start();
    }
}
