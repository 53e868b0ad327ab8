#include "controller/number_text.h"

#include <array>
#include <charconv>

namespace controller {

void AppendNumber(std::string& out, float value) {
  std::array<char, 64> text{};  // the longest float in plain notation has 39 digits before the point
  const auto result = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  out.append(text.data(), result.ptr);
}

void AppendNumber(std::string& out, int value) { out += std::to_string(value); }

}  // namespace controller
