#include "level/SaveChecks.h"

#include "level/LevelDocument.h"
#include "platform/Prompter.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace tsl {

namespace {

// Without a tileset nothing tells a real tile from an unknown one: even
// tile 0 would count as unknown, and removing "unknown" references would
// empty every layer. The check waits until the tileset is there.
bool canCheckTiles(const LevelDocument& doc)
{
    return doc.tileset.tileCount != 0;
}

std::string countedNoun(std::size_t count, const char* noun)
{
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

} // namespace

SaveCheckResult checkUnknownTiles(LevelDocument& doc)
{
    if (!canCheckTiles(doc))
        return SaveCheckResult::Continue;
    const std::uint32_t tiles = doc.tileset.tileCount;
    const std::uint32_t anims = static_cast<std::uint32_t>(doc.animTileCount());
    std::size_t cells = 0;
    std::vector<int> layers;
    for (int i = 0; i < LayerCount; ++i) {
        if (const std::size_t unknown = doc.layer(i).countUnknownTiles(tiles, anims)) {
            cells += unknown;
            layers.push_back(i);
        }
    }
    if (cells == 0)
        return SaveCheckResult::Continue;
    // Enter keeps the cells: the question used to default to Yes, and one
    // keystroke emptied them.
    const std::string question = "This level has references to unknown tiles.\n\nWould you like to remove these "
                                 "references?\n\n"
                                 + countedNoun(cells, "cell") + " on " + countedNoun(layers.size(), "layer")
                                 + " would be emptied.";
    switch (doc.prompter().askWithDefault(question, PromptButtons::YesNoCancel, PromptIcon::Question,
                                          PromptAnswer::No)) {
    case PromptAnswer::Cancel:
        return SaveCheckResult::Abandon;
    case PromptAnswer::Yes: {
        // One undo step, so the removal can be taken back after the save.
        LevelDocument::EditStep step(doc, "Remove Unknown Tiles");
        doc.recordLayers(layers);
        for (int i : layers)
            doc.layer(i).removeUnknownTiles(tiles, anims);
        doc.setModified(true);
        doc.listener().refreshAllViews();
        return SaveCheckResult::Continue;
    }
    default:
        return SaveCheckResult::Continue;
    }
}

void noteUncheckedTiles(LevelDocument& doc)
{
    if (canCheckTiles(doc))
        return;
    bool anyTile = false;
    for (int i = 0; i < LayerCount && !anyTile; ++i) {
        const TileCells& tiles = doc.layer(i).tiles();
        anyTile = std::any_of(tiles.begin(), tiles.end(), [](TileWord w) { return w != 0; });
    }
    if (!anyTile)
        return;
    doc.prompter().note(doc.tilesetMissing()
                            ? "The tileset \"" + doc.properties.tilesetName
                                  + "\" is missing: every cell was saved as it was."
                            : "The level has no tileset: every cell was saved as it was.");
}

namespace {

// Event id 0 is the empty cell, not an event: it is never illegal, whatever
// the configuration says about id 0 (which it normally does not define).
bool illegalInMultiplayer(const LevelDocument& doc, EventWord e)
{
    const std::uint32_t id = eventId(e);
    return id != 0 && !doc.eventDefinitions.definition(id).multiplayerAllowed;
}

} // namespace

SaveCheckResult checkMultiplayerEvents(LevelDocument& doc)
{
    if (!doc.properties.multiplayer)
        return SaveCheckResult::Continue;
    Layer& sprite = doc.layer(SpriteLayerIndex);
    std::string text = "This level contains illegal events for a\nmultiplayer game in the following places:\n\n";
    int illegal = 0;
    for (std::uint32_t y = 0; y < sprite.height() && illegal < 10; ++y) {
        for (std::uint32_t x = 0; x < sprite.width(); ++x) {
            const EventWord e = sprite.event(x, y);
            if (!illegalInMultiplayer(doc, e))
                continue;
            if (++illegal == 10) {
                text += "<.. more errors ..>\n";
                break;
            }
            char line[64];
            std::snprintf(line, sizeof line, "(%3u, %3u) ", x + 1, y + 1);
            text += line + doc.eventDefinitions.definition(eventId(e)).name + "\n";
        }
    }
    if (illegal == 0)
        return SaveCheckResult::Continue;
    text += "\nWould you like to remove these events?";
    switch (doc.prompter().ask(text, PromptButtons::YesNoCancel, PromptIcon::Question)) {
    case PromptAnswer::Cancel:
        return SaveCheckResult::Abandon;
    case PromptAnswer::Yes: {
        // One undo step, so the removal can be taken back after the save.
        LevelDocument::EditStep step(doc, "Remove Multiplayer Events");
        doc.recordLayers({SpriteLayerIndex});
        for (EventWord& e : sprite.events())
            if (e != 0 && illegalInMultiplayer(doc, e))
                e = 0;
        doc.setModified(true);
        doc.listener().refreshAllViews();
        return SaveCheckResult::Continue;
    }
    default:
        return SaveCheckResult::Continue;
    }
}

} // namespace tsl
