/*
 * Keeps a time of day and a monotonic count in microseconds. Waits and test advances all end in
 * AdvanceUs, which moves both by the same amount; SetTicks moves the time of day alone and raises
 * no midnight flag.
 */
#include "platform/testing/fake_clock.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace platform {

namespace {
constexpr std::uint64_t kDayUs = 86'400'000'000ULL;
constexpr std::uint64_t kDefaultWaitBudgetMs = 7ULL * 24 * 3600 * 1000;
}  // namespace

FakeClock::FakeClock() : wait_budget_ms_(kDefaultWaitBudgetMs) {}

std::uint32_t FakeClock::Ticks() { return TicksAt(day_us_); }

bool FakeClock::TakeMidnightFlag() {
  const bool flag = midnight_;
  midnight_ = false;
  return flag;
}

std::uint64_t FakeClock::MonotonicUs() { return monotonic_us_; }

void FakeClock::WaitUs(std::uint64_t max_us) {
  // Even a wait of 0 moves time by 1 us, so a polling loop ends at its deadline or at the wait
  // budget.
  const std::uint64_t us = std::max<std::uint64_t>(max_us, 1);
  waited_us_ += us;
  if (waited_us_ / 1000 > wait_budget_ms_)
    throw std::runtime_error("fake clock: the code under test waits for something that never comes");
  AdvanceUs(us);
}

namespace {
// The first microsecond of the day at which the tick count reads ticks.
std::uint64_t StartOfTick(std::uint32_t ticks) {
  // Floating-point rounding can land just short of the tick; the loop then steps on until the
  // floor reaches it.
  auto us = static_cast<std::uint64_t>(std::ceil(static_cast<double>(ticks) * 1e6 / kTicksPerSecond));
  while (std::floor(static_cast<double>(us) * kTicksPerSecond / 1e6) < ticks) ++us;
  return us;
}
}  // namespace

void FakeClock::SetTicks(std::uint32_t ticks) { day_us_ = StartOfTick(ticks % kTicksPerDay); }

void FakeClock::AdvanceMs(std::uint64_t ms) { AdvanceUs(ms * 1000); }

void FakeClock::AdvanceUs(std::uint64_t us) {
  monotonic_us_ += us;
  day_us_ += us;
  if (day_us_ >= kDayUs) {
    day_us_ %= kDayUs;
    // A flag, not a count: an advance over two midnights still raises it once.
    midnight_ = true;
  }
}

void FakeClock::AdvanceTicks(std::uint32_t ticks) {
  const std::uint64_t target = Ticks() + static_cast<std::uint64_t>(ticks);
  // A target past the last tick gets a whole day added, so AdvanceUs wraps and raises the flag.
  const std::uint64_t target_us =
      target >= kTicksPerDay ? kDayUs + StartOfTick(static_cast<std::uint32_t>(target - kTicksPerDay))
                             : StartOfTick(static_cast<std::uint32_t>(target));
  AdvanceUs(target_us - day_us_);
}

}  // namespace platform
