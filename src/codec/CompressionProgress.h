#pragma once
#include <functional>

namespace tsl {

// Told, on the thread that waits for a stream's compression, the fraction of
// the stream done: after each piece, and every few milliseconds while the
// workers compress. A window keeps drawing from it.
using CompressionProgress = std::function<void(double fraction)>;

} // namespace tsl
