// Feeds arbitrary bytes to the level reader, once as they are and once with
// the file size and tail CRC made to match, so mutations get past the
// integrity check into the streams. A level that reads is written again and
// must read back.
#include "level/LevelDocument.h"
#include "platform/FieldWriter.h"
#include "level/LevelFormat.h"
#include "level/LevelSerializer.h"
#include "codec/StreamCodec.h"
#include "platform/Prompter.h"
#include "platform/StatusSink.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Answers the password request once with the seeds' password, then cancels.
class FuzzPrompter : public tsl::Prompter {
public:
    void message(const std::string&, tsl::PromptIcon) override {}
    tsl::PromptAnswer ask(const std::string&, tsl::PromptButtons, tsl::PromptIcon) override
    {
        return tsl::PromptAnswer::No;
    }
    std::optional<std::string> askPassword() override
    {
        if (asked_++ > 0)
            return std::nullopt;
        return std::string("fuzz");
    }

    void reset() { asked_ = 0; }

private:
    int asked_ = 0;
};

// One document for the whole run, as the editor reuses its one document.
// Emptying it fully (layers to their default sizes, tile cache) before every
// input would cost more than the read; the reader sets every field it reads,
// so only what it leaves alone is cleared: the animated tiles past the
// file's count, and the password.
tsl::LevelDocument& document()
{
    static FuzzPrompter prompter;
    static tsl::NullStatusSink status;
    static tsl::LevelDocument doc(prompter, status);
    return doc;
}

void prepare(tsl::LevelDocument& doc)
{
    static_cast<FuzzPrompter&>(doc.prompter()).reset();
    for (int a = 0; a < tsl::AnimTileCount; ++a)
        doc.animTile(a).clear();
    doc.restorePassword(tsl::NoPassword);
}

void readAndRewrite(const std::vector<std::uint8_t>& bytes)
{
    tsl::LevelDocument& doc = document();
    prepare(doc);
    if (!tsl::LevelSerializer::read(doc, bytes, "fuzz.qmp"))
        return;
    doc.restorePassword(tsl::NoPassword);
    std::optional<std::vector<std::uint8_t>> again = tsl::LevelSerializer::write(doc);
    if (!again)
        return;
    prepare(doc);
    if (!tsl::LevelSerializer::read(doc, *again, "again.qmp"))
        std::abort(); // the writer produced a file its own reader refuses
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    readAndRewrite(bytes);
    using namespace tsl::levelfile;
    if (size >= StreamsOffset) {
        tsl::FieldWriter header(std::span<std::uint8_t>(bytes).subspan(HeaderOffset, HeaderSize));
        header.u32(header::FileSize, static_cast<std::uint32_t>(size));
        header.u32(header::Crc, tsl::StreamCodec::tailCrc(bytes));
        readAndRewrite(bytes);
    }
    return 0;
}
