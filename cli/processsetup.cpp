#include "processsetup.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <malloc.h>

ProcessSetup::ProcessSetup()
{
    // The PDF engine builds each page in a buffer that grows to a few hundred kilobytes and is
    // freed when the page is written. With the C library's defaults that memory is mapped
    // afresh and given back to the system for every page, and the page faults cost as much as
    // the writing. Keeping freed memory (bounded by the largest page) halves the time.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
    // Over a file size limit a write fails with its reason (and the output is left unwritten)
    // instead of the signal ending the process with a temporary file behind.
    std::signal(SIGXFSZ, SIG_IGN);
    // A signal (Ctrl+C, a scheduler's SIGTERM, `| head` closing the pipe) still ends the
    // process as it would any other tool, but without leaving temporary files behind.
    SignalCleanup::installHandlers();
    // Headless: the report's objects are widgets, but nothing is ever shown.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt warns on stderr when there is no runtime directory (cron jobs, containers); a clean
    // run prints nothing there but what it wrote, so such a process gets a private one for its
    // lifetime.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        m_runtimeDirectory.emplace(QDir::tempPath() + QStringLiteral("/quill-runtime-XXXXXX"));
        if (m_runtimeDirectory->isValid()) {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtimeDirectory->path()));
            m_runtimeDirectoryCleanup.setPath(m_runtimeDirectory->path());
        }
    }
}
