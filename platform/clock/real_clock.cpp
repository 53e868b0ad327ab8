/*
 * Ticks and the midnight flag come from the local time source through Sample, while waits are
 * measured on the monotonic clock, so setting the wall clock does not stretch a sleep. WaitUs runs
 * the hooks first and then sleeps in ppoll, in slices if there is a pump.
 */
#include "platform/clock/real_clock.h"

#include <poll.h>
#include <time.h>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

LocalInstant SystemLocalTime() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // A leap second (60) is held at 59 so that the count stays within the day.
  const auto seconds = static_cast<std::uint64_t>(local.tm_hour * 3600 + local.tm_min * 60 + std::min(local.tm_sec, 59));
  // The day of the year stays below 1000, so different dates give different numbers: 31 December
  // 2024 is 124365, the next day 125000.
  return {static_cast<std::int64_t>(local.tm_year) * 1000 + local.tm_yday,
          seconds * 1'000'000 + static_cast<std::uint64_t>(now.tv_nsec / 1000)};
}

std::uint64_t SystemMonotonicUs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000 + static_cast<std::uint64_t>(now.tv_nsec / 1000);
}

// Input worth waking for; a hung-up or broken descriptor reports itself at every poll and would
// turn the wait into a busy loop, so it only wakes the wait once and is then left out.
bool HasInput(const pollfd& p) { return (p.revents & POLLIN) && !(p.revents & (POLLHUP | POLLERR | POLLNVAL)); }

}  // namespace

RealClock::RealClock() : RealClock(SystemLocalTime) {}

// The first reading sets the starting day, so construction raises no midnight flag; source_ is
// declared before last_day_ and is therefore ready to call.
RealClock::RealClock(LocalTimeSource source) : source_(std::move(source)), last_day_(source_().day) {}

LocalInstant RealClock::Sample() {
  const LocalInstant now = source_();
  if (now.day != last_day_) {
    midnight_ = true;
    last_day_ = now.day;
  }
  return now;
}

std::uint32_t RealClock::Ticks() { return TicksAt(Sample().us_since_midnight); }

bool RealClock::TakeMidnightFlag() {
  // Sampling first catches a midnight that passed since the last call to Ticks.
  Sample();
  return std::exchange(midnight_, false);
}

std::uint64_t RealClock::MonotonicUs() { return SystemMonotonicUs(); }

void RealClock::WaitUs(std::uint64_t max_us) {
  if (before_wait_) before_wait_();
  if (pump_ && pump_()) return;
  std::vector<int> fds;
  if (watched_) watched_(fds);
  std::vector<pollfd> polled;
  for (int fd : fds)
    if (fd >= 0) polled.push_back({fd, POLLIN, 0});

  const std::uint64_t deadline_us = SystemMonotonicUs() + max_us;
  for (;;) {
    const std::uint64_t now_us = SystemMonotonicUs();
    const std::uint64_t left_us = now_us >= deadline_us ? 0 : deadline_us - now_us;
    const std::uint64_t sleep_us = pump_ ? std::min(left_us, pump_slice_us_) : left_us;
    const timespec timeout{static_cast<time_t>(sleep_us / 1'000'000),
                           static_cast<long>(sleep_us % 1'000'000) * 1000};
    const int ready = ppoll(polled.data(), polled.size(), &timeout, nullptr);
    if (ready < 0) return;  // a signal came: the caller looks again
    if (ready > 0) {
      if (std::any_of(polled.begin(), polled.end(), HasInput)) return;
      // ppoll ignores negative descriptors and clears their revents.
      for (auto& p : polled)
        if (p.revents) p.fd = -1;
    }
    if (pump_ && pump_()) return;
    // After a dead descriptor's wake-up ready is positive, so the loop goes on to sleep out the
    // remaining time.
    if (sleep_us == left_us && ready == 0) return;  // time is up
    if (left_us == 0) return;
  }
}

}  // namespace platform
