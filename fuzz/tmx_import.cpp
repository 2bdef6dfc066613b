// Fuzz target: the TMX importer on arbitrary bytes. The bytes are the map;
// when they hold the separator "\0TSX\0", what follows is the tileset the
// map's reference reads (else a minimal tileset the export would write). A
// map that imports is written as a level file, as import-tmx does.
#include "level/LevelDocument.h"
#include "level/LevelSerializer.h"
#include "platform/Prompter.h"
#include "platform/StatusSink.h"
#include "tmx/TmxImport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace {

class SilentPrompter : public tsl::Prompter {
public:
    void message(const std::string&, tsl::PromptIcon) override {}
    tsl::PromptAnswer ask(const std::string&, tsl::PromptButtons, tsl::PromptIcon) override
    {
        return tsl::PromptAnswer::No;
    }
    std::optional<std::string> askPassword() override { return std::nullopt; }
};

constexpr std::string_view MinimalTileset =
    "<tileset name=\"t\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"1030\" columns=\"10\">"
    "<properties><property name=\"firstAnimatedTile\" type=\"int\" value=\"1024\"/></properties>"
    "<tile id=\"1024\"><properties><property name=\"frames\" value=\"1,2,3\"/></properties></tile>"
    "</tileset>";

// One document for the whole run: making one per input would cost more than
// the import. Each input starts from empty layers, no animated tiles and no password.
tsl::LevelDocument& document()
{
    static SilentPrompter prompter;
    static tsl::NullStatusSink status;
    static tsl::LevelDocument doc(prompter, status);
    for (int i = 0; i < tsl::LayerCount; ++i)
        doc.layer(i).resize(0, 0);
    for (int a = 0; a < tsl::AnimTileCount; ++a)
        doc.animTile(a).clear();
    doc.restorePassword(tsl::NoPassword);
    return doc;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view separator("\0TSX\0", 5);
    const std::size_t split = input.find(separator);
    const std::string_view map = input.substr(0, split);
    const std::string tileset(split == std::string_view::npos ? MinimalTileset : input.substr(split + separator.size()));

    tsl::LevelDocument& doc = document();
    const auto reasons = tsl::importTmx(doc, map, [&](const std::string&) { return std::optional<std::string>(tileset); });
    if (reasons.empty())
        tsl::LevelSerializer::write(doc, 1);
    return 0;
}
