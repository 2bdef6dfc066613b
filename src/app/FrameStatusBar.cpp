/*
 * Builds the frame's status bar as one stretching message label followed by three fixed-width
 * sunken panes, and routes text into them. setStatus and setProgress write pane 0, setPaneText
 * writes any pane, and setCellText fills pane 3 through cellText. The four labels are made once in
 * the constructor and are addressed by index 0 to 3 from then on.
 */
#include "app/FrameStatusBar.h"

#include "app/QtText.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

namespace tsl {

// Shows cells counted from 1: cell (0, 4) reads "(1, 5)". A negative x or y gives an empty string,
// which blanks pane 3.
std::string cellText(int x, int y)
{
    if (x < 0 || y < 0)
        return {};
    return "(" + std::to_string(x + 1) + ", " + std::to_string(y + 1) + ")";
}

FrameStatusBar::FrameStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(true);
    panes_[0] = new QLabel(QString::fromLatin1(kReady));
    addWidget(panes_[0], 1);
    const QFontMetrics metrics(font());
    for (int i = 1; i < 4; ++i) {
        panes_[i] = new QLabel;
        panes_[i]->setFrameShape(QFrame::StyledPanel);
        panes_[i]->setFrameShadow(QFrame::Sunken);
        // The width is the bar font's advance for that many blanks, plus 8 pixels. For example,
        // pane 3 is as wide as 26 blanks + 8.
        panes_[i]->setFixedWidth(metrics.horizontalAdvance(QString(kPaneBlanks[i - 1], QLatin1Char(' '))) + 8);
        addPermanentWidget(panes_[i]);
    }
}

void FrameStatusBar::setStatus(const std::string& text)
{
    if (text.empty()) {
        // Compares first, so an idle bar that already reads Ready is not set again.
        if (panes_[0]->text() != QLatin1String(kReady))
            panes_[0]->setText(QString::fromLatin1(kReady));
        return;
    }
    panes_[0]->setText(toQt(text));
    panes_[0]->repaint(); // at once: long operations do not return to the event loop
}

void FrameStatusBar::setProgress(const std::string& text, double fraction)
{
    // Clamping keeps the result between 0% and 100%. The cast truncates, so 0.999 shows 99%.
    const int percent = static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 100.0);
    panes_[0]->setText(toQt(text) + QStringLiteral(" %1%").arg(percent));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void FrameStatusBar::setPaneText(int pane, const std::string& text)
{
    // Pane numbers outside 0 to 3 are ignored. The text is set only when it differs from the
    // current one.
    if (pane >= 0 && pane < 4 && panes_[pane]->text() != toQt(text))
        panes_[pane]->setText(toQt(text));
}

void FrameStatusBar::setCellText(int x, int y)
{
    setPaneText(3, cellText(x, y));
}

std::string FrameStatusBar::paneText(int pane) const
{
    return fromQt(panes_[pane]->text());
}

} // namespace tsl
