#pragma once
// Counts the paint events a widget receives (install it as an event filter),
// so a test or benchmark can tell how often a view really painted.
#include <QEvent>
#include <QObject>

namespace tsl::test {

class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace tsl::test
