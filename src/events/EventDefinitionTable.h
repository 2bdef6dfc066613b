#pragma once
// What the editor knows about the game's events: names, map labels, picker
// categories, multiplayer permission and parameter layouts, all read from the
// section "Events" of QMP.ini, plus the packing of parameters into the upper
// bits of an event word.
//
// Each value of the section reads
//     name | + or - | category | label line 1 | label line 2 | param:width | ...
// where a negative width is a signed (two's complement) field. Parameters
// fill the event word from bit 12 upward in order, without gaps.
//
// Two limits the file format leaves open are settled here:
// - An event keeps at most six parameters (the picker has six value fields);
//   fields past the sixth parameter are ignored.
// - A width whose magnitude exceeds 20 (the bits 12 to 31 the word has for
//   parameters) is clipped to 20 with its sign kept, so the field's range fits
//   32 bits and the offsets stay small. Bits that still land above bit 31
//   because the widths of one event add up to more than 20 are lost when
//   encoding and read as zero when decoding.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tsl {

class PrivateProfile;
class Prompter;

// An event with this id generates the event whose id stands in bits 12 to 19.
inline constexpr std::uint32_t GeneratorEventId = 216;
inline constexpr std::size_t MaxEventParameters = 6;
inline constexpr int MaxEventParameterBits = 20;
inline constexpr int FirstEventParameterBit = 12;

// The category field stores the index of its keyword; 0 ("root") when none matches.
inline constexpr std::array<std::string_view, 22> EventCategoryKeywords = {
    "root",  "orbs",     "area",  "boss",    "enemy",    "items",   "big",   "goodies",
    "color", "modifier", "morph", "misc",    "replace",  "platform", "powerup", "water",
    "shield", "signpost", "normal", "spring", "hard",    "turbo",
};

struct EventParameter {
    std::string name;
    std::int16_t width = 0; // bits; negative for a signed field
    std::uint8_t bitOffset = 0;
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
};

struct EventDefinition {
    std::string name; // empty when the id is not defined
    std::string labelLine1;
    std::string labelLine2;
    std::int32_t category = 0;
    bool multiplayerAllowed = false;
    std::uint8_t parameterCount = 0;
    std::array<EventParameter, MaxEventParameters> parameters{}; // zero at and past the count
};

class EventDefinitionTable {
public:
    EventDefinitionTable();

    // Reads the section "Events" unless a clean load already happened. A
    // parameter without a width shows a warning (OK goes on, Cancel stops the
    // load) and leaves the table unloaded, so the next use reads it again.
    // A missing or unreadable file reads as an empty section.
    void load(const std::string& configPath, Prompter& prompter);
    void load(const PrivateProfile& config, Prompter& prompter);
    bool loaded() const { return loaded_; }

    // Only the low 8 bits of an id are used.
    const EventDefinition& definition(std::uint32_t id) const { return rows_[id & 0xFF]; }
    // A slot past the sixth reads as an empty parameter.
    const EventParameter& parameter(std::uint32_t id, std::size_t slot) const;

    std::int32_t decodeParameter(std::uint32_t word, std::uint32_t id, std::size_t slot) const;
    // Or-s the value's low bits into the word: masked, not range-checked.
    std::uint32_t encodeParameter(std::uint32_t word, std::uint32_t id, std::size_t slot, std::int32_t value) const;

    // The status line's text for an event word: name, parameters, difficulty,
    // illumination; empty for 0xFFFFFFFF (no cell under the cursor).
    std::string describe(std::uint32_t word) const;

private:
    enum class RowResult { Done, Cancelled };
    RowResult readRow(std::uint32_t id, std::string_view value, Prompter& prompter);

    std::array<EventDefinition, 256> rows_;
    bool loaded_ = false;
};

} // namespace tsl
