#include "tileset/PaletteRemap.h"

#include "tileset/ColourKey.h"

#include <algorithm>
#include <bitset>
#include <vector>

namespace tsl {

namespace {

struct FixedColour {
    int index;
    std::uint8_t r, g, b;
};

// The colours the game expects at fixed palette indices (56..58 have none).
constexpr FixedColour FixedColours[] = {
    {15, 255, 255, 255}, {16, 199, 255, 0},   {17, 147, 223, 0},   {18, 107, 191, 0},
    {19, 71, 163, 0},    {20, 43, 131, 0},    {21, 19, 103, 0},    {22, 7, 55, 0},
    {23, 0, 11, 0},      {24, 255, 0, 0},     {25, 227, 0, 0},     {26, 199, 0, 0},
    {27, 171, 0, 0},     {28, 143, 0, 0},     {29, 115, 0, 0},     {30, 63, 0, 0},
    {31, 11, 0, 0},      {32, 187, 227, 255}, {33, 123, 199, 255}, {34, 59, 171, 255},
    {35, 0, 139, 255},   {36, 0, 107, 203},   {37, 0, 79, 151},    {38, 0, 47, 99},
    {39, 0, 23, 47},     {40, 255, 255, 0},   {41, 255, 199, 0},   {42, 255, 147, 0},
    {43, 255, 95, 0},    {44, 203, 55, 0},    {45, 155, 27, 0},    {46, 83, 7, 0},
    {47, 11, 0, 0},      {48, 251, 139, 183}, {49, 247, 111, 163}, {50, 243, 51, 131},
    {51, 239, 0, 99},    {52, 191, 0, 75},    {53, 147, 0, 55},    {54, 79, 0, 11},
    {55, 11, 0, 0},      {59, 199, 199, 0},   {60, 155, 155, 0},   {61, 115, 115, 0},
    {62, 63, 63, 0},     {63, 11, 11, 0},     {64, 255, 243, 211}, {65, 219, 207, 175},
    {66, 187, 175, 147}, {67, 155, 139, 115}, {68, 119, 107, 87},  {69, 87, 75, 63},
    {70, 47, 35, 31},    {71, 11, 7, 7},      {72, 211, 231, 255}, {73, 171, 195, 219},
    {74, 139, 159, 187}, {75, 107, 127, 155}, {76, 75, 95, 119},   {77, 51, 63, 87},
    {78, 27, 31, 47},    {79, 7, 7, 11},      {80, 0, 255, 211},   {81, 0, 227, 175},
    {82, 0, 199, 147},   {83, 0, 175, 119},   {84, 0, 143, 99},    {85, 0, 111, 83},
    {86, 0, 59, 43},     {87, 0, 11, 7},      {88, 219, 127, 255}, {89, 203, 63, 255},
    {90, 187, 0, 255},   {91, 163, 0, 211},   {92, 139, 0, 171},   {93, 107, 0, 127},
    {94, 51, 0, 67},     {95, 7, 0, 11},      {255, 255, 255, 255},
};

constexpr std::uint32_t SimilarMask = 0xFCFCFC; // the top six bits of R, G and B
constexpr std::uint32_t BucketCount = 1024;

struct FreeRun {
    std::uint32_t start;
    std::uint32_t length;
};

// Heap order: the longest run on top, the first of them on ties.
bool shorterOrLater(const FreeRun& a, const FreeRun& b)
{
    return a.length < b.length || (a.length == b.length && a.start > b.start);
}

// The runs of free Y values of a bucket the filling loop adds to, longest
// (then first) on top of the heap; made at its first addition.
struct FreeRuns {
    std::vector<FreeRun> heap;
    bool known = false;
};

struct Bucket {
    std::uint32_t number = 0;
    std::uint32_t colourCount = 0;
    std::uint64_t usage = 0;
    std::bitset<256> occupied; // one flag per Y

    bool full() const { return occupied.all(); }
};

// A candidate bucket of the filling loop and its colours per use.
struct BucketTurn {
    float ratio;
    std::size_t candidate;
};

float colourRatio(const Bucket& bucket)
{
    return float(bucket.colourCount) / float(bucket.usage);
}

// Heap order: the lowest ratio on top, the first candidate on ties.
bool laterTurn(const BucketTurn& a, const BucketTurn& b)
{
    return a.ratio > b.ratio || (a.ratio == b.ratio && a.candidate > b.candidate);
}

// The top six bits of R, G and B as one number below 2^18.
std::uint32_t similarityKey(std::uint32_t colour)
{
    const std::uint32_t c = colour & SimilarMask;
    return (c >> 2 & 0x3F) | (c >> 10 & 0x3F) << 6 | (c >> 18 & 0x3F) << 12;
}

class Remapper {
public:
    PaletteRemapResult result;
    std::array<bool, 256> used{};
    int freeSlots = 256;

