#pragma once
// The main menu (menu 128), the "Layers" and "Tiles" context menus and the
// keys, as one QAction per command id shared by every menu that shows it.
#include <QKeySequence>
#include <QObject>

#include <string>
#include <vector>

#include <functional>
#include <map>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace tsl {

struct CommandUpdate;

class MainMenus : public QObject {
    Q_OBJECT
public:
    // Builds the actions as children of `window` (so their keys work in it)
    // and fills `menuBar`. `onCommand` receives the id of every triggered command.
    MainMenus(QWidget* window, QMenuBar* menuBar, std::function<void(int)> onCommand);

    QAction* action(int id) const;
    const std::map<int, QAction*>& actions() const { return actions_; }
    QMenu* layersMenu() const { return layersMenu_; }
    QMenu* tilesMenu() const { return tilesMenu_; }
    QMenu* fileMenu() const { return fileMenu_; }

    void apply(int id, const CommandUpdate& update);
    // The recent files, "&1 name" .. "&4 name"; empty entries are hidden.
    void setRecentFiles(const std::vector<std::string>& paths);

Q_SIGNALS:
    void aboutToShowMenu();

private:
    QAction* add(int id, const QString& text, const QKeySequence& key = {}, bool checkable = false);
    QMenu* newMenu(QMenu* parent, const QString& title);

    QWidget* window_;
    std::function<void(int)> onCommand_;
    std::map<int, QAction*> actions_;
    QMenu* fileMenu_ = nullptr;
    QMenu* layersMenu_ = nullptr;
    QMenu* tilesMenu_ = nullptr;
    QAction* recentSeparator_ = nullptr;
};

} // namespace tsl
