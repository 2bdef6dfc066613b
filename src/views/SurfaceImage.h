#pragma once
// QImages over the pixel buffers of the core surfaces, without copying, for
// QPainter::drawImage. An image stays valid while its surface keeps the same
// pixels (until the next create or resize with other values).
#include <QImage>

namespace tsl {

class ColourTables;
class DibSurface;
class IndexedSurface;

// Format_RGB32 for a 32-bit surface, Format_RGB555 for a 16-bit one; a null
// image when the surface has no pixels. The surface keeps 0 in the top byte
// (0x00RRGGBB), which Qt copies as it is: draw onto opaque targets (a normal
// widget's RGB32 backing store), not onto premultiplied ARGB32, where the
// pixels would come out fully transparent.
QImage imageOf(DibSurface& surface);

// The visible part of the parallax canvas (its margin left out) as
// Format_Indexed8 whose colour table is the direct table.
QImage visibleImageOf(IndexedSurface& canvas, const ColourTables& tables);

} // namespace tsl
