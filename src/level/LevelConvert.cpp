/*
 * Opens a named level, or starts a new one when no file of that name exists, and for convert mode
 * saves it. A failed read stops before the save, so an existing file that could not be read is
 * never overwritten by an empty level.
 */
#include "level/LevelConvert.h"

#include "level/LevelDocument.h"
#include "platform/Files.h"
#include "platform/Prompter.h"

namespace tsl {

bool openLevelOrStartNew(LevelDocument& doc, const std::string& path)
{
    if (fileExists(path))
        return doc.openLevel(path);
    doc.prompter().message("Could not find level file '" + path + "'.\nCreating new level.", PromptIcon::None);
    doc.newLevel();
    return true;
}

ConvertExitCode convertLevel(LevelDocument& doc, const std::string& input, const std::string& output)
{
    if (!openLevelOrStartNew(doc, input))
        return ConvertReadFailed;
    return doc.saveLevel(output) ? ConvertDone : ConvertSaveFailed;
}

} // namespace tsl
