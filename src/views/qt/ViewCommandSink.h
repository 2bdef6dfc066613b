#pragma once
// How a view reaches the main frame: commands of the main menu that its
// caption buttons stand for, and help pages.
#include <QPoint>

#include <string>

namespace tsl {

class ViewCommandSink {
public:
    virtual ~ViewCommandSink() = default;
    virtual void viewCommand(int commandId) = 0;
    virtual void showHelp(const std::string& topic) = 0;
    // The "Layers" or "Tiles" context menu at a screen position.
    enum class ContextMenu { Layers, Tiles };
    virtual void popupMenu(ContextMenu menu, const QPoint& globalPos) = 0;
};

} // namespace tsl
