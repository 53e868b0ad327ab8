// The tick clock, the delay and the speaker.
#include <algorithm>
#include <cmath>

#include "textkit/input.h"
#include "textkit/kit_state.h"

namespace textkit {

namespace {

using platform::kTicksPerDay;
using platform::kTicksPerSecond;

constexpr unsigned kBeepHz = 200;
constexpr unsigned kBeepTicks = 2;

// Idles for about as long as the given number of ticks takes, at least a millisecond.
void IdleFor(std::uint32_t ticks) {
  const double ms = std::ceil(static_cast<double>(ticks) * 1000.0 / kTicksPerSecond);
  Kit().clock.Wait(static_cast<int>(std::clamp(ms, 1.0, 1e9)));
}

void WaitForMidnight() {
  platform::Clock& clock = Kit().clock;
  while (!clock.TakeMidnightFlag()) IdleFor(kTicksPerDay - clock.Ticks());
}

void WaitUntil(std::uint32_t target) {
  platform::Clock& clock = Kit().clock;
  for (std::uint32_t now = clock.Ticks(); now < target; now = clock.Ticks()) IdleFor(target - now);
}

}  // namespace

int TimerRead(std::uint32_t& ticks) {
  ticks = Kit().clock.Ticks();
  return Kit().clock.TakeMidnightFlag() ? 1 : 0;
}

// Counts are 16 bits wide, so no delay reaches a second midnight.
void Delay(int unit, unsigned n) {
  const auto count = static_cast<std::uint16_t>(n);
  if (count == 0) return;
  const auto ticks = unit != 0 ? std::uint32_t{count} : static_cast<std::uint32_t>(count * kTicksPerSecond);
  std::uint32_t target = Kit().clock.Ticks() + ticks;
  if (target >= kTicksPerDay) {
    target -= kTicksPerDay;
    WaitForMidnight();
  }
  WaitUntil(target);
}

void Tone(unsigned freq) { Kit().terminal.Tone(freq); }

void Beep() {
  Tone(kBeepHz);
  Delay(1, kBeepTicks);
  Tone(0);
}

}  // namespace textkit
