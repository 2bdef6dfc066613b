// tessellate-cli: the editor's core without a window, for scripts.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    std::fprintf(stderr, "usage: tessellate-cli <command> ...\n");
    return 2;
}
