#include "views/SurfaceImage.h"

#include "drawing/ColourTables.h"
#include "drawing/DibSurface.h"
#include "drawing/IndexedSurface.h"

#include <QList>

namespace tsl {

QImage imageOf(DibSurface& surface)
{
    if (!surface.valid())
        return {};
    const QImage::Format format = surface.depth() == 32 ? QImage::Format_RGB32 : QImage::Format_RGB555;
    return QImage(surface.bits(), surface.width(), surface.height(), qsizetype(surface.stride()), format);
}

QImage visibleImageOf(IndexedSurface& canvas, const ColourTables& tables)
{
    if (!canvas.valid() || canvas.clientWidth() == 0 || canvas.clientHeight() == 0)
        return {};
    // Rows start on 4-byte boundaries only at the canvas's column 0, and the
    // margin is 32 columns, so the visible part is aligned as QImage wants.
    uchar* first = canvas.row(IndexedSurface::Margin) + IndexedSurface::Margin;
    QImage image(first, canvas.clientWidth(), canvas.clientHeight(), qsizetype(canvas.stride()),
                 QImage::Format_Indexed8);
    QList<QRgb> colours;
    colours.reserve(256);
    for (std::uint32_t pixel : tables.direct())
        colours.push_back(0xFF000000u | pixel);
    image.setColorTable(colours);
    return image;
}

} // namespace tsl
