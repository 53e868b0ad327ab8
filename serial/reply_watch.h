#pragma once
// Waiting for the reply to a byte just sent. The driver sleeps in poll() on the device, which wakes
// it as soon as a byte is there: on a pseudo-terminal that costs the transfer no more than looking
// without sleeping does, and the processor stays idle (the transfer benchmark measures both). A
// watch of some character times after each sent byte makes the driver look without sleeping
// instead, for machines whose wake-up is slow; the first byte that comes ends the watch.
#include <cstdint>

#include "platform/serial/serial_port.h"

namespace serial {

// Start bit, data bits, parity bit and stop bits at the baud rate, rounded down.
std::uint64_t CharacterTimeUs(const platform::LineSettings& settings);

class ReplyWatch {
 public:
  ReplyWatch() = default;
  ReplyWatch(std::uint64_t character_us, std::uint32_t watch_characters)
      : watch_us_(character_us * watch_characters) {}
  // A byte went to the device at now_us.
  void Sent(std::uint64_t now_us) { watch_until_us_ = now_us + watch_us_; }
  // A byte came: the reply is there, and looking on would only burn the processor.
  void Answered() { watch_until_us_ = 0; }
  bool Watching(std::uint64_t now_us) const { return now_us < watch_until_us_; }

 private:
  std::uint64_t watch_us_ = 0;
  std::uint64_t watch_until_us_ = 0;
};

}  // namespace serial
