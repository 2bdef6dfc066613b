#pragma once
// The single top-level window: the pane grid with the four views, the status
// bar, the menus and keys, the commands the frame serves itself (files, Save
// to BB1 File, the level password, help, zoom, overlay, layers), the window
// layout kept in the settings, and dropped level files.
#include "app/CommandRules.h"
#include "app/DocumentSession.h"
#include "level/DocumentListener.h"
#include "drawing/ScrollModel.h"
#include "views/HoverTracker.h"
#include "views/ViewCommandSink.h"

#include <QMainWindow>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace tsl {

class AnimTilesView;
class PaneSplitter;
class LayerView;
class ParallaxView;
class TilesView;
class Clock;
class FrameStatusBar;
class HelpLauncher;
class MainMenus;
class PasswordDialogs;
class Prompter;
class SettingsStore;

// Starts another program without waiting: program, arguments, working folder.
using ProgramStarter = std::function<void(const std::string&, const std::vector<std::string>&, const std::string&)>;

struct FrameServices {
    Prompter& prompter;
    SettingsStore& settings;
    HelpLauncher& help;
    const Clock& clock;
    std::string programFolder;
    FileChooser* fileChooser = nullptr;        // default: the file dialogs
    PasswordDialogs* passwordDialogs = nullptr; // default: the Qt dialogs 258 and 261
    ProgramStarter startProgram;                // default: a detached process
};

class MainWindow : public QMainWindow, public ViewCommandSink, public DocumentListener {
    Q_OBJECT
public:
    static constexpr const char* kLayoutSection = "Layout";
    static constexpr int kLeftColumn = 0;
    static constexpr int kRightColumn = 1;

    MainWindow(FrameServices services, FrameDocument& document, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Runs a command as its menu item or key would.
    void onCommand(int id);
    // Commands served outside the frame (dialogs, the level document); until
    // one is registered its menu item is disabled.
    void setCommandHandler(int id, std::function<void()> handler);
    void updateCommandStates();
    CommandUpdate commandState(int id) const;

    FrameStatusBar& status() { return *status_; }
    void setStatus(const std::string& text);
    void setCellText(int x, int y);
    // Pane 1: the name of tile type `type`, or nothing outside 0..127.
    void setTileTypeUnderPointer(int type);
    // Pane 2: the description of the event word; all bits set for none.
    void setEventUnderPointer(std::uint32_t word);
    std::function<std::string(int)> tileTypeName;           // from the [Tiles] names
    std::function<std::string(std::uint32_t)> describeEvent; // from the event definitions

    int currentLayer() const { return currentLayer_; }
    void setCurrentLayer(int index);
    // DocumentListener: the document was emptied or read (the current layer
    // comes from the document), cells changed, the level brought a position.
    void refreshAllViews() override;
    void scrollLayerViewTo(std::uint32_t x, std::uint32_t y) override;
    void repaintLayerCells(int layer, const CellRect& cells) override;
    // Another level is shown (New, Open, the command line, a recovery): its
    // layers start afresh and the status bar says "Ready", whatever progress
    // texts the reading left.
    void levelShown();

    DocumentSession& session() { return *session_; }
    RecentFileList& recentFiles() { return *recent_; }
    void updateTitle();

    PaneSplitter& splitter() { return *splitter_; }
    LayerView& layerView() { return *layerView_; }
    TilesView& tilesView() { return *tilesView_; }
    AnimTilesView& animTilesView() { return *animTilesView_; }
    ParallaxView& parallaxView() { return *parallaxView_; }
    HoverTracker& hoverTracker() { return hover_; }
    MainMenus& menus() { return *menus_; }

    // The idle step of the views that glide; true while one still moves.
    bool runViewsAutoScroll();

    // Reads "WindowPos" and shows the window as it was left; the framework's
    // placement when nothing is stored.
    void showWithStoredPlacement();
    void writeLayout();

    // ViewCommandSink
    void viewCommand(int commandId) override { onCommand(commandId); }
    void showHelp(const std::string& topic) override;
    void popupMenu(ContextMenu menu, const QPoint& globalPos) override;
    void showPointerCell(int column, int row, int tileType, std::uint32_t eventWord) override;
    void tilesetChosen(int index, const std::string& text) override;
    void levelDataChanged() override;
    // Served by the application, which owns the tileset list.
    std::function<void(int, const std::string&)> onTilesetChosen;
    // After every refresh of all views (a new level, a level read, a tileset change).
    std::function<void()> onViewsRefreshed;
    // Refills the tileset drop-down (entries and the selected one).
    void setTilesetChoices(std::vector<std::string> entries, int selected);

    // Files dropped on the window: the first local file is opened as the level.
    bool openDroppedFiles(const QList<QUrl>& urls);

    // Rebuilds what depends on the system colours (the tile cache).
    std::function<void()> onSystemSettingsChanged;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    FrameCommandState commandStateSnapshot() const;
    CommandUpdate commandState(int id, const FrameCommandState& state) const;
    void saveToBb1();
    void about();
    void refreshLayerCaption();
    // After a dialog or message box closed: the window is active again and
    // its active view takes the keys.
    void restoreFocus();
    // Closes the caption drop-down lists of the four views.
    void closeDropDowns();
    void applyStartPosition();

    FrameServices services_;
    FrameDocument& document_;
    std::unique_ptr<FileChooser> ownChooser_;
    std::unique_ptr<PasswordDialogs> ownPasswordDialogs_;
    std::unique_ptr<RecentFileList> recent_;
    std::unique_ptr<DocumentSession> session_;
    HoverTracker hover_;
    FrameStatusBar* status_ = nullptr;
    PaneSplitter* splitter_ = nullptr;
    TilesView* tilesView_ = nullptr;
    AnimTilesView* animTilesView_ = nullptr;
    LayerView* layerView_ = nullptr;
    ParallaxView* parallaxView_ = nullptr;
    MainMenus* menus_ = nullptr;
    std::map<int, std::function<void()>> handlers_;
    int currentLayer_ = 3;
    std::uint32_t eventUnderPointer_ = 0xFFFFFFFFu;
    int tileTypeUnderPointer_ = -1;
    bool viewsCreated_ = false;
    // The layer view position a level brought, until the level is fully read
    // and the window laid out (the view's sizes before then are not the real ones).
    std::optional<ScrollModel::Point> startPosition_;
};

} // namespace tsl
