/*
 * Builds the menu bar, the Layers and Tiles context menus, and one QAction per command id. Each
 * action belongs to the window and is added to it, so its shortcut works with no menu open, and
 * triggering it passes the id to onCommand. Actions are kept by id in actions_, so one action can
 * appear in several menus and shows the same enabled, checked and text state in all of them.
 * Actions shared between menus are created first and then placed through action(id).
 */
#include "app/MainMenus.h"

#include "commands/CommandIds.h"
#include "app/CommandRules.h"
#include "app/QtText.h"
#include "platform/Files.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace tsl {

MainMenus::MainMenus(QWidget* window, QMenuBar* menuBar, std::function<void(int)> onCommand)
    : QObject(window), window_(window), onCommand_(std::move(onCommand))
{
    using namespace cmd;
    // Texts that carry their key after a tab show it as written; the others
    // get the key from the shortcut.
    fileMenu_ = menuBar->addMenu(QStringLiteral("&File"));
    fileMenu_->addAction(add(FileNew, QStringLiteral("&New\tCtrl+N"), QKeySequence(QStringLiteral("Ctrl+N"))));
    fileMenu_->addAction(add(FileOpen, QStringLiteral("&Open...\tCtrl+O"), QKeySequence(QStringLiteral("Ctrl+O"))));
    fileMenu_->addAction(add(FileSave, QStringLiteral("&Save\tCtrl+S"), QKeySequence(QStringLiteral("Ctrl+S"))));
    fileMenu_->addAction(add(FileSaveAs, QStringLiteral("Save &As...")));
    fileMenu_->addAction(add(SaveToBb1, QStringLiteral("Save to &BB1 File\tCtrl+R"), QKeySequence(QStringLiteral("Ctrl+R"))));
    recentSeparator_ = fileMenu_->addSeparator();
    // Four recent-file slots, FileMru1 to FileMru1 + 3, stay hidden and untitled until
    // setRecentFiles fills them. This relies on those ids being consecutive.
    for (int i = 0; i < 4; ++i) {
        QAction* recent = add(FileMru1 + i, QString());
        recent->setVisible(false);
        fileMenu_->addAction(recent);
    }
    fileMenu_->addSeparator();
    fileMenu_->addAction(add(AppExit, QStringLiteral("E&xit")));

    QMenu* edit = menuBar->addMenu(QStringLiteral("&Edit"));
    // The text shows "Ctrl + Z" exactly as written, while the real shortcut is Ctrl+Z.
    edit->addAction(add(EditUndo, QStringLiteral("&Undo\tCtrl + Z"), QKeySequence(QStringLiteral("Ctrl+Z"))));
    QAction* redo = add(EditRedo, QStringLiteral("&Redo\tCtrl + Y"), QKeySequence(QStringLiteral("Ctrl+Y")));
    // setShortcuts replaces the single key that add set, so Ctrl+Y and Ctrl+Shift+Z both redo.
    redo->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))});
    edit->addAction(redo);
    edit->addSeparator();
    edit->addAction(add(AutosaveInterval, QStringLiteral("&Autosave Every...")));

    // One action per layer command; texts come from the layer names later.
    for (int n = 1; n <= 8; ++n) {
        // These are registered here without being placed in a menu. Keys 1 to 8 select a layer and
        // Ctrl+1 to Ctrl+8 open that layer's properties. They are checkable so apply can mark the
        // current layer.
        add(selectLayer(n), QString::number(n), QKeySequence(QString::number(n)), true);
        add(layerPropertiesOf(n), QString::number(n), QKeySequence(QStringLiteral("Ctrl+%1").arg(n)), true);
    }
    add(ShowEvents, QStringLiteral("Show &Events"), QKeySequence(QStringLiteral("Ctrl+V")), true);
    add(ShowMask, QStringLiteral("Show &Mask"), QKeySequence(QStringLiteral("Ctrl+M")), true);
    // Zoom and overlay entries are checkable so apply can tick the current choice.
    add(Zoom12, QStringLiteral("12,5%"), {}, true);
    add(Zoom25, QStringLiteral("25%"), {}, true);
    add(Zoom50, QStringLiteral("&50%"), {}, true);
    add(Zoom100, QStringLiteral("&100%"), {}, true);
    add(ClearLayer, QStringLiteral("&Clear..."));
    add(ReplaceEvents, QStringLiteral("&Replace Events..."));
    add(OverlayNone, QStringLiteral("&None"), {}, true);
    add(OverlayEvents, QStringLiteral("&Events"), {}, true);
    add(OverlayType, QStringLiteral("Show &type"), {}, true);
    add(SelectEvent, QStringLiteral("Select Event"));
    add(GrabEvent, QStringLiteral("Grab Event"));
    add(PasteEvent, QStringLiteral("Paste Event"));
    add(TilesSetEvent, QStringLiteral("Set Event"));
    add(TilesGrabEvent, QStringLiteral("Grab Event"));
    add(TilesPutEvent, QStringLiteral("Put Event"));

    // These helpers put the same zoom and layer actions into both the menu bar and the Layers
    // context menu.
    auto addZoom = [this](QMenu* zoom) {
        for (int id : {Zoom12, Zoom25, Zoom50, Zoom100})
            zoom->addAction(action(id));
    };
    auto addSelectLayers = [this](QMenu* menu) {
        for (int n = 1; n <= 8; ++n)
            menu->addAction(action(selectLayer(n)));
    };

    QMenu* layer = menuBar->addMenu(QStringLiteral("&Layer"));
    addSelectLayers(newMenu(layer, QStringLiteral("&Select layer")));
    QMenu* properties = newMenu(layer, QStringLiteral("Layer &properties"));
    for (int n = 1; n <= 8; ++n)
        properties->addAction(action(layerPropertiesOf(n)));
    layer->addAction(add(LayerProperties, QStringLiteral("Properties of the current &layer...")));
    layer->addSeparator();
    layer->addAction(action(ClearLayer));
    layer->addAction(action(ReplaceEvents));
    layer->addSeparator();
    layer->addAction(add(LevelProperties, QStringLiteral("&Level properties...")));
    // The password command has no place in the original menus; without one a
    // user could never set a password, so it is offered here.
    layer->addAction(add(LevelPassword, QStringLiteral("Level &password...")));

    QMenu* view = menuBar->addMenu(QStringLiteral("&View"));
    view->addAction(action(ShowEvents));
    view->addAction(action(ShowMask));
    addZoom(newMenu(view, QStringLiteral("&Zoom")));
    view->addSeparator();
    QMenu* overlay = newMenu(view, QStringLiteral("Tiles &overlay"));
    for (int id : {OverlayNone, OverlayEvents, OverlayType})
        overlay->addAction(action(id));
    view->addSeparator();
    view->addAction(add(TilesetOrganizer, QStringLiteral("&Tile Set Manager..."), QKeySequence(QStringLiteral("Ctrl+T"))));

    QMenu* help = menuBar->addMenu(QStringLiteral("&Help"));
    help->addAction(add(HelpContents, QStringLiteral("&Contents")));
    help->addSeparator();
    help->addAction(add(AppAbout, QStringLiteral("&About FNICK...")));
    // F1 has no menu item. Because add also puts the action on the window, the key still works.
    add(HelpIndex, QStringLiteral("Help"), QKeySequence(Qt::Key_F1)); // a key only

    // The context menus are parented to the window rather than to the menu bar.
    layersMenu_ = new QMenu(QStringLiteral("Layers"), window);
    addSelectLayers(newMenu(layersMenu_, QStringLiteral("&Select layer")));
    layersMenu_->addAction(action(ShowEvents));
    layersMenu_->addAction(action(ShowMask));
    addZoom(newMenu(layersMenu_, QStringLiteral("&Zoom")));
    layersMenu_->addSeparator();
    for (int id : {SelectEvent, GrabEvent, PasteEvent})
        layersMenu_->addAction(action(id));
    layersMenu_->addSeparator();
    layersMenu_->addAction(action(ClearLayer));
    layersMenu_->addAction(action(ReplaceEvents));

    tilesMenu_ = new QMenu(QStringLiteral("Tiles"), window);
    for (int id : {TilesSetEvent, TilesGrabEvent, TilesPutEvent})
        tilesMenu_->addAction(action(id));
    tilesMenu_->addSeparator();
    QMenu* tilesOverlay = newMenu(tilesMenu_, QStringLiteral("Overlay"));
    // The Tiles overlay offers only None and Events, not Show type.
    tilesOverlay->addAction(action(OverlayNone));
    tilesOverlay->addAction(action(OverlayEvents));

    for (QMenu* menu : window->findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToShow, this, &MainMenus::aboutToShowMenu);
    for (QMenu* menu : menuBar->findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToShow, this, &MainMenus::aboutToShowMenu);
}

