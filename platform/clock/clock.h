#pragma once
// The tick clock of the PC (ticks since local midnight) and the one place where the program idles.
#include <cstdint>

namespace platform {

inline constexpr double kTicksPerSecond = 18.20648267;
inline constexpr std::uint32_t kTicksPerDay = 1573040;

// The tick count at a time of day, for every clock alike.
std::uint32_t TicksAt(std::uint64_t us_since_midnight);

class Clock {
 public:
  virtual ~Clock() = default;

  // Timer ticks since local midnight, 0 .. kTicksPerDay - 1.
  virtual std::uint32_t Ticks() = 0;

  // True once after the tick count has wrapped at midnight; reading clears it.
  virtual bool TakeMidnightFlag() = 0;

  // Microseconds on a monotonic scale (for pacing and traces; never wraps).
  virtual std::uint64_t MonotonicUs() = 0;

  // Idle until input is ready on one of the watched descriptors or max_us have passed; 0 looks at
  // the descriptors without sleeping. The real clock sleeps in poll(); the fake clock jumps ahead.
  virtual void WaitUs(std::uint64_t max_us) = 0;
  void Wait(int max_ms) { WaitUs(static_cast<std::uint64_t>(max_ms > 0 ? max_ms : 0) * 1000); }
};

}  // namespace platform
