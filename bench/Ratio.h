#pragma once
// Required ratios: ours divided by a floor measured in the same process.
// Each bench file registers its ratios; the bench main prints every one as
//     ratio <name> <value> limit <limit>
// after Google Benchmark's table, and exits non-zero when one is over its limit.
#include <chrono>
#include <functional>
#include <string>
#include <utility>

namespace tsl::bench {

struct RatioCheck {
    std::string name;
    double limit;
    std::function<double()> measure; // returns ours / floor
};

// Registers a ratio at static-initialisation time; use through TSL_RATIO.
struct RatioRegistrar {
    RatioRegistrar(std::string name, double limit, std::function<double()> measure);
};

// The best (smallest) wall time in seconds of `fn` over repeated runs: at
// least `minRuns` runs and at least `minSeconds` of measuring in total. The
// minimum is what both sides of a ratio can reach, so noise from the other
// core does not decide a result.
double bestSeconds(const std::function<void()>& fn, int minRuns = 5, double minSeconds = 0.3);

// Both sides measured in alternating rounds, each keeping its best time, so
// a busy spell on the shared machine cannot land on one side only.
std::pair<double, double> bestOfRounds(const std::function<double()>& ours, const std::function<double()>& floor,
                                       int rounds = 6);

// Google Benchmark's table (unless --ratios-only or --ratio=NAME), then the
// registered ratios; non-zero when one is over its limit.
int runBenchmarks(int argc, char** argv);

} // namespace tsl::bench

#define TSL_RATIO_CONCAT2(a, b) a##b
#define TSL_RATIO_CONCAT(a, b) TSL_RATIO_CONCAT2(a, b)
#define TSL_RATIO(name, limit, fn) \
    static ::tsl::bench::RatioRegistrar TSL_RATIO_CONCAT(tslRatio_, __LINE__)(name, limit, fn)
