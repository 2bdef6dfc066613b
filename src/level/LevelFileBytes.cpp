#include "level/LevelFileBytes.h"

#include "level/LevelFormat.h"
#include "level/LevelSerializer.h"
#include "platform/FileError.h"
#include "platform/Files.h"
#include "platform/Prompter.h"

#include <new>

namespace tsl {

std::optional<std::vector<std::uint8_t>> readLevelFileBytes(const std::string& path, Prompter& prompter)
{
    const std::string name = fileNameOf(path);
    try {
        InputFile file(path);
        if (file.length() > levelfile::MaxLevelFileSize) {
            // Only the head is read: it tells a level grown past any level's
            // length from some other file that was given a level's name.
            const std::vector<std::uint8_t> head = file.head(levelfile::StreamsOffset);
            if (LevelSerializer::hasLevelHead(head))
                prompter.message(LevelSerializer::corruptedText(name), PromptIcon::None);
            else
                prompter.message(LevelSerializer::notALevelText(name), PromptIcon::Stop);
            return std::nullopt;
        }
        return file.readAll(levelfile::MaxLevelFileSize);
    } catch (const FileError& e) {
        prompter.message("The level file \"" + name + "\" could not be opened: " + fileErrorReason(e.cause()) + ".",
                         PromptIcon::Stop);
    } catch (const std::bad_alloc&) {
        prompter.message("There is not enough memory to open the level file \"" + name + "\".", PromptIcon::Stop);
    }
    return std::nullopt;
}

} // namespace tsl
