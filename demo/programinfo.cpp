/*
 * Answers --help or --version given as the first argument by printing to standard output and
 * returning 0; any other first argument, or none, returns nothing.
 */
#include "programinfo.h"

#include <cstdio>
#include <cstring>

std::optional<int> answerInformationRequest(int argc, char **argv, const ProgramInfo &program)
{
    if (argc < 2)
        return std::nullopt;
    const char *argument = argv[1];
    if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
        // The space before the arguments appears only when there are some, as in "Usage:
        // quill-designer [REPORT.qlr]".
        std::printf("Usage: %s%s%s\n%s\n", program.name, *program.arguments ? " " : "",
                    program.arguments, program.description);
        std::fputs("Options:\n"
                   "  -h, --help     print this help and exit\n"
                   "      --version  print the version and exit\n"
                   "Qt's own options (-platform, -style, ...) are taken as well.\n"
                   "\n"
                   "Files:\n",
                   stdout);
        std::fputs(program.files, stdout);
        return 0;
    }
    if (std::strcmp(argument, "--version") == 0) {
        std::printf("%s (Quill Reports) %s\n", program.name, QUILL_VERSION);
        return 0;
    }
    return std::nullopt;
}
