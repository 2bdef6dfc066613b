#include "level/SaveChecks.h"

#include "level/LevelDocument.h"
#include "platform/Prompter.h"

#include <cstdio>
#include <string>

namespace tsl {

SaveCheckResult checkUnknownTiles(LevelDocument& doc)
{
    const std::uint32_t tiles = doc.tileset.tileCount;
    const std::uint32_t anims = static_cast<std::uint32_t>(doc.animTileCount());
    bool found = false;
    for (int i = 0; i < LayerCount && !found; ++i)
        found = doc.layer(i).hasUnknownTiles(tiles, anims);
    if (!found)
        return SaveCheckResult::Continue;
    switch (doc.prompter().ask("This level has references to unknown tiles.\n\nWould you like to remove these "
                               "references?",
                               PromptButtons::YesNoCancel, PromptIcon::Question)) {
    case PromptAnswer::Cancel:
        return SaveCheckResult::Abandon;
    case PromptAnswer::Yes:
        // No undo entry: the removal is part of saving.
        for (int i = 0; i < LayerCount; ++i)
            if (doc.layer(i).removeUnknownTiles(tiles, anims))
                doc.setModified(true);
        doc.listener().refreshAllViews();
        return SaveCheckResult::Continue;
    default:
        return SaveCheckResult::Continue;
    }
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
    case PromptAnswer::Yes:
        for (EventWord& e : sprite.events()) {
            if (e != 0 && illegalInMultiplayer(doc, e)) {
                e = 0;
                doc.setModified(true);
            }
        }
        doc.listener().refreshAllViews();
        return SaveCheckResult::Continue;
    default:
        return SaveCheckResult::Continue;
    }
}

} // namespace tsl
