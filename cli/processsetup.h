// What the `quill` process sets up before Qt starts: allocator tuning, signal handling that
// leaves no temporary file behind, the headless platform and a runtime folder when the
// environment has none. Held for the process's lifetime (main() keeps one on its stack).
#pragma once

#include "signalcleanup.h"

#include <QTemporaryDir>

#include <optional>

class ProcessSetup {
public:
    ProcessSetup();
    ProcessSetup(const ProcessSetup &) = delete;
    ProcessSetup &operator=(const ProcessSetup &) = delete;

private:
    std::optional<QTemporaryDir> m_runtimeDirectory;
    SignalCleanup m_runtimeDirectoryCleanup;
};
