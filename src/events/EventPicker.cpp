/*
 * Builds the event tree the dialog shows and keeps the dialog's state as plain values: event id,
 * difficulty, illumination, a generator flag and one integer per parameter slot. setEventWord
 * unpacks a stored word into that state, and transferToControls and refreshParameterFields copy it
 * out to the controls. selectionChanged and generatorToggled change state and controls together,
 * and readControls checks the edited texts back into the state for eventWord to pack. While the
 * generator flag is on, the parameters in force are the generator event's, and slot 0 holds the id
 * of the event it generates.
 */
#include "events/EventPicker.h"

#include "platform/AsciiCase.h"
#include "platform/LeadingInteger.h"

#include <algorithm>
#include <limits>

namespace tsl {

namespace {

// A top-level heading and its child headings; each child is paired with a multiplayer flag like
// the group's own.
struct HeadingGroup {
    const char* text;
    bool multiplayer; // kept in a multiplayer level
    std::vector<std::pair<const char*, bool>> children;
};

const std::vector<HeadingGroup>& headingGroups()
{
    static const std::vector<HeadingGroup> groups = {
        {"Environment", true,
         {{"Color", true}, {"Misc.", true}, {"Replace", false}, {"Platforms", false}, {"Water", true},
          {"Springs", true}}},
        {"Enemies", false, {{"Bad guys", false}, {"End bosses", false}}},
        {"Gameplay", true,
         {{"Area", true}, {"Modifier", true}, {"Morph", true}, {"Sign post", true}, {"Normal", true},
          {"Hard", true}, {"Turbo", true}}},
        {"Pickups", true,
         {{"Orbs", true}, {"Items", true}, {"BigOrbs", true}, {"Goodies", true}, {"Power-Ups", true},
          {"Shields", true}}},
    };
    return groups;
}

// The heading of each category, by the category's index; nullptr for the top level.
constexpr std::array<const char*, EventCategoryKeywords.size()> CategoryHeadings = {
    nullptr,     "Orbs",    "Area",    "End bosses", "Bad guys",  "Items",     "BigOrbs", "Goodies",
    "Color",     "Modifier", "Morph",  "Misc.",      "Replace",   "Platforms", "Power-Ups", "Water",
    "Shields",   "Sign post", "Normal", "Springs",   "Hard",      "Turbo",
};

bool sortsBefore(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(lowerAscii(x)) < static_cast<unsigned char>(lowerAscii(y));
    });
}

// Inserted among its siblings by text; after those that compare equal.
EventTreeNode& insertSorted(std::vector<EventTreeNode>& siblings, EventTreeNode node)
{
    // Stops at the first sibling the new node sorts strictly before, so with "Area" and "Color" a
    // new "Bad guys" goes between them, and a second "area" goes after "Area".
    auto at = std::find_if(siblings.begin(), siblings.end(),
                           [&](const EventTreeNode& sibling) { return sortsBefore(node.text, sibling.text); });
    return *siblings.insert(at, std::move(node));
}

EventTreeNode* findHeading(std::vector<EventTreeNode>& nodes, const char* text)
{
    // Only headings (negative id) are matched or searched, depth first, so an event named like a
    // heading is never returned; the first heading with that text wins.
    for (EventTreeNode& node : nodes) {
        if (node.id >= 0)
            continue;
        if (node.text == text)
            return &node;
        if (EventTreeNode* found = findHeading(node.children, text))
            return found;
    }
    return nullptr;
}

std::string decimal(std::int64_t value)
{
    return std::to_string(value);
}

} // namespace

