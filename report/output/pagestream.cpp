/*
 * Moves pages from the build thread to a writing thread through a bounded queue. takePage pushes a
 * page and waits while the queue is full. run writes pages from the front in order and, once the
 * queue is empty after ending, finishes or discards the output. stop records the ending and joins
 * the thread, and finish can report progress before calling it. One mutex guards all shared flags,
 * and one condition variable serves every wait, so each change notifies all waiters.
 */
#include "pagestream.h"

#include <algorithm>

PageStream::PageStream(PageWriter &writer, int queuedPages)
    : m_writer(writer), m_capacity(size_t(std::max(1, queuedPages)))
{
    // The thread starts in the body, after the queue, mutex and flags exist.
    m_thread = std::thread([this] { run(); });
}

PageStream::~PageStream()
{
    // The thread is joinable only until stop has joined it, so after finish or abandon this does
    // nothing.
    if (m_thread.joinable())
        abandon();
}

void PageStream::takePage(int index, TStore items, TPStore bands)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_queue.size() < m_capacity; });
    m_queue.push_back({index, std::move(items), std::move(bands)});
    m_changed.notify_all();
}

void PageStream::run()
{
    bool ok = m_writer.begin();
    for (;;) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_queue.empty() || m_ending; });
        // Leaves when no pages remain and the stream is ending, or at once when abandoned, even
        // with pages still queued.
        if (m_queue.empty() || m_abandoned)
            break;
        // The page stays queued while it is written, so the queue bounds the pages in memory.
        QueuedPage &page = m_queue.front();
        // std::deque::push_back keeps references to existing elements, so takePage can add pages
        // while this one is written without the lock.
        lock.unlock();
        // After a failure, pages are still popped and dropped, so takePage never stays blocked.
        if (ok)
            ok = m_writer.writePage(page.index, page.items, page.bands);
        lock.lock();
        m_queue.pop_front();
        m_pagesWritten.fetch_add(1, std::memory_order_relaxed);
        m_changed.notify_all();
    }
    std::unique_lock lock(m_mutex);
    // Clears the pages an abandon left queued. The outcome is copied under the lock because stop
    // and finish set it.
    m_queue.clear();
    const bool abandoned = m_abandoned;
    const RunOutcome outcome = m_outcome;
    lock.unlock();
    if (ok && !abandoned)
        ok = m_writer.finish(outcome);
    if (!ok || abandoned)
        m_writer.discard();
    lock.lock();
    // finish reads this after stop has joined the thread.
    m_succeeded = ok && !abandoned;
    m_done = true;
    m_changed.notify_all();
}

void PageStream::stop(bool abandon, const RunOutcome &outcome)
{
    {
        std::lock_guard lock(m_mutex);
        m_ending = true;
        m_abandoned = abandon;
        m_outcome = outcome;
        // The queue is the writing thread's to empty: its front page may be being written.
        m_changed.notify_all();
    }
    // Only the first call joins. A later call just sets the flags.
    if (m_thread.joinable())
        m_thread.join();
}

bool PageStream::finish(const RunOutcome &outcome,
                        const std::function<void(int pagesWritten)> &progress)
{
    if (progress) {
        {
            std::lock_guard lock(m_mutex);
            m_ending = true;
            m_outcome = outcome;
            m_changed.notify_all();
        }
        // Starting at -1 makes the first count, even 0, get reported.
        int shown = -1;
        for (bool done = false; !done;) {
            std::unique_lock lock(m_mutex);
            // Wakes after each page is popped or when the thread is done. Several pages written
            // between wakes are reported as one jump.
            m_changed.wait(lock, [&] { return m_done || pagesWritten() != shown; });
            done = m_done;
            const int written = pagesWritten();
            lock.unlock();
            if (written != shown)
                progress(written);
            shown = written;
        }
    }
    // Without progress, this call is the one that sets ending. With progress, the thread is
    // already done and stop only joins it.
    stop(false, outcome);
    std::lock_guard lock(m_mutex);
    return m_succeeded;
}

void PageStream::abandon()
{
    stop(true, {});
}
