#pragma once
// The single-document behaviours around the one level: asking to save a
// modified level before it is replaced or the program closes, Save asking for
// a name when the level has none, Save As, the four most recently used files
// and the window title with the modified mark.
#include "app/FrameDocument.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tsl {

class Prompter;
class SettingsStore;

// File names chosen by the user; nothing when cancelled.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    virtual std::optional<std::string> chooseLevelToOpen() = 0;
    virtual std::optional<std::string> chooseLevelToSave(const std::string& suggestedName) = 0;
};

// The four most recently used level files, newest first, kept in the
// settings store section "Recent File List" ("File1" .. "File4"). Paths are
// kept absolute and canonical, so one file has one entry however it was named.
class RecentFileList {
public:
    static constexpr int kSize = 4;
    explicit RecentFileList(SettingsStore& store);
    const std::vector<std::string>& files() const { return files_; }
    void add(const std::string& path);
    void remove(const std::string& path);
    void load();
    void save() const;

private:
    SettingsStore& store_;
    std::vector<std::string> files_;
};

class DocumentSession {
public:
    static constexpr const char* kFrameTitle = "Fennick";
    static constexpr const char* kFileFilter = "Bounder 2 Levels (*.qmp)";

    DocumentSession(FrameDocument& document, Prompter& prompter, FileChooser& chooser, RecentFileList& recent);

    // "Save changes to %1?" with Yes, No and Cancel when the level is modified.
    // Returns false when the user cancelled (the caller then keeps everything),
    // or when Yes led to a save that was cancelled or failed.
    bool saveModified();

    bool fileNew();
    bool fileOpen();                          // asks for a file
    // A dropped, recent or command-line file. Taken by value: a recent entry
    // passed in must survive the list being reordered while the file opens.
    bool openFile(std::string path);
    bool fileSave();                          // asks for a name when the level has none
    bool fileSaveAs();
    // The user wants to close the program: true when it may close. Never
    // while a save is running (the window keeps drawing then, and a close
    // request from the window manager still arrives).
    bool canClose() { return !saving_ && saveModified(); }
    bool isSaving() const { return saving_; }

    // "Fennick - <title>", with "[*]" where the modified mark goes.
    std::string windowTitle() const;

    // Where Save As starts for a level that was never saved: the folder of
    // the level opened or saved last, or the user's home folder; never the
    // program folder, the editor's current folder.
    std::string folderForNewLevel() const;

    // Called after anything that may have changed the title or the list.
    std::function<void()> changed;
    // Called after New or an open (also one that failed and left an empty
    // level): another level is shown, before `changed`.
    std::function<void()> levelReplaced;
    // Called just before the level is written (the frame hands over what it
    // keeps in the file).
    std::function<void()> beforeSave;

private:
    bool saveAs(const std::string& path);
    void notify();
    void notifyReplaced();

    FrameDocument& document_;
    Prompter& prompter_;
    bool saving_ = false;
    FileChooser& chooser_;
    RecentFileList& recent_;
};

} // namespace tsl
