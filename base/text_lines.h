#pragma once
// A text for a box of fixed, narrow lines, such as a message that names a device and the reason it
// failed: what fits in one line stays as it is, a longer text is broken into lines.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// The text itself when it has at most `width` characters. Otherwise broken at its blanks into lines
// of at most `width` characters (a word longer than a line is broken where the line is full), at
// most `max_lines` of them; a text that needs more has its last line end in "...". width > 3.
std::vector<std::string> BreakIntoLines(std::string_view text, std::size_t width, std::size_t max_lines);

}  // namespace base
