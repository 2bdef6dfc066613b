/*
 * Gives SystemClock its tick: steady-clock milliseconds cut to 32 bits, so the count wraps around.
 */
#include "platform/Clock.h"

#include <chrono>

namespace tsl {

std::uint32_t SystemClock::tickCount() const
{
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace tsl
