/*
 * Checks how graphics start-up picks a display mode, loads its font and scales coordinates, using
 * a headless display that accepts just the modes a test names. Start or Graphic has to run first,
 * because it builds the session that GraphicsInit and the drawing calls work on. After that the
 * tests read the class returned, the modes tried, the collected messages and the pointer shape.
 * Parameterised cases cover the mode choice and the scaling, and single tests cover missing modes
 * and unusable fonts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "tests/recorder/display/display_fixture.h"
#include "tests/scratch_folder.h"

namespace recorder {
namespace {

using testing::DisplayFixture;
using testing::kCga;
using testing::kEga;
using testing::kHercules;
using testing::kVga;

// The last entry of `tried` must be the mode that was accepted, since the test takes the expected
// framebuffer size from it.
struct ClassCase {
  const char* name;
  std::vector<platform::ModeSize> accepted;
  std::uint8_t display_class;
  std::vector<platform::ModeSize> tried;
  int advance;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of its raw bytes.
void PrintTo(const ClassCase& c, std::ostream* os) { *os << c.name; }

class GraphicsInitClassTest : public DisplayFixture, public ::testing::WithParamInterface<ClassCase> {};

TEST_P(GraphicsInitClassTest, TheBestModeOfferedSetsTheClassAndItsFont) {
  const ClassCase& c = GetParam();
  Start(c.accepted);
  EXPECT_EQ(plotkit::GraphicsInit(), c.display_class) << messages;
  EXPECT_EQ(plotkit::DisplayClass(), c.display_class);
  // The search stops at the first mode accepted: the Vga case offers four modes, yet only 640 x
  // 480 is tried.
  EXPECT_EQ(display->tried_modes(), c.tried);
  EXPECT_EQ(messages, "");
  EXPECT_EQ(plotkit::Screen().width(), c.tried.back().first);
  EXPECT_EQ(plotkit::Screen().height(), c.tried.back().second);
  EXPECT_EQ(plotkit::Graphics().advance, c.advance);
  EXPECT_EQ(display->pixels().data(),
            plotkit::Screen().pixels().data());  // the display shows our framebuffer
  // This compares class numbers, so it relies on the CGA and Hercules constants being lower than
  // the EGA one.
  EXPECT_EQ(plotkit::TwoColourLook(), c.display_class < plotkit::kClassEga);
}

// Each case drops the best mode of the one before, so the next in the order VGA, EGA, CGA,
// Hercules has to win. Hercules alone has a character advance of 9, as 720 pixels hold 80 columns
// of 9.
INSTANTIATE_TEST_SUITE_P(
    Classes, GraphicsInitClassTest,
    ::testing::Values(
        ClassCase{"Vga", {kVga, kEga, kCga, kHercules}, plotkit::kClassVga, {kVga}, 8},
        ClassCase{"Ega", {kEga, kCga}, plotkit::kClassEga, {kVga, kEga}, 8},
        ClassCase{"Cga", {kCga, kHercules}, plotkit::kClassCga, {kVga, kEga, kCga}, 8},
        ClassCase{"Hercules", {kHercules}, plotkit::kClassHercules, {kVga, kEga, kCga, kHercules}, 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisplayFixture, NoModeAtAllIsTheSetVideoModeFailure) {
  Start({});
  EXPECT_EQ(plotkit::GraphicsInit(), plotkit::kClassNone);
  EXPECT_EQ(messages, "\nFEHLER BEI SETVIDEOMODE\n");
  EXPECT_EQ(display->tried_modes(), (std::vector<platform::ModeSize>{kVga, kEga, kCga, kHercules}));
  // The drawing operations try again, and without graphics they draw nothing.
  plotkit::GText(false, 15, 0, 0, "X");
  GButton(Button{0, 0, 10, 10, 80, 14, "OK", 1});
  // Three rounds of the four modes: one from GraphicsInit, one from GText and one from GButton.
  EXPECT_EQ(display->tried_modes().size(), 12u);
}

class NoFonts : public DisplayFixture {
 protected:
  platform::ConsoleFonts EmptyFolder() const { return platform::ConsoleFonts({empty_}); }
  // `folder_` must stay declared before `empty_`, which is bound to its path; members are
  // initialised in declaration order.
  const testing_support::ScratchFolder folder_;
  const std::filesystem::path& empty_ = folder_.path();
};

TEST_F(NoFonts, AMissingFontGivesNoClassNamesTheFolderAndLeavesGraphics) {
  Start({kVga}, EmptyFolder());
  EXPECT_EQ(plotkit::GraphicsInit(), plotkit::kClassNone);
  EXPECT_EQ(plotkit::DisplayClass(), plotkit::kClassNone);
  EXPECT_NE(messages.find(empty_.string()), std::string::npos) << messages;
  EXPECT_EQ(messages.find("FEHLER BEI REGISTERFONTS"), std::string::npos);
  EXPECT_FALSE(display->in_graphics_mode());
}

TEST_F(NoFonts, OnlyTheHerculesFontFailureSaysRegisterFonts) {
  Start({kHercules}, EmptyFolder());
  EXPECT_EQ(plotkit::GraphicsInit(), plotkit::kClassNone);
  // Searching backwards from position 0 can match only at the start, so the German line has to
  // come first and the folder after it.
  EXPECT_EQ(messages.rfind("FEHLER BEI REGISTERFONTS\n", 0), 0u) << messages;
  EXPECT_NE(messages.find(empty_.string()), std::string::npos) << messages;
}

TEST_F(NoFonts, AFileThatIsNoFontGivesNoClassAndSaysSo) {
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // GraphicsInit reads the font.
  std::ofstream(empty_ / "default8x16.psf") << "no font in here";
  Start({kVga}, EmptyFolder());
  EXPECT_EQ(plotkit::GraphicsInit(), plotkit::kClassNone);
  EXPECT_EQ(messages, "VGAFIX.FON: not a PSF font\n");
  EXPECT_FALSE(display->in_graphics_mode());
}

struct ScaleCase {
  platform::ModeSize mode;
  bool y_axis;
  int virtual_unit, pixel;
};

// Test names may hold only letters, digits and underscores, so -7 on the VGA's y axis becomes
// "640x480_YMinus7".
std::string ScaleName(const ScaleCase& c) {
  const std::string unit = c.virtual_unit < 0 ? "Minus" + std::to_string(-c.virtual_unit) : std::to_string(c.virtual_unit);
  return std::to_string(c.mode.first) + "x" + std::to_string(c.mode.second) + (c.y_axis ? "_Y" : "_X") + unit;
}

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << ScaleName(c); }

class ScaleTest : public DisplayFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaleTest, VirtualUnitsBecomePixelsTruncated) {
  const ScaleCase& c = GetParam();
  Graphic(c.mode);
  EXPECT_EQ(c.y_axis ? plotkit::ScaleY(c.virtual_unit) : plotkit::ScaleX(c.virtual_unit), c.pixel);
}

// The virtual screen is 640 x 350. On VGA, y 349 gives 349 * 480 / 350 = 478.6, so 478; y -7 gives
// -9.6 and must become -9, where rounding down would give -10.
INSTANTIATE_TEST_SUITE_P(Modes, ScaleTest,
                         ::testing::Values(ScaleCase{kVga, true, 349, 478}, ScaleCase{kVga, true, 100, 137},
                                           ScaleCase{kVga, false, 639, 639}, ScaleCase{kEga, true, 349, 349},
                                           ScaleCase{kEga, false, 123, 123},
                                           ScaleCase{kHercules, false, 639, 718},
                                           ScaleCase{kCga, true, 349, 199}, ScaleCase{kVga, true, -7, -9}),
                         [](const auto& info) { return ScaleName(info.param); });

TEST_F(DisplayFixture, TheHandPointerHasItsHotSpotAtTheFingerTip) {
  Graphic(kVga);
  SetHandCursor();
  const platform::PointerShape& hand = display->pointer();
  EXPECT_EQ(hand.hot_x, 4);
  EXPECT_EQ(hand.hot_y, 0);
  // Bits 12 to 9 are clear, which are columns 3 to 6 counted from the high bit, so the hot spot at
  // column 4 lies within the finger.
  EXPECT_EQ(hand.screen_mask[0], 0xE1FF);
  EXPECT_EQ(hand.screen_mask[8], 0x0000);
  EXPECT_EQ(hand.cursor_mask[6], 0x0DB6);
  EXPECT_EQ(hand.cursor_mask[15], 0x0000);
}

}  // namespace
}  // namespace recorder