QMenu* MainMenus::newMenu(QMenu* parent, const QString& title)
{
    QMenu* menu = parent->addMenu(title);
    connect(menu, &QMenu::aboutToShow, this, &MainMenus::aboutToShowMenu);
    return menu;
}

QAction* MainMenus::add(int id, const QString& text, const QKeySequence& key, bool checkable)
{
    // The window owns the action, and its data holds the command id.
    auto* a = new QAction(text, window_);
    a->setData(id);
    a->setCheckable(checkable);
    if (!key.isEmpty()) {
        a->setShortcut(key);
        // With WindowShortcut the key fires while this window is active, not in other top-level
        // windows.
        a->setShortcutContext(Qt::WindowShortcut);
    }
    window_->addAction(a); // keys work without the menu open
    // The lambda captures id by value. An empty onCommand_ makes triggering do nothing.
    connect(a, &QAction::triggered, this, [this, id] {
        if (onCommand_)
            onCommand_(id);
    });
    // Adding the same id again replaces the map entry, so action(id) returns the latest action.
    actions_[id] = a;
    return a;
}

QAction* MainMenus::action(int id) const
{
    const auto it = actions_.find(id);
    // Returns nullptr for an id that was never added, and apply then does nothing.
    return it == actions_.end() ? nullptr : it->second;
}

void MainMenus::apply(int id, const CommandUpdate& update)
{
    QAction* a = action(id);
    if (!a)
        return;
    a->setEnabled(update.enabled);
    // The checked state is applied only to checkable actions. The text is replaced only when the
    // update carries one.
    if (a->isCheckable())
        a->setChecked(update.checked);
    if (update.text)
        a->setText(toQt(*update.text));
}

void MainMenus::setRecentFiles(const std::vector<std::string>& paths)
{
    for (int i = 0; i < 4; ++i) {
        QAction* a = action(cmd::FileMru1 + i);
        // For example, two paths show slots 1 and 2 and hide 3 and 4. A fifth path and any beyond
        // it are ignored.
        const bool shown = i < int(paths.size());
        a->setVisible(shown);
        // The label is fileNameOf(path) with each '&' doubled so it is not read as a mnemonic,
        // after an &1 to &4 accelerator: "a&b.lvl" in slot 2 shows as "&2 a&&b.lvl".
        if (shown)
            a->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(toQt(fileNameOf(paths[i])).replace('&', "&&")));
    }
}

} // namespace tsl
