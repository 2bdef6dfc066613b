#pragma once
// The application object: start-up in its fixed order (display and
// configuration checks, folders, settings, the document, the frame and its
// views, the level named on the command line, the window placement), idle
// processing on a 16 ms timer, help, and the settings written at exit.
#include "app/IdleRules.h"
#include "app/StartupChecks.h"
#include "drawing/ParallaxCamera.h"
#include "events/SearchReplaceProfile.h"
#include "level/TileTypeNames.h"
#include "tileset/TilesetList.h"
#include "platform/StatusSink.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tsl {

class MainWindow;
class AutosaveDriver;
class RecoveryDialog;
class LevelDocument;
class Clock;
class DocumentAdapter;
class FileChooser;
class HelpLauncher;
class Prompter;
class QtPrompter;
class QtSettingsStore;
class SettingsStore;

// What start-up takes from its surroundings; tests replace any of it.
struct AppEnvironment {
    std::string programFolder;                  // with a trailing '/'; default: the executable's folder
    std::optional<ScreenInfo> screen;           // default: the primary screen
    Prompter* prompter = nullptr;               // default: message boxes
    SettingsStore* settings = nullptr;          // default: the user's QSettings
    std::optional<std::string> machineHtmlHelp; // default: the machine-wide "HTMLHelp" value
    const Clock* clock = nullptr;               // default: the system tick count
    FileChooser* fileChooser = nullptr;         // default: the file dialogs
    // The display dialog (235); default: shown modally.
    std::function<void(const ScreenInfo&)> displayDialog;
    // The read-only dialog (227): true when the file was made writable,
    // false for "Quit Now"; default: shown modally.
    std::function<bool(const std::string& configPath)> readOnlyDialog;
    // The start-up offer of recovery files; default: shown modally.
    std::function<void(RecoveryDialog&)> recoveryDialog;
    // Hands a help page to the desktop; false when nothing can show it
    // (the built-in help window shows it then). Default: the desktop's browser.
    std::function<bool(const std::string& path)> helpOpener;
    bool showWindow = true;                     // tests may keep it hidden
    bool startIdleTimer = true;
};

class EditorApplication : public QObject {
    Q_OBJECT
public:
    static constexpr int kIdleIntervalMs = 16;

    explicit EditorApplication(AppEnvironment environment = {});
    ~EditorApplication() override;

    // Runs start-up. Returns an exit code when the process is to end now,
    // nothing when the editor is up and the event loop should run. A relative
    // levelPath is taken from the folder current at the call (the user's).
    std::optional<int> initInstance(const std::optional<std::string>& levelPath);
    // One idle call; returns whether more idle calls are wanted.
    bool onIdle(int count);
    // What the idle timer does on each tick: one idle call, and the timer
    // stops when nothing needs another (the editor then sleeps in the event
    // loop until input or a window state change wakes it).
    void idleTick();
    bool idleTimerActive() const { return idleTimer_.isActive(); }
    // Writes the settings kept by the application.
    void exitInstance();
    void showHelp(const std::string& topic);

    const std::string& ConfigPath() const { return configPath_; }
    const std::string& programFolder() const { return programFolder_; }
    const std::string& tilesFolder() const { return tilesFolder_; }
    bool htmlHelp() const { return htmlHelp_; }
    int searchReplaceProfileCount() const { return searchProfiles_.count(); }

    MainWindow* frame() const { return frame_.get(); }
    LevelDocument* document() const { return document_.get(); }
    AutosaveDriver* autosave() const { return autosave_.get(); }

    // Finds the last idle decision, for tests.
    IdleRules::Decision lastIdleDecision() const { return lastDecision_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ScreenInfo currentScreen() const;
    void wakeIdle();
    void openCommandLineLevel(const std::string& path);
    void refillTilesetChoices();
    void startAutosave();
    void offerRecovery();

    // The document is made before the frame; its progress texts reach the
    // status bar once the frame exists.
    class ForwardingStatus : public StatusSink {
    public:
        void setStatus(const std::string& text) override
        {
            if (target)
                target->setStatus(text);
        }
        void setProgress(const std::string& text, double fraction) override
        {
            if (target)
                target->setProgress(text, fraction);
        }
        StatusSink* target = nullptr;
    };

    AppEnvironment env_;
    std::unique_ptr<QtPrompter> ownPrompter_;
    std::unique_ptr<QtSettingsStore> ownSettings_;
    std::unique_ptr<Clock> ownClock_;
    std::unique_ptr<HelpLauncher> help_;
    ForwardingStatus status_;
    std::unique_ptr<LevelDocument> document_;
    std::unique_ptr<DocumentAdapter> adapter_;
    std::unique_ptr<MainWindow> frame_;
    std::unique_ptr<AutosaveDriver> autosave_;
    QTimer idleTimer_;
    int idleCount_ = 0;
    IdleRules idleRules_;
    // Where the parallax preview looks; it outlives every level.
    ParallaxCamera parallaxCamera_;
    IdleRules::Decision lastDecision_ = IdleRules::Decision::Work;
    // Whether the last working idle call left something to do; the calls in
    // the background that only sleep go on while it is set.
    bool idleWorkLeft_ = true;

    // The status bar's names for the tile type and the event under the pointer.
    TileTypeNames tileTypeNames_;
    TilesetList tilesets_;

    std::string configPath_;
    std::string programFolder_;
    std::string tilesFolder_;
    bool htmlHelp_ = false;
    // Read at start-up, written back at exit.
    SearchReplaceProfiles searchProfiles_;
};

} // namespace tsl
