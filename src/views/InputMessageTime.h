#pragma once
// The time stamp of the latest input message the application has handled,
// in the input system's milliseconds: the "message time" the level document
// records when it reads a level, so the layer view can tell pointer messages
// that were made before the load from those made after it.
#include <cstdint>

namespace tsl {

// Starts watching the application's input messages (once; later calls do nothing).
void watchInputMessageTimes();
// 0 until the first input message.
std::uint64_t lastInputMessageTime();

} // namespace tsl
