#include "programinfo.h"

#include <cstdio>
#include <cstring>

std::optional<int> answerInformationRequest(int argc, char **argv, const ProgramInfo &program)
{
    if (argc < 2)
        return std::nullopt;
    const char *argument = argv[1];
    if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
        std::fputs(program.help, stdout);
        return 0;
    }
    if (std::strcmp(argument, "--version") == 0) {
        std::printf("%s (Quill Reports) %s\n", program.name, QUILL_VERSION);
        return 0;
    }
    return std::nullopt;
}
