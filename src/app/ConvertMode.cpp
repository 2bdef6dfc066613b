#include "app/ConvertMode.h"

#include "level/CTSLDoc.h"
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
    if (fileExists(configFilePath()))
        return true;
    prompter.message(MissingConfigText, PromptIcon::Stop);
    return false;
}

int runConvertMode(const std::string& levelPath)
{
    HeadlessPrompter prompter;
    if (!checkConfigFile(prompter))
        return ExitConfigMissing;
    NullStatusSink status;
    auto doc = std::make_unique<CTSLDoc>(prompter, status);
    return convertLevel(*doc, levelPath);
}

} // namespace tsl
