#pragma once
// The far end of a test's loopback line that answers at once: what it has queued goes out as the
// near end reads.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>

#include "platform/serial/serial_peer.h"

namespace testing_support {

class QueuedPeer : public platform::SerialPeer {
 public:
  std::size_t Transmit(std::span<std::uint8_t> into, std::uint64_t) final {
    std::size_t n = 0;
    for (; n < into.size() && !pending_.empty(); ++n) {
      into[n] = pending_.front();
      pending_.pop_front();
    }
    return n;
  }

 protected:
  std::deque<std::uint8_t> pending_;
};

}  // namespace testing_support
