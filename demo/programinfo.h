// --help and --version of the Demo and designer programs. They are answered before the
// application object exists, so that both work on a terminal without a display; help2man reads
// them at build time to write the programs' manual pages.
#pragma once

#include <optional>

// The parts of --help that differ between the programs; the options are the same for both.
struct ProgramInfo {
    const char *name; // as installed, e.g. "quill-designer"
    const char *arguments; // after the name on the usage line, e.g. "[REPORT.qlr]"
    const char *description; // lines, each ending with a line break
    const char *files; // the "Files:" entries, each ending with a line break
};

// The exit status when the arguments ask for help or the version (which is then printed on
// standard output), else nothing and the program goes on. Only the first argument is looked at:
// after it, "-h" could be a report file's name.
std::optional<int> answerInformationRequest(int argc, char **argv, const ProgramInfo &program);
