/*
 * Loads the table of event definitions from the Events section of a profile and packs and unpacks
 * event parameters in a 32-bit event word. load gathers the section's values by id in one pass,
 * then readRow rebuilds each of the ids 1 to 255 from its value. A row becomes name, multiplayer
 * flag, category, labels, and parameters laid out bit after bit from bit 12. decodeParameter,
 * encodeParameter and describe read those layouts afterward. loaded_ stays true only if no
 * parameter lacked a width, so a faulty section is read again at the next load.
 */
#include "events/EventDefinitionTable.h"

#include "platform/AsciiCase.h"
#include "platform/FileError.h"
#include "platform/LeadingInteger.h"
#include "platform/PrivateProfile.h"
#include "platform/Prompter.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace tsl {

namespace {

constexpr std::string_view EventsSection = "Events";

// Returns a view into the same text; all white space, or empty text, gives an empty view.
std::string_view trimWhiteSpace(std::string_view text)
{
    constexpr std::string_view white = " \t\r\n\v\f";
    std::size_t first = text.find_first_not_of(white);
    if (first == std::string_view::npos)
        return {};
    std::size_t last = text.find_last_not_of(white);
    return text.substr(first, last - first + 1);
}

// The fields of an event's value that are used: five, then at most six
// parameters. Split on the stack, as a load splits all 255 values.
struct Fields {
    static constexpr std::size_t Max = 5 + MaxEventParameters;
    std::array<std::string_view, Max> text;
    std::size_t count = 0;

    std::string_view operator[](std::size_t i) const { return i < count ? text[i] : std::string_view(); }
};

// Each field is trimmed. Text without a bar is a single field, and "a | b |" gives three: "a", "b"
// and an empty one. After the eleventh field the rest of the value is dropped.
Fields splitFields(std::string_view value)
{
    Fields fields;
    for (;;) {
        std::size_t bar = value.find('|');
        fields.text[fields.count++] = trimWhiteSpace(value.substr(0, bar));
        if (bar == std::string_view::npos || fields.count == Fields::Max)
            return fields; // fields past the sixth parameter are ignored
        value.remove_prefix(bar + 1);
    }
}

// Case-insensitive match against the keyword list; an unknown keyword, like "root", gives 0.
std::int32_t categoryOf(std::string_view keyword)
{
    std::string lower = lowerAscii(keyword);
    auto found = std::find(EventCategoryKeywords.begin(), EventCategoryKeywords.end(), lower);
    return found == EventCategoryKeywords.end() ? 0 : std::int32_t(found - EventCategoryKeywords.begin());
}

std::int16_t clippedWidth(std::string_view text)
{
    // Keeps the width within -20..20 with its sign, e.g. 40 becomes 20 and -25 becomes -20.
    std::int32_t width = std::clamp(parseLeadingInteger(text), -MaxEventParameterBits, MaxEventParameterBits);
    return static_cast<std::int16_t>(width);
}

int magnitude(std::int16_t width)
{
    return width < 0 ? -width : width;
}

// The id a key of the section names: 1 to 255 written as the number itself
// ("7", not "07" nor "+7", as a lookup of the key "7" would find it); 0 for any other key.
std::uint32_t idOfKey(std::string_view key)
{
    // Rejects "0", "07" and anything longer than three characters before any digit is read, so 999
    // is the largest value parsed.
    if (key.empty() || key.size() > 3 || key.front() == '0')
        return 0;
    std::uint32_t id = 0;
    for (char c : key) {
        if (c < '0' || c > '9')
            return 0;
        id = id * 10 + static_cast<std::uint32_t>(c - '0');
    }
    // "255" gives 255; "256" and anything up to "999" give 0.
    return id < 256 ? id : 0;
}

// Field by field, so the strings keep their storage: a load resets all 255 rows.
void resetRow(EventDefinition& row, std::uint32_t id)
{
    row.name.clear();
    // An undefined id still gets a two-line map label, e.g. id 7 shows "Event" over "7".
    row.labelLine1 = "Event";
    row.labelLine2 = std::to_string(id);
    row.category = 0;
    row.multiplayerAllowed = false;
    row.parameterCount = 0;
    for (EventParameter& parameter : row.parameters) {
        parameter.name.clear();
        parameter.width = 0;
        parameter.bitOffset = 0;
        parameter.minimum = 0;
        parameter.maximum = 0;
    }
}

const EventParameter& emptyParameter()
{
    // The target of every parameter slot past the sixth; all of its fields are zero.
    static const EventParameter empty;
    return empty;
}

} // namespace

