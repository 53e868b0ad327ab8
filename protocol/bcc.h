#pragma once
// The block check character that closes every record on the line.
#include <cstdint>
#include <string_view>

namespace protocol {

// XOR of all characters, starting from 0.
std::uint8_t Bcc(std::string_view chars);

}  // namespace protocol
