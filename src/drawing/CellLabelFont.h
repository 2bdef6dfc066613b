#pragma once
// The event labels of a cell drawn without a font system: the command-line
// render has no Qt, so its labels use this small built-in pixel font (3 x 5
// capitals and digits, 4 pixels a character) instead of the views' Arial.
// Layout as in the layer view: each line centred on the cell, two lines or
// one in the middle, the colour over a black shadow one pixel right and down.
#include <cstdint>
#include <string_view>

namespace tsl {

class DibSurface;

// On a 32-bit cell of at least 32 x 32 pixels; other surfaces are left alone.
// Letters are drawn as capitals; characters the font lacks leave a gap.
void drawCellLabel(DibSurface& cell, std::string_view line1, std::string_view line2, std::uint32_t colour);

} // namespace tsl
