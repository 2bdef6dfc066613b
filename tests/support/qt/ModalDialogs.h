#pragma once
// Acting on a modal dialog that the code under test opens with exec(): a
// timer looks for it among the modal windows and hands it to the test's
// action, until the action says it is done with it.
#include <QApplication>
#include <QTimer>

#include <functional>

namespace tsl::test {

// `act` returns false while the dialog is not yet in the state it waits for.
template <typename Dialog>
void whenModal(std::function<bool(Dialog&)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped while acting: an action that opens another modal dialog
        // runs an event loop in which this timer must not act again.
        timer->stop();
        if (act(*dialog))
            timer->deleteLater();
        else
            timer->start();
    });
    timer->start();
}

} // namespace tsl::test
