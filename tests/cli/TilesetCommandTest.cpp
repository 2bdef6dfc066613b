// tessellate-cli tileset: a compiled tileset as the tileset reader sees it.
#include "level/LevelDocument.h"
#include "platform/Files.h"
#include "platform/StatusSink.h"
#include "support/CliRun.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "tileset/TilesetFileBuilder.h"

#include <gtest/gtest.h>

namespace tsl {
namespace {

using test::CliRun;
using test::quoted;
using test::runCli;

// Appends one 128-byte mask: 32 rows, each the same 32-bit word stored low byte first. It returns
// the mask's start offset, which is the buffer size before the append.
std::uint32_t addMask(test::TilesetFileBuilder& b, std::uint32_t rowWord)
{
    const auto at = static_cast<std::uint32_t>(b.masks.size());
    for (int y = 0; y < 32; ++y)
        for (int byte = 0; byte < 4; ++byte)
            b.masks.push_back(std::uint8_t(rowWord >> (8 * byte)));
    return at;
}

// Slot 1 transparent with an empty mask, slot 2 opaque and solid, slot 3
// opaque with the left half of each row solid.
std::vector<std::uint8_t> threeTileFile()
{
    test::TilesetFileBuilder b;
    b.description = "Caf\xE9 tiles";
    // Four slots, but slot 0 gets no image or mask and is not among the listed slots. Slots 2 and
    // 3 share one image.
    b.setCount(4);
    const std::uint32_t clear = b.addImage(0), opaque = b.addImage(20);
    b.setImageOffset(1, clear);
    b.setImageOffset(2, opaque);
    b.setImageOffset(3, opaque);
    b.setMaskOffset(1, addMask(b, 0));
    b.setMaskOffset(2, addMask(b, 0xFFFFFFFFu));
    b.setMaskOffset(3, addMask(b, 0x0000FFFFu));
    return b.build();
}

// The 0x0000FFFF mask sets 16 bits in each of 32 rows, giving 512 solid pixels. A full mask gives
// 32 × 32 = 1024.
const std::string slotsJson = "{\"slot\":1,\"mask\":\"empty\",\"solidPixels\":0,\"transparentPixels\":1024},"
                              "{\"slot\":2,\"mask\":\"solid\",\"solidPixels\":1024,\"transparentPixels\":0},"
                              "{\"slot\":3,\"mask\":\"partial\",\"solidPixels\":512,\"transparentPixels\":0}";

TEST(TilesetCommand, PrintsTheTilesetAsJson)
{
    test::TempDir dir;
    writeFileSafely(dir.file("tiles.qmt"), threeTileFile());
    const CliRun run = runCli("tileset tiles.qmt", dir);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The Latin-1 byte of the description comes out as UTF-8. Without --level, the slots carry no
    // type or event keys.
    EXPECT_EQ(run.out, "{\"description\":\"Caf\xC3\xA9 tiles\",\"tileCount\":4,\"slots\":[" + slotsJson + "]}\n");
}

// Tile types and events are kept in the level: --level shows that level's.
TEST(TilesetCommand, TakesTypesAndEventsFromALevel)
{
    test::TempDir dir;
    writeFileSafely(dir.file("tiles.qmt"), threeTileFile());
    test::ScriptedPrompter prompter;
    NullStatusSink status;
    auto doc = std::make_unique<LevelDocument>(prompter, status);
    // These are set on the document's tileset slots and saved with the level. Only the --level run
    // shows them, next to each slot's mask.
    doc->tileset.slots[2].tileType = 5;
    doc->tileset.slots[3].tileEvent = 0x40000001u;
    doc->setPassword(passwordHashOf("pw"));
    ASSERT_TRUE(doc->saveLevel(dir.file("level.qmp"))) << prompter.last();

    const CliRun run = runCli("tileset tiles.qmt --level level.qmp --password pw", dir);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("{\"slot\":2,\"type\":5,\"event\":0,\"mask\":\"solid\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("{\"slot\":3,\"type\":0,\"event\":1073741825,\"mask\":\"partial\""), std::string::npos);

    // The password rule of the other commands also applies to a level named through --level.
    const CliRun locked = runCli("tileset tiles.qmt --level level.qmp", dir);
    EXPECT_EQ(locked.exitCode, 1);
    EXPECT_EQ(locked.out, "");
    EXPECT_EQ(locked.err, "The level \"level.qmp\" is protected by a password: give it with --password TEXT\n");
}

TEST(TilesetCommand, RefusesWhatTheReaderRefuses)
{
    test::TempDir dir;
    std::vector<std::uint8_t> damaged = threeTileFile();
    // Changing the lowest bit of the last byte must give the CRC error, while 100 zero bytes give
    // the header error.
    damaged.back() ^= 1;
    writeFileSafely(dir.file("damaged.qmt"), damaged);
    writeFileSafely(dir.file("short.qmt"), std::vector<std::uint8_t>(100, 0));
    struct Row { std::string args; int exitCode; std::string err; };
    const Row rows[] = {
        {"tileset damaged.qmt", 1, "Couldn't load tilset damaged.qmt\n\nFile CRC error\n"},
        {"tileset short.qmt", 1, "Couldn't load tilset short.qmt\n\nThe tile header is corrupt\n"},
        {"tileset " + quoted(dir.file("none.qmt")), 1,
         "Couldn't load tileset " + dir.file("none.qmt") + " (File not found)\n"},
        {"tileset", 2, "usage: tessellate-cli tileset"},
        {"tileset a.qmt b.qmt", 2, "usage: tessellate-cli tileset"},
        {"tileset a.qmt --password pw", 2, "usage: tessellate-cli tileset"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args);
        const CliRun run = runCli(row.args, dir);
        EXPECT_EQ(run.exitCode, row.exitCode);
        EXPECT_EQ(run.out, "");
        // Only a prefix is compared, so the usage rows match whatever text follows the usage line.
        EXPECT_EQ(run.err.substr(0, row.err.size()), row.err);
    }
}

} // namespace
} // namespace tsl
