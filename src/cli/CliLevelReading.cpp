/*
 * Reads levels for the command-line tools. CliPrompter answers the document's password request
 * from the command line. DrawableLevel builds its prompter and status sink before the document
 * that refers to them. DrawableLevel::read loads the level bytes first, then the level's tileset,
 * then the event names from QMP.ini in the program folder.
 */
#include "cli/CliLevelReading.h"

#include "level/LevelDocument.h"
#include "level/LevelFileBytes.h"
#include "level/LevelSerializer.h"
#include "platform/Files.h"


namespace tsl {

CliPrompter::CliPrompter(std::string levelPath, std::optional<std::string> password)
    : levelPath_(std::move(levelPath)), password_(std::move(password))
{
}

std::optional<std::string> CliPrompter::askPassword()
{
    // A second request means the password already given was wrong; answering nothing ends the
    // read.
    if (asked_)
        return std::nullopt;
    asked_ = true;
    if (!password_)
        message("The level \"" + levelPath_ + "\" is protected by a password: give it with --password TEXT",
                PromptIcon::Stop);
    return password_;
}

std::optional<std::vector<std::uint8_t>> readLevelFile(LevelDocument& doc, const std::string& path)
{
    // Only a regular file no longer than the longest level is read; a
    // refusal has been said through the document's prompter.
    std::optional<std::vector<std::uint8_t>> bytes = readLevelFileBytes(path, doc.prompter());
    if (!bytes || !LevelSerializer::read(doc, *bytes, fileNameOf(path)))
        return std::nullopt;
    return bytes;
}

DrawableLevel::DrawableLevel(const std::string& levelPath, std::optional<std::string> password)
    : prompter(levelPath, std::move(password)), doc(std::make_unique<LevelDocument>(prompter, status))
{
}

// Defined here, where LevelDocument is a complete type, so the unique_ptr can delete it.
DrawableLevel::~DrawableLevel() = default;

bool DrawableLevel::read(const std::string& levelPath)
{
    if (!readLevelFile(*doc, levelPath))
        return false;
    doc->loadLevelTileset(doc->properties.tilesetName, levelPath);
    doc->eventDefinitions.load(programFolder() + "QMP.ini", prompter);
    return true;
}

} // namespace tsl
