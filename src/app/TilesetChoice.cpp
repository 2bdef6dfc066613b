/*
 * Builds the tiles view's tileset drop-down from the tileset list and applies the entry the user
 * picks to the level. tilesetChoices lays out the entries. chooseTileset reads back the picked
 * index and text and depends on that layout: index 0 means no tileset, and an entry marked with
 * ">> " is not a member of the list.
 */
#include "app/TilesetChoice.h"

#include "level/LevelDocument.h"
#include "platform/Prompter.h"
#include "tileset/TilesetList.h"

namespace tsl {

TilesetChoices tilesetChoices(const TilesetList& list, const std::string& loadedDescription,
                              const std::string& missingFileName)
{
    TilesetChoices choices;
    choices.entries.push_back(kNoTilesetEntry);
    for (std::size_t i = 0; i < list.size(); ++i) {
        choices.entries.push_back(list.at(i).description);
        // Position is i + 1 because entry 0 is the no-tileset entry, so a match at list index 2
        // selects position 3. The loop does not stop at a match.
        if (!loadedDescription.empty() && list.at(i).description == loadedDescription)
            choices.selected = int(i) + 1;
    }
    // A tileset the list does not know (a level from elsewhere), or one that
    // is not here at all: shown, but not choosable.
    const std::string& unlisted = !missingFileName.empty() ? missingFileName : loadedDescription;
    // With a missing file name the marked entry is always added, even when a description matched;
    // otherwise only when nothing matched. Inserting at 1 moves every list entry down one, so the
    // selection is reset to 1.
    if (!unlisted.empty() && (choices.selected == 0 || !missingFileName.empty())) {
        choices.entries.insert(choices.entries.begin() + 1, ">> " + unlisted + " <<");
        choices.selected = 1;
    }
    return choices;
}

void chooseTileset(LevelDocument& document, const TilesetList& list, int index, const std::string& text,
                   Prompter& prompter)
{
    if (index == 0) {
        document.changeTileset("");
        return;
    }
    // A marked entry stands for the level's current tileset, so picking it leaves the level
    // unchanged.
    if (text.rfind(">> ", 0) == 0)
        return;
    const TilesetEntry* entry = list.findByDescription(text);
    if (!entry) {
        prompter.message("Can't find tileset \"" + text + "\"", PromptIcon::Stop);
        return;
    }
    document.changeTileset(entry->fileName);
}

} // namespace tsl
