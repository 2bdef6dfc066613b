// tessellate-cli: the editor's core without a window, for scripts.
#include "cli/CompileCommand.h"
#include "cli/ImageCommand.h"
#include "cli/LevelCommands.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "image") == 0)
        return tsl::runImageCommand(argc - 2, argv + 2);
    if (argc >= 2 && std::strcmp(argv[1], "compile") == 0)
        return tsl::runCompileCommand(argc - 2, argv + 2);
    if (argc >= 2 && std::strcmp(argv[1], "info") == 0)
        return tsl::runInfoCommand(argc - 2, argv + 2);
    if (argc >= 2 && std::strcmp(argv[1], "convert") == 0)
        return tsl::runConvertCommand(argc - 2, argv + 2);
    std::fprintf(stderr, "usage: tessellate-cli <command> ...\n");
    return 2;
}
