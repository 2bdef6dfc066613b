// Fuzz target: the TMX importer on arbitrary bytes. The bytes are the map;
// when they hold the separator "\0TSX\0", what follows is the tileset the
// map's reference reads (else a minimal tileset the export would write). A
// map that imports is written as a level file, as import-tmx does, and that
// file must open in the level reader: an import never makes a level nobody
// can open.
#include "level/LevelDocument.h"
#include "level/LevelSerializer.h"
#include "platform/Prompter.h"
#include "platform/StatusSink.h"
#include "tmx/TmxImport.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

class SilentPrompter : public tsl::Prompter {
public:
    void message(const std::string& text, tsl::PromptIcon) override { last = text; }
    std::string last; // a refusal, said when the read-back fails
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

// One document for the whole run: making one per input, or emptying it
// the way a new one is, would cost far more than the import. Each input
// starts from 1 x 1 layers (a new document's are larger, and never 0 x 0,
// which would be a level nobody can open), no animated tiles and no password.
tsl::LevelDocument& document()
{
    static SilentPrompter prompter;
    static tsl::NullStatusSink status;
    static tsl::LevelDocument doc(prompter, status);
    for (int i = 0; i < tsl::LayerCount; ++i) {
        doc.layer(i).resize(0, 0);
        doc.layer(i).resize(1, 1);
    }
    for (int a = 0; a < tsl::AnimTileCount; ++a)
        doc.animTile(a).clear();
    doc.restorePassword(tsl::NoPassword);
    return doc;
}

// The level reader's view of the written file; a protected level opens with
// the hash the import gave it, as import-tmx checks it.
bool readsBack(const std::vector<std::uint8_t>& file, tsl::PasswordHash hash)
{
    static SilentPrompter prompter;
    static tsl::NullStatusSink status;
    static tsl::LevelDocument back(prompter, status);
    back.setDrawsTiles(false);
    // Whether the reader refuses depends on the bytes alone, so the document
    // is not emptied first.
    const bool read = tsl::LevelSerializer::read(back, file, "imported.qmp", hash);
    if (!read)
        std::fprintf(stderr, "%s\n", prompter.last.c_str());
    return read;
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
    if (!reasons.empty())
        return 0;
    const std::optional<std::vector<std::uint8_t>> file = tsl::LevelSerializer::write(doc, 1);
    if (file && !readsBack(*file, doc.passwordHash())) {
        std::fprintf(stderr, "the level made from the map does not read back\n");
        __builtin_trap();
    }
    return 0;
}