EventTree buildEventTree(const EventDefinitionTable& table, int selectId, bool multiplayerLevel)
{
    EventTree tree;
    // Headings are created before any event so each event can find its category's heading; in a
    // multiplayer level the whole Enemies group is skipped, as are Replace and Platforms.
    for (const HeadingGroup& group : headingGroups()) {
        if (multiplayerLevel && !group.multiplayer)
            continue;
        EventTreeNode& heading = insertSorted(tree.topLevel, EventTreeNode{group.text, -1, {}});
        for (const auto& [text, multiplayer] : group.children)
            if (!multiplayerLevel || multiplayer)
                insertSorted(heading.children, EventTreeNode{text, -1, {}});
    }
    // Only ids 0 to 255 are tried, so a selectId outside that range leaves selectedListed false.
    for (int id = 0; id < 256; ++id) {
        const EventDefinition& row = table.definition(std::uint32_t(id));
        // Id 0 and the id to select skip every filter, so the current event stays selectable even
        // when it is the generator or is not allowed in a multiplayer level.
        if (id != 0 && id != selectId) {
            if (std::uint32_t(id) == GeneratorEventId || (multiplayerLevel && !row.multiplayerAllowed) ||
                row.name.empty() || row.name == "EMPTY")
                continue;
        }
        EventTreeNode node{id == 0 ? std::string("(none)") : row.name, id, {}};
        const std::size_t category = std::size_t(row.category);
        // Category 0, a category past the table, or a heading dropped for multiplayer all lead to
        // the top level: a category-12 event in a multiplayer level looks for "Replace", finds
        // none, and is inserted among the headings.
        const char* headingText = category < CategoryHeadings.size() ? CategoryHeadings[category] : nullptr;
        EventTreeNode* heading = headingText ? findHeading(tree.topLevel, headingText) : nullptr;
        insertSorted(heading ? heading->children : tree.topLevel, std::move(node));
        if (id == selectId)
            tree.selectedListed = true;
    }
    return tree;
}

std::optional<std::int64_t> parseWholeInteger(std::string_view text)
{
    constexpr std::string_view blanks = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return std::nullopt;
    // first was found, so find_last_not_of cannot fail and the slice is at least one character.
    text = text.substr(first, text.find_last_not_of(blanks) - first + 1);
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    // Saturation bound: value never exceeds it, so value * 10 + 9 stays within int64, and a
    // saturated value lies outside any 32-bit parameter range, so readControls reports a range
    // error.
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 10 - 1;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = std::min(value * 10 + (c - '0'), limit);
    }
    return negative ? -value : value;
}

void EventPicker::setEventWord(std::uint32_t word)
{
    // Bits 0-7 id, 8-9 difficulty, bit 10 illumination; the table decodes the parameters. Slots
    // past the event's parameter count keep their previous values.
    currentId_ = int(word & 0xFF);
    difficulty_ = int((word >> 8) & 3);
    illuminate_ = (word >> 10) & 1;
    const EventDefinition& row = table_.definition(std::uint32_t(currentId_));
    for (std::size_t slot = 0; slot < row.parameterCount; ++slot)
        values_[slot] = table_.decodeParameter(word, std::uint32_t(currentId_), slot);
    // Only a generator word changes the flag; any other word leaves it as it was.
    if (std::uint32_t(currentId_) == GeneratorEventId)
        generator_ = true;
}

std::uint32_t EventPicker::eventWord() const
{
    if (currentId_ < 0)
        return NoEventChange;
    const std::uint32_t id = generator_ ? GeneratorEventId : std::uint32_t(currentId_) & 0xFF;
    // For example id 5, difficulty 2 and illumination on give 5 | 512 | 1024 = 0x605 before the
    // table adds the parameters.
    std::uint32_t word = id | (std::uint32_t(difficulty_) & 3) << 8 | (illuminate_ ? 1u : 0u) << 10;
    const EventDefinition& row = table_.definition(id);
    for (std::size_t slot = 0; slot < row.parameterCount; ++slot)
        word = table_.encodeParameter(word, id, slot, values_[slot]);
    return word;
}

const EventParameter& EventPicker::slotInForce(std::size_t slot) const
{
    static const EventParameter none;
    const int id = rowInForce();
    if (id < 0 || slot >= table_.definition(std::uint32_t(id)).parameterCount)
        return none; // past the event's parameters the range is 0 to 0
    return table_.parameter(std::uint32_t(id), slot);
}

