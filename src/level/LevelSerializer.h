#pragma once
// Moves a level between the document and the bytes of a level file. The
// reader and the writer show every message through the document's Prompter
// and report progress through its StatusSink, clearing the text when done.
#include "codec/StreamCodec.h"
#include "level/PasswordHash.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tsl {

class LevelDocument;

class LevelSerializer {
public:
    // Shown instead of writing a file whose 16-bit group indices would overflow.
    static constexpr const char* TooManyQuadsText =
        "This level cannot be saved: its layers hold more than 65,536 different groups of four "
        "tiles, more than a level file can store.\n\nMake some layers more uniform (or smaller) and "
        "save again. The file on disk was left as it was.";

    // Reads a level file into an emptied document. Returns false when the
    // read ended early (bad file, wrong version, wrong password cancelled):
    // its message was shown and the document is the emptied level. fileName
    // is the name shown in messages (without its folder). The level's tileset
    // is not loaded here: LevelDocument::openLevel loads it after a complete read,
    // so tools that only look at the level file do not pay for it.
    // A file protected by acceptedHash opens without asking for the password:
    // a writer checking that its own output reads back knows the hash it
    // wrote, never the password.
    static bool read(LevelDocument& doc, std::span<const std::uint8_t> file, const std::string& fileName,
                     PasswordHash acceptedHash = NoPassword);

    // The reader's refusals, "The file \"<name>\" is not a level file, it
    // cannot be loaded" and "... is corrupted, it cannot be loaded".
    static std::string notALevelText(const std::string& fileName);
    static std::string corruptedText(const std::string& fileName);
    // Whether bytes begin with a level file's note and magic.
    static bool hasLevelHead(std::span<const std::uint8_t> bytes);

    // The level file's bytes, version 2.02; nothing when the level cannot be
    // stored (message shown). The document is not changed. Autosave writes
    // at zlib level 1: the same format, larger but several times faster.
    static std::optional<std::vector<std::uint8_t>> write(LevelDocument& doc,
                                                          int compressionLevel = StreamCodec::FileCompressionLevel);
};

} // namespace tsl
