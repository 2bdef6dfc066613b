#pragma once
// The millisecond tick count, injectable so animation timing can be tested.
#include <cstdint>

namespace tsl {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint32_t tickCount() const = 0;
};

// Milliseconds since an arbitrary start, wrapping at 2^32 like the system tick count.
class SystemClock : public Clock {
public:
    std::uint32_t tickCount() const override;
};

// A clock that only moves when told to.
class ManualClock : public Clock {
public:
    explicit ManualClock(std::uint32_t start = 0) : now_(start) {}
    std::uint32_t tickCount() const override { return now_; }
    void set(std::uint32_t ms) { now_ = ms; }
    void advance(std::uint32_t ms) { now_ += ms; }

private:
    std::uint32_t now_;
};

} // namespace tsl
