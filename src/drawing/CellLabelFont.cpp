/*
 * Draws one or two short text lines onto the top-left 32 x 32 square of a 32-bit cell, using a
 * built-in table of 3 x 5 glyphs. drawCellLabel checks the surface and picks each line's top row.
 * drawLine centres the line and looks up each character with glyphRows. It paints every glyph
 * twice, first a black shadow one pixel right and down, then the colour over it. All drawing is
 * clipped to the 32 x 32 square, not to the surface's full size.
 */
#include "drawing/CellLabelFont.h"

#include "drawing/DibSurface.h"

#include <cctype>

namespace tsl {

namespace {

constexpr int GlyphWidth = 3, GlyphHeight = 5, Advance = 4;
constexpr int TileEdge = 32; // the cell

// Five rows of three pixels each, top row first, as text.
struct Glyph {
    char character;
    const char* rows;
};

constexpr Glyph Glyphs[] = {
    {'A', ".X.X.XXXXX.XX.X"}, {'B', "XX.X.XXX.X.XXX."}, {'C', ".XXX..X..X...XX"}, {'D', "XX.X.XX.XX.XXX."},
    {'E', "XXXX..XX.X..XXX"}, {'F', "XXXX..XX.X..X.."}, {'G', ".XXX..X.XX.X.XX"}, {'H', "X.XX.XXXXX.XX.X"},
    {'I', "XXX.X..X..X.XXX"}, {'J', "..X..X..XX.X.X."}, {'K', "X.XX.XXX.X.XX.X"}, {'L', "X..X..X..X..XXX"},
    {'M', "X.XXXXXXXX.XX.X"}, {'N', "XX.X.XX.XX.XX.X"}, {'O', ".X.X.XX.XX.X.X."}, {'P', "XX.X.XXX.X..X.."},
    {'Q', ".X.X.XX.XXX..XX"}, {'R', "XX.X.XXX.X.XX.X"}, {'S', ".XXX...X...XXX."}, {'T', "XXX.X..X..X..X."},
    {'U', "X.XX.XX.XX.XXXX"}, {'V', "X.XX.XX.XX.X.X."}, {'W', "X.XX.XXXXXXXX.X"}, {'X', "X.XX.X.X.X.XX.X"},
    {'Y', "X.XX.X.X..X..X."}, {'Z', "XXX..X.X.X..XXX"}, {'0', "XXXX.XX.XX.XXXX"}, {'1', ".X.XX..X..X.XXX"},
    {'2', "XX...X.X.X..XXX"}, {'3', "XX...X.X...XXX."}, {'4', "X.XX.XXXX..X..X"}, {'5', "XXXX..XX...XXX."},
    {'6', ".XXX..XXXX.XXXX"}, {'7', "XXX..X.X..X..X."}, {'8', "XXXX.XXXXX.XXXX"}, {'9', "XXXX.XXXX..XXX."},
    {'-', "......XXX......"}, {'+', "....X.XXX.X...."}, {'.', ".............X."}, {'!', ".X..X..X.....X."},
    {'?', "XX...X.X.....X."}, {'/', "..X..X.X.X..X.."},
};

const char* glyphRows(char c)
{
    // The unsigned char cast keeps toupper defined for negative chars. The linear scan returns
    // nullptr for a character the table lacks.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& glyph : Glyphs)
        if (glyph.character == upper)
            return glyph.rows;
    return nullptr;
}

void drawLine(DibSurface& cell, std::string_view text, int top, std::uint32_t colour)
{
    // A line of n characters takes n advances minus the trailing blank column. For example, "AB"
    // is 2 * 4 - 1 = 7 pixels wide, so it starts at (32 - 7) / 2 = 12. Text wider than 32 pixels
    // gives a negative left, and the clip below handles it.
    const int width = int(text.size()) * Advance - 1;
    int left = (TileEdge - width) / 2;
    for (char c : text) {
        if (const char* rows = glyphRows(c)) {
            // The shadow first, so the colour stays whole where they meet.
            for (int pass = 0; pass < 2; ++pass)
                for (int y = 0; y < GlyphHeight; ++y)
                    for (int x = 0; x < GlyphWidth; ++x) {
                        if (rows[y * GlyphWidth + x] != 'X')
                            continue;
                        // Pass 0 is the shadow, moved one pixel right and down and drawn in 0
                        // (black).
                        const int px = left + x + (pass == 0), py = top + y + (pass == 0);
                        // Clips to the 32 x 32 square, so a long or low line loses pixels rather
                        // than writing outside the cell.
                        if (px >= 0 && px < TileEdge && py >= 0 && py < TileEdge)
                            cell.row32(py)[px] = pass == 0 ? 0u : colour;
                    }
        }
        // This advance also runs for a missing glyph, so the character leaves a blank gap.
        left += Advance;
    }
}

} // namespace

void drawCellLabel(DibSurface& cell, std::string_view line1, std::string_view line2, std::uint32_t colour)
{
    if (!cell.valid() || cell.depth() != 32 || cell.width() < TileEdge || cell.height() < TileEdge)
        return;
    // The layer view's line boxes are 14 pixels high from y = 2 (two lines)
    // or y = 9 (one line); the glyphs sit in the middle of them.
    constexpr int BoxMiddle = (14 - GlyphHeight) / 2;
    if (line2.empty()) {
        // BoxMiddle is (14 - 5) / 2 = 4, so a single line's glyphs start at row 13.
        drawLine(cell, line1, 9 + BoxMiddle, colour);
    } else {
        // With two lines, the glyphs start at rows 6 and 20.
        drawLine(cell, line1, 2 + BoxMiddle, colour);
        drawLine(cell, line2, 16 + BoxMiddle, colour);
    }
}

} // namespace tsl
