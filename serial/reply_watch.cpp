/*
 * Computes how long one character occupies the line, in microseconds.
 */
#include "serial/reply_watch.h"

namespace serial {

std::uint64_t CharacterTimeUs(const platform::LineSettings& settings) {
  const int parity_bits = settings.parity == platform::Parity::None ? 0 : 1;
  const int bits = 1 + settings.data_bits + parity_bits + settings.stop_bits;
  // With 9600 baud, 8 data bits, no parity and 1 stop bit: 10,000,000 / 9600 = 1041.
  return static_cast<std::uint64_t>(bits) * 1'000'000 / static_cast<std::uint64_t>(settings.baud);
}

}  // namespace serial
