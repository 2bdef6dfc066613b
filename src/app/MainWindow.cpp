/*
 * Builds and runs the editor's single main window. The constructor fills in default services,
 * creates the recent-file list and the document session, places the four canvas views in the pane
 * splitter, builds the menus and installs the window as an application-wide event filter. Menu
 * items, keys and view requests all arrive in onCommand, which serves the frame's own commands and
 * passes the rest to handlers registered with setCommandHandler. After each command,
 * updateCommandStates recomputes every action from one snapshot. The document reaches the window
 * through the DocumentListener overrides and the session callbacks. Window placement and the two
 * upper pane heights are kept in the "Layout" settings section.
 */
#include "app/MainWindow.h"

#include "app/AboutDialog.h"
#include "commands/CommandIds.h"
#include "app/FrameStatusBar.h"
#include "app/HelpLauncher.h"
#include "app/MainMenus.h"
#include "app/PasswordDialogsQt.h"
#include "app/QtFileChooser.h"
#include "app/QtText.h"
#include "app/WindowPlacement.h"
#include "level/LevelDocument.h"
#include "platform/SettingsStore.h"
#include "views/AnimTilesView.h"
#include "views/PaneSplitter.h"
#include "views/LayerView.h"
#include "views/InputMessageTime.h"
#include "views/ParallaxView.h"
#include "views/TilesView.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QUrl>

