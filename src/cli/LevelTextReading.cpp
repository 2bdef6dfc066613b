/*
 * Parses the arguments of the text commands and reads a level for them without drawing tiles, its
 * tileset only when the caller asks. The event definitions are loaded from the program folder
 * after the read, through the prompter of the same DrawableLevel.
 */
#include "cli/LevelTextReading.h"

#include "cli/CliCommand.h"
#include "level/LevelDocument.h"
#include "platform/Files.h"

#include <string_view>

namespace tsl {

bool parseTextCommandArguments(int argc, char** argv, bool takesJson, TextCommandArguments& args)
{
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--password" && i + 1 < argc)
            args.password = argv[++i];
        else if (arg == "--json" && takesJson)
            args.json = true;
        else if (isOption(arg))
            return false;
        else
            args.files.emplace_back(arg);
    }
    return true;
}

bool readLevelForText(DrawableLevel& level, const std::string& path, bool loadTileset)
{
    LevelDocument& doc = *level.doc;
    doc.setDrawsTiles(false);
    // An unreadable level returns before the tileset or the definitions are touched.
    if (!readLevelFile(doc, path))
        return false;
    if (loadTileset)
        doc.loadLevelTileset(doc.properties.tilesetName, path);
    doc.eventDefinitions.load(programFolder() + "QMP.ini", level.prompter);
    return true;
}

} // namespace tsl
