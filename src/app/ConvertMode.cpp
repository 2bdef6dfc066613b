#include "app/ConvertMode.h"

#include "app/StartupChecks.h"
#include "level/LevelDocument.h"
#include "level/LevelConvert.h"
#include "platform/Files.h"
#include "platform/PathNames.h"
#include "platform/Prompter.h"
#include "platform/StatusSink.h"

#include <memory>

namespace tsl {

std::string configFilePath()
{
    return programFolder() + "QMP.ini";
}

bool checkConfigFile(Prompter& prompter)
{
    if (configFileState(configFilePath()) != ConfigState::Missing)
        return true;
    prompter.message(kConfigMissingText, PromptIcon::Stop);
    return false;
}

int runConvertMode(const std::string& levelPath)
{
    HeadlessPrompter prompter;
    if (!checkConfigFile(prompter))
        return kExitConfigMissing;
    NullStatusSink status;
    auto doc = std::make_unique<LevelDocument>(prompter, status);
    doc->eventDefinitions.load(configFilePath(), prompter); // names for the multiplayer check
    // Named by the user: relative to the folder the user started in, as in the editor.
    return convertLevel(*doc, absolutePath(levelPath, currentFolder()));
}

} // namespace tsl
