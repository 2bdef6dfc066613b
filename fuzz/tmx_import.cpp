// Fuzz target: the TMX importer on arbitrary bytes. The bytes are the map;
// when they hold the separator "\0TSX\0", what follows is the tileset the
// map's reference reads (else a minimal tileset the export would write).
// Every picture a tileset names is a small one made here (a 64 x 64 sheet
// for names with "sheet", else one 32 x 32 tile), so maps drawn in Tiled
// build their tileset. A map that imports is written as a level file, as
// import-tmx does, and that file must open in the level reader; a built
// tileset must open in the tileset reader: an import never makes a file
// nobody can open.
#include "level/LevelDocument.h"
#include "level/LevelSerializer.h"
#include "platform/Prompter.h"
#include "platform/StatusSink.h"
#include "tileset/TilesetReader.h"
#include "tmx/TmxImport.h"

#include <png.h>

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

// A picture of four colours, half of them clear, so tiles differ and mirror.
std::string picture(int side)
{
    std::vector<std::uint8_t> rgba(std::size_t(side * side * 4));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            std::uint8_t* p = rgba.data() + (y * side + x) * 4;
            p[0] = std::uint8_t(x * 4), p[1] = std::uint8_t(y * 4), p[2] = std::uint8_t(x ^ y), p[3] = x > y ? 255 : 0;
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = image.height = png_uint_32(side);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::string bytes(size, '\0');
    png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr);
    return bytes;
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
    static const std::string sheet = picture(64), tile = picture(32);
    const tsl::TiledMapImport imported = tsl::importTiledMap(doc, map, [&](const std::string& path) {
        if (path.ends_with(".png"))
            return std::optional<std::string>(path.find("sheet") != std::string::npos ? sheet : tile);
        return std::optional<std::string>(tileset);
    });
    if (!imported.reasons.empty())
        return 0;
    if (imported.foreign) {
        // A low zlib level: the same tiles in more bytes, far sooner.
        const tsl::tmx::BuiltTileset built = tsl::tmx::buildLevelTileset(imported.tiles, "fuzz", 1);
        static tsl::Tileset back;
        const std::string failure = tsl::readTileset(back, built.file);
        if (!failure.empty() || back.tileCount != imported.tiles.size() + 1) {
            std::fprintf(stderr, "the built tileset does not read back: %s\n", failure.c_str());
            __builtin_trap();
        }
    }
    const std::optional<std::vector<std::uint8_t>> file = tsl::LevelSerializer::write(doc, 1);
    if (file && !readsBack(*file, doc.passwordHash())) {
        std::fprintf(stderr, "the level made from the map does not read back\n");
        __builtin_trap();
    }
    return 0;
}
