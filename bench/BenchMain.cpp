// The core benchmarks: Google Benchmark's table, then the required ratios.
// --ratios-only skips the table; --ratio=NAME runs one ratio.
#include "Ratio.h"

int main(int argc, char** argv)
{
    return tsl::bench::runBenchmarks(argc, argv);
}
