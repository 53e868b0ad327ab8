// crvqtam2 and crvqtem2 as a user starts them, on a private X server with the simulated
// controller: the window, the start screen pixel for pixel against the headless framebuffer, Esc
// and yes to end; and the failure when there is no display at all.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/console_fonts.h"
#include "platform/headless_graphics_display.h"
#include "recorder/acquisition/curve_record.h"
#include "recorder/display/graphics_layer.h"
#include "recorder/display/plot.h"
#include "recorder/main_loop_screen.h"
#include "recorder/profile.h"
#include "recorder/start_screen.h"
#include "recorder/texts.h"
#include "tests/recorder_e2e/frame_compare.h"
#include "tests/recorder_e2e/x_session.h"

namespace recorder {
namespace {

using namespace std::chrono_literals;

struct HeadlessPicture {
  std::vector<std::uint8_t> pixels;
  platform::Palette16 palette{};
  int width = 0, height = 0;
};

// The start screen as the headless display holds it, for a build, a mode, a language and a look.
HeadlessPicture HeadlessStartScreen(const RecorderProfile& profile, platform::ModeSize mode, char language,
                                    bool black_and_white) {
  platform::HeadlessGraphicsDisplay display({mode});
  platform::ConsoleFonts fonts;
  GraphicsSession session(display, fonts, [](std::string_view) {});
  SetBlackAndWhite(black_and_white);
  LanguageSelect(language);
  HeadlessPicture picture;
  if (GraphicsInit() == kClassNone) return picture;
  // The main loop's start: the start screen, the empty plots of K1 and the markers.
  DrawStartScreen(profile);
  PlotColumn(kSmallPlotX, kSmallPlotWidth, *acquisition::MakeCurveRecord(0),
             PlotStyleFor(profile.has_ramp_keys, *RecorderText().axis_titles));
  CurveIndicator(false, false);
  picture.pixels.assign(Screen().pixels().begin(), Screen().pixels().end());
  picture.palette = Graphics().palette;
  picture.width = mode.first;
  picture.height = mode.second;
  LanguageSelect('d');
  return picture;
}

class RecorderOnX : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(server_.display().empty()) << "Xvfb did not start (scripts/setup.sh installs it)";
  }

  // Starts the program, checks its window against the headless picture at scale 2, ends it with Esc
  // and the end box's yes ("j" in German, "y" in English).
  void StartCompareAndEnd(const std::vector<std::string>& argv, const std::string& title,
                          const HeadlessPicture& expected, const std::string& name) {
    ASSERT_FALSE(expected.pixels.empty()) << "the headless display could not draw the start screen";
    e2e::ProgramOnDisplay program(argv, server_.display(), dir_.path());
    const std::string id = server_.WaitForWindow(title, 20s);
    ASSERT_FALSE(id.empty()) << "no window came; stdout: " << program.Out() << " stderr: " << program.Err();

    const auto geometry = server_.WindowGeometry(id);
    EXPECT_EQ(geometry.width, expected.width * 2);
    EXPECT_EQ(geometry.height, expected.height * 2);

    const auto wanted =
        e2e::ExpectedWindow(expected.pixels, expected.width, expected.height, expected.palette, 2);
    std::string difference = "no screenshot";
    const auto until = std::chrono::steady_clock::now() + 10s;
    do {  // the program draws once its window is up
      difference = e2e::CompareWindow(server_.Screenshot(id, dir_.path() / "shot.rgb"), wanted,
                                      expected.width * 2, expected.height * 2, name);
      if (difference.empty()) break;
      std::this_thread::sleep_for(100ms);
    } while (std::chrono::steady_clock::now() < until);
    EXPECT_EQ(difference, "");

    server_.Tool({"xdotool", "windowfocus", "--sync", id});
    server_.Tool({"xdotool", "key", "--delay", "200", "Escape", "j", "y"});
    const auto status = program.WaitForExit(10s);
    ASSERT_TRUE(status.has_value()) << "Esc and yes did not end the program";
    EXPECT_EQ(*status, 0) << program.Err();
    EXPECT_EQ(program.Out(), "");
  }

  e2e::XServer server_;
  e2e::ScratchDir dir_;
};

TEST_F(RecorderOnX, QtamShowsItsStartScreenAtTwiceTheVgaSizeAndEndsOnEsc) {
  StartCompareAndEnd({CRVQTAM2_PATH, "1", "--sim"}, "CRVQTAM2",
                     HeadlessStartScreen(kQtamRecorder, {640, 480}, 'd', false), "crvqtam2_vga");
}

TEST_F(RecorderOnX, QtemInEnglishOnAForcedHerculesDisplayShowsTheTwoColourLook) {
  StartCompareAndEnd({CRVQTEM2_PATH, "e", "--mode=hercules", "2", "--sim"}, "CRVQTEM2",
                     HeadlessStartScreen(kQtemRecorder, {720, 348}, 'e', false), "crvqtem2_hercules");
}

TEST_F(RecorderOnX, BlackAndWhiteOnTheEgaClassDrawsInBlackAndGrey) {
  StartCompareAndEnd({CRVQTAM2_PATH, "b", "--mode=ega", "--sim"}, "CRVQTAM2",
                     HeadlessStartScreen(kQtamRecorder, {640, 350}, 'd', true), "crvqtam2_ega_bw");
}

// No X server on the display: the graphics cannot start, the program says so and, with nobody to
// press a key, ends at once with status 1.
TEST(RecorderWithoutDisplay, PrintsTheFailureMessagesAndEndsWithStatusOne) {
  e2e::ScratchDir dir;
  e2e::ProgramOnDisplay program({CRVQTAM2_PATH, "1", "--sim"}, ":4321", dir.path());
  const auto status = program.WaitForExit(20s);
  ASSERT_TRUE(status.has_value()) << "the program waited although standard input is no terminal";
  EXPECT_EQ(*status, 1);
  EXPECT_EQ(program.Out(), "\nFEHLER BEI SETVIDEOMODE\nFEHLER BEI PROGRAMMAUSFUEHRUNG");
  EXPECT_NE(program.Err().find("CRVQTAM2: cannot open the graphics window"), std::string::npos)
      << program.Err();
}

}  // namespace
}  // namespace recorder
