/*
 * Checks two character helpers on single bytes: UpperChar raises a to z and three umlaut codes,
 * while StrLower changes A to Z only and returns the pointer it was given.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "textkit/input.h"

namespace textkit {
namespace {

TEST(UpperChar, RaisesTheGermanUmlautsAndTheLatinLettersOnly) {
  struct Case {
    std::uint8_t in, out;
  };
  // The neighbours of a to z, '`' and '{', catch a range that is one too wide.
  for (const Case c : {Case{0x81, 0x9A}, Case{0x84, 0x8E}, Case{0x94, 0x99}, Case{'a', 'A'}, Case{'z', 'Z'},
                       Case{'A', 'A'}, Case{'`', '`'}, Case{'{', '{'}, Case{'5', '5'}, Case{0xE1, 0xE1},
                       Case{0x9A, 0x9A}, Case{0x82, 0x82}, Case{0x00, 0x00}})
    EXPECT_EQ(UpperChar(c.in), c.out) << int{c.in};
}

TEST(StrLower, LowersAToZInPlaceAndLeavesTheRest) {
  std::string text = "QTAM2.RPM \x8E\x99\x9A @[Zz";
  char* result = StrLower(text.data());
  EXPECT_EQ(result, text.data());
  EXPECT_EQ(text, "qtam2.rpm \x8E\x99\x9A @[zz");
}

}  // namespace
}  // namespace textkit
