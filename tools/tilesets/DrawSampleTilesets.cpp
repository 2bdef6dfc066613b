// tessellate-draw-tilesets FOLDER: writes the source images of the sample
// tilesets into the tiles folder: Grassland.pcx with its collision masks
// GrasslandMask.pcx, and Caverns.bmp (RLE8, as paint programs save them).
#include "SampleTilesets.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    using namespace tsl;
    if (argc != 2) {
        std::fprintf(stderr, "usage: tessellate-draw-tilesets FOLDER\n");
        return 2;
    }
    std::string folder = argv[1];
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    struct Output {
        const char* name;
        imagewrite::Bytes bytes;
    };
    const Output outputs[] = {
        {"Grassland.pcx", imagewrite::encodePcx(content::drawGrasslandTiles())},
        {"GrasslandMask.pcx", imagewrite::encodePcx(content::drawGrasslandMasks())},
        {"Caverns.bmp", imagewrite::encodeBmp(content::drawCavernTiles(), imagewrite::BmpKind::Rle8EolOnEveryRow)},
    };
    for (const Output& output : outputs) {
        if (!imagewrite::writeBytes(folder + output.name, output.bytes)) {
            std::fprintf(stderr, "Cannot write %s%s: %s\n", folder.c_str(), output.name, std::strerror(errno));
            return 1;
        }
    }
    return 0;
}