    void use(int j, std::uint32_t colour)
    {
        result.palette[j] = colour;
        if (indexed_)
            index(j);
        if (!used[j]) {
            used[j] = true;
            --freeSlots;
        }
    }

    // Once the entries of used slots have been written without use(), which
    // only the set-up does: from then on a used slot keeps its colour, so
    // the index of the first slot of each colour stays true.
    void indexPaletteColours()
    {
        for (int j = 0; j < 256; ++j)
            if (used[j])
                index(j);
        indexed_ = true;
    }

    // The first used slot holding the colour within six bits per component, or -1.
    int similarSlot(std::uint32_t colour) const
    {
        // The filling loop asks for hundreds of colours, and the stuck check
        // for every candidate bucket after each slot taken: one look in the
        // index instead of a walk through the 256 slots each time.
        const IndexEntry& entry = firstSlots_[findIndexEntry(similarityKey(colour))];
        return entry.key == EmptyKey ? -1 : entry.slot;
    }

    // The first slot not used yet (slots are never given back), or 256.
    int firstFreeSlot()
    {
        while (firstFree_ < 256 && used[firstFree_])
            ++firstFree_;
        return firstFree_;
    }


    // Finds a slot for a colour: its own index when free, else a used slot
    // with a similar colour, else the first free slot. Returns whether the
    // colour took a slot that was free.
    bool place(std::uint32_t colour, int source)
    {
        if (source >= 0 && !used[source]) {
            use(source, colour);
            result.table[source] = static_cast<std::uint8_t>(source);
            return true;
        }
        if (int j = similarSlot(colour); j >= 0) {
            if (source >= 0)
                result.table[source] = static_cast<std::uint8_t>(j);
            return false;
        }
        if (int j = firstFreeSlot(); j < 256) {
            use(j, colour);
            if (source >= 0)
                result.table[source] = static_cast<std::uint8_t>(j);
            return true;
        }
        ++result.unremappedCount;
        return false;
    }

private:
    // The first used slot of each similarity key among the slots' colours:
    // open addressing over twice as many entries as there are slots.
    static constexpr std::uint32_t EmptyKey = 0xFFFFFFFFu;
    static constexpr std::size_t IndexSize = 512;
    struct IndexEntry {
        std::uint32_t key = EmptyKey;
        int slot = 0;
    };

    std::size_t findIndexEntry(std::uint32_t key) const
    {
        std::size_t i = (key * 2654435761u) >> 23; // 9 bits: below IndexSize
        while (firstSlots_[i].key != EmptyKey && firstSlots_[i].key != key)
            i = (i + 1) % IndexSize;
        return i;
    }

    void index(int j)
    {
        const std::uint32_t key = similarityKey(result.palette[j]);
        IndexEntry& entry = firstSlots_[findIndexEntry(key)];
        if (entry.key == EmptyKey)
            entry = {key, j};
        else
            entry.slot = std::min(entry.slot, j);
    }

    std::array<IndexEntry, IndexSize> firstSlots_{};
    bool indexed_ = false;
    int firstFree_ = 0;
};

// Adds a Y to a bucket and returns it: the middle of its longest run of
// free Y values (the first such run on ties); 0 when the bucket is full.
// The filling loop adds to the same few buckets again and again, often
// hundreds of times when the colours it makes are already present, so the
// runs are found once and then split, not looked for at every addition.
std::uint32_t takeNextFreeY(Bucket& bucket, FreeRuns& freeRuns)
{
    std::vector<FreeRun>& runs = freeRuns.heap;
    if (!freeRuns.known) {
        const std::bitset<256> free = ~bucket.occupied;
        for (std::size_t start = free._Find_first(); start < 256;) {
            const std::size_t end = bucket.occupied._Find_next(start); // 256 when the run reaches the end
            runs.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end - start)});
            start = end < 256 ? free._Find_next(end) : 256;
        }
        std::make_heap(runs.begin(), runs.end(), shorterOrLater);
        freeRuns.known = true;
    }
    if (runs.empty())
        return 0;
    std::pop_heap(runs.begin(), runs.end(), shorterOrLater);
    const FreeRun run = runs.back();
    runs.pop_back();
    const std::uint32_t y = run.start + run.length / 2;
    for (const FreeRun part : {FreeRun{run.start, y - run.start}, FreeRun{y + 1, run.start + run.length - y - 1}}) {
        if (part.length > 0) {
            runs.push_back(part);
            std::push_heap(runs.begin(), runs.end(), shorterOrLater);
        }
    }
    bucket.occupied.set(y);
    return y;
}

} // namespace