EventDefinitionTable::EventDefinitionTable()
{
    // Row 0 is not reset here: it keeps default values, and it alone allows multiplayer.
    for (std::uint32_t id = 1; id < rows_.size(); ++id)
        resetRow(rows_[id], id);
    rows_[0].multiplayerAllowed = true;
}

void EventDefinitionTable::load(const std::string& configPath, Prompter& prompter)
{
    if (loaded_)
        return;
    PrivateProfile config;
    // A read failure leaves config default-constructed; only the too-large case is reported.
    try {
        config = PrivateProfile::fromFile(configPath);
    } catch (const FileError& error) {
        // Read like the platform's profile functions: an unreadable file has
        // no keys. One too large to read is worth a word: it looks readable.
        if (error.cause() == FileErrorTooLarge)
            prompter.message(PrivateProfile::tooLargeText(configPath), PromptIcon::Warning);
    }
    load(config, prompter);
}

void EventDefinitionTable::load(const PrivateProfile& config, Prompter& prompter)
{
    if (loaded_)
        return;
    // Set before reading so readRow can clear it; a zero width clears it, and that is the only way
    // a Cancel can happen.
    loaded_ = true;
    // Row 0 never comes from the file: idOfKey never yields 0, so this reset is all it gets.
    rows_[0] = EventDefinition{};
    rows_[0].multiplayerAllowed = true;
    // One pass over the section instead of a search of the whole file for
    // each of the 255 ids.
    std::array<std::string_view, 256> values;
    for (const auto& [key, value] : config.entries(EventsSection, PrivateProfile::DefaultMaxLength)) {
        std::uint32_t id = idOfKey(key);
        // The views point into config, which outlives both loops; a later entry for the same id
        // replaces an earlier one.
        if (id != 0)
            values[id] = value;
    }
    for (std::uint32_t id = 1; id < rows_.size(); ++id) {
        // On Cancel, rows after this id keep whatever an earlier load gave them.
        if (readRow(id, values[id], prompter) == RowResult::Cancelled)
            return;
    }
}

EventDefinitionTable::RowResult EventDefinitionTable::readRow(std::uint32_t id, std::string_view value, Prompter& prompter)
{
    EventDefinition& row = rows_[id];
    // The whole row starts over, also for an id whose key has gone since the
    // last load: an undefined event must not keep the category, multiplayer
    // permission or parameters of an earlier definition.
    resetRow(row, id);
    if (value.empty())
        return RowResult::Done;

    const Fields fields = splitFields(value);
    auto field = [&](std::size_t i) { return fields[i]; };
    row.name = field(0);
    // Only a lone "+" allows multiplayer; anything else, empty included, denies it.
    row.multiplayerAllowed = field(1) == "+";
    row.category = categoryOf(field(2));
    if (!field(3).empty()) {
        row.labelLine1 = field(3);
        row.labelLine2 = field(4);
    }
    // Fields beyond the first five are parameters; splitFields already caps them at six.
    std::size_t count = fields.count > 5 ? std::min(fields.count - 5, MaxEventParameters) : 0;
    row.parameterCount = static_cast<std::uint8_t>(count);

    // Offsets run on across parameters without gaps: "Speed:3" at bit 12 has range 0..7 and
    // "Dir:-2" after it sits at bit 15 with range -2..1; the next would start at 17.
    int offset = FirstEventParameterBit;
    for (std::size_t slot = 0; slot < count; ++slot) {
        std::string_view text = fields[5 + slot];
        std::size_t colon = text.find(':');
        EventParameter& parameter = row.parameters[slot];
        parameter.name = text.substr(0, colon);
        // Text without a colon is parsed whole as the width, and the name is the whole text.
        parameter.width = clippedWidth(colon == std::string_view::npos ? text : text.substr(colon + 1));
        parameter.bitOffset = static_cast<std::uint8_t>(offset);
        int bits = magnitude(parameter.width);
        offset += bits;
        if (parameter.width > 0) {
            parameter.minimum = 0;
            parameter.maximum = static_cast<std::int32_t>((std::int64_t{1} << bits) - 1);
        } else if (parameter.width < 0) {
            parameter.minimum = static_cast<std::int32_t>(-(std::int64_t{1} << (bits - 1)));
            parameter.maximum = static_cast<std::int32_t>((std::int64_t{1} << (bits - 1)) - 1);
        } else {
            // A zero width, after clipping, adds no bits and leaves the range 0..0; OK goes on
            // with the next slot.
            loaded_ = false; // read again, warnings and all, at the next use
            char text[128];
            std::snprintf(text, sizeof text,
                          "QMP.ini, Event %u, Parameter %u: Warning, expecting parameter size ':size'",
                          unsigned(id), unsigned(slot + 1));
            if (prompter.ask(text, PromptButtons::OkCancel, PromptIcon::Warning) == PromptAnswer::Cancel)
                return RowResult::Cancelled;
        }
    }
    return RowResult::Done;
}

