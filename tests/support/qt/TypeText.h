#pragma once
// Types any text into a widget as key presses. QTest's keyClicks types
// ASCII only; the checks of 8-bit fields need other characters too.
#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace tsl::test {

inline void typeText(QWidget* widget, const QString& text)
{
    for (QChar typed : text) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(typed));
        QApplication::sendEvent(widget, &key);
    }
}

} // namespace tsl::test
