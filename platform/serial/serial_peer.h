#pragma once
// The far end of a serial line as a synchronous partner: it is handed each byte the near end sends,
// with the time, and asked for the bytes it sends by a time. The simulated controller is one; the
// loopback test port talks to one.
#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

class SerialPeer {
 public:
  virtual ~SerialPeer() = default;
  virtual void Receive(std::uint8_t byte, std::uint64_t now_ms) = 0;
  // Moves up to into.size() of the bytes due by now_ms into into; gives how many.
  virtual std::size_t Transmit(std::span<std::uint8_t> into, std::uint64_t now_ms) = 0;
};

}  // namespace platform
