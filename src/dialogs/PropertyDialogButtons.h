#pragma once
// The OK / Cancel / Help column at the right of the dialogs: OK is the
// default button, the others never take Enter; Help stands apart below.
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace tsl {

struct PropertyDialogButtons {
    QPushButton* ok;
    QPushButton* cancel;
    QPushButton* help;
    // The column, for the caller's layout; it ends in a stretch.
    QVBoxLayout* column;
};

inline PropertyDialogButtons addPropertyDialogButtons(QWidget* dialog)
{
    auto button = [&](const char* text) {
        auto* b = new QPushButton(QString::fromLatin1(text), dialog);
        b->setAutoDefault(false);
        return b;
    };
    PropertyDialogButtons buttons{button("OK"), button("Cancel"), button("&Help..."), new QVBoxLayout};
    buttons.ok->setAutoDefault(true);
    buttons.ok->setDefault(true);
    buttons.column->addWidget(buttons.ok);
    buttons.column->addWidget(buttons.cancel);
    buttons.column->addSpacing(buttons.ok->sizeHint().height());
    buttons.column->addWidget(buttons.help);
    buttons.column->addStretch(1);
    return buttons;
}

} // namespace tsl
