/*
 * Checks how a message is broken into a limited number of lines of limited width, with a table of
 * texts and the lines expected from them.
 */
#include "base/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LinesCase {
  const char* text;
  std::size_t width, max_lines;
  std::vector<std::string> lines;
};

TEST(BreakIntoLines, KeepsWhatFitsAndBreaksTheRestAtBlanksOrWhereALineIsFull) {
  // In the last row "threefour five" is too long for the final line of 9, so 6 characters stay and
  // the dots fill the other 3.
  const std::vector<LinesCase> cases{
      {" No valid answer ", 17, 2, {" No valid answer "}},  // its blanks place it in the box
      {"/dev/ttyUSB0 is gone: Input/output error", 27, 2, {"/dev/ttyUSB0 is gone:", "Input/output error"}},
      {"cannot  open   x", 10, 2, {"cannot", "open x"}},
      {"/dev/serial/by-id/usb-FTDI-port0 is gone", 16, 3, {"/dev/serial/by-i", "d/usb-FTDI-port0", "is gone"}},
      {"one two three four five", 9, 2, {"one two", "three..."}},
      {"one two threefour five", 9, 2, {"one two", "threef..."}},
  };
  for (const LinesCase& c : cases)
    EXPECT_EQ(base::BreakIntoLines(c.text, c.width, c.max_lines), c.lines) << c.text;
}

}  // namespace
