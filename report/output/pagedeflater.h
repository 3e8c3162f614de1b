// PageDeflater: compresses the content streams of a PDF's pages on threads of their own and
// hands them back in the order they came, so the writer can keep writing pages while earlier
// ones are compressed.
//
// Compression is most of the work of writing a page; libdeflate does it several times faster
// than zlib at the same ratio. The writer gives a page, takes finished pages from the front,
// and when the front page has not been started yet it compresses that one itself rather than
// wait. The output is zlib's format, which PDF's FlateDecode filter reads.
#pragma once

#include <QByteArray>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class PageDeflater {
public:
    // `threads` compressing beside the caller (0: the caller compresses each page when it takes
    // it); `level` 1 (fastest) to 12 (smallest).
    PageDeflater(int threads, int level);
    ~PageDeflater();
    PageDeflater(const PageDeflater &) = delete;
    PageDeflater &operator=(const PageDeflater &) = delete;

    void give(QByteArray data);
    // Pages given and not yet taken.
    int pending() const;
    // Whether the front page is compressed.
    bool frontReady() const;
    // The front page compressed; waits for it (or compresses it) when it is not ready.
    QByteArray takeFront();

    // `data` compressed in one go on the caller's thread.
    static QByteArray compress(const QByteArray &data, int level = 6);

private:
    struct Job {
        QByteArray data;
        bool started = false;
        bool done = false;
    };
    void work();

    int m_level;
    struct libdeflate_compressor *m_callerCompressor; // the taker's, for pages no thread started
    mutable std::mutex m_mutex;
    std::condition_variable m_jobsChanged;
    std::deque<std::shared_ptr<Job>> m_jobs;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};
