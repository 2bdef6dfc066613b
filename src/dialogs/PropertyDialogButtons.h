#pragma once
// The OK / Cancel / Help column at the right of the property dialogs: OK is
// the default button, the others never take Enter.
#include "dialogs/DialogUnits.h"

#include <QPushButton>
#include <QWidget>

namespace tsl {

struct PropertyDialogButtons {
    QPushButton* ok;
    QPushButton* cancel;
    QPushButton* help;
};

inline PropertyDialogButtons addPropertyDialogButtons(QWidget* dialog, const DialogUnits& du)
{
    auto button = [&](const char* text, int top) {
        auto* b = new QPushButton(QString::fromLatin1(text), dialog);
        b->setGeometry(du.rect(203, top, 40, 13));
        b->setAutoDefault(false);
        return b;
    };
    PropertyDialogButtons buttons{button("OK", 7), button("Cancel", 23), button("&Help...", 49)};
    buttons.ok->setAutoDefault(true);
    buttons.ok->setDefault(true);
    return buttons;
}

} // namespace tsl
