#include "app/ConvertMode.h"

#include "app/StartupChecks.h"
#include "level/LevelDocument.h"
#include "level/LevelConvert.h"
#include "platform/Files.h"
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
    doc->setDrawsTiles(false);
    doc->eventDefinitions.load(configFilePath(), prompter); // names for the multiplayer check
    // Runs before anything changes the current folder: a relative name is the
    // user's, as in the editor.
    return convertLevel(*doc, levelPath);
}

} // namespace tsl
