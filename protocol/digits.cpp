/*
 * Packs numbers four bits to a character and unpacks them with a check of each character, and fits
 * file names into their fixed-width field.
 */
#include "protocol/digits.h"

#include "protocol/records.h"

namespace protocol {

std::string EncodeDigits(std::uint32_t value, std::size_t width) {
  std::string digits(width, DIGIT_ZERO);
  // Filled from the right, so bits beyond the width are dropped: 1234h in width 3 gives "234".
  for (std::size_t i = width; i-- > 0; value >>= 4) digits[i] = DigitChar(value);
  return digits;
}

std::optional<std::uint32_t> DecodeDigits(std::string_view digits) {
  // Eight digits fill the 32 bits; a ninth would push the first one out.
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : digits) {
    if (!IsDigitChar(static_cast<std::uint8_t>(c))) return std::nullopt;
    value = (value << 4) | static_cast<std::uint32_t>(c - DIGIT_ZERO);
  }
  return value;
}

std::string EncodeName(std::string_view file_name) {
  // Without a dot, find gives npos and substr keeps the whole name.
  std::string_view name = file_name.substr(0, file_name.find('.'));
  std::string field(name.substr(0, NAME_LENGTH));
  field.resize(NAME_LENGTH, NAME_PAD);
  return field;
}

std::string DecodeName(std::string_view field) {
  field = field.substr(0, NAME_LENGTH);
  return std::string(field.substr(0, field.find(NAME_PAD)));
}

}  // namespace protocol
