// --help and --version of the Demo and designer programs. They are answered before the
// application object exists, so that both work on a terminal without a display; help2man reads
// them at build time to write the programs' manual pages.
#pragma once

#include <optional>

struct ProgramInfo {
    const char *name; // as installed, e.g. "quill-designer"
    const char *help; // the whole --help text, ending with a line break
};

// The exit status when the arguments ask for help or the version (which is then printed on
// standard output), else nothing and the program goes on. Only the first argument is looked at:
// after it, "-h" could be a report file's name.
std::optional<int> answerInformationRequest(int argc, char **argv, const ProgramInfo &program);
