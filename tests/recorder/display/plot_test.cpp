#include "plotkit/plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <set>
#include <span>
#include <string>

#include "graphics/primitives.h"
#include "plotkit/plot_labels.h"
#include "recorder/texts.h"
#include "tests/recorder/display/curve_samples.h"
#include "tests/recorder/display/display_fixture.h"
#include "tests/recorder/display/golden.h"

namespace recorder {
namespace {

using controller::CurveRecord;
using controller::LagFormula;
using testing::kCga;
using testing::kEga;
using testing::kVga;
using testing::MoveRecord;

const plotkit::PlotStyle kQtam = plotkit::PlotStyleFor(true, *RecorderText().axis_titles);
const plotkit::PlotStyle kQtem = plotkit::PlotStyleFor(false, *RecorderText().axis_titles);

class PlotTest : public testing::DisplayFixture {
 protected:
  void Grey() { plotkit::GBox(false, plotkit::kLightGrey, plotkit::kLightGrey, 0, 0, 639, 349); }
  // The pixels of the virtual rectangle that hold the colour.
  int CountIn(int x0, int y0, int x1, int y1, std::uint8_t colour) const {
    int count = 0;
    const graphics::Rect r = plotkit::PixelRect(x0, y0, x1, y1);
    for (int y = r.y0; y <= r.y1; ++y)
      for (int x = r.x0; x <= r.x1; ++x) count += plotkit::Screen().GetPixel(x, y) == colour ? 1 : 0;
    return count;
  }
};

// --- golden images ------------------------------------------------------------------------------

struct GoldenCase {
  const char* name;
  platform::ModeSize mode;
  bool black_and_white;
  bool qtam;
  int samples;
  std::int16_t sample_period = 3820;  // 2000 samples: 8328 ms
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class PlotGoldenTest : public PlotTest, public ::testing::WithParamInterface<GoldenCase> {};

// The three small plots of the main screen, and one enlarged plot of the same curve below them on
// a screen of their own.
TEST_P(PlotGoldenTest, SmallAndLargePlotsAsTheGoldenImagesShowThem) {
  const GoldenCase& c = GetParam();
  const auto record =
      MoveRecord(c.samples, 0, c.qtam ? LagFormula::CommandMinusPosition : LagFormula::TargetMinusPosition,
                 60000, c.sample_period);
  const plotkit::PlotStyle style = c.qtam ? kQtam : kQtem;
  Graphic(c.mode, c.black_and_white);
  Grey();
  plotkit::PlotColumn(plotkit::kSmallPlotX, plotkit::kSmallPlotWidth, *record, style);
  testing::ExpectMatchesGolden(std::string("plots_small_") + c.name);
  Grey();
  plotkit::PlotLarge(plotkit::PLOT_KIND_POSITION, *record, style);
  testing::ExpectMatchesGolden(std::string("plots_large_") + c.name);
}

INSTANTIATE_TEST_SUITE_P(Curves, PlotGoldenTest,
                         ::testing::Values(GoldenCase{"qtam_vga_2000", kVga, false, true, 2000},
                                           GoldenCase{"qtam_vga_bw_2000", kVga, true, true, 2000},
                                           GoldenCase{"qtem_ega_2000", kEga, false, false, 2000,
                                                      32767},  // 71430 ms
                                           GoldenCase{"qtem_cga_2000", kCga, false, false, 2000},
                                           GoldenCase{"qtam_ega_0", kEga, false, true, 0},
                                           GoldenCase{"qtam_ega_1", kEga, false, true, 1},
                                           GoldenCase{"qtam_ega_2", kEga, false, true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// A flat curve (a speed of 0 everywhere, as when the spline refused) and a negative lag.
TEST_F(PlotTest, AFlatCurveAndANegativeLagAsTheGoldenImageShowsThem) {
  auto record = MoveRecord(4);  // four samples: the spline refuses, the speed stays 0
  ASSERT_EQ(record->peak_speed, 0);
  Graphic(kEga);
  Grey();
  plotkit::PlotColumn(plotkit::kSmallPlotX, plotkit::kSmallPlotWidth, *record, kQtam);
  testing::ExpectMatchesGolden("plots_small_flat_speed");
}

// --- rules the images rest on ---------------------------------------------------------------------

TEST_F(PlotTest, TwoThousandSamplesInFourHundredTwentyUnitsDrawEveryFourthSample) {
  // Samples between the drawn ones stand at the top of the range; drawn ones at the bottom.
  auto record = MoveRecord(2000);
  for (int i = 0; i < 2000; ++i) record->speed_curve[i] = i % 4 == 0 ? 0.0F : 1000.0F;
  record->curve_minimum[plotkit::PLOT_KIND_SPEED] = 0;
  record->curve_maximum[plotkit::PLOT_KIND_SPEED] = 1000;
  Graphic(kEga);
  plotkit::PlotSmall(5, 120, 420, 97, plotkit::PLOT_KIND_SPEED, *record, kQtam);
  const int top_rows = CountIn(62, 123, 422, 150, static_cast<std::uint8_t>(record->curve_colour));
  EXPECT_EQ(top_rows, 0);
  EXPECT_GT(CountIn(62, 190, 422, 203, static_cast<std::uint8_t>(record->curve_colour)), 300);

  // Fewer samples than units: every sample is drawn, so the spikes reach the top.
  record->sample_count = 400;
  PlotSmall(5, 120, 420, 97, plotkit::PLOT_KIND_SPEED, *record, kQtam);
  EXPECT_GT(CountIn(62, 123, 422, 150, static_cast<std::uint8_t>(record->curve_colour)), 0);
}

TEST_F(PlotTest, ACurveBeyondItsRangeStaysInsideTheBlackInteriorAndNeverTouchesTheFrame) {
  for (const auto& mode : {kVga, kEga, kCga}) {
    auto record = MoveRecord(300);
    record->curve_minimum[plotkit::PLOT_KIND_POSITION] = 20000;  // the curve runs below and above its window
    record->curve_maximum[plotkit::PLOT_KIND_POSITION] = 30000;
    Graphic(mode);
    Grey();
    plotkit::PlotSmall(5, 20, 420, 97, plotkit::PLOT_KIND_POSITION, *record, kQtam);
    const graphics::Rect frame = plotkit::PixelRect(61, 22, 423, 101);
    const std::uint8_t white = plotkit::Screen().Stored(plotkit::kWhite);
    for (int x = frame.x0; x <= frame.x1; ++x) {
      ASSERT_EQ(plotkit::Screen().GetPixel(x, frame.y0), white) << x;
      ASSERT_EQ(plotkit::Screen().GetPixel(x, frame.y1), white) << x;
    }
    for (int y = frame.y0; y <= frame.y1; ++y) {
      ASSERT_EQ(plotkit::Screen().GetPixel(frame.x0, y), white) << y;
      ASSERT_EQ(plotkit::Screen().GetPixel(frame.x1, y), white) << y;
    }
    EXPECT_GT(CountIn(62, 23, 422, 100, plotkit::Screen().Stored(12)), 0);
  }
}

// Records of what the line can bring: the widest labels of a controller's moves, and frames of
// bytes beyond the digit characters, which the line does not check: values of eight and nine
// characters, negative time scales, a lag that never goes below the hundred thousands.
struct LineRecord {
  const char* name;
  std::unique_ptr<CurveRecord> record;
};

// A frame of the header's characters, n samples of one sign and distance, and the end sign.
std::vector<std::uint8_t> LineFrame(const std::string& header, char sign, const std::string& distance,
                                    int n) {
  std::vector<std::uint8_t> frame(header.begin(), header.end());
  for (int i = 0; i <= n; ++i) {
    frame.push_back(static_cast<std::uint8_t>(sign));
    frame.insert(frame.end(), distance.begin(), distance.end());
  }
  frame.push_back(protocol::CURVE_END_SIGN);
  return frame;
}

std::vector<LineRecord> LineRecords() {
  const std::string low(5, '\x00'), high(5, '\xff');
  std::vector<LineRecord> records;
  records.push_back({"moved right", MoveRecord(500, 0, LagFormula::CommandMinusPosition, 1040000)});
  // Every field at the top of its digits; the shaft twice the target away on the far side.
  records.push_back(
      {"digits at their ends",
       testing::RecordFromFrame(LineFrame("0001" + std::string(20, '?') + "0?????", '1', "?????", 400), 0,
                                LagFormula::CommandMinusPosition)});
  records.push_back(
      {"bytes below the digits, negative time",
       testing::RecordFromFrame(LineFrame(std::string(20, '\x00') + "?000" + '0' + low, '0', high, 400), 1,
                                LagFormula::CommandMinusPosition)});
  records.push_back(
      {"bytes above the digits, negative time",
       testing::RecordFromFrame(LineFrame(std::string(20, '\xff') + "?000" + '0' + high, '1', high, 400), 0,
                                LagFormula::TargetMinusPosition)});
  records.push_back(
      {"a lag far above zero",
       testing::RecordFromFrame(LineFrame(std::string(20, '\xff') + "0100" + '0' + high, '0', high, 400), 1,
                                LagFormula::TargetMinusPosition)});
  return records;
}

// How many pixels outside the rectangle are not the background.
int ChangedOutside(const graphics::Rect& inside, std::uint8_t background) {
  const std::span<const std::uint8_t> pixels = plotkit::Screen().pixels();
  const auto width = static_cast<std::size_t>(plotkit::Screen().width());
  const auto changed = [&](std::size_t from, std::size_t to) {
    return static_cast<int>(to - from) -
           static_cast<int>(std::count(pixels.begin() + static_cast<std::ptrdiff_t>(from),
                                       pixels.begin() + static_cast<std::ptrdiff_t>(to), background));
  };
  int outside = 0;
  for (int y = 0; y < plotkit::Screen().height(); ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * width;
    if (y < inside.y0 || y > inside.y1)
      outside += changed(row, row + width);
    else
      outside += changed(row, row + static_cast<std::size_t>(inside.x0)) +
                 changed(row + static_cast<std::size_t>(inside.x1) + 1, row + width);
  }
  return outside;
}

// Nothing of a plot lies outside its panel and shadow, whatever the class, look and values: the
// zoom and compare views clear only the plot region below the top bar, so anything above row 20
// or left of the panel would stay on the screen as a fragment, and labels of the left-hand panels
// would run off the screen.
TEST_F(PlotTest, APlotDrawsNothingOutsideItsPanelInAnyClassOrLookWhateverTheLineBrought) {
  const std::vector<LineRecord> records = LineRecords();
  ASSERT_GE(records[0].record->curve_maximum[plotkit::PLOT_KIND_POSITION],
            1000000);  // the widest label, moved right
  ASSERT_EQ(records[1].record->target_position, 1048575);
  ASSERT_LT(records[1].record->peak_lag, -1000000);
  ASSERT_LT(records[2].record->sample_period, 0);
  ASSERT_GT(records[4].record->curve_minimum[plotkit::PLOT_KIND_LAG], 1000000);
  for (const auto& [name, record] : records) {
    for (const auto& mode : {kVga, kEga, kCga, testing::kHercules}) {
      for (const bool black_and_white : {false, true}) {
        Graphic(mode, black_and_white);
        const std::uint8_t background = plotkit::Screen().Stored(3);
        for (const int x : {plotkit::kSmallPlotX, 325}) {
          for (int k = 0; k < plotkit::kPlotKinds; ++k) {
            graphics::FillRect(plotkit::Screen(),
                               {0, 0, plotkit::Screen().width() - 1, plotkit::Screen().height() - 1},
                               background);
            const int y = plotkit::kSmallPlotY[k],
                      w = x == plotkit::kSmallPlotX ? plotkit::kSmallPlotWidth : 310;
            plotkit::PlotSmall(x, y, w, plotkit::kSmallPlotHeight, static_cast<plotkit::PlotKind>(k), *record,
                               kQtam);
            EXPECT_EQ(ChangedOutside(plotkit::PixelRect(x, y, x + w + 3, y + plotkit::kSmallPlotHeight + 3),
                                     background),
                      0)
                << name << ", " << mode.first << "x" << mode.second << " bw " << black_and_white << " x " << x
                << " kind " << k;
          }
        }
        for (int k = 0; k < plotkit::kPlotKinds; ++k) {
          graphics::FillRect(plotkit::Screen(),
                             {0, 0, plotkit::Screen().width() - 1, plotkit::Screen().height() - 1},
                             background);
          plotkit::PlotLarge(static_cast<plotkit::PlotKind>(k), *record, kQtam);
          EXPECT_EQ(ChangedOutside(plotkit::PixelRect(5, 20, 5 + 620 + 7, 20 + 290 + 7), background), 0)
              << name << ", " << mode.first << "x" << mode.second << " bw " << black_and_white
              << " large kind " << k;
        }
      }
    }
  }
}

// The labels of values far beyond a controller's moves, in thousands and millions, and the negative
// time scale of a negative sample period: the small plots of one such curve and the enlarged lag
// plot of another, whose lowest lag lies far above zero.
TEST_F(PlotTest, ValuesBeyondAControllersMovesAsTheGoldenImagesShowThem) {
  const std::vector<LineRecord> records = LineRecords();
  Graphic(kEga);
  Grey();
  plotkit::PlotColumn(plotkit::kSmallPlotX, plotkit::kSmallPlotWidth, *records[2].record, kQtam);
  testing::ExpectMatchesGolden("plots_small_line_extremes");
  Grey();
  plotkit::PlotLarge(plotkit::PLOT_KIND_LAG, *records[4].record, kQtem);
  testing::ExpectMatchesGolden("plots_large_line_extremes");
}

TEST_F(PlotTest, ACurveWithoutSamplesShowsPanelTitleAndAnEmptyPlotAreaOnly) {
  auto record = MoveRecord(0);
  Graphic(kEga);
  plotkit::PlotSmall(5, 20, 420, 97, plotkit::PLOT_KIND_POSITION, *record, kQtam);
  EXPECT_EQ(CountIn(62, 23, 422, 100, plotkit::kBlack),
            (422 - 62 + 1) * (100 - 23 + 1));                 // no zero line, no curve
  EXPECT_EQ(CountIn(5, 23, 60, 100, plotkit::kBlack), 0);     // no value labels
  EXPECT_GT(CountIn(65, 103, 240, 115, plotkit::kWhite), 0);  // the title
}

TEST_F(PlotTest, OneSampleAndAFlatCurveAreMappedWithoutDividingByZero) {
  auto record = MoveRecord(1);
  record->curve_minimum = {5, 5, 5};
  record->curve_maximum = {5, 5, 5};  // max <= min
  Graphic(kEga);
  for (int k = 0; k < plotkit::kPlotKinds; ++k) {
    plotkit::PlotSmall(5, plotkit::kSmallPlotY[k], 420, 97, static_cast<plotkit::PlotKind>(k), *record,
                       kQtam);
    plotkit::PlotLarge(static_cast<plotkit::PlotKind>(k), *record, kQtam);
  }
  SUCCEED();  // UBSan turns a division by zero or a wild conversion into a failure
}

TEST_F(PlotTest, TheTwoColourLookDrawsEveryCurveInLightGreyOnBlack) {
  for (const int index : {0, 1}) {
    const auto record = MoveRecord(500, index);
    for (const bool large : {false, true}) {
      Graphic(kVga, true);
      if (large)
        plotkit::PlotLarge(plotkit::PLOT_KIND_LAG, *record, kQtam);
      else
        plotkit::PlotColumn(plotkit::kSmallPlotX, plotkit::kSmallPlotWidth, *record, kQtam);
      const std::vector<std::uint8_t> pixels = Pixels();
      const std::set<std::uint8_t> colours(pixels.begin(), pixels.end());
      EXPECT_EQ(colours, (std::set<std::uint8_t>{plotkit::kBlack, plotkit::kLightGrey})) << index << large;
    }
  }
}

// The panel and the plot area are black in the two-colour look: the value ticks, the time ticks
// and the zero line of a small plot are light grey there, on every class, or they would not show.
TEST_F(PlotTest, TheTwoColourLookShowsTicksAndZeroLineOfASmallPlot) {
  auto record = MoveRecord(500);
  record->curve_minimum[plotkit::PLOT_KIND_POSITION] =
      -record->curve_maximum[plotkit::PLOT_KIND_POSITION];  // 0 mid-height
  for (const auto& [mode, black_and_white] : {std::pair{kVga, true}, {kEga, true}, {kCga, false}}) {
    Graphic(mode, black_and_white);
    plotkit::PlotSmall(5, 20, 420, 97, plotkit::PLOT_KIND_POSITION, *record, kQtam);
    EXPECT_GT(CountIn(57, 23, 60, 100, plotkit::Screen().Stored(plotkit::kLightGrey)), 0)
        << mode.second;  // the ticks at the top and at 0
    EXPECT_GT(CountIn(62, 102, 62, 106, plotkit::Screen().Stored(plotkit::kLightGrey)), 0)
        << mode.second;  // the left time tick
    // Zero-line row, right of the rise, where the curve stands at the top of the range.
    const int zero_row = (plotkit::ScaleY(22) + 1 + plotkit::ScaleY(101) - 1) / 2;
    int dotted = 0;
    for (int x = plotkit::ScaleX(300); x <= plotkit::ScaleX(420); ++x)
      for (int y = zero_row - 1; y <= zero_row + 1; ++y)
        dotted += plotkit::Screen().GetPixel(x, y) != plotkit::kBlack ? 1 : 0;
    EXPECT_GT(dotted, 20) << mode.second;
  }
}

TEST_F(PlotTest, TheLargePlotDrawsItsLineInTheDarkShadeWithDotsInTheCurveColour) {
  const auto record = MoveRecord(500, 1);
  Graphic(kEga);
  plotkit::PlotLarge(plotkit::PLOT_KIND_POSITION, *record, kQtem);
  EXPECT_GT(CountIn(62, 37, 620, 291, plotkit::kBlue), 50);  // K2's dark shade
  EXPECT_GT(CountIn(62, 37, 620, 291, 9), 50);      // and its own colour for the dots
  EXPECT_EQ(CountIn(62, 37, 620, 291, 5), 0);       // the QTEM build has no command curve
  PlotLarge(plotkit::PLOT_KIND_POSITION, *record, kQtam);
  EXPECT_GT(CountIn(62, 37, 620, 291, 5), 50);
}

// The enlarged plot's start time stands clear of the left-hand time tick, so that the tick does not
// run down its first digit.
TEST_F(PlotTest, TheStartTimeLabelStandsClearOfTheLeftTimeTick) {
  const auto record = MoveRecord(500);
  for (const auto& mode : {kVga, kEga}) {
    Graphic(mode);
    plotkit::PlotLarge(plotkit::PLOT_KIND_POSITION, *record, kQtam);
    const int tick = plotkit::ScaleX(61) + 1;  // the plot area's first column inside its frame
    ASSERT_EQ(plotkit::Screen().GetPixel(tick, plotkit::ScaleY(292) + 1), plotkit::kBlack) << "the tick";
    int touching = 0;
    for (int y = plotkit::ScaleY(294); y <= plotkit::ScaleY(308); ++y)
      touching += plotkit::Screen().GetPixel(tick + 1, y) == plotkit::kBlack ? 1 : 0;
    EXPECT_EQ(touching, 0) << mode.first;
  }
}

TEST_F(PlotTest, TheSpeedPlotHasNoValueLabelsWithoutAPeakSpeed) {
  auto record = MoveRecord(500);
  Graphic(kEga);
  plotkit::PlotSmall(5, 120, 420, 97, plotkit::PLOT_KIND_SPEED, *record, kQtam);
  EXPECT_GT(CountIn(5, 123, 55, 200, plotkit::kBlack), 0);
  record->peak_speed = 0;
  PlotSmall(5, 120, 420, 97, plotkit::PLOT_KIND_SPEED, *record, kQtam);
  EXPECT_EQ(CountIn(5, 123, 55, 200, plotkit::kBlack), 0);
}

// --- label texts -------------------------------------------------------------------------------

TEST(PlotLabels, TimesHaveFourSignificantDigitsInFixedNotation) {
  const std::pair<double, const char*> cases[] = {
      {8329.4, "8329ms"},   {9999.4, "9999ms"},     {9999.6, "10000ms"},  {10004.0, "10000ms"},
      {10050.0, "10050ms"}, {101003.0, "101000ms"}, {12.3456, "12.35ms"}, {12.3, "12.3ms"},
      {0.5, "0.5ms"},       {0.0, "0ms"},
  };
  for (const auto& [ms, text] : cases) EXPECT_EQ(plotkit::TimeLabel(ms), text) << ms;
  EXPECT_EQ(plotkit::TimeLabel(plotkit::SampleTimeMs(2828, 32767)), "101000ms");
}

TEST(PlotLabels, ValuesAreWholeNumbersTruncatedTowardZero) {
  EXPECT_EQ(plotkit::WholeNumberLabel(1234.9), "1234");
  EXPECT_EQ(plotkit::WholeNumberLabel(-12.7), "-12");
  EXPECT_EQ(plotkit::WholeNumberLabel(0.4), "0");
  EXPECT_EQ(plotkit::WholeNumberLabel(1048576.0), "1048576");
}

// A whole number wider than its room is written in thousands, or in millions, truncated.
TEST(PlotLabels, AValueTooWideForItsRoomIsWrittenInThousandsOrMillions) {
  const struct {
    double value;
    std::size_t room;
    const char* label;
  } cases[] = {
      {999999, 6, "999999"},    {-99999.9, 6, "-99999"}, {2129917, 7, "2129917"}, {2097150, 6, "2097k"},
      {-100000, 6, "-100k"},    {-1048575, 6, "-1048k"}, {14470335, 6, "14470k"}, {-17825775, 6, "-17M"},
      {-32300000.5, 6, "-32M"}, {2097150.7, 3, "2M"},
  };
  for (const auto& c : cases) EXPECT_EQ(plotkit::WholeNumberLabelWithin(c.value, c.room), c.label) << c.value;
}

}  // namespace
}  // namespace recorder
