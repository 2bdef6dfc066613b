// The core benchmarks: Google Benchmark's table, then the required ratios.
// --ratios-only skips the table; --ratio=NAME runs one ratio.
//     --write-levels DIR  writes the two benchmark levels (on the sample
//                         Grassland tileset) as DIR/bench-large.qmp and
//                         DIR/bench-default.qmp and ends; the peer comparison
//                         converts them.
#include "BenchLevel.h"
#include "Ratio.h"

#include "level/LevelDocument.h"
#include "level/LevelSerializer.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace {

bool writeLevel(tsl::LevelDocument& doc, const std::string& path)
{
    doc.properties.tilesetName = "Grassland.qmt";
    const auto bytes = tsl::LevelSerializer::write(doc);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!bytes || !out.write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()))
        || !out.flush()) {
        std::fprintf(stderr, "could not write the benchmark level to %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--write-levels") == 0) {
            const std::string folder = argv[i + 1];
            return writeLevel(*tsl::bench::largeLevel(), folder + "/bench-large.qmp")
                           && writeLevel(*tsl::bench::defaultShapedLevel(), folder + "/bench-default.qmp")
                       ? 0
                       : 1;
        }
    return tsl::bench::runBenchmarks(argc, argv);
}
