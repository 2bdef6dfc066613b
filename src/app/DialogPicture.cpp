/*
 * Draws a four-by-four mosaic of coloured squares into a 96-pixel pixmap and returns it in a label
 * under parent.
 */
#include "app/DialogPicture.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace tsl {

QWidget* makeDialogPicture(QWidget* parent)
{
    // A small mosaic of tiles: the editor's subject.
    QPixmap picture(96, 96);
    picture.fill(QColor(30, 34, 56));
    QPainter painter(&picture);
    const QColor colours[] = {QColor(64, 120, 200), QColor(90, 170, 90), QColor(210, 170, 60), QColor(180, 80, 80)};
    // The colour index mixes both coordinates: x=1, y=1 gives (3+5+1)%4=1, the green.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            painter.fillRect(6 + x * 22, 6 + y * 22, 20, 20, colours[(x * 3 + y * 5 + x * y) % 4]);
    painter.end();
    auto* label = new QLabel(parent);
    label->setPixmap(picture);
    return label;
}

} // namespace tsl
