// PageStream: writes the pages of a run while the run goes on building them.
//
// Set as the page store's sink (PageStore::setSink), it takes each completed page from the
// build and hands it to a PageWriter on a thread of its own. Between the two lies a queue of a
// few pages: when the writer falls behind, the build waits for room instead of piling pages
// up in memory; a page is dropped as soon as it is written. So the build and the output share
// the machine's cores, and memory stays flat however long the report.
//
// The writer is made on the build's thread before the stream starts and is used only by the
// stream's thread from then until finish() or abandon() returns. When the writer fails, the
// remaining pages are taken and dropped (the build is not held up) and finish() reports it.
#pragma once

#include "pagesink.h"
#include "pagewriter.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class PageStream : public PageSink {
public:
    static constexpr int DefaultQueuedPages = 4;

    // Starts the writing thread, which begins the writer's output at once.
    explicit PageStream(PageWriter &writer, int queuedPages = DefaultQueuedPages);
    // Abandons the output unless finish() was called.
    ~PageStream() override;
    PageStream(const PageStream &) = delete;
    PageStream &operator=(const PageStream &) = delete;

    // Waits while the queue is full.
    void takePage(int index, TStore items, TPStore bands) override;

    // The run is over: waits for the queued pages to be written and completes the output,
    // telling `progress` (on this thread) the pages taken by the writer so far as they grow.
    // False when the output failed (the writer's error() says why); nothing of it stays then.
    bool finish(const RunOutcome &outcome,
                const std::function<void(int pagesWritten)> &progress = {});
    // Drops the queued pages and the output.
    void abandon();

    // Pages written so far (any thread).
    int pagesWritten() const { return m_pagesWritten.load(std::memory_order_relaxed); }

private:
    struct QueuedPage {
        int index;
        TStore items;
        TPStore bands;
    };
    void run();
    void stop(bool abandon, const RunOutcome &outcome);

    PageWriter &m_writer;
    const size_t m_capacity;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QueuedPage> m_queue;
    bool m_ending = false; // no more pages come
    bool m_abandoned = false;
    RunOutcome m_outcome;
    bool m_succeeded = false;
    bool m_done = false; // the writing thread is through
    std::atomic<int> m_pagesWritten{0};
    std::thread m_thread;
};
