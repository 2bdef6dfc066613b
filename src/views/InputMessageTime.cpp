#include "views/InputMessageTime.h"

#include <QCoreApplication>
#include <QInputEvent>

namespace tsl {

namespace {

std::uint64_t lastTime = 0;

class InputTimeFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->isInputEvent())
            lastTime = std::max<std::uint64_t>(lastTime, static_cast<QInputEvent*>(event)->timestamp());
        return false;
    }
};

} // namespace

void watchInputMessageTimes()
{
    static InputTimeFilter* filter = nullptr;
    if (filter || !QCoreApplication::instance())
        return;
    filter = new InputTimeFilter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

std::uint64_t lastInputMessageTime()
{
    return lastTime;
}

} // namespace tsl
