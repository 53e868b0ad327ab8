/*
 * Folds the characters into one byte, so their order does not matter and an empty view gives 0.
 */
#include "protocol/bcc.h"

namespace protocol {

std::uint8_t Bcc(std::string_view chars) {
  std::uint8_t bcc = 0;
  for (char c : chars) bcc ^= static_cast<std::uint8_t>(c);
  return bcc;
}

}  // namespace protocol
