// The level writer compresses large streams on every core; the files must be
// byte for byte what one core writes, on the sample level and on the
// benchmark levels (the large one has streams of hundreds of pieces).
#include "BenchLevel.h"
#include "level/LevelFileParts.h"

#include "codec/PieceDeflate.h"
#include "level/LevelDocument.h"
#include "level/LevelSerializer.h"
#include "platform/StatusSink.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace tsl {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The compressed bytes of the four streams as they lie in the file.
std::array<Bytes, 4> compressedStreams(const Bytes& file)
{
    using namespace levelfile;
    const ByteView view(file);
    std::array<Bytes, 4> streams;
    std::size_t at = StreamsOffset;
    for (int n = 0; n < 4; ++n) {
        const std::uint32_t size = view.readU32(HeaderOffset + header::Streams + 8 * n);
        streams[n].assign(file.begin() + at, file.begin() + at + size);
        at += size;
    }
    return streams;
}

void expectStreamsAsOneCoreWritesThem(const Bytes& file)
{
    const auto parts = test::LevelFileParts::split(file);
    const auto stored = compressedStreams(file);
    CompressionWorkers workers(2);
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        const Bytes& data = parts.streams[n];
        Bytes serial, parallel;
        StreamCodec::writeSerial(serial, data.data(), data.size());
        deflatePiecesOnWorkers(parallel, data.data(), data.size(), StreamCodec::FileCompressionLevel, workers, {});
        EXPECT_TRUE(serial == stored[n]) << "the file's stream differs from the serial codec's";
        EXPECT_TRUE(parallel == serial) << "pieces on workers differ from the serial codec";
    }
}

TEST(LevelStreamsOnWorkersTest, SampleLevelIsWrittenAsOneCoreWritesIt)
{
    test::ScriptedPrompter prompter;
    NullStatusSink status;
    LevelDocument doc(prompter, status);
    ASSERT_TRUE(doc.openLevel(std::string(TESSELLATE_BIN_DIR) + "/levels/demo.qmp"));
    const auto file = LevelSerializer::write(doc);
    ASSERT_TRUE(file);
    expectStreamsAsOneCoreWritesThem(*file);
}

TEST(LevelStreamsOnWorkersTest, BenchmarkLevelsAreWrittenAsOneCoreWritesThem)
{
    for (bool large : {false, true}) {
        const auto doc = large ? bench::largeLevel() : bench::defaultShapedLevel();
        const auto file = LevelSerializer::write(*doc);
        ASSERT_TRUE(file);
        expectStreamsAsOneCoreWritesThem(*file);
    }
}

} // namespace
} // namespace tsl
