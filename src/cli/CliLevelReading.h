#pragma once
// Reading a level from the command line: messages go to standard error, and
// the password comes from --password.
#include "platform/Prompter.h"
#include "platform/StatusSink.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tsl {

class LevelDocument;

// Messages on standard error; the password request gets the one from the
// command line, once, so a wrong one ends the read instead of looping. A
// protected level read without one says how to give it.
class CliPrompter : public HeadlessPrompter {
public:
    CliPrompter(std::string levelPath, std::optional<std::string> password);
    std::optional<std::string> askPassword() override;

private:
    std::string levelPath_;
    std::optional<std::string> password_;
    bool asked_ = false;
};

// Reads the level file at `path` into `doc` (whose prompter answers the
// password request). Returns the file's bytes, or nothing after a message on
// standard error.
std::optional<std::vector<std::uint8_t>> readLevelFile(LevelDocument& doc, const std::string& path);

// A level read for drawing or export, with its tileset and the event names
// from the program folder (as the editor has them); a missing tileset is
// reported and its tiles stay empty. The prompter and status outlive the
// document that refers to them.
struct DrawableLevel {
    DrawableLevel(const std::string& levelPath, std::optional<std::string> password);
    ~DrawableLevel();
    // False after a message on standard error.
    bool read(const std::string& levelPath);

    CliPrompter prompter;
    NullStatusSink status;
    std::unique_ptr<LevelDocument> doc;
};

} // namespace tsl
