// The ratio registry, the timing helpers and the run of a benchmark
// executable: Google Benchmark's table, then every ratio.
#include "Ratio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

namespace tsl::bench {

namespace {
std::vector<RatioCheck>& registry()
{
    // A function-local static is built on first use, so TSL_RATIO registrars running during other
    // files' static initialisation find the vector constructed whatever the order of
    // initialisation.
    static std::vector<RatioCheck> checks;
    return checks;
}
} // namespace

RatioRegistrar::RatioRegistrar(std::string name, double limit, std::function<double()> measure)
{
    registry().push_back({std::move(name), limit, std::move(measure)});
}

double bestSeconds(const std::function<void()>& fn, int minRuns, double minSeconds)
{
    using clock = std::chrono::steady_clock;
    double best = std::numeric_limits<double>::max();
    double total = 0;
    // The loop keeps going until both conditions are met: with the defaults (5 runs, 0.3 s), runs
    // of 0.1 s stop after 5, while runs of 0.01 s go on to 30.
    for (int run = 0; run < minRuns || total < minSeconds; ++run) {
        auto start = clock::now();
        fn();
        double seconds = std::chrono::duration<double>(clock::now() - start).count();
        best = std::min(best, seconds);
        total += seconds;
        // This caps very fast functions: the break comes after the run numbered 10001, so there
        // are at most 10,002 runs.
        if (run > 10000)
            break;
    }
    return best;
}

std::pair<double, double> bestOfRounds(const std::function<double()>& ours, const std::function<double()>& floor,
                                       int rounds)
{
    double bestOurs = 1e9, bestFloor = 1e9;
    // The two sides alternate within each round, so each keeps its minimum over the same spells of
    // load.
    for (int round = 0; round < rounds; ++round) {
        bestOurs = std::min(bestOurs, ours());
        bestFloor = std::min(bestFloor, floor());
    }
    return {bestOurs, bestFloor};
}

int runBenchmarks(int argc, char** argv)
{
    // --ratios-only skips Google Benchmark's table; --ratio=NAME runs one ratio.
    bool ratiosOnly = false;
    const char* only = nullptr;
    std::vector<char*> rest;
    // argv[0] goes into rest on purpose, because benchmark::Initialize expects the program name
    // there.
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--ratios-only") == 0)
            ratiosOnly = true;
        else if (std::strncmp(argv[i], "--ratio=", 8) == 0)
            only = argv[i] + 8;
        else
            rest.push_back(argv[i]);
    }
    int restCount = static_cast<int>(rest.size());
    if (!ratiosOnly && !only) {
        benchmark::Initialize(&restCount, rest.data());
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    int failures = 0;
    for (const auto& check : registry()) {
        // If no ratio has that name, none runs, and the exit code is 0.
        if (only && check.name != only)
            continue;
        double value = check.measure();
        std::printf("ratio %s %.3f limit %.2f%s\n", check.name.c_str(), value, check.limit,
                    value <= check.limit ? "" : "  (over the limit)");
        std::fflush(stdout);
        // This is written as a negation so that a NaN ratio also counts as a failure.
        if (!(value <= check.limit))
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}

} // namespace tsl::bench
