// The screen goldens' own file: a screen comes back from it cell for cell, and a screen that
// differs is told by each cell that differs.
#include "tests/tool/screen_golden.h"

#include <gtest/gtest.h>

#include <string>

#include "tool/profile.h"
#include "tool/session.h"

namespace tool::testing {
namespace {

// The legend names the colour roles of the active session's colours.
class ScreenGolden : public ::testing::Test {
  ToolSession session_{kQtamProfile};
};

// Every code page 437 character, NUL and blank included, under as many attributes as a golden
// names, and a hidden cursor.
ScreenImage EveryCharacter() {
  ScreenImage image;
  for (int i = 0; i < platform::kScreenCells; ++i) {
    const int ch = i % 256;
    const int attr = (i / 23) % 93;
    image.cells[static_cast<std::size_t>(i)] = static_cast<platform::Cell>(attr << 8 | ch);
  }
  image.cursor = {12, 7, 32, 7};
  return image;
}

TEST_F(ScreenGolden, EveryCharacterAttributeAndTheCursorComeBackFromTheFile) {
  const ScreenImage image = EveryCharacter();
  std::string error;
  const auto parsed = ParseScreen(FormatScreen(image), error);
  ASSERT_TRUE(parsed.has_value()) << error;
  EXPECT_TRUE(*parsed == image) << DescribeDifferences(image, *parsed);
}

TEST_F(ScreenGolden, EachDifferingCellIsNamedWithBothCharactersAndAttributes) {
  const ScreenImage expected = EveryCharacter();
  EXPECT_EQ(DescribeDifferences(expected, expected), "");

  ScreenImage actual = expected;
  actual.cells[3 * 80 + 7] = static_cast<platform::Cell>(0x1F00 | 'B');
  actual.cells[3 * 80 + 8] = static_cast<platform::Cell>(0x1E00 | 0xC4);
  actual.cursor.col = 13;
  const std::string differences = DescribeDifferences(expected, actual);
  EXPECT_NE(differences.find("row 3, column 7: expected '\u2248' attribute 0A, actual 'B' attribute 1F\n"),
            std::string::npos)
      << differences;
  EXPECT_NE(
      differences.find("row 3, column 8: expected '\u00B0' attribute 0A, actual '\u2500' attribute 1E\n"),
      std::string::npos)
      << differences;
  EXPECT_EQ(differences.find("row 4"), std::string::npos) << differences;
  EXPECT_NE(differences.find("actual   cursor: column 13, row 7, lines 32-7"), std::string::npos)
      << differences;
}

TEST_F(ScreenGolden, AFileWithARowTooShortIsRefusedByItsRow) {
  std::string text = FormatScreen(EveryCharacter());
  std::size_t row_1 = 0;  // the line after the heading and row 0
  for (int line = 0; line < 2; ++line) row_1 = text.find('\n', row_1) + 1;
  text.erase(row_1 + 1, 1);
  std::string error;
  EXPECT_FALSE(ParseScreen(text, error).has_value());
  EXPECT_EQ(error, "row 1 is not 80 cells between bars");
}

}  // namespace
}  // namespace tool::testing
