#include "signalcleanup.h"

#include <QFile>

#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include <unistd.h>

struct SignalCleanupNode {
    // Set last, once `path` is complete; cleared before `path` changes.
    std::atomic<bool> armed{false};
    // Sized to the longest path the node has held. A buffer that a longer path replaces is kept
    // (retiredBuffers): a handler that read the old pointer may still be reading it.
    std::atomic<char *> path{nullptr};
    size_t capacity = 0;
    SignalCleanupNode *next = nullptr; // fixed once the node is in the list
};

namespace {

// Every node ever used, newest first; only ever grows. The handler reads it without a lock.
std::atomic<SignalCleanupNode *> allNodes{nullptr};

// Nodes free for reuse, and the buffers longer paths replaced; under the lock (never touched by
// the handler).
std::mutex freeNodesLock;
std::vector<SignalCleanupNode *> freeNodes;
std::vector<std::unique_ptr<char[]>> retiredBuffers;

SignalCleanupNode *takeNode()
{
    {
        const std::lock_guard<std::mutex> lock(freeNodesLock);
        if (!freeNodes.empty()) {
            SignalCleanupNode *node = freeNodes.back();
            freeNodes.pop_back();
            return node;
        }
    }
    auto *node = new SignalCleanupNode;
    node->next = allNodes.load(std::memory_order_relaxed);
    while (!allNodes.compare_exchange_weak(node->next, node, std::memory_order_release,
                                           std::memory_order_relaxed)) { }
    return node;
}

void giveBack(SignalCleanupNode *node)
{
    node->armed.store(false, std::memory_order_release);
    const std::lock_guard<std::mutex> lock(freeNodesLock);
    freeNodes.push_back(node);
}

// Only async-signal-safe calls from here on. Newer paths go first, so a file held after the
// folder it lies in is removed before the folder.
void removeHeldPaths(int signalNumber)
{
    for (SignalCleanupNode *node = allNodes.load(std::memory_order_acquire); node;
         node = node->next) {
        if (!node->armed.load(std::memory_order_acquire))
            continue;
        const char *path = node->path.load(std::memory_order_acquire);
        if (::unlink(path) != 0)
            ::rmdir(path);
    }
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

} // namespace

SignalCleanup::SignalCleanup(const QString &path)
{
    setPath(path);
}

SignalCleanup::~SignalCleanup()
{
    release();
}

void SignalCleanup::setPath(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    if (m_node) {
        giveBack(m_node);
        m_node = nullptr;
    }
    // A name the system could not take cannot have been created either.
    if (name.isEmpty() || name.size() >= PATH_MAX)
        return;
    m_node = takeNode();
    const size_t size = size_t(name.size()) + 1;
    if (size > m_node->capacity) {
        char *previous = m_node->path.exchange(new char[size], std::memory_order_acq_rel);
        m_node->capacity = size;
        if (previous) {
            const std::lock_guard<std::mutex> lock(freeNodesLock);
            retiredBuffers.emplace_back(previous);
        }
    }
    std::memcpy(m_node->path.load(std::memory_order_relaxed), name.constData(), size);
    m_node->armed.store(true, std::memory_order_release);
}

void SignalCleanup::installHandlers()
{
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        // A signal ignored by whoever started the process (nohup) stays ignored.
        struct sigaction previous = {};
        if (::sigaction(signalNumber, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction action = {};
        action.sa_handler = removeHeldPaths;
        sigemptyset(&action.sa_mask);
        // One cleanup at a time: the other signals wait until the first has ended the process.
        for (const int other : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
            sigaddset(&action.sa_mask, other);
        ::sigaction(signalNumber, &action, nullptr);
    }
}
