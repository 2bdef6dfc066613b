/*
 * Maps an event word to a Tiled object's properties and back. writeEventProperties writes the id,
 * difficulty, illuminate flag and each defined parameter, plus the generated event's name for the
 * generator, then the bits none of these cover. readEventProperties starts from those leftover
 * bits and sets the other fields over them. describedMask serves both directions, so they agree on
 * which bits count as leftover.
 */
#include "tmx/EventProperties.h"

#include "tmx/LevelFields.h"
#include "tmx/XmlProperties.h"
#include "tmx/XmlText.h"

namespace tsl::tmx {

namespace {

// An unnamed parameter is called by its 1-based slot, slot 0 being "parameter1". Writing and
// reading build the same name, so the property finds its slot again.
std::string parameterName(const EventParameter& parameter, std::size_t slot)
{
    return parameter.name.empty() ? "parameter" + std::to_string(slot + 1) : parameter.name;
}

// The bits of an event word that the id, difficulty, illuminate and the
// defined parameters of event `id` cover.
EventWord describedMask(std::uint32_t id, const EventDefinitionTable& definitions)
{
    // Each defined parameter's field joins the mask by encoding -1 into it over the mask built so
    // far.
    EventWord mask = EventIdMask | (3u << EventDifficultyShift) | EventIlluminate;
    for (std::size_t slot = 0; slot < definitions.definition(id).parameterCount; ++slot)
        mask = definitions.encodeParameter(mask, id, slot, -1);
    return mask;
}

} // namespace

std::string eventObjectName(EventWord word, const EventDefinitionTable& definitions)
{
    const EventDefinition& definition = definitions.definition(eventId(word));
    return definition.name.empty() ? "Event " + std::to_string(eventId(word)) : definition.name;
}

void writeEventProperties(EventWord word, const EventDefinitionTable& definitions, PropertyWriter& out)
{
    const std::uint32_t id = eventId(word);
    out.addInt(EventIdProperty, id);
    out.addInt(DifficultyProperty, static_cast<int>(eventDifficulty(word)));
    out.addBool(IlluminateProperty, isIlluminated(word));
    const EventDefinition& definition = definitions.definition(id);
    for (std::size_t slot = 0; slot < definition.parameterCount; ++slot)
        out.addInt(parameterName(definition.parameters[slot], slot), definitions.decodeParameter(word, id, slot));
    if (id == GeneratorEventId) {
        // The generated event's id is the 8 bits from FirstEventParameterBit. Its name is written
        // for reading only; readEventProperties does not take this property back.
        const std::uint32_t generated = (word >> FirstEventParameterBit) & 0xFF;
        out.addString(GeneratesProperty, eventObjectName(generated, definitions));
    }
    // Only non-zero leftover bits are written.
    if (const EventWord other = word & ~describedMask(id, definitions))
        out.add(OtherBitsProperty, other);
}

std::uint8_t eventIdNamed(const std::string& xmlName, const EventDefinitionTable& definitions)
{
    const std::optional<std::string> name = latin1FromXmlText(xmlName);
    if (!name || name->empty())
        return 0;
    // Candidates start at 1, so 0 stays the answer for no match; when two events share a name, the
    // lower id wins.
    for (std::uint32_t candidate = 1; candidate < 256; ++candidate)
        if (definitions.definition(candidate).name == *name)
            return std::uint8_t(candidate);
    return 0;
}

EventWord readEventProperties(const PropertyReader& in, const EventDefinitionTable& definitions,
                              std::string& problems, std::uint8_t namedId)
{
    std::uint8_t id = namedId, difficulty = 0;
    bool illuminate = false;
    std::uint32_t other = 0;
    in.read(EventIdProperty, id, problems);
    in.read(DifficultyProperty, difficulty, problems);
    in.read(IlluminateProperty, illuminate, problems);
    in.read(OtherBitsProperty, other, problems);
    if (difficulty > 3) {
        problems += "property \"difficulty\" must be 0 to 3\n";
        difficulty = 0;
    }
    // The leftover bits are masked with the final id's fields first, so an other-bits property
    // cannot overrule the fields set after it. A parameter with no property keeps the 0 this
    // leaves.
    EventWord word = (other & ~describedMask(id, definitions)) | id;
    word = withDifficulty(word, static_cast<Difficulty>(difficulty));
    word = withIlluminate(word, illuminate);
    const EventDefinition& definition = definitions.definition(id);
    for (std::size_t slot = 0; slot < definition.parameterCount; ++slot) {
        const std::string name = parameterName(definition.parameters[slot], slot);
        if (!in.has(name))
            continue;
        const std::optional<std::int64_t> value = in.integer(name);
        // A value outside the 32-bit range gets the same message, and the slot keeps its 0.
        if (!value || *value < INT32_MIN || *value > INT32_MAX)
            problems += "property \"" + name + "\" is not a number\n";
        else
            word = definitions.encodeParameter(word, id, slot, static_cast<std::int32_t>(*value));
    }
    return word;
}

} // namespace tsl::tmx
