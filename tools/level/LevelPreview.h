#pragma once
// A still of a level as the parallax view scrolls it: the layers from the
// farthest (8) to the nearest (1), each moved by its own speed, animated
// tiles at their first frame. The content tools write it so the demo level
// can be looked at without a display.
#include "ImageWrite.h"

namespace tsl {

class LevelDocument;

namespace content {

// The screen of width x height pixels whose sprite-layer origin is at
// (cameraX, cameraY), in the tileset's palette (index 0 where no layer draws).
imagewrite::Picture renderLevelPreview(const LevelDocument& doc, int cameraX, int cameraY, int width, int height);

} // namespace content
} // namespace tsl
