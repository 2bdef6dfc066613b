#pragma once
// The rules of the "Set event" dialog without its window: the tree of
// events under their headings, the event word taken apart into the dialog's
// values and put together again, the clamping of values when another event
// is chosen, generators, and the checks of the value fields.
//
// The dialog's controls are mirrored in EventPickerControls (texts, check
// states, which value fields are shown), so every rule here runs on plain
// data: the dialog copies its widgets in, calls one rule and copies them out.
#include "events/EventDefinitionTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tsl {

// eventWord() when a heading is chosen: the caller keeps the word it had.
inline constexpr std::uint32_t NoEventChange = 0xFFFFFFFFu;

// One entry of the tree: a heading (id negative) or an event.
struct EventTreeNode {
    std::string text;
    int id = -1;
    std::vector<EventTreeNode> children; // in the order shown: by text, ignoring case
};

struct EventTree {
    std::vector<EventTreeNode> topLevel; // in the order shown
    bool selectedListed = false;         // the event to select is in the tree
};

// The tree of the defined events under the headings of their categories.
// "(none)" (id 0) and the event to select are always listed; the generator
// event, names that are empty or "EMPTY", and - in a multiplayer level -
// events the game does not allow there are left out, and so are the
// headings "Replace", "Platforms" and "Enemies" with its two children (their
// events then stand at the top level).
EventTree buildEventTree(const EventDefinitionTable& table, int selectId, bool multiplayerLevel);

// The values the dialog's controls hold.
struct EventPickerControls {
    int difficulty = -1;      // selected entry of the difficulty list
    bool illuminate = false;  // "Illuminate Surroundings"
    bool generator = false;   // "Create a generator for this event"
    std::array<std::string, MaxEventParameters> valueTexts;
    std::array<bool, MaxEventParameters> valueShown{};
    std::array<std::string, MaxEventParameters> parameterNames;
};

// A value field that failed its check: which one, and what the user is told.
struct EventPickerError {
    std::size_t field = 0;
    std::string message;
};

class EventPicker {
public:
    explicit EventPicker(const EventDefinitionTable& table) : table_(table) {}

    // Takes an event word apart: id, difficulty, illumination, the values of
    // the event's parameters; a generator word (id 216) turns generator on.
    void setEventWord(std::uint32_t word);
    // The chosen word: NoEventChange while a heading is chosen; otherwise id
    // (216 for a generator), difficulty, illumination and the parameters of
    // that id packed from the values. Bit 11 is never set.
    std::uint32_t eventWord() const;

    int currentId() const { return currentId_; }
    int difficulty() const { return difficulty_; }
    bool illuminate() const { return illuminate_; }
    bool generator() const { return generator_; }
    std::int32_t value(std::size_t slot) const { return values_[slot]; }
    // The id whose parameters are in force: the generator's while generator is on.
    int rowInForce() const { return generator_ ? int(GeneratorEventId) : currentId_; }
    // What the tree selects when it opens: the generated event of a generator.
    int eventToSelect() const { return generator_ ? values_[0] : currentId_; }

    // Opening: the values into the controls, then the parameter fields.
    void transferToControls(EventPickerControls& controls) const;
    // Names of the parameters in force beside their values; fields past the
    // event's parameters hold "0" and are hidden.
    void refreshParameterFields(EventPickerControls& controls) const;
    // The tree's selection moved to an item carrying `itemId` (negative for
    // a heading). Values carry over, clamped into the ranges of the new event.
    std::optional<EventPickerError> selectionChanged(int itemId, EventPickerControls& controls);
    // "Create a generator for this event" checked or cleared.
    void generatorToggled(bool checked, EventPickerControls& controls);
    // Reads the controls back with their checks, as OK does; nothing is read
    // while a heading is chosen. On an error the values read up to the bad
    // field are kept and the controls are left as they are.
    std::optional<EventPickerError> readControls(EventPickerControls& controls);

private:
    const EventParameter& slotInForce(std::size_t slot) const;

    const EventDefinitionTable& table_;
    int currentId_ = 0;
    int difficulty_ = -1;
    bool illuminate_ = false;
    bool generator_ = false;
    std::array<std::int32_t, MaxEventParameters> values_{};
};

// A value field's text as a whole integer: blanks, an optional sign, digits,
// blanks. Nothing for any other text. Huge numbers saturate.
std::optional<std::int64_t> parseWholeInteger(std::string_view text);

} // namespace tsl
