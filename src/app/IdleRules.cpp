/*
 * Only background calls are counted, so calls 64, 128, … of them return Work.
 */
#include "app/IdleRules.h"

namespace tsl {

IdleRules::Decision IdleRules::decide(bool minimized, bool foreground)
{
    if (minimized)
        return Decision::Stop;
    if (foreground)
        return Decision::Work;
    ++backgroundCalls_;
    return backgroundCalls_ % kBackgroundEvery == 0 ? Decision::Work : Decision::SleepAndSkip;
}

} // namespace tsl
