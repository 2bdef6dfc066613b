/*
 * Handles the one level's files: RecentFileList mirrors its list into the settings store after
 * every change, and DocumentSession runs New, Open, Save and Save As through the FrameDocument, a
 * Prompter and a FileChooser. Each action that replaces the level calls saveModified first, and
 * each successful read or write feeds the recent list. Listeners hear through optional callbacks,
 * levelReplaced before changed.
 */
#include "app/DocumentSession.h"

#include "platform/Files.h"
#include "platform/PathNames.h"
#include "platform/Prompter.h"
#include "platform/SettingsStore.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace tsl {

namespace {
const char* const kRecentSection = "Recent File List";

// Keys count from one: index 0 gives "File1", index 3 gives "File4".
std::string recentKey(int index)
{
    return "File" + std::to_string(index + 1);
}
} // namespace

RecentFileList::RecentFileList(SettingsStore& store) : store_(store) {}

void RecentFileList::load()
{
    files_.clear();
    for (int i = 0; i < kSize; ++i) {
        // Lists written before paths were kept canonical may name one file twice.
        const std::string path = canonicalPath(store_.readString(kRecentSection, recentKey(i), ""));
        if (!path.empty() && std::find(files_.begin(), files_.end(), path) == files_.end())
            files_.push_back(path);
    }
}

void RecentFileList::save() const
{
    for (int i = 0; i < kSize; ++i)
        store_.writeString(kRecentSection, recentKey(i), i < int(files_.size()) ? files_[i] : std::string());
}

void RecentFileList::add(const std::string& path)
{
    const std::string canonical = canonicalPath(path); // before `path` could change under us
    // Removing first moves an existing entry to the front instead of duplicating it; remove also
    // saves, so the store is written twice.
    remove(canonical);
    files_.insert(files_.begin(), canonical);
    if (int(files_.size()) > kSize)
        files_.resize(kSize);
    save();
}

void RecentFileList::remove(const std::string& path)
{
    const std::string canonical = canonicalPath(path);
    files_.erase(std::remove(files_.begin(), files_.end(), canonical), files_.end());
    save();
}

DocumentSession::DocumentSession(FrameDocument& document, Prompter& prompter, FileChooser& chooser,
                                 RecentFileList& recent)
    : document_(document), prompter_(prompter), chooser_(chooser), recent_(recent)
{
}

void DocumentSession::notify()
{
    if (changed)
        changed();
}

void DocumentSession::notifyReplaced()
{
    if (levelReplaced)
        levelReplaced();
}

// Yes hands the result to fileSave, which may still ask for a name.
bool DocumentSession::saveModified()
{
    if (!document_.isModified())
        return true;
    const std::string name = document_.pathName().empty() ? document_.title() : document_.pathName();
    const PromptAnswer answer =
        prompter_.ask("Save changes to " + name + "?\n", PromptButtons::YesNoCancel, PromptIcon::Warning);
    if (answer == PromptAnswer::Cancel)
        return false;
    if (answer == PromptAnswer::No)
        return true;
    return fileSave();
}

bool DocumentSession::fileNew()
{
    if (!saveModified())
        return false;
    document_.newLevel();
    notifyReplaced();
    notify();
    return true;
}

bool DocumentSession::fileOpen()
{
    // Ask before choosing, so a cancelled question does not lead to a file dialog.
    if (!saveModified())
        return false;
    const std::optional<std::string> path = chooser_.chooseLevelToOpen();
    if (!path)
        return false;
    const bool read = document_.openLevel(*path);
    // Only a successful read enters the recent list; a failure leaves the list as it was.
    if (read)
        recent_.add(*path);
    notifyReplaced();
    notify();
    return read;
}

bool DocumentSession::openFile(std::string path)
{
    if (!saveModified())
        return false;
    // A failed open drops the path from the recent list only when the file no longer exists, so a
    // present but unreadable file keeps its entry.
    const bool read = document_.openLevel(path);
    if (read)
        recent_.add(path);
    else if (!fileExists(path))
        recent_.remove(path); // a recent entry whose file has gone
    notifyReplaced();
    notify();
    return read;
}

bool DocumentSession::fileSave()
{
    if (document_.pathName().empty())
        return fileSaveAs();
    return saveAs(document_.pathName());
}

bool DocumentSession::fileSaveAs()
{
    std::string suggested = document_.pathName();
    if (suggested.empty())
        suggested = folderForNewLevel() + document_.title() + ".qmp";
    const std::optional<std::string> path = chooser_.chooseLevelToSave(suggested);
    if (!path)
        return false;
    std::string name = *path;
    // Any case of .qmp is kept as is: "map.QMP" stays, "map" becomes "map.qmp", and a name under
    // four characters is compared whole and always gains the extension.
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".qmp") != 0) {
        std::string lower = name.size() >= 4 ? name.substr(name.size() - 4) : name;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (lower != ".qmp")
            name += ".qmp";
    }
    return saveAs(name);
}

bool DocumentSession::saveAs(const std::string& path)
{
    if (beforeSave)
        beforeSave();
    bool saved = false;
    {
        // A scope guard sets saving_ and clears it on leaving the block, also when saveLevel
        // throws, so canClose refuses only during the write itself.
        struct SavingMark {
            bool& saving;
            explicit SavingMark(bool& flag) : saving(flag) { saving = true; }
            ~SavingMark() { saving = false; }
        } mark(saving_);
        saved = document_.saveLevel(path);
    }
    if (saved)
        recent_.add(path);
    notify();
    return saved;
}

std::string DocumentSession::folderForNewLevel() const
{
    auto isFolder = [](const std::string& path) {
        std::error_code error;
        return !path.empty() && std::filesystem::is_directory(path, error);
    };
    if (!recent_.files().empty()) {
        const std::string& newest = recent_.files().front();
        // Keeps up to the last '/': "/a/b/x.qmp" yields "/a/b/"; with no '/', npos+1 wraps to 0
        // and the empty folder is rejected.
        const std::string folder = newest.substr(0, newest.rfind('/') + 1);
        if (isFolder(folder))
            return folder;
    }
    const char* home = std::getenv("HOME");
    // HOME counts only when absolute and an existing directory; a trailing '/' is added when
    // missing.
    if (home && home[0] == '/' && isFolder(home)) {
        std::string folder = home;
        return folder.back() == '/' ? folder : folder + '/';
    }
    return "/";
}

std::string DocumentSession::windowTitle() const
{
    const std::string missing = document_.missingTileset();
    // The missing-tileset note goes before "[*]", where Qt puts the modified mark.
    return std::string(kFrameTitle) + " - " + document_.title()
           + (missing.empty() ? std::string() : " (tileset " + missing + " is missing)") + "[*]";
}

} // namespace tsl
