/*
 * Places the pane widgets handed to setPane in a rows-by-columns array, tags each with its
 * PaneGrid id as a dynamic property, and places them again whenever the container resizes or a
 * lower pane's height changes. PaneGrid holds the sizes and gives each pane's rectangle.
 * layoutPanes does nothing until a resize has given the grid a nonzero width, so panes set before
 * that are placed on the first resize.
 */
#include "views/PaneSplitter.h"

#include <QPainter>
#include <QVariant>

namespace tsl {

namespace {
const char* const kPaneIdProperty = "tslPaneId";
}

PaneSplitter::PaneSplitter(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaneSplitter::setPane(int row, int column, QWidget* pane)
{
    panes_[row][column] = pane;
    pane->setParent(this);
    pane->setProperty(kPaneIdProperty, PaneGrid::paneId(row, column));
    layoutPanes();
}

int PaneSplitter::paneIdOf(const QWidget* pane)
{
    const QVariant id = pane ? pane->property(kPaneIdProperty) : QVariant();
    // A null pane, or a widget that never went through setPane, gives 0.
    return id.isValid() ? id.toInt() : 0;
}

void PaneSplitter::setStoredUpperHeights(std::optional<int> left, std::optional<int> right)
{
    grid_.setStoredUpperHeights(left, right);
}

void PaneSplitter::setPaneHeight(QWidget* pane, int height)
{
    // Only the lower row is searched, so an upper pane or an unknown widget leaves every height
    // unchanged.
    for (int column = 0; column < PaneGrid::kColumns; ++column)
        if (panes_[1][column] == pane) {
            grid_.setLowerHeight(column, height);
            layoutPanes();
            return;
        }
}

void PaneSplitter::resizeEvent(QResizeEvent*)
{
    grid_.setSize(width(), height());
    layoutPanes();
}

void PaneSplitter::layoutPanes()
{
    if (grid_.width() == 0)
        return;
    // One batch of moves: updates are held until every pane has its place.
    setUpdatesEnabled(false);
    for (int row = 0; row < PaneGrid::kRows; ++row)
        for (int column = 0; column < PaneGrid::kColumns; ++column)
            if (QWidget* pane = panes_[row][column]) {
                const ViewRect r = grid_.paneRect(row, column);
                pane->setGeometry(r.left, r.top, r.width(), r.height());
            }
    setUpdatesEnabled(true);
    update();
}

void PaneSplitter::paintEvent(QPaintEvent*)
{
    // Only the inset and the gaps show; the panes paint themselves.
    QPainter painter(this);
    painter.fillRect(rect(), QColor(20, 20, 24));
}

} // namespace tsl
