#pragma once
// Copies a composed cell (the top-left square of a 32-bit cell surface) into
// a view's frame buffer, and fills rectangles of it: the two operations the
// layer view needs besides the tile cache's block copy. The frame may have
// 32 or 16 bits per pixel; everything is clipped to it.
#include "drawing/TileCache.h"

namespace tsl {

class DibSurface;

// The size x size square at the cell's top-left corner goes to (x, y) of
// the frame, inverted with RasterOp::Invert.
void blitCell(const DibSurface& cell, int size, DibSurface& frame, int x, int y, RasterOp op);

// A rectangle of the frame in one colour.
void fillRect(DibSurface& frame, int x, int y, int width, int height, Rgb colour);

} // namespace tsl
