/*
 * Decides whether the display and the configuration file let start-up continue, and builds the
 * texts that the start-up dialogs show.
 */
#include "app/StartupChecks.h"

#include "platform/Files.h"

namespace tsl {

bool displayIsSufficient(const ScreenInfo& screen)
{
    // All three limits must hold: 1024 by 768 at 32 bits passes, while 800 by 600 at 8 bits fails.
    return screen.bitsPerPixel >= 16 && screen.width >= 800 && screen.height >= 600;
}

const char* const kDisplayExplanation =
    "Tessellate can't start because your display settings are not configured properly. In order to run "
    "Tessellate, your video card and monitor must be able to display at least 16 bit color at a resolution "
    "of 800 by 600.";

const char* const kDisplayAdvice =
    "To change your display settings, click on the \"Display\" applet on the Control Panel and select the "
    "\"Settings\" tab. Set the amount of colors to 16bit or more and set your screen area to at least 800 by "
    "600.\n\nAfter you have done this, please restart TSL.";

std::string displayResolutionText(const ScreenInfo& screen)
{
    // For example, a width of 1024 and a height of 768 give "1024 by 768".
    return std::to_string(screen.width) + " by " + std::to_string(screen.height);
}

std::string displayColoursText(const ScreenInfo& screen)
{
    // Above 8 bits the depth itself is named, as in "16 bit". At 8 bits or fewer the colour count,
    // 2 to the power of the depth, is shown instead, so 8 gives "256" and 4 gives "16".
    if (screen.bitsPerPixel > 8)
        return std::to_string(screen.bitsPerPixel) + " bit";
    return std::to_string(1u << screen.bitsPerPixel);
}

ConfigState configFileState(const std::string& path)
{
    // A missing file is reported as Missing before any read-only check is made.
    if (!fileExists(path))
        return ConfigState::Missing;
    return isReadOnly(path) ? ConfigState::ReadOnly : ConfigState::Present;
}

const char* const kConfigMissingText =
    "Tessellate was not able to find the \"QMP.ini\" file that is\nrequired for Tessellate to run properly. "
    "It is not possible to\ncontinue without this file. Please reinstall Bounder 2.\n\nTessellate will now exit.";

const char* const kConfigReadOnlyText =
    "The \"QMP.ini\" file that is used to store FNICK's configuration data is currently read-only. FNICK must "
    "have read/write access to this file in order to save its settings.\n\nFNICK cannot continue if this file "
    "is read-only.\n\nWhat would you like to do?";

std::string readOnlyFlagFailure(const std::string& path, const std::string& error)
{
    // Gives two lines: the quoted path, then "Error: " followed by the error text.
    return "Could not remove the read-only flag from \"" + path + "\"\nError: " + error;
}

} // namespace tsl
