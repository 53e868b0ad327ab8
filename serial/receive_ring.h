#pragma once
// The receive buffer: a fixed ring of 16-bit slots, one received byte per slot (high byte 0).
// Push drops a byte when the ring is full; the driver only takes from the device what fits.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace serial {

class ReceiveRing {
 public:
  explicit ReceiveRing(std::size_t capacity);

  // False when the ring was full and the byte is lost.
  bool Push(std::uint8_t byte);
  std::optional<std::uint16_t> Pop();
  void Clear();

  std::size_t count() const { return count_; }
  std::size_t room() const { return slots_.size() - count_; }

 private:
  std::size_t Next(std::size_t index) const { return index + 1 == slots_.size() ? 0 : index + 1; }

  std::vector<std::uint16_t> slots_;
  std::size_t head_ = 0;  // next slot written
  std::size_t tail_ = 0;  // next slot read
  std::size_t count_ = 0;
};

}  // namespace serial