void EventPicker::transferToControls(EventPickerControls& controls) const
{
    controls.difficulty = difficulty_;
    controls.illuminate = illuminate_;
    controls.generator = generator_;
    for (std::size_t slot = 0; slot < MaxEventParameters; ++slot)
        controls.valueTexts[slot] = decimal(values_[slot]);
    refreshParameterFields(controls);
}

void EventPicker::refreshParameterFields(EventPickerControls& controls) const
{
    const int id = rowInForce();
    const std::size_t count = id < 0 ? 0 : table_.definition(std::uint32_t(id)).parameterCount;
    for (std::size_t slot = 0; slot < MaxEventParameters; ++slot) {
        const bool used = slot < count;
        controls.parameterNames[slot] = used ? table_.parameter(std::uint32_t(id), slot).name : std::string();
        controls.valueTexts[slot] = used ? decimal(values_[slot]) : "0";
        controls.valueShown[slot] = used;
    }
}

std::optional<EventPickerError> EventPicker::selectionChanged(int itemId, EventPickerControls& controls)
{
    // The selected event becomes the generator's slot 0 text while currentId_ stays; a heading or
    // "(none)" leaves that text alone.
    if (generator_) {
        // The tree now chooses the event that the generator makes.
        if (itemId > 0)
            controls.valueTexts[0] = decimal(itemId);
    } else {
        currentId_ = itemId;
    }
    if (currentId_ < 1) {
        // A heading or "(none)": no parameters. The values stay as they were
        // until OK reads the emptied fields.
        for (std::size_t slot = 0; slot < MaxEventParameters; ++slot) {
            controls.valueTexts[slot] = "0";
            controls.valueShown[slot] = false;
            controls.parameterNames[slot].clear();
        }
        return std::nullopt;
    }
    // Each text is clamped into the range now in force before the check, so values carry over
    // where they fit: for a range of 0 to 10, a value of 25 becomes 10.
    for (std::size_t slot = 0; slot < MaxEventParameters; ++slot) {
        const EventParameter& p = slotInForce(slot);
        const std::int32_t value = parseLeadingInteger(controls.valueTexts[slot]);
        controls.valueTexts[slot] = decimal(std::clamp(value, p.minimum, p.maximum));
    }
    if (auto error = readControls(controls))
        return error;
    refreshParameterFields(controls);
    return std::nullopt;
}

void EventPicker::generatorToggled(bool checked, EventPickerControls& controls)
{
    generator_ = checked;
    controls.generator = checked;
    if (checked) {
        // On, the current event (a heading counting as 0) becomes the generated one and the other
        // slots clear; off, slot 0's event becomes current again and every value is zeroed.
        values_[0] = std::max(currentId_, 0);
        for (std::size_t slot = 1; slot < MaxEventParameters; ++slot) {
            values_[slot] = 0;
            controls.valueTexts[slot] = "0";
        }
    } else {
        currentId_ = values_[0];
        values_.fill(0);
        controls.valueTexts.fill("0");
    }
    refreshParameterFields(controls);
}

std::optional<EventPickerError> EventPicker::readControls(EventPickerControls& controls)
{
    if (currentId_ < 0)
        return std::nullopt;
    difficulty_ = controls.difficulty;
    illuminate_ = controls.illuminate;
    // Every slot is checked, hidden ones too, against the range of the parameter in force.
    for (std::size_t slot = 0; slot < MaxEventParameters; ++slot) {
        const std::optional<std::int64_t> value = parseWholeInteger(controls.valueTexts[slot]);
        if (!value)
            return EventPickerError{slot, "Please enter an integer."};
        const EventParameter& p = slotInForce(slot);
        if (*value < p.minimum || *value > p.maximum)
            return EventPickerError{slot, "Please enter an integer between " + decimal(p.minimum) + " and " +
                                              decimal(p.maximum) + "."};
        values_[slot] = std::int32_t(*value);
    }
    // The generator flag is taken only after every field has passed.
    generator_ = controls.generator;
    refreshParameterFields(controls);
    return std::nullopt;
}

} // namespace tsl
