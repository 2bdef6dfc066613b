// Feeds arbitrary text to the "Events" section parser as the whole QMP.ini,
// answers the width warnings with OK or Cancel as the input dictates, then
// packs, unpacks and describes words for every defined event.
#include "events/EventDefinitionTable.h"
#include "platform/PrivateProfile.h"
#include "platform/Prompter.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

class FuzzPrompter : public tsl::Prompter {
public:
    explicit FuzzPrompter(std::uint8_t choices) : choices_(choices) {}
    void message(const std::string&, tsl::PromptIcon) override {}
    tsl::PromptAnswer ask(const std::string&, tsl::PromptButtons, tsl::PromptIcon) override
    {
        bool cancel = (choices_ >> (asked_++ % 8)) & 1;
        return cancel ? tsl::PromptAnswer::Cancel : tsl::PromptAnswer::Ok;
    }
    std::optional<std::string> askPassword() override { return std::nullopt; }

private:
    std::uint8_t choices_;
    unsigned asked_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    FuzzPrompter prompter(data[0]);
    tsl::PrivateProfile config(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    tsl::EventDefinitionTable table;
    table.load(config, prompter);
    table.load(config, prompter); // a second use after a warning reads again

    // One word per defined event, its upper bits all set, all clear or mixed
    // as the input's first byte says: the table's cost, not the harness's,
    // should decide how many inputs a second this target tries.
    static constexpr std::uint32_t patterns[] = {0u, 0xFFFFFFFFu, 0x5A5A5A5Au, 0xA5A5A5A5u};
    for (std::uint32_t id = 0; id < 256; ++id) {
        const tsl::EventDefinition& row = table.definition(id);
        if (row.name.empty() && row.parameterCount == 0)
            continue;
        std::uint32_t word = (patterns[(data[0] + id) % 4] & ~0xFFu) | id;
        for (std::size_t slot = 0; slot <= row.parameterCount && slot <= tsl::MaxEventParameters; ++slot) {
            std::int32_t value = table.decodeParameter(word, id, slot);
            if (table.encodeParameter(word, id, slot, value) != word)
                __builtin_trap(); // a decoded value must encode to the bits it came from
            const tsl::EventParameter& p = table.parameter(id, slot);
            (void)table.encodeParameter(0, id, slot, p.minimum);
            (void)table.encodeParameter(0, id, slot, p.maximum);
        }
        (void)table.describe(word);
    }
    return 0;
}
