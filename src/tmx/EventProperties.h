#pragma once
// A sprite-layer event as the properties of a Tiled object, and back: the
// event id, difficulty, illuminate, each parameter under the name its
// definition gives it, the generator's event by name, and any bits of the
// word that no field covers, so every word comes back bit for bit.
#include "events/EventDefinitionTable.h"
#include "level/TileWord.h"

#include <cstdint>
#include <string>

namespace tsl::tmx {

class PropertyReader;
class PropertyWriter;

// The object's name: the event's name, or "Event <id>" for an undefined id.
std::string eventObjectName(EventWord word, const EventDefinitionTable& definitions);

void writeEventProperties(EventWord word, const EventDefinitionTable& definitions, PropertyWriter& out);

// The id of the event whose name an object's name (or class) is, as Tiled
// writes it (UTF-8); 0 when no event has that name.
std::uint8_t eventIdNamed(const std::string& xmlName, const EventDefinitionTable& definitions);

// The word the properties describe; a property that is missing counts as 0
// (the event id as `namedId`, the event an object names by its name), one
// that does not fit is named in `problems`.
EventWord readEventProperties(const PropertyReader& in, const EventDefinitionTable& definitions,
                              std::string& problems, std::uint8_t namedId = 0);

} // namespace tsl::tmx
