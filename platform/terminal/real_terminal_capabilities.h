#pragma once
// The terminfo strings of the terminal that curses has started (the current one of set_term).
#include <string>
#include <string_view>

namespace platform::capabilities {

// The string as terminfo holds it, or nothing when the terminal has none.
std::string_view Raw(const char* name);

// The bytes the terminal is to get for it, with the padding worked out (vt100's "$<2>" is a delay
// to keep, or to drop on a terminal with flow control, never text to show); nothing when it has none.
std::string Bytes(const char* name);

}  // namespace platform::capabilities