const EventParameter& EventDefinitionTable::parameter(std::uint32_t id, std::size_t slot) const
{
    return slot < MaxEventParameters ? definition(id).parameters[slot] : emptyParameter();
}

std::int32_t EventDefinitionTable::decodeParameter(std::uint32_t word, std::uint32_t id, std::size_t slot) const
{
    const EventParameter& p = parameter(id, slot);
    int bits = magnitude(p.width);
    if (bits == 0 || p.bitOffset >= 32)
        return 0;
    std::uint64_t mask = (std::uint64_t{1} << bits) - 1;
    std::uint64_t raw = (std::uint64_t{word} >> p.bitOffset) & mask;
    // Sign extension of a negative width: at width -2, raw 3 has its top bit set and reads as 3 -
    // 4 = -1. Bits at or above 32 read as zero, since the word was widened to 64 bits before the
    // shift.
    if (p.width < 0 && (raw >> (bits - 1)) != 0)
        return static_cast<std::int32_t>(std::int64_t(raw) - (std::int64_t{1} << bits));
    return static_cast<std::int32_t>(raw);
}

std::uint32_t EventDefinitionTable::encodeParameter(std::uint32_t word, std::uint32_t id, std::size_t slot,
                                                    std::int32_t value) const
{
    const EventParameter& p = parameter(id, slot);
    int bits = magnitude(p.width);
    if (bits == 0 || p.bitOffset >= 32)
        return word;
    std::uint64_t mask = (std::uint64_t{1} << bits) - 1;
    // The value is cut to its low bits, so -1 in a width -2 field becomes 3. Bits shifted past bit
    // 31 drop in the cast to 32 bits.
    std::uint64_t field = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(value)) & mask) << p.bitOffset;
    return word | static_cast<std::uint32_t>(field);
}

std::string EventDefinitionTable::describe(std::uint32_t word) const
{
    if (word == 0xFFFFFFFFu)
        return {};
    // The low 8 bits pick the definition, as in definition(); bits 8 and 9 give the difficulty and
    // bit 10 the illumination, below.
    std::uint32_t id = word & 0xFF;
    const EventDefinition& row = definition(id);
    std::string text = row.name;
    if (row.parameterCount > 0) {
        text += " (";
        for (std::size_t slot = 0; slot < row.parameterCount; ++slot) {
            if (slot > 0)
                text += ", ";
            text += row.parameters[slot].name;
            text += '=';
            // A generator's first parameter names the generated event, taken from bits 12 to 19,
            // instead of showing a number.
            if (id == GeneratorEventId && slot == 0)
                text += '"' + definition((word >> 12) & 0xFF).name + '"';
            else
                text += std::to_string(decodeParameter(word, id, slot));
        }
        text += ')';
    }
    static constexpr const char* difficulty[] = {"", " (Easy)", " (Hard)", " (Multiplayer)"};
    text += difficulty[(word >> 8) & 3];
    if (word & (1u << 10))
        text += " (Illuminate)";
    return text;
}

} // namespace tsl
