#pragma once
// Small helpers the dialogs share for their Qt layouts.
#include <QSizePolicy>
#include <QWidget>

namespace tsl {

// A control that comes and goes with the user's choices keeps its room in
// the layout, so the controls around it do not jump.
inline void keepPlaceWhenHidden(QWidget* widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

} // namespace tsl
