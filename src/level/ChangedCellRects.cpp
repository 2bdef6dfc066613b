/*
 * Compares two grids of words, which may differ in size (a cell outside a grid counts as 0), and
 * returns rectangles of cells that share the same old and new word. Each row is split into runs of
 * one change. A run that matches a rectangle from the row above exactly in columns and words
 * extends it down; any other run opens a new rectangle. Rectangles not continued are closed, and
 * the result is sorted by top, then left.
 */
#include "level/ChangedCellRects.h"

#include <algorithm>
#include <cstring>

namespace tsl {

namespace {

// A run of one row: the same change in columns x0..x1.
struct Run {
    std::uint32_t x0, x1, oldWord, newWord;
    bool sameShape(const CellChangeRect& r) const
    {
        return r.x0 == x0 && r.x1 == x1 && r.oldWord == oldWord && r.newWord == newWord;
    }
};

template <typename Word>
const Word* rowOf(std::span<const Word> words, std::uint32_t width, std::uint32_t height, std::uint32_t y)
{
    // A row past the height, or any row of a zero-width grid, reads as all zeros.
    return y < height && width != 0 ? words.data() + std::size_t(y) * width : nullptr;
}

template <typename Word>
void rowRuns(const Word* a, std::uint32_t aWidth, const Word* b, std::uint32_t bWidth, std::vector<Run>& runs)
{
    runs.clear();
    // Example: with old width 3 and new width 5, columns 3 and 4 compare 0 with the new words.
    const std::uint32_t width = std::max(a ? aWidth : 0, b ? bWidth : 0);
    for (std::uint32_t x = 0; x < width; ++x) {
        const std::uint32_t o = a && x < aWidth ? a[x] : 0;
        const std::uint32_t n = b && x < bWidth ? b[x] : 0;
        if (o == n)
            continue;
        // Example: old row 1 1 2 and new row 5 5 5 give two runs: columns 0..1 (1 to 5) and column
        // 2 (2 to 5).
        if (!runs.empty() && runs.back().x1 + 1 == x && runs.back().oldWord == o && runs.back().newWord == n)
            runs.back().x1 = x;
        else
            runs.push_back({x, x, o, n});
    }
}

} // namespace

template <typename Word>
std::vector<CellChangeRect> changedCellRects(std::span<const Word> oldWords, std::uint32_t oldWidth,
                                             std::uint32_t oldHeight, std::span<const Word> newWords,
                                             std::uint32_t newWidth, std::uint32_t newHeight)
{
    std::vector<CellChangeRect> done;
    std::vector<CellChangeRect> open, stillOpen;
    std::vector<Run> runs;
    const std::uint32_t height = std::max(oldHeight, newHeight);
    for (std::uint32_t y = 0; y < height; ++y) {
        const Word* a = rowOf(oldWords, oldWidth, oldHeight, y);
        const Word* b = rowOf(newWords, newWidth, newHeight, y);
        // Identical rows are skipped with one memcmp instead of a cell-by-cell pass.
        if (a && b && oldWidth == newWidth && std::memcmp(a, b, sizeof(Word) * oldWidth) == 0)
            runs.clear();
        else
            rowRuns(a, oldWidth, b, newWidth, runs);
        if (runs.empty() && open.empty())
            continue;
        // Both lists run left to right, and a run continues at most one
        // rectangle (the one with its columns and change) of the row above.
        stillOpen.clear();
        std::size_t o = 0;
        for (const Run& run : runs) {
            // Open rectangles that begin left of this run can no longer continue and are closed.
            while (o < open.size() && open[o].x0 < run.x0)
                done.push_back(open[o++]);
            // Example: run 2..4 (7 to 0) on rows 0 and 1 gives one rectangle from (2,0) to (4,1).
            // A run of 2..5 on row 1 would close it and open a new one.
            if (o < open.size() && run.sameShape(open[o])) {
                open[o].y1 = y;
                stillOpen.push_back(open[o++]);
            } else {
                stillOpen.push_back({run.x0, y, run.x1, y, run.oldWord, run.newWord});
            }
        }
        // Open rectangles right of the row's last run are closed.
        done.insert(done.end(), open.begin() + std::ptrdiff_t(o), open.end());
        open.swap(stillOpen);
    }
    done.insert(done.end(), open.begin(), open.end());
    // Sorting gives a fixed order: top first, then left.
    std::sort(done.begin(), done.end(), [](const CellChangeRect& l, const CellChangeRect& r) {
        return l.y0 != r.y0 ? l.y0 < r.y0 : l.x0 < r.x0;
    });
    return done;
}

// The template is defined only in this file, so these two instantiations are the word types
// callers can use.
template std::vector<CellChangeRect> changedCellRects<std::uint16_t>(std::span<const std::uint16_t>, std::uint32_t,
                                                                     std::uint32_t, std::span<const std::uint16_t>,
                                                                     std::uint32_t, std::uint32_t);
template std::vector<CellChangeRect> changedCellRects<std::uint32_t>(std::span<const std::uint32_t>, std::uint32_t,
                                                                     std::uint32_t, std::span<const std::uint32_t>,
                                                                     std::uint32_t, std::uint32_t);

} // namespace tsl
