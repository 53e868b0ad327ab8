#pragma once
// The BIOS tick clock on the local wall clock, and the program's one place to idle: Wait sleeps in
// poll() on the descriptors that can bring input (terminal, serial device) until one has something
// or the time is up.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/clock/clock.h"

namespace platform {

// A moment of local time: which day, and how far into it by the wall clock.
struct LocalInstant {
  std::int64_t day = 0;  // any number that changes when the local date changes
  std::uint64_t us_since_midnight = 0;
};
using LocalTimeSource = std::function<LocalInstant()>;

class RealClock final : public Clock {
 public:
  RealClock();  // the system's local time
  explicit RealClock(LocalTimeSource source);

  std::uint32_t Ticks() override;
  bool TakeMidnightFlag() override;
  std::uint64_t MonotonicUs() override;
  void WaitUs(std::uint64_t max_us) override;

  // Runs at the start of every wait (the terminal shows its screen there).
  void SetBeforeWait(std::function<void()> hook) { before_wait_ = std::move(hook); }
  // Asked at every wait for the descriptors to watch; the set can change (a reopened port).
  void SetWatchedDescriptors(std::function<void(std::vector<int>&)> hook) { watched_ = std::move(hook); }
  // A window whose events come without a descriptor to watch: the pump runs at the start of every
  // wait and again at least every slice_us while the wait sleeps, so that the window is shown and
  // answers during every wait of the program; it gives true when it took in input (a key, the
  // mouse), which ends the wait as input on a descriptor does. An empty pump removes it.
  void SetPump(std::function<bool()> pump, std::uint64_t slice_us) {
    pump_ = std::move(pump);
    pump_slice_us_ = slice_us;
  }

 private:
  LocalInstant Sample();  // reads the time and raises the midnight flag when the date moved on

  LocalTimeSource source_;
  std::int64_t last_day_;
  bool midnight_ = false;
  std::function<void()> before_wait_;
  std::function<void(std::vector<int>&)> watched_;
  std::function<bool()> pump_;
  std::uint64_t pump_slice_us_ = 0;
};

}  // namespace platform
