// tmxrasterizer draws each layer of an exported map with the same pixels as
// `tessellate-cli render --layer` draws that layer of the level.
#include "level/LevelDocument.h"
#include "platform/StatusSink.h"
#include "support/CliRun.h"
#include "support/FeatureLevel.h"
#include "support/PngPixels.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tsl {
namespace {

// Saves the level with every feature and exports it to TMX. Then, for each layer, it compares our
// render of that layer with tmxrasterizer's render of the layer of the same name.
TEST(RenderPeerTest, TmxrasterizerDrawsEachLayerAsRenderDoes)
{
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    NullStatusSink status;
    auto doc = std::make_unique<LevelDocument>(prompter, status);
    test::fillFeatureLevel(*doc);
    ASSERT_TRUE(doc->saveLevel(dir.file("level.qmp"))) << prompter.last();
    const test::CliRun exported = test::runCli("export-tmx level.qmp map.tmx", dir);
    ASSERT_EQ(exported.exitCode, 0) << exported.err;

    for (int index = 0; index < LayerCount; ++index) {
        const Layer& layer = doc->layer(index);
        SCOPED_TRACE(layer.name);
        // The render command numbers layers from 1, so index 0 becomes "--layer 1".
        const std::string number = std::to_string(index + 1);
        const test::CliRun ours = test::runCli("render level.qmp ours.png --layer " + number, dir);
        ASSERT_EQ(ours.exitCode, 0) << ours.err;
        const test::CliRun peer = test::runProgram(
            "QT_QPA_PLATFORM=offscreen tmxrasterizer --show-layer " + test::quoted(layer.name) + " map.tmx peer.png", dir);
        ASSERT_EQ(peer.exitCode, 0) << peer.err;

        const test::RgbaPicture a = test::readPng(dir.file("ours.png")), b = test::readPng(dir.file("peer.png"));
        ASSERT_EQ(a.width, int(layer.width()) * 32);
        ASSERT_EQ(a.height, int(layer.height()) * 32);
        // The peer draws the whole map; the layer lies at its top left.
        ASSERT_GE(b.width, a.width);
        ASSERT_GE(b.height, a.height);
        int different = 0, opaque = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                // The comparison is byte for byte over RGBA, limited to our picture's area.
                different += std::memcmp(a.at(x, y), b.at(x, y), 4) != 0;
                opaque += a.at(x, y)[3] == 255;
            }
        EXPECT_EQ(different, 0);
        // This check stops two empty pictures from passing the comparison.
        EXPECT_GT(opaque, 0);
    }
}

} // namespace
} // namespace tsl
