/*
 * Makes Arial fonts at exact pixel heights and keeps the shared set as a function-local static,
 * built on the first get() call.
 */
#include "views/ViewResources.h"

namespace tsl {

QFont arialFont(int pixelHeight, int weight, bool italic)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(italic);
    return font;
}

const ViewResources& ViewResources::get()
{
    // Initialised in field order: caption, captionBold, small, smallItalic, smallBoldItalic,
    // cellLabel.
    static const ViewResources resources{
        arialFont(16),
        arialFont(16, QFont::Bold),
        arialFont(14),
        arialFont(14, QFont::Normal, true),
        arialFont(14, QFont::Bold, true),
        arialFont(14),
    };
    return resources;
}

} // namespace tsl