namespace tsl {

namespace {

// The default ProgramStarter converts the strings to Qt and launches the program with the given
// working folder. Each argument goes to QProcess as its own list entry.
void startDetached(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder)
{
    QStringList list;
    for (const std::string& a : arguments)
        list << toQt(a);
    // Not waited for, and not checked: the converter is not part of the editor.
    QProcess::startDetached(toQt(program), list, toQt(folder));
}

// Returns an empty optional when the key is missing or stored empty, so the splitter can tell
// "nothing stored" apart from a stored 0. Otherwise the same key is read again as an integer, with
// default 0.
std::optional<int> storedHeight(const SettingsStore& settings, const char* key)
{
    const std::string value = settings.readString(MainWindow::kLayoutSection, key, "");
    if (value.empty())
        return std::nullopt;
    return settings.readInt(MainWindow::kLayoutSection, key, 0);
}

} // namespace

MainWindow::MainWindow(FrameServices services, FrameDocument& document, QWidget* parent)
    : QMainWindow(parent), services_(std::move(services)), document_(document)
{
    // Missing services get defaults owned by the window. After these checks, fileChooser and
    // passwordDialogs point to usable objects, and the session and the password command
    // dereference them directly.
    if (!services_.fileChooser) {
        ownChooser_ = std::make_unique<QtFileChooser>(this);
        services_.fileChooser = ownChooser_.get();
    }
    if (!services_.passwordDialogs) {
        ownPasswordDialogs_ = std::make_unique<QtPasswordDialogs>(this);
        services_.passwordDialogs = ownPasswordDialogs_.get();
    }
    if (!services_.startProgram)
        services_.startProgram = startDetached;

    // The list must exist before the session, which receives it by reference. It is loaded here,
    // before the menus read files() further down.
    recent_ = std::make_unique<RecentFileList>(services_.settings);
    recent_->load();
    session_ = std::make_unique<DocumentSession>(document_, services_.prompter, *services_.fileChooser, *recent_);
    // These callbacks use status_ and menus_, which are only created further down. The session
    // must therefore not report a change before the constructor has built the menus.
    session_->levelReplaced = [this] { levelShown(); };
    session_->changed = [this] {
        status_->setStatus(""); // progress texts of the read or save end with it
        updateTitle();
        menus_->setRecentFiles(recent_->files());
        updateCommandStates();
    };

    // Copies the view state into the document just before writing, so the file records the current
    // layer and the layer view's position. A pending start position is saved in preference to the
    // scroll position, because the view's own position is not the real one until that start
    // position has been applied.
    session_->beforeSave = [this] {
        document_.setCurrentLayer(currentLayer_);
        const ScrollModel::Point pos = startPosition_.value_or(layerView_->scroll().position());
        document_.setLayerViewPosition(pos.x, pos.y);
    };

    status_ = new FrameStatusBar(this);
    setStatusBar(status_);

    splitter_ = new PaneSplitter(this);
    // Each column's stored height may be absent. In that case the splitter gets an empty optional
    // for it instead of a number.
    splitter_->setStoredUpperHeights(storedHeight(services_.settings, "TopLeftPaneH"),
                                storedHeight(services_.settings, "TopRightPaneH"));
    tilesView_ = new TilesView(this);
    animTilesView_ = new AnimTilesView(this);
    layerView_ = new LayerView(this);
    parallaxView_ = new ParallaxView(this, services_.prompter);
    parallaxView_->setLayerView(layerView_);
    splitter_->setPane(0, kLeftColumn, tilesView_);
    splitter_->setPane(1, kLeftColumn, animTilesView_);
    splitter_->setPane(0, kRightColumn, layerView_);
    splitter_->setPane(1, kRightColumn, parallaxView_);
    // All four views share one hover tracker, the status bar and the clock. Each view finishes its
    // caption only after being attached.
    for (CanvasView* view : std::initializer_list<CanvasView*>{tilesView_, animTilesView_, layerView_, parallaxView_}) {
        view->attach(&hover_, status_, &services_.clock);
        view->finishCaption();
    }
    setCentralWidget(splitter_);
    // The window cannot be made so small that a pane loses its last row of
    // cells or the right column its caption buttons (800 x 600 screens fit).
    const int rightCaptions = std::max(layerView_->captionStrip().totalWidth(), parallaxView_->captionStrip().totalWidth());
    // Example: caption strips of 300 and 320 pixels give a minimum width computed from 320 plus
    // one border on each side.
    splitter_->setMinimumSize(PaneGrid::minimumWidth(rightCaptions + 2 * ViewFrame::kBorder), PaneGrid::kMinimumHeight);
    // closeDropDowns checks this flag, so it does nothing while the view pointers may still be
    // null.
    viewsCreated_ = true;

    menus_ = new MainMenus(this, menuBar(), [this](int id) { onCommand(id); });
    // Any menu about to open first gets fresh enabled and checked states.
    connect(menus_, &MainMenus::aboutToShowMenu, this, &MainWindow::updateCommandStates);
    menus_->setRecentFiles(recent_->files());

    // Pointer messages from before a level was read are not applied to it.
    watchInputMessageTimes();
    // Only a level that already exists at this point is given the clock here.
    if (LevelDocument* level = document_.levelDocument())
        level->setMessageClock(&lastInputMessageTime);

    setAcceptDrops(true);
    // This is the starting size. showWithStoredPlacement replaces it when a placement is stored.
    resize(1024, 768);
    // Runs last, once the views, the menus and the session all exist, because it touches each of
    // them.
    refreshAllViews();
    // Application-wide, so the Show and Hide of every dialog and message box pass through
    // eventFilter, whichever widget owns them.
    qApp->installEventFilter(this);
}

MainWindow::~MainWindow() = default;

// ---------------------------------------------------------------------------
// Status bar

void MainWindow::setStatus(const std::string& text)
{
    status_->setStatus(text);
}

void MainWindow::setCellText(int x, int y)
{
    status_->setCellText(x, y);
}

void MainWindow::setTileTypeUnderPointer(int type)
{
    // Rewrites the status pane only when the type actually changes. Example: type 200 is not in
    // 0..127, so the pane is cleared even when tileTypeName is set.
    if (type == tileTypeUnderPointer_)
        return;
    tileTypeUnderPointer_ = type;
    const bool known = type >= 0 && type <= 127;
    status_->setPaneText(1, known && tileTypeName ? tileTypeName(type) : std::string());
}

void MainWindow::setEventUnderPointer(std::uint32_t word)
{
    // 0xFFFFFFFF means no event, per the header, and it clears pane 2. The cached word skips
    // repeated updates while the pointer stays on the same event.
    if (word == eventUnderPointer_)
        return;
    eventUnderPointer_ = word;
    status_->setPaneText(2, word != 0xFFFFFFFFu && describeEvent ? describeEvent(word) : std::string());
}

// ---------------------------------------------------------------------------
// Commands

void MainWindow::setCommandHandler(int id, std::function<void()> handler)
{
    // Registering an id again replaces its handler. States are recomputed at once, so the menu
    // item becomes enabled without waiting for a menu to open.
    handlers_[id] = std::move(handler);
    updateCommandStates();
}

FrameCommandState MainWindow::commandStateSnapshot() const
{
    // One snapshot serves every action, so the document and views are queried once per update
    // rather than once per command. canRedo and the undo and redo names stay false and empty when
    // there is no level.
    FrameCommandState state;
    state.currentLayer = currentLayer_;
    state.canUndo = document_.canUndo();
    state.canRedo = document_.levelDocument() && document_.levelDocument()->canRedo();
    if (const LevelDocument* level = document_.levelDocument()) {
        state.undoName = level->undoName();
        state.redoName = level->redoName();
    }
    state.haveCurrentEvent = layerView_->currentEvent() != NoCellWord;
    state.showEvents = layerView_->showEvents();
    state.showMask = layerView_->showMask();
    state.tileSize = layerView_->tileSize();
    state.tilesOverlay = tilesView_->overlay();
    // Eight layers, indices 0..7, the same range that setCurrentLayer accepts.
    for (int i = 0; i < 8; ++i)
        state.layerNames[i] = document_.layerInfo(i).name;
    return state;
}

CommandUpdate MainWindow::commandState(int id) const
{
    return commandState(id, commandStateSnapshot());
}

CommandUpdate MainWindow::commandState(int id, const FrameCommandState& state) const
{
    // The shared rules decide first. External commands are then disabled while no handler is
    // registered. Example: LayerProperties with no handler stays greyed even if the rules enable
    // it.
    CommandUpdate update = updateCommand(id, state);
    // Commands whose work lives outside the frame are greyed until it is there.
    static const int kExternal[] = {cmd::EditUndo, cmd::EditRedo, cmd::LevelProperties, cmd::ReplaceEvents,
                                    cmd::ClearLayer, cmd::LayerProperties, cmd::TilesetOrganizer,
                                    cmd::SelectEvent};
    const bool external = std::find(std::begin(kExternal), std::end(kExternal), id) != std::end(kExternal) ||
                          cmd::layerOfProperties(id) != 0;
    if (external && handlers_.find(id) == handlers_.end())
        update.enabled = false;
    return update;
}

void MainWindow::updateCommandStates()
{
    const FrameCommandState state = commandStateSnapshot();
    for (const auto& [id, action] : menus_->actions()) {
        // The four recent-file items are skipped here; setRecentFiles sets their text and
        // visibility.
        if (id >= cmd::FileMru1 && id < cmd::FileMru1 + 4)
            continue;
        menus_->apply(id, commandState(id, state));
    }
}

void MainWindow::onCommand(int id)
{
    using namespace cmd;
    // A command may open a dialog: an open list would keep the mouse from it.
    closeDropDowns();
    // The result is a 1-based layer number, or 0 for any other id. Example: a result of 3 selects
    // layer index 2.
    if (const int n = layerOfSelect(id)) {
        setCurrentLayer(n - 1);
    } else if (id >= FileMru1 && id < FileMru1 + 4) {
        // Example: FileMru1 + 2 gives index 2, which is ignored when the list holds fewer than
        // three files.
        const std::size_t index = std::size_t(id - FileMru1);
        if (index < recent_->files().size()) {
            const std::string path = recent_->files()[index]; // a copy: opening reorders the list
            session_->openFile(path);
        }
    } else {
        switch (id) {
        case FileNew: session_->fileNew(); break;
        case FileOpen: session_->fileOpen(); break;
        case FileSave: session_->fileSave(); break;
        case FileSaveAs: session_->fileSaveAs(); break;
        case SaveToBb1: saveToBb1(); break;
        case AppExit: close(); break;
        case HelpContents:
        case HelpIndex: showHelp("Index"); break;
        case AppAbout: about(); break;
        case LevelPassword:
            // The result is not used; the title is refreshed whether the password changed or the
            // dialog was cancelled.
            runPasswordCommand(document_, *services_.passwordDialogs, services_.prompter);
            updateTitle();
            break;
        case ShowEvents: layerView_->setShowEvents(!layerView_->showEvents()); break;
        case ShowMask: layerView_->setShowMask(!layerView_->showMask()); break;
        // The four zoom commands set tile sizes of 4, 8, 16 and 32.
        case Zoom12: layerView_->setTileSize(4); break;
        case Zoom25: layerView_->setTileSize(8); break;
        case Zoom50: layerView_->setTileSize(16); break;
        case Zoom100: layerView_->setTileSize(32); break;
        case OverlayNone: tilesView_->setOverlay(0); break;
        case OverlayEvents: tilesView_->setOverlay(1); break;
        case OverlayType: tilesView_->setOverlay(2); break;
        case GrabEvent: layerView_->grabEvent(); break;
        case PasteEvent: layerView_->pasteEvent(); break;
        default: {
            const auto handler = handlers_.find(id);
            // A handler runs only when it is registered and its command is enabled. A key for a
            // greyed command therefore does nothing.
            if (handler != handlers_.end() && commandState(id).enabled)
                handler->second();
            break;
        }
        }
    }
    // Runs after every command, including cancelled and ignored ones, so the menus reflect
    // whatever changed.
    updateCommandStates();
}

void MainWindow::saveToBb1()
{
    if (!session_->fileSave())
        return; // cancelled in a check or failed: the converter does not start
    // The converter's path is programFolder followed directly by the program name, so
    // programFolder must end with a separator. The saved level's path is the only argument.
    services_.startProgram(services_.programFolder + "Imprt.exe", {document_.pathName()}, services_.programFolder);
}

void MainWindow::about()
{
    AboutDialog dialog(this);
    // Modal; returns when the dialog closes.
    dialog.exec();
}

void MainWindow::showHelp(const std::string& topic)
{
    services_.help.help(topic);
}

void MainWindow::showPointerCell(int column, int row, int tileType, std::uint32_t eventWord)
{
    setCellText(column, row);
    setTileTypeUnderPointer(tileType);
    setEventUnderPointer(eventWord);
}

void MainWindow::tilesetChosen(int index, const std::string& text)
{
    // Does nothing until the application sets the callback.
    if (onTilesetChosen)
        onTilesetChosen(index, text);
}

void MainWindow::levelDataChanged()
{
    animTilesView_->refresh();
    // The animated tiles view and the parallax view are told the level changed; the layer view is
    // only repainted.
    layerView_->update(); // animated cells show other frames
    parallaxView_->levelChanged();
    updateTitle();
    updateCommandStates();
}

void MainWindow::setTilesetChoices(std::vector<std::string> entries, int selected)
{
    tilesView_->setTilesets(std::move(entries), selected);
}

void MainWindow::popupMenu(ContextMenu menu, const QPoint& globalPos)
{
    // States are refreshed before the popup, so it opens with current enabled and checked marks.
    updateCommandStates();
    (menu == ContextMenu::Layers ? menus_->layersMenu() : menus_->tilesMenu())->popup(globalPos);
}

// ---------------------------------------------------------------------------
// Layers and views

void MainWindow::setCurrentLayer(int index)
{
    // Indices outside 0..7 are ignored. Example: 8 leaves the current layer unchanged.
    if (index < 0 || index > 7)
        return;
    currentLayer_ = index;
    document_.setCurrentLayer(index);
    refreshLayerCaption();
    updateCommandStates();
}

void MainWindow::refreshLayerCaption()
{
    const FrameDocument::LayerInfo info = document_.layerInfo(currentLayer_);
    layerView_->setLayer(currentLayer_, info.name, info.width, info.height, info.tileX, info.tileY);
}

void MainWindow::refreshAllViews()
{
    // The current layer comes from the document rather than from the window's previous value.
    currentLayer_ = document_.currentLayer();
    LevelDocument* level = document_.levelDocument();
    layerView_->setDocument(level);
    tilesView_->setDocument(level);
    animTilesView_->setDocument(level);
    parallaxView_->setDocument(level);
    // With no level the tiles view gets a tile count of 0.
    tilesView_->setTileCount(level ? int(level->tileset.tileCount) : 0);
    refreshLayerCaption();
    for (CanvasView* view : std::initializer_list<CanvasView*>{tilesView_, animTilesView_, layerView_, parallaxView_})
        view->refresh();
    updateTitle();
    updateCommandStates();
    // Comes after the views are refreshed, so a pending start position scrolls a view that has its
    // level's sizes.
    applyStartPosition();
    if (onViewsRefreshed)
        onViewsRefreshed();
}

void MainWindow::scrollLayerViewTo(std::uint32_t x, std::uint32_t y)
{
    // The reader brings the position before the level's layers are sized, and
    // before the first show the view does not have its real size either: the
    // position is applied again once both are known.
    layerView_->scrollTo(x, y);
    // Kept so beforeSave and applyStartPosition can use the position again once the sizes are
    // real.
    startPosition_ = ScrollModel::Point{std::int32_t(x), std::int32_t(y)};
}

void MainWindow::levelShown()
{
    // The new level's layers must not reuse scroll positions remembered for the previous one.
    layerView_->forgetLayerPositions();
    status_->setStatus("");
}

void MainWindow::applyStartPosition()
{
    // The position stays pending until the window is visible. It is reset after use, so it is
    // applied only once.
    if (!startPosition_ || !isVisible())
        return;
    layerView_->scrollTo(startPosition_->x, startPosition_->y);
    startPosition_.reset();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    applyStartPosition(); // the panes are laid out now
}

void MainWindow::repaintLayerCells(int layer, const CellRect& cells)
{
    // Cells are repainted only when the changed layer is the one shown. The parallax view is
    // always told, because it draws every layer.
    if (layer == currentLayer_)
        layerView_->repaintCells(cells);
    parallaxView_->levelChanged();
    // The modified mark and the undo and redo keys follow every change.
    updateTitle();
    updateCommandStates();
}

bool MainWindow::runViewsAutoScroll()
{
    bool busy = false;
    for (CanvasView* view : std::initializer_list<CanvasView*>{layerView_, tilesView_, animTilesView_})
        busy = view->runAutoScroll() || busy;
    return busy;
}

void MainWindow::updateTitle()
{
    setWindowTitle(toQt(session_->windowTitle()));
    // Qt shows the modified mark only where the title contains the [*] placeholder.
    setWindowModified(document_.isModified());
}

// ---------------------------------------------------------------------------
// Window layout

void MainWindow::showWithStoredPlacement()
{
    const std::optional<WindowPlacement> placement =
        WindowPlacement::parse(services_.settings.readString(kLayoutSection, "WindowPos", ""));
    if (!placement) {
        show();
        return;
    }
    if (placement->minimized) {
        showMinimized();
    } else if (placement->maximized) {
        showMaximized();
    } else {
        // The stored size is the outer rectangle; the decoration is known
        // only once the window is shown.
        move(placement->x, placement->y);
        // A size of at least 1 is forced, so a stored 0 or a negative size cannot be passed on.
        resize(std::max(placement->width, 1), std::max(placement->height, 1));
        showNormal();
        // Example: a stored outer size of 800 x 600 with a decoration of 16 x 39 resizes the
        // client area to 784 x 561.
        const QSize decoration = frameGeometry().size() - size();
        // A null size (both zero) means no decoration is known, so the first resize stands.
        if (!decoration.isNull())
            resize(std::max(placement->width - decoration.width(), 1),
                   std::max(placement->height - decoration.height(), 1));
    }
}

void MainWindow::writeLayout()
{
    WindowPlacement p;
    // The outer rectangle is stored, matching the subtraction that showWithStoredPlacement
    // performs when reading it back.
    const QRect outer = frameGeometry();
    p.x = outer.x();
    p.y = outer.y();
    p.width = outer.width();
    p.height = outer.height();
    p.minimized = isMinimized();
    p.maximized = isMaximized();
    services_.settings.writeString(kLayoutSection, "WindowPos", p.format());
    // The heights are written as decimal text, which storedHeight reads back as integers on the
    // next start.
    services_.settings.writeString(kLayoutSection, "TopLeftPaneH", std::to_string(splitter_->upperHeight(kLeftColumn)));
    services_.settings.writeString(kLayoutSection, "TopRightPaneH", std::to_string(splitter_->upperHeight(kRightColumn)));
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // canClose may ask to save. The layout is written only when the window really closes.
    if (!session_->canClose()) {
        event->ignore();
        return;
    }
    writeLayout();
    event->accept();
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ThemeChange) {
        // The callback rebuilds the colour-dependent data first, so the refreshed views draw with
        // it.
        if (onSystemSettingsChanged)
            onSystemSettingsChanged();
        refreshAllViews();
    }
}

