// tessellate-make-demo-level --config QMP.ini --program-folder DIR OUT.qmp
//                            [--preview IMAGE.bmp]
// Builds the demo level through the level document: loads the compiled
// Sample Grassland tileset from the program folder, fills the layers, events
// and animated tiles, and saves the level the way the editor does. Any
// message the core would show to a user makes the build fail, so a level
// that the editor would question is never shipped.
#include "DemoLevel.h"
#include "LevelPreview.h"

#include "events/EventDefinitionTable.h"
#include "level/LevelDocument.h"
#include "platform/FileError.h"
#include "platform/PrivateProfile.h"
#include "platform/Prompter.h"
#include "platform/StatusSink.h"
#include "tileset/TilesetReader.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Counts every message and question; they go to standard error as usual.
class CountingPrompter : public tsl::HeadlessPrompter {
public:
    void message(const std::string& text, tsl::PromptIcon icon) override
    {
        ++count;
        HeadlessPrompter::message(text, icon);
    }
    tsl::PromptAnswer ask(const std::string& text, tsl::PromptButtons buttons, tsl::PromptIcon icon) override
    {
        ++count;
        return HeadlessPrompter::ask(text, buttons, icon);
    }
    int count = 0;
};

class QuietStatus : public tsl::StatusSink {
public:
    void setStatus(const std::string&) override {}
};

int usage()
{
    std::fprintf(stderr, "usage: tessellate-make-demo-level --config QMP.ini --program-folder DIR OUT.qmp "
                         "[--preview IMAGE.bmp]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace tsl;
    std::string config, folder, out, preview;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--config" || arg == "--program-folder" || arg == "--preview") && i + 1 < argc)
            (arg == "--config" ? config : arg == "--preview" ? preview : folder) = argv[++i];
        else if (out.empty() && !arg.starts_with("--"))
            out = arg;
        else
            return usage();
    }
    if (config.empty() || folder.empty() || out.empty())
        return usage();
    if (folder.back() != '/')
        folder += '/';

    CountingPrompter prompter;
    QuietStatus status;
    PrivateProfile profile;
    try {
        profile = PrivateProfile::fromFile(config);
    } catch (const FileError& e) {
        std::fprintf(stderr, "Cannot read %s: %s\n", config.c_str(), fileErrorReason(e.cause()));
        return 1;
    }
    EventDefinitionTable events;
    events.load(profile, prompter);

    LevelDocument doc(prompter, status);
    doc.newLevel();
    if (!loadTileset(doc.tileset, folder, content::DemoTilesetFile, prompter))
        return 1;
    const std::string missing = content::buildDemoLevel(doc, events, profile);
    if (!missing.empty()) {
        std::fprintf(stderr, "%s does not define what the demo level uses:\n%s", config.c_str(), missing.c_str());
        return 1;
    }
    for (int index = 0; index < LayerCount; ++index)
        for (TileWord word : doc.layer(index).tiles())
            if (!isAnimated(word) && tileIndex(word) >= doc.tileset.tileCount) {
                std::fprintf(stderr, "Layer %d uses tile %u; %s has %u tiles\n", index + 1, tileIndex(word),
                             content::DemoTilesetFile, doc.tileset.tileCount);
                return 1;
            }

    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(out).parent_path(), ignored);
    if (!doc.saveLevel(out) || prompter.count != 0)
        return 1;

    if (!preview.empty()) {
        // Four screens across the level, stacked, at the height the camera
        // rests when the player stands on the meadow.
        imagewrite::Picture strip;
        for (int screen = 0; screen < 4; ++screen) {
            const imagewrite::Picture shot = content::renderLevelPreview(doc, screen * 640, 160, 640, 480);
            if (screen == 0)
                strip = shot;
            else
                strip.pixels.insert(strip.pixels.end(), shot.pixels.begin(), shot.pixels.end());
            strip.height = (screen + 1) * 480;
        }
        if (!imagewrite::writeBytes(preview, imagewrite::encodeBmp(strip))) {
            std::fprintf(stderr, "Cannot write %s\n", preview.c_str());
            return 1;
        }
    }
    return 0;
}
