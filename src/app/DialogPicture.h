#pragma once
// The picture shown in the About box and the start-up dialogs, drawn rather
// than loaded so nothing outside the program is needed.
class QWidget;

namespace tsl {

QWidget* makeDialogPicture(QWidget* parent);

} // namespace tsl
