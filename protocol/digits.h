#pragma once
// The controller's character encodings: every number travels as digits 30h + value ('0'..'9', ':'..'?'),
// most significant first, in a fixed width.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace protocol {

inline constexpr char DIGIT_ZERO = '0';
inline constexpr char UNSET_DIGIT = '?';  // first character of an unset H6 field
inline constexpr std::string_view UNSET_H6 = "??????";
inline constexpr char NAME_PAD = '^';
inline constexpr char END_SIGN = 'E';

// The digit character of the value's low four bits.
constexpr char DigitChar(std::uint32_t value) { return static_cast<char>(DIGIT_ZERO + (value & 0xF)); }

// Whether a byte is one of the sixteen digit characters '0'..'?'.
constexpr bool IsDigitChar(std::uint8_t byte) { return byte >= DIGIT_ZERO && byte <= '?'; }

// H2, H3, H4, H6: `width` digits of the value's low bits.
std::string EncodeDigits(std::uint32_t value, std::size_t width);

// The value of a run of digits, or nothing when a character is not a digit (or the run is empty or
// wider than 32 bits).
std::optional<std::uint32_t> DecodeDigits(std::string_view digits);

// H1: one character 30h + value; the flag fields give hex digits, position_width up to 7Fh.
constexpr char EncodeH1(std::int32_t value) {
  return static_cast<char>((static_cast<std::uint32_t>(value) + DIGIT_ZERO) & 0xFF);
}
constexpr std::int32_t DecodeH1(char c) { return static_cast<unsigned char>(c) - DIGIT_ZERO; }

// The 8-character name field: the name part (before the first '.') of `file_name`, cut to 8 and padded
// with '^'.
std::string EncodeName(std::string_view file_name);

// The name part: the field's characters up to the first '^'.
std::string DecodeName(std::string_view field);

}  // namespace protocol
