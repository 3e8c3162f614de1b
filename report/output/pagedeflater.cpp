/*
 * Compresses page data to the zlib format with libdeflate, using a pool of worker threads, and
 * hands results back in the order given. give() queues a job, and each worker takes the oldest job
 * not yet started. takeFront() removes the oldest job: it compresses the job on the caller's
 * thread if no worker has started it, or waits until it is done. One mutex guards all job state,
 * and one condition variable signals both new jobs and finished ones.
 */
#include "pagedeflater.h"

#include <libdeflate.h>

#include <algorithm>

namespace {

struct CompressorDeleter {
    void operator()(libdeflate_compressor *compressor) const
    {
        libdeflate_free_compressor(compressor);
    }
};
using Compressor = std::unique_ptr<libdeflate_compressor, CompressorDeleter>;

QByteArray compressWith(libdeflate_compressor *compressor, const QByteArray &data)
{
    // The buffer is sized for the worst case, then truncated to the bytes actually written.
    QByteArray out(qsizetype(libdeflate_zlib_compress_bound(compressor, size_t(data.size()))),
                   Qt::Uninitialized);
    const size_t size = libdeflate_zlib_compress(compressor, data.constData(), size_t(data.size()),
                                                 out.data(), size_t(out.size()));
    out.truncate(qsizetype(size));
    return out;
}

} // namespace

PageDeflater::PageDeflater(int threads, int level)
    : m_level(std::clamp(level, 1, 12)), m_callerCompressor(libdeflate_alloc_compressor(m_level))
{
    // With 0 threads, takeFront() compresses every job itself.
    for (int i = 0; i < threads; ++i)
        m_threads.emplace_back([this] { work(); });
}

PageDeflater::~PageDeflater()
{
    {
        std::lock_guard lock(m_mutex);
        // The flag is set under the lock, so a worker cannot miss it between its check and its
        // wait. Workers then stop, even with jobs still queued.
        m_stopping = true;
    }
    m_jobsChanged.notify_all();
    for (std::thread &thread : m_threads)
        thread.join();
    libdeflate_free_compressor(m_callerCompressor);
}

QByteArray PageDeflater::compress(const QByteArray &data, int level)
{
    Compressor compressor(libdeflate_alloc_compressor(std::clamp(level, 1, 12)));
    return compressWith(compressor.get(), data);
}

void PageDeflater::give(QByteArray data)
{
    auto job = std::make_shared<Job>();
    job->data = std::move(data);
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_jobsChanged.notify_all();
}

int PageDeflater::pending() const
{
    std::lock_guard lock(m_mutex);
    return int(m_jobs.size());
}

bool PageDeflater::frontReady() const
{
    std::lock_guard lock(m_mutex);
    return !m_jobs.empty() && m_jobs.front()->done;
}

QByteArray PageDeflater::takeFront()
{
    std::unique_lock lock(m_mutex);
    if (m_jobs.empty())
        return {};
    std::shared_ptr<Job> job = m_jobs.front();
    m_jobs.pop_front();
    // The job is already off the queue, so no worker can start it now.
    if (!job->started) {
        job->started = true;
        lock.unlock();
        job->data = compressWith(m_callerCompressor, job->data);
        return std::move(job->data);
    }
    // The shared_ptr keeps the job alive while the worker finishes it, and the worker's notify_all
    // wakes this wait.
    m_jobsChanged.wait(lock, [&] { return job->done; });
    return std::move(job->data);
}

void PageDeflater::work()
{
    Compressor compressor(libdeflate_alloc_compressor(m_level));
    std::unique_lock lock(m_mutex);
    for (;;) {
        std::shared_ptr<Job> job;
        m_jobsChanged.wait(lock, [&] {
            if (m_stopping)
                return true;
            for (const auto &candidate : m_jobs) {
                if (!candidate->started) {
                    job = candidate;
                    return true;
                }
            }
            return false;
        });
        if (!job)
            return;
        // Marked started under the lock, so no other worker or takeFront() picks the same job.
        job->started = true;
        lock.unlock();
        QByteArray compressed = compressWith(compressor.get(), job->data);
        lock.lock();
        job->data = std::move(compressed);
        job->done = true;
        m_jobsChanged.notify_all();
    }
}
