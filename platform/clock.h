#pragma once
// The tick clock of the PC (ticks since local midnight) and the one place where the program idles.
#include <cstdint>

namespace platform {

inline constexpr double kTicksPerSecond = 18.20648267;
inline constexpr std::uint32_t kTicksPerDay = 1573040;

class Clock {
 public:
  virtual ~Clock() = default;

  // Timer ticks since local midnight, 0 .. kTicksPerDay - 1.
  virtual std::uint32_t Ticks() = 0;

  // True once after the tick count has wrapped at midnight; reading clears it.
  virtual bool TakeMidnightFlag() = 0;

  // Milliseconds on a monotonic scale (for pacing and traces; never wraps).
  virtual std::uint64_t MonotonicMs() = 0;

  // Idle until input is ready on one of the watched descriptors or max_ms have passed.
  // The real clock sleeps in poll(); the fake clock jumps max_ms ahead.
  virtual void Wait(int max_ms) = 0;
};

}  // namespace platform
