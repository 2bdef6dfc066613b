#pragma once
// A level document, a manual clock and a recovery folder inside a temporary
// folder that also stands in for the user's data folder, so no test touches
// the real user's files.
#include "level/Autosaver.h"
#include "level/LevelDocument.h"
#include "platform/Clock.h"
#include "platform/StatusSink.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace tsl::test {

struct RecoveryFixture {
    RecoveryFixture()
    {
        ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
        ::setenv("HOME", dir.path().c_str(), 1);
    }

    // Paints one cell of the sprite layer as an undoable change.
    void paint(std::uint32_t x, std::uint32_t y, TileWord tile)
    {
        doc->recordCell(SpriteLayerIndex, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
        doc->layer(SpriteLayerIndex).setTile(x, y, tile);
        doc->setModified(true);
    }

    std::string folderPath() const { return dir.path() + "Kestrelworks/Tessellate/recovery/"; }

    TempDir dir;
    ScriptedPrompter prompter;
    NullStatusSink status;
    std::unique_ptr<LevelDocument> doc = std::make_unique<LevelDocument>(prompter, status);
    ManualClock clock{1000};
};

// This process under another start time: to the recovery folder, an editor
// that has gone whose process id was taken by a new program.
inline ProcessIdentity goneEditor()
{
    ProcessIdentity gone = currentProcess();
    gone.startTime += 12345;
    return gone;
}

} // namespace tsl::test
