#pragma once
// What a test's controller has still to send, handed to the line as it reads.
#include <cstdint>
#include <deque>
#include <span>

namespace tool::testing {

inline std::size_t HandOut(std::deque<std::uint8_t>& pending, std::span<std::uint8_t> into) {
  std::size_t n = 0;
  for (; n < into.size() && !pending.empty(); ++n) {
    into[n] = pending.front();
    pending.pop_front();
  }
  return n;
}

}  // namespace tool::testing
