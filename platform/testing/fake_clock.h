#pragma once
// Test clock: time stands still until the code waits or the test advances it.
#include <cstdint>

#include "platform/clock/clock.h"

namespace platform {

class FakeClock final : public Clock {
 public:
  FakeClock();

  std::uint32_t Ticks() override;
  bool TakeMidnightFlag() override;
  std::uint64_t MonotonicUs() override;
  std::uint64_t MonotonicMs() { return MonotonicUs() / 1000; }
  void WaitUs(std::uint64_t max_us) override;  // jumps max_us (at least 1 us) ahead

  void SetTicks(std::uint32_t ticks);  // the start of that tick, today
  void AdvanceMs(std::uint64_t ms);
  void AdvanceTicks(std::uint32_t ticks);

  std::uint64_t waited_ms() const { return waited_us_ / 1000; }
  // A code path that waits longer than this in total is taken to hang: Wait throws.
  void set_wait_budget_ms(std::uint64_t ms) { wait_budget_ms_ = ms; }

 private:
  void AdvanceUs(std::uint64_t us);

  std::uint64_t day_us_ = 0;        // microseconds since midnight
  std::uint64_t monotonic_us_ = 0;
  bool midnight_ = false;
  std::uint64_t waited_us_ = 0;
  std::uint64_t wait_budget_ms_;
};

}  // namespace platform
