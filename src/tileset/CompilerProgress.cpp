/*
 * Turns the compiler's step and fraction into the values and captions of the dialog's two bars,
 * using fixed per-step weights so the tileset bar grows by each step's share of a typical build.
 */
#include "tileset/CompilerProgress.h"

#include <algorithm>

namespace tsl {

namespace {
// Measured shares of a typical build; compressing the images dominates.
constexpr double Weights[12] = {0,           0.056633342, 0.023852831, 0.04275693,
                                0.023799201, 0.029309545, 0.042823967, 0.68524152,
                                0.05286593,  0.042716708, 0,           0};
} // namespace

double CompilerProgress::weight(int s)
{
    // Steps outside 0..11 weigh nothing.
    return s >= 0 && s < 12 ? Weights[s] : 0;
}

double CompilerProgress::tilesetValue() const
{
    // At Done both bars read 0 while their captions read "Done".
    if (step >= Done)
        return 0;
    double base = 0;
    for (int s = 0; s < step; ++s)
        base += Weights[s];
    // Step 3 at fraction 0.5: base 0.0566 + 0.0239 = 0.0805, plus 0.0428 x 0.5, gives about 0.102.
    return std::min(1.0, base + weight(step) * fraction);
}

std::string CompilerProgress::tilesetText() const
{
    if (step >= Done)
        return "Done";
    return description.empty() ? "-" : description;
}

double CompilerProgress::totalValue() const
{
    // An entry count of 0 returns 0 instead of dividing by zero.
    if (step >= Done || entryCount == 0)
        return 0;
    return std::min(1.0, (entryIndex + tilesetValue()) / entryCount);
}

std::string CompilerProgress::totalText() const
{
    if (step >= Done)
        return "Done";
    // The entry index is shown counting from 1.
    return "Compiling tileset [" + std::to_string(entryIndex + 1) + "/" + std::to_string(entryCount) + "]";
}

} // namespace tsl