std::int64_t fixedPaletteColour(int index)
{
    for (const FixedColour& f : FixedColours)
        if (f.index == index)
            return f.r | f.g << 8 | f.b << 16;
    return -1;
}

PaletteRemapResult remapPalette(const Palette32& source, const std::array<std::uint32_t, 256>& usage,
                                bool remapFixed)
{
    Remapper remapper;
    for (const FixedColour& f : FixedColours)
        remapper.use(f.index, std::uint32_t(f.r | f.g << 8 | f.b << 16));
    if (!remapFixed) {
        // The source keeps its own colours on the fixed range, without
        // claiming the slots the table left free (56..58).
        for (int i = 16; i <= 95; ++i)
            remapper.result.palette[i] = source[i];
    }
    remapper.indexPaletteColours();
    for (int i = 0; i <= 9; ++i)
        remapper.use(i, remapper.result.palette[i]);
    for (int i = 246; i <= 255; ++i)
        remapper.use(i, remapper.result.palette[i]);

    // Only the buckets of used colours take part (at most 256 of the 1,024),
    // each made when its first colour arrives.
    std::array<std::int16_t, BucketCount> bucketAt;
    bucketAt.fill(-1);
    std::vector<Bucket> buckets;
    for (int i = 0; i < 256; ++i) {
        if (usage[i] == 0)
            continue;
        ColourKey key = ColourKey::of(source[i]);
        std::int16_t& at = bucketAt[key.bucket()];
        if (at < 0) {
            at = static_cast<std::int16_t>(buckets.size());
            buckets.emplace_back().number = key.bucket();
        }
        Bucket& bucket = buckets[std::size_t(at)];
        bucket.occupied.set(key.y());
        ++bucket.colourCount;
        bucket.usage += usage[i];
        if (i == 0)
            continue; // transparent: stays index 0 (table entry 0 is already 0)
        remapper.place(source[i], i);
    }
    // By usage, most used first, in bucket order on ties.
    std::sort(buckets.begin(), buckets.end(), [](const Bucket& a, const Bucket& b) {
        return a.usage > b.usage || (a.usage == b.usage && a.number < b.number);
    });

    // The buckets the filling loop can choose: those with usage, or the
    // first bucket when no colour is used at all.
    const bool noUsage = buckets.empty();
    if (noUsage)
        buckets.emplace_back(); // bucket 0
    const std::size_t candidates = buckets.size();

    // The loop ends when every slot is used. It can also reach a state that
    // never changes again: every candidate bucket full (so each only offers its
    // Y = 0 colour) and each of those colours already present. Then it stops;
    // in every case where the slots do fill up the result is the same.
    bool mayBeStuck = true; // recheck after every slot taken
    std::vector<FreeRuns> freeRuns(candidates);
    // Each turn adds to the bucket with the fewest colours per use (the
    // first of them on ties). Only that bucket's ratio changes, so the
    // candidates wait in a heap instead of being compared all again for
    // each of the up to 256 slots.
    std::vector<BucketTurn> turns;
    if (!noUsage) {
        turns.reserve(candidates);
        for (std::size_t c = 0; c < candidates; ++c)
            turns.push_back({colourRatio(buckets[c]), c});
        std::make_heap(turns.begin(), turns.end(), laterTurn);
    }
    while (remapper.freeSlots > 0) {
        const std::size_t chosen = noUsage ? 0 : turns.front().candidate;
        if (mayBeStuck) {
            bool stuck = true;
            for (std::size_t c = 0; c < candidates && stuck; ++c)
                stuck = buckets[c].full()
                    && remapper.similarSlot(ColourKey::from(buckets[c].number, 0).colour()) >= 0;
            if (stuck)
                break;
            mayBeStuck = false;
        }
        Bucket& bucket = buckets[chosen];
        bool wasFull = bucket.full();
        const std::uint32_t y = takeNextFreeY(bucket, freeRuns[chosen]);
        ++bucket.colourCount;
        bool tookSlot = remapper.place(ColourKey::from(bucket.number, y).colour(), -1);
        if (!noUsage) {
            std::pop_heap(turns.begin(), turns.end(), laterTurn);
            turns.back().ratio = colourRatio(bucket);
            std::push_heap(turns.begin(), turns.end(), laterTurn);
        }
        if (tookSlot || (!wasFull && bucket.full()))
            mayBeStuck = true;
    }
    return remapper.result;
}

} // namespace tsl
