#pragma once
// The key-help window of an editor (F1): a framed window with a shadow listing the screen's keys,
// shown until the next key.
#include <span>
#include <string_view>

namespace tool {

struct KeyHelpLine {
  int row;                // interior row; the line starts at column 1
  std::string_view text;  // CP437
};

struct KeyHelp {
  int x, y, width, height;  // absolute, as for WinNeu
  std::string_view title;   // CP437, top centre
  std::span<const KeyHelpLine> lines;
};

// Shows the window, waits for any key and removes the window again.
void KeyHelpShow(const KeyHelp& help);

}  // namespace tool
