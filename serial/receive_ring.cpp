#include "serial/receive_ring.h"

#include <algorithm>

namespace serial {

ReceiveRing::ReceiveRing(std::size_t capacity) : slots_(std::max<std::size_t>(capacity, 1), 0) {}

bool ReceiveRing::Push(std::uint8_t byte) {
  if (count_ == slots_.size()) return false;
  slots_[head_] = byte;
  head_ = Next(head_);
  ++count_;
  return true;
}

std::optional<std::uint16_t> ReceiveRing::Pop() {
  if (count_ == 0) return std::nullopt;
  const std::uint16_t value = slots_[tail_];
  tail_ = Next(tail_);
  --count_;
  return value;
}

// A slot is only read after a byte was written to it, so the old contents can stay.
void ReceiveRing::Clear() { head_ = tail_ = count_ = 0; }

}  // namespace serial
