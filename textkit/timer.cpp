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

// Ticks between two readings; a count that went down has passed midnight. The midnight flag of
// that wrap is taken, as a wait for it would take it.
std::uint32_t TicksSince(std::uint32_t& last) {
  platform::Clock& clock = Kit().clock;
  const std::uint32_t now = clock.Ticks();
  if (now < last) clock.TakeMidnightFlag();
  const std::uint32_t step = (now + kTicksPerDay - last) % kTicksPerDay;
  last = now;
  return step;
}

}  // namespace

int TimerRead(std::uint32_t& ticks) {
  ticks = Kit().clock.Ticks();
  return Kit().clock.TakeMidnightFlag() ? 1 : 0;
}

// The ticks are summed reading by reading instead of waiting for a target count and the midnight
// flag: the count here follows the local clock, which can be set back (daylight saving, a time
// server), and a flag left over from an earlier midnight would end a wait across the next one at
// once. On a count that only moves forward both ways end at the same tick.
void Delay(int unit, unsigned n) {
  const auto count = static_cast<std::uint16_t>(n);
  if (count == 0) return;
  const auto ticks = unit != 0 ? std::uint32_t{count} : static_cast<std::uint32_t>(count * kTicksPerSecond);
  std::uint32_t last = Kit().clock.Ticks();
  for (std::uint32_t elapsed = 0; elapsed < ticks; elapsed += TicksSince(last)) IdleFor(ticks - elapsed);
}

// A window program has no text display and stays silent.
void Tone(unsigned freq) {
  if (Kit().display != nullptr) Kit().display->Tone(freq);
}

void Beep() {
  Tone(kBeepHz);
  Delay(1, kBeepTicks);
  Tone(0);
}

}  // namespace textkit
