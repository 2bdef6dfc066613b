/*
 * Fills the Level properties dialog's values from a document and writes edited values back.
 * levelPropertyValues copies the properties out, cutting each text field to LevelTextFieldLength
 * and turning split screen into the two radio buttons. storeLevelProperties writes every value,
 * compares the result with a snapshot taken first, and only on a difference opens an undo step and
 * marks the document modified. textFieldsOf pairs the dialog's text slots with the property fields
 * by position, so both functions stay in the same order as LevelTextField.
 */
#include "level/LevelPropertyValues.h"

#include "level/LevelDocument.h"

namespace tsl {

namespace {

// The level fields behind the text fields, in the same order.
std::array<std::string*, LevelTextFieldCount> textFieldsOf(LevelProperties& p)
{
    // The order must match LevelTextField: index 0 is the B1 file name, which storeLevelProperties
    // skips in its loop and sets through setB1Filename instead.
    return {&p.b1Filename, &p.nextLevel, &p.startPosition, &p.waterHeight, &p.musicFile};
}

} // namespace

LevelPropertyValues levelPropertyValues(const LevelDocument& document)
{
    // A copy, because textFieldsOf needs a mutable LevelProperties and the document is const here.
    LevelProperties p = document.properties;
    LevelPropertyValues v;
    const auto fields = textFieldsOf(p);
    for (std::size_t i = 0; i < fields.size(); ++i)
        v.texts[i] = fields[i]->substr(0, LevelTextFieldLength);
    v.ambientStart = p.ambientStart;
    v.ambientMinimum = p.ambientMin;
    v.multiplayer = p.multiplayer;
    v.hideInList = p.hideInList;
    // Split screen 0 checks Horizontal and 1 checks Vertical; a value such as 2 leaves both false.
    v.horizontal = p.splitScreen == 0;
    v.vertical = p.splitScreen == 1;
    v.helpStrings = p.helpStrings;
    return v;
}

bool storeLevelProperties(LevelDocument& document, const LevelPropertyValues& v)
{
    LevelProperties& p = document.properties;
    // The snapshot serves twice: to tell whether anything changed, and as the value that undo
    // restores.
    const LevelProperties before = p;
    p.ambientStart = static_cast<std::uint8_t>(v.ambientStart);
    p.ambientMin = static_cast<std::uint8_t>(v.ambientMinimum);
    const auto fields = textFieldsOf(p);
    // Starts at 1 because the B1 file name goes through setB1Filename below, which also retitles
    // the document.
    for (std::size_t i = 1; i < fields.size(); ++i)
        *fields[i] = v.texts[i];
    p.multiplayer = v.multiplayer;
    p.hideInList = v.hideInList;
    document.setB1Filename(v.texts[std::size_t(LevelTextField::B1Filename)], true);
    p.splitScreen = v.vertical ? 1 : 0;
    for (std::size_t i = 0; i < p.helpStrings.size(); ++i)
        p.helpStrings[i] = v.helpStrings[i].substr(0, HelpStringSize - 1); // the file keeps 511 characters
    const auto same = [](const LevelProperties& a, const LevelProperties& b) {
        return a.b1Filename == b.b1Filename && a.startPosition == b.startPosition && a.nextLevel == b.nextLevel &&
               a.waterHeight == b.waterHeight && a.musicFile == b.musicFile && a.helpStrings == b.helpStrings &&
               a.hideInList == b.hideInList && a.multiplayer == b.multiplayer && a.splitScreen == b.splitScreen &&
               a.ambientMin == b.ambientMin && a.ambientStart == b.ambientStart;
    };
    // Storing the same values again gives no undo step and leaves the modified flag as it was.
    const bool changed = !same(before, p);
    if (changed) {
        LevelDocument::EditStep step(document, "Level Properties");
        // The title follows the b1 file name, also when undo brings an old one back.
        document.recordOldValue([](LevelDocument& d) -> LevelProperties& { return d.properties; }, before,
                                [](LevelDocument& d) { d.retitle(); });
        document.setModified(true);
    }
    return changed;
}

std::string ambientPercentText(int value)
{
    // Integer division rounds down: 32 gives "50%", 64 gives "100%".
    return std::to_string(value * 100 / AmbientLightingMaximum) + "%";
}

} // namespace tsl
