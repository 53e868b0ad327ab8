// Limits on the move figures: the file's lines, a bad line refused with its number, and which
// limits a move breaks, a figure the move lacks among them.
#include "controller/figure_limits.h"

#include <gtest/gtest.h>

#include <string>

namespace controller::testing {
namespace {

// Takes limits on move figures from text to verdict: ParseLimits turns the lines into a list or an
// error, and CheckLimits holds that list against a MoveFigures. LimitText prints a parsed limit in
// one fixed form, so a single string comparison covers its figure, its direction and its bound.
TEST(FigureLimitsTest, LimitsAreReadInTheirOrderPastBlanksAndComments) {
  const auto limits = ParseLimits(
      "# axis 3\n"
      "settle_ms <= 800\r\n"
      "\n"
      "  overshoot<=3  \n"
      "speed_ratio_percent >= 92.5   # the customer's figure\n"
      "  # rms_lag <= 10\n"
      "peak_lag <= 400#no blank before the comment");
  ASSERT_TRUE(limits) << limits.error();
  // Seven lines give four limits: the blank line and the two lines holding only a comment add
  // none.
  ASSERT_EQ(limits->size(), 4u);
  EXPECT_EQ(LimitText((*limits)[0]), "settle_ms <= 800");
  EXPECT_EQ(LimitText((*limits)[1]), "overshoot <= 3");
  EXPECT_EQ(LimitText((*limits)[2]), "speed_ratio_percent >= 92.5");
  EXPECT_EQ(LimitText((*limits)[3]), "peak_lag <= 400");
}

TEST(FigureLimitsTest, ABadLineIsRefusedWithItsNumber) {
  struct Case {
    const char* text;
    const char* error_start;
  } cases[] = {
      {"settle_ms <= 800\nsetle_ms <= 800\n", "line 2: unknown figure 'setle_ms' (one of command_ms, "},
      {"\n\npeak_lag < 400\n", "line 3: not a limit: 'peak_lag < 400'"},
      {"peak_lag <= 4OO\n", "line 1: the limit of peak_lag is no number: '4OO'"},
      {"peak_lag <=\n", "line 1: the limit of peak_lag is no number: ''"},
      {"# fine\nrms_lag\n", "line 2: not a limit: 'rms_lag'"},
      {"rms_lag # <= 10\n", "line 1: not a limit: 'rms_lag'"},
      {"overshoot <= nan\n", "line 1: the limit of overshoot is no number"},
  };
  for (const Case& c : cases) {
    const auto limits = ParseLimits(c.text);
    EXPECT_FALSE(limits) << c.text;
    // Only the start of the message is compared, which leaves the list of known names after "one
    // of" free to change.
    EXPECT_EQ(limits.error().rfind(c.error_start, 0), 0u) << limits.error();
  }
}

TEST(FigureLimitsTest, AMoveBreaksTheLimitsItLiesOutsideAndThoseOnFiguresItLacks) {
  const auto limits = ParseLimits("overshoot <= 3\nsettle_ms <= 800\npeak_lag <= 400\nspeed_ratio_percent >= 90\n");
  ASSERT_TRUE(limits) << limits.error();
  MoveFigures figures;
  figures.values[FIGURE_OVERSHOOT] = 3;     // on the limit: within
  figures.values[FIGURE_PEAK_LAG] = 400.5;  // over it
  figures.values[FIGURE_SPEED_RATIO_PERCENT] = 89.99;
  // No settle time: the move never settled.
  const auto broken = CheckLimits(figures, *limits);
  // Of the four limits only the overshoot holds, as 3 <= 3. The settle time is absent, 400.5
  // exceeds 400 and 89.99 falls short of 90.
  ASSERT_EQ(broken.size(), 3u);
  EXPECT_EQ(LimitText(broken[0].limit), "settle_ms <= 800");
  EXPECT_FALSE(broken[0].value);
  EXPECT_EQ(LimitText(broken[1].limit), "peak_lag <= 400");
  EXPECT_EQ(broken[1].value, 400.5);
  EXPECT_EQ(LimitText(broken[2].limit), "speed_ratio_percent >= 90");

  // With a settle time present and the other two corrected, nothing is broken; 90 lies exactly on
  // its lower bound, so equality passes for >= as well as for <=.
  figures.values[FIGURE_SETTLE_MS] = 799.99;
  figures.values[FIGURE_PEAK_LAG] = 12;
  figures.values[FIGURE_SPEED_RATIO_PERCENT] = 90;
  EXPECT_TRUE(CheckLimits(figures, *limits).empty());
}

}  // namespace
}  // namespace controller::testing
