#pragma once
// When idle processing works: never while the main window is minimized, and
// while another program is in the foreground only on every 64th idle call,
// sleeping 10 ms on the others.
namespace tsl {

class IdleRules {
public:
    enum class Decision {
        Stop,          // no more idle calls wanted (minimized)
        SleepAndSkip,  // sleep 10 ms, do nothing, ask again
        Work,
    };
    static constexpr int kBackgroundEvery = 64;
    static constexpr int kBackgroundSleepMs = 10;

    Decision decide(bool minimized, bool foreground);

private:
    unsigned backgroundCalls_ = 0;
};

} // namespace tsl
