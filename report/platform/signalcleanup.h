// Temporary files and folders that a signal must not leave behind.
//
// An output is written under a temporary name and renamed when complete; a process ended by
// SIGINT, SIGTERM, SIGHUP or SIGPIPE (a reader of `quill render -o - | head` that stops
// reading) would leave that file, and the folders the command line tool makes for itself, in
// place. While a SignalCleanup holds a path, the handlers that installHandlers() sets remove it
// (a file, or an empty folder) before the process ends by the signal as it would have without
// them: the exit status a shell or a scheduler sees does not change.
//
// Holding a path costs a lock and a copy of its name: nodes (a few dozen bytes and the name) are
// kept for reuse, never freed, so that a handler can walk them at any moment without a lock. A
// run holds one path per output file at once (one per page for PNG pages).
#pragma once

#include <QString>

struct SignalCleanupNode;

class SignalCleanup {
public:
    SignalCleanup() = default;
    explicit SignalCleanup(const QString &path);
    ~SignalCleanup();
    SignalCleanup(const SignalCleanup &) = delete;
    SignalCleanup &operator=(const SignalCleanup &) = delete;

    // Holds `path` instead of the path held so far; an empty path holds nothing.
    void setPath(const QString &path);
    // Holds nothing: the path is either gone or meant to stay (an output just committed).
    void release() { setPath(QString()); }

    // For SIGINT, SIGTERM, SIGHUP and SIGPIPE; a program calls it once, early in main().
    static void installHandlers();

private:
    SignalCleanupNode *m_node = nullptr;
};