// ---------------------------------------------------------------------------
// Focus after dialogs

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Without a window manager nobody gives the focus back when a dialog
    // closes, and the keys would go nowhere until a click. Looked at once the
    // dialog's own event loop has ended.
    // A dialog or message box, however it was opened, gets the mouse: an
    // open drop-down list holds it until closed.
    if (event->type() == QEvent::Show && watched != this) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Only top-level dialogs and modal windows count. Tooltips, menus and child widgets do not
        // close the lists.
        if (widget && widget->isWindow() && (qobject_cast<QDialog*>(widget) || widget->isModal()))
            closeDropDowns();
    }
    if (event->type() == QEvent::Hide && watched != this) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->isWindow() && (qobject_cast<QDialog*>(widget) || widget->isModal()))
            QTimer::singleShot(0, this, &MainWindow::restoreFocus);
    }
    // The filter never consumes an event; it only watches.
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeDropDowns()
{
    if (!viewsCreated_)
        return;
    for (CanvasView* view : std::initializer_list<CanvasView*>{tilesView_, animTilesView_, layerView_, parallaxView_})
        view->closeDropDown();
}

void MainWindow::restoreFocus()
{
    // Does nothing while another modal or popup is open. Example: a second message box shown right
    // after the first keeps its focus.
    if (!isVisible() || isMinimized() || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return;
    QWidget* active = QApplication::activeWindow();
    if (active && active != this)
        return; // another window of the editor has the keys
    activateWindow();
    // The view under the pointer gets the keys; the layer view is used when there is none.
    QWidget* view = hover_.activeView() ? static_cast<QWidget*>(hover_.activeView()) : layerView_;
    view->setFocus(Qt::ActiveWindowFocusReason);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Any drag carrying URLs is accepted here; whether a local file is among them is checked at
    // the drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    // The drop is accepted only if a file was actually opened.
    if (openDroppedFiles(event->mimeData()->urls()))
        event->acceptProposedAction();
}

bool MainWindow::openDroppedFiles(const QList<QUrl>& urls)
{
    // Non-local URLs are skipped. Example: a web link followed by a local file opens the local
    // file.
    for (const QUrl& url : urls) {
        if (url.isLocalFile()) {
            activateWindow();
            session_->openFile(fromQt(url.toLocalFile()));
            return true; // one document: the first file is opened
        }
    }
    return false;
}

} // namespace tsl
