#pragma once
// While a reply to a byte just sent is due, the driver looks at the device without sleeping. The
// reply cannot be there before that byte has gone out and a first byte has come back, two
// character times; with one more for the peer to turn round, the watch lasts three. A process
// that sleeps meanwhile lets its processor idle, and waking both is slow enough (tens of
// microseconds, more on a virtual machine) to add several percent to a transfer that waits
// for the echo of every byte. After the watch the driver sleeps as usual, and a byte that comes
// while it sleeps still wakes it at once.
#include <cstdint>

#include "platform/serial_port.h"

namespace serial {

// Start bit, data bits, parity bit and stop bits at the baud rate, rounded down.
std::uint64_t CharacterTimeUs(const platform::LineSettings& settings);

class ReplyWatch {
 public:
  ReplyWatch() = default;
  explicit ReplyWatch(std::uint64_t character_us) : character_us_(character_us) {}
  // A byte went to the device at now_us.
  void Sent(std::uint64_t now_us) { watch_until_us_ = now_us + 3 * character_us_; }
  bool Watching(std::uint64_t now_us) const { return now_us < watch_until_us_; }

 private:
  std::uint64_t character_us_ = 0;
  std::uint64_t watch_until_us_ = 0;
};

}  // namespace serial
