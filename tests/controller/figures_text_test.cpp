// The move figures written out: the JSON object and the lines for people, with their decimals and
// absent figures; and the summary of many moves.
#include "controller/figures_text.h"

#include <gtest/gtest.h>

#include <vector>

#include "controller/figures_summary.h"

namespace controller::testing {
namespace {

// Builds move figures by hand and compares their written forms, for one move as JSON and as text,
// and for twenty moves as a JSON summary. The values here are filled by position, so their order
// must follow the MoveFigure enumeration, from command_ms to speed_ratio_percent. The last one is
// left empty to show how an absent figure is written.
MoveFigures SomeFigures() {
  MoveFigures f;
  f.window = 2.5;
  f.settled = true;
  f.values = {412.03, 398.951, 501.7, 89.67, 4, 0.4, 61, 30.456, -1, 2996, std::nullopt};
  return f;
}

TEST(FiguresTextTest, JsonHasEveryFigureByNameInItsDecimalsAndNullWhereAbsent) {
  // Times and percentages are rounded to two decimals, so 398.951 becomes 398.95 and 0.4 becomes
  // 0.40, while positions and speeds stay whole.
  EXPECT_EQ(FiguresJson(SomeFigures()),
            "{\"window\": 2.5, \"settled\": true, \"command_ms\": 412.03, \"arrival_ms\": 398.95, "
            "\"settle_ms\": 501.70, \"settle_after_command_ms\": 89.67, \"overshoot\": 4, "
            "\"overshoot_percent\": 0.40, \"peak_lag\": 61, \"rms_lag\": 30.46, \"final_error\": -1, "
            "\"peak_speed\": 2996, \"speed_ratio_percent\": null}");
  EXPECT_EQ(FiguresJson(MoveFigures{}).rfind("{\"window\": 1, \"settled\": false, \"command_ms\": null, ", 0),
            0u);
}

TEST(FiguresTextTest, TextHasOneAlignedLineAFigure) {
  const std::string text = FiguresText(SomeFigures());
  // Values start at column 25: the longest name, settle_after_command_ms, has 23 characters and
  // two blanks follow it.
  EXPECT_EQ(text.rfind("window                   2.5\n"
                       "settled                  yes\n"
                       "command_ms               412.03\n",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find("\nsettle_after_command_ms  89.67\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nspeed_ratio_percent      -\n"), std::string::npos) << text;
  // A plain printf of -0.0 would give "-0"; the sign must not show.
  EXPECT_EQ(FigureNumber(FIGURE_FINAL_ERROR, -0.0), "0");
}

TEST(FiguresSummaryTest, NearestRankStatisticsOverTheMovesThatHaveEachFigure) {
  std::vector<MoveFigures> moves(20);
  for (int i = 0; i < 20; ++i) {
    moves[static_cast<std::size_t>(i)].values[FIGURE_SETTLE_MS] = 20 - i;  // 20 .. 1, not in order
    moves[static_cast<std::size_t>(i)].settled = i % 2 == 0;
    if (i < 3) moves[static_cast<std::size_t>(i)].values[FIGURE_OVERSHOOT] = i;  // 0, 1, 2
  }
  const std::string json = FiguresSummaryJson(moves);
  EXPECT_NE(json.find("\"count\": 20,\n  \"settled\": 10,"), std::string::npos) << json;
  // Nearest rank over the values 1 to 20: the median is rank 0.5 * 20 = 10, and p95 is rank 0.95 *
  // 20 = 19.
  EXPECT_NE(json.find("\"settle_ms\": {\"count\": 20, \"minimum\": 1.00, \"median\": 10.00, \"p95\": 19.00, "
                      "\"maximum\": 20.00}"),
            std::string::npos)
      << json;
  // Only the three moves with an overshoot count. The ranks round up: 1.5 to 2, which gives 1, and
  // 2.85 to 3, which gives 2.
  EXPECT_NE(
      json.find("\"overshoot\": {\"count\": 3, \"minimum\": 0, \"median\": 1, \"p95\": 2, \"maximum\": 2}"),
      std::string::npos)
      << json;
  EXPECT_NE(json.find("\"rms_lag\": {\"count\": 0, \"minimum\": null, \"median\": null, \"p95\": null, "
                      "\"maximum\": null}"),
            std::string::npos)
      << json;
}

}  // namespace
}  // namespace controller::testing
