#pragma once
// When the driver watches for a reply without sleeping. A reply to a byte cannot be there before
// that byte has gone out and a first byte has come back: two character times after it was handed
// to the device. A process that sleeps through that moment is woken some tens of microseconds
// after the byte has come, and a transfer that waits for the echo of every byte pays that at every
// byte; so from shortly before a reply can be there until one more character time has passed, the
// driver looks at the device without sleeping. Before and after that it sleeps as usual, and a
// byte that comes while it sleeps still wakes it at once.
#include <cstdint>
#include <optional>

#include "platform/serial_port.h"

namespace serial {

// How early the watch starts: a sleep ends up to about this much late.
inline constexpr std::uint64_t kReplyWatchLeadUs = 250;

// Start bit, data bits, parity bit and stop bits at the baud rate, rounded down.
std::uint64_t CharacterTimeUs(const platform::LineSettings& settings);

class ReplyWatch {
 public:
  void SetCharacterTime(std::uint64_t us) { character_us_ = us; }
  // A byte went to the device at now_us.
  void Sent(std::uint64_t now_us);
  // When a wait that begins at now_us is to end at the latest: now_us itself (look without
  // sleeping) while a reply is due, the start of the watch before it, nothing once it is over.
  std::optional<std::uint64_t> WakeBy(std::uint64_t now_us) const;

 private:
  std::uint64_t character_us_ = 0;
  std::uint64_t watch_from_us_ = 0;
  std::uint64_t watch_until_us_ = 0;
};

}  // namespace serial
