#pragma once
// Drawing resources shared by all canvas views, made once: the caption fonts
// (Arial 16, regular and bold), the small fonts (Arial 14 regular, italic and
// bold italic; toggles use the italic one) and the font of labels drawn
// inside tile cells.
#include <QFont>

namespace tsl {

struct ViewResources {
    QFont caption;
    QFont captionBold;
    QFont small;
    QFont smallItalic;
    QFont smallBoldItalic;
    QFont cellLabel;

    static const ViewResources& get();
};

// Arial (Liberation Sans stands in) at a pixel height, as the views measure it.
QFont arialFont(int pixelHeight, int weight = QFont::Normal, bool italic = false);

} // namespace tsl
