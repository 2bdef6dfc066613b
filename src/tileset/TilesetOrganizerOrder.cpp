/*
 * Orders the organizer's rows. organizerColumnText picks the string an entry shows in a column.
 * organizerRowOrder stable-sorts entry positions by that string, ignoring case, and puts the
 * entries with sources ahead of those without.
 */
#include "tileset/TilesetOrganizerOrder.h"

#include "platform/AsciiCase.h"
#include "tileset/TilesetList.h"

#include <algorithm>
#include <numeric>

namespace tsl {

const std::string& organizerColumnText(const TilesetEntry& entry, OrganizerColumn column)
{
    switch (column) {
    case OrganizerColumn::TileSet: return entry.fileName;
    case OrganizerColumn::SourceImage: return entry.sourceImage;
    case OrganizerColumn::SourceMasks: return entry.sourceMasks;
    // Name breaks out to the description, which is also what any value outside the four named
    // columns gets.
    case OrganizerColumn::Name: break;
    }
    return entry.description;
}

std::vector<std::size_t> organizerRowOrder(const TilesetList& list, OrganizerColumn sortColumn)
{
    std::vector<std::size_t> order(list.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const TilesetEntry& x = list.at(a);
        const TilesetEntry& y = list.at(b);
        // When exactly one of the two entries has sources, that entry comes first whatever its
        // text, so the two groups never mix.
        if (x.hasSources != y.hasSources)
            return x.hasSources;
        return lowerAscii(organizerColumnText(x, sortColumn)) < lowerAscii(organizerColumnText(y, sortColumn));
    });
    return order;
}

} // namespace tsl
