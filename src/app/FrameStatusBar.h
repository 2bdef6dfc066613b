#pragma once
// The main frame's status bar: pane 0 for messages ("Ready" when idle), pane 1
// the tile type under the pointer, pane 2 the event description, pane 3 the
// cell text. Panes 1 to 3 are as wide as 38, 110 and 26 blanks.
#include "platform/StatusSink.h"

#include <QStatusBar>

#include <array>
#include <string>

class QLabel;

namespace tsl {

class FrameStatusBar : public QStatusBar, public StatusSink {
    Q_OBJECT
public:
    static constexpr const char* kReady = "Ready";
    static constexpr int kPaneBlanks[3] = {38, 110, 26};

    explicit FrameStatusBar(QWidget* parent = nullptr);

    // Pane 0; an empty text restores "Ready". A text shows at once, so
    // progress appears during long operations.
    void setStatus(const std::string& text) override;
    // "<text> <percent>%", and the window's waiting events are handled
    // (painting, timers), except user input: that waits until the long
    // operation ends, so nothing changes the level while it is being saved.
    void setProgress(const std::string& text, double fraction) override;
    void setPaneText(int pane, const std::string& text);
    // "(%d, %d)" with x + 1 and y + 1, or empty for a negative coordinate.
    void setCellText(int x, int y);
    std::string paneText(int pane) const;

private:
    std::array<QLabel*, 4> panes_{};
};

std::string cellText(int x, int y);

} // namespace tsl
