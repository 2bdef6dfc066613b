#pragma once
// The progress model of the tileset compiler: where the current entry's build
// is (step 0..11 and a fraction of that step) and what the two bars of the
// "Building Tile Set" dialog show for it.
#include <string>

namespace tsl {

struct CompilerProgress {
    // Steps of one entry's build; their weights sum to 1.
    enum Step {
        Idle = 0,
        ReadingTiles = 1,
        Masks = 2,
        DuplicateImages = 3,
        TransparencyRecords = 4,
        DuplicateMasks = 5,
        Unused = 6, // never shown; its weight still counts in the base of later steps
        CompressingImages = 7,
        CompressingTransparency = 8,
        CompressingMasks = 9,
        Finishing = 10,
        Done = 11,
    };

    int step = Idle;
    double fraction = 0;
    unsigned entryIndex = 0;
    unsigned entryCount = 0;
    std::string description; // the current entry's; empty when there is none

    static double weight(int step);

    // The "Tileset" bar: base(step) + weight(step) x fraction, at most 1.
    double tilesetValue() const;
    std::string tilesetText() const;
    // The "Total Progress" bar: (entry index + tileset value) / entry count, at most 1.
    double totalValue() const;
    std::string totalText() const;
};

} // namespace tsl
