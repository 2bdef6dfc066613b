// The views' benchmarks: one QApplication, on the offscreen platform unless
// the caller chose another, then Google Benchmark's table and the ratios.
//     --write-level PATH  writes the benchmark level (on the sample Grassland
//                         tileset) to PATH and ends; the idle check opens it
//                         in the editor.
//     --write-still-level PATH  the same for the default-shaped level without
//                         animated tiles (the editor at rest).
#include "BenchLevel.h"
#include "Ratio.h"

#include "level/LevelDocument.h"
#include "level/LevelSerializer.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

namespace {

int writeBenchLevel(std::unique_ptr<tsl::LevelDocument> doc, const char* path)
{
    doc->properties.tilesetName = "Grassland.qmt";
    const auto bytes = tsl::LevelSerializer::write(*doc);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!bytes || !out.write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size())) ||
        !out.flush()) {
        std::fprintf(stderr, "could not write the benchmark level to %s\n", path);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--write-level") == 0)
            return writeBenchLevel(tsl::bench::largeLevel(), argv[i + 1]);
        if (std::strcmp(argv[i], "--write-still-level") == 0)
            return writeBenchLevel(tsl::bench::stillLevel(), argv[i + 1]);
    }
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    return tsl::bench::runBenchmarks(argc, argv);
}
