#pragma once
// The pane container: a child of the main frame holding the four views in two
// columns of two, laid out by PaneGrid. A caption drag of a lower pane moves
// its column's split through setPaneHeight.
#include "drawing/PaneGrid.h"

#include <QWidget>

#include <array>

namespace tsl {

class PaneSplitter : public QWidget {
    Q_OBJECT
public:
    explicit PaneSplitter(QWidget* parent = nullptr);

    // Places `pane` at (row, column); its id is PaneGrid::paneId(row, column).
    void setPane(int row, int column, QWidget* pane);
    QWidget* pane(int row, int column) const { return panes_[row][column]; }
    static int paneIdOf(const QWidget* pane);

    // Heights of the upper panes from the settings (before the first layout).
    void setStoredUpperHeights(std::optional<int> left, std::optional<int> right);
    int upperHeight(int column) const { return grid_.upperHeight(column); }
    const PaneGrid& grid() const { return grid_; }

    // A caption drag asks for this height of `pane`; only lower panes resize.
    void setPaneHeight(QWidget* pane, int height);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutPanes();

    PaneGrid grid_;
    std::array<std::array<QWidget*, PaneGrid::kColumns>, PaneGrid::kRows> panes_{};
};

} // namespace tsl
