#include "tileset/ColourKey.h"

#include <algorithm>

namespace tsl {

namespace {
// Integer conversions cut toward zero, as the key arithmetic requires.
int cut(double v) { return static_cast<int>(v); }
std::uint32_t clampComponent(int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); }
} // namespace

ColourKey ColourKey::of(std::uint32_t colour)
{
    double r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    int y = cut(0.2989 * r + 0.5866 * g + 0.1144 * b);
    double u = -0.1473 * r - 0.2891 * g + 0.4364 * b;
    double v = 0.6149 * r - 0.5145 * g - 0.1004 * b;
    int u5 = cut((u + 111.282) * 0.1369863);
    int v5 = cut((v + 156.8) * 0.09718173);
    // For colours inside the RGB cube these stay in range; the masks only
    // guard the packing.
    return {std::uint32_t(v5 & 0x1F) << 13 | std::uint32_t(u5 & 0x1F) << 8 | std::uint32_t(y & 0xFF)};
}

std::uint32_t ColourKey::colour() const
{
    double yy = y();
    double u = 7.3 * u5() - 111.282;
    double v = 10.29 * v5() - 156.8;
    std::uint32_t r = clampComponent(cut(yy + 1.1402 * v));
    std::uint32_t g = clampComponent(cut(yy - 0.3959 * u - 0.581 * v));
    std::uint32_t b = clampComponent(cut(yy + 2.0294 * u));
    return r | g << 8 | b << 16;
}

} // namespace tsl
