// crvqtam2 and crvqtem2 as a user starts them, on a private X server with the simulated
// controller: the window, the start screen pixel for pixel against the headless framebuffer, Esc
// and the confirmation to end; and the failure when there is no display at all.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "recorder/profile.h"
#include "recorder/texts.h"
#include "tests/recorder/main_loop/loop_rig.h"
#include "tests/recorder_e2e/frame_compare.h"
#include "tests/recorder_e2e/x_session.h"
#include "tests/scratch_folder.h"

namespace recorder {
namespace {

using namespace std::chrono_literals;

struct HeadlessPicture {
  std::vector<std::uint8_t> pixels;
  platform::Palette16 palette{};
  int width = 0, height = 0;
};

// The start screen as the headless main loop draws it, for a build, a mode, a language and a look,
// with the simulated controller on the line as --sim has it.
HeadlessPicture HeadlessStartScreen(const RecorderProfile& profile, platform::ModeSize mode, char language,
                                    bool black_and_white) {
  testing::LoopRig rig(profile, mode, language, black_and_white);
  testing::Picture start;
  rig.Snapshot(start);
  rig.End();
  rig.Run();
  return {start.pixels, start.palette, start.width, start.height};
}

class RecorderOnX : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(server_.display().empty()) << "Xvfb did not start (scripts/setup.sh installs it)";
  }

  // Starts the program, checks its window against the headless picture at scale 2, ends it with
  // Esc and the confirmation's hot key `yes`.
  void StartCompareAndEnd(const std::vector<std::string>& argv, const std::string& title,
                          const HeadlessPicture& expected, const std::string& name, const char* yes = "j") {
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
    server_.Tool({"xdotool", "key", "Escape"});
    server_.Tool({"xdotool", "key", yes});
    const auto status = program.WaitForExit(10s);
    ASSERT_TRUE(status.has_value()) << "Esc and the confirmation did not end the program";
    EXPECT_EQ(*status, 0) << program.Err();
    EXPECT_EQ(program.Out(), "");
  }

  e2e::XServer server_;
  testing_support::ScratchFolder dir_;
};

TEST_F(RecorderOnX, QtamShowsItsStartScreenAtTwiceTheVgaSizeAndEndsThroughTheConfirmation) {
  StartCompareAndEnd({CRVQTAM2_PATH, "1", "--sim"}, "CRVQTAM2",
                     HeadlessStartScreen(kQtamRecorder, {640, 480}, 'd', false), "crvqtam2_vga");
}

TEST_F(RecorderOnX, QtemInEnglishOnAForcedHerculesDisplayShowsTheTwoColourLook) {
  StartCompareAndEnd({CRVQTEM2_PATH, "e", "--mode=hercules", "2", "--sim"}, "CRVQTEM2",
                     HeadlessStartScreen(kQtemRecorder, {720, 348}, 'e', false), "crvqtem2_hercules", "y");
}

TEST_F(RecorderOnX, BlackAndWhiteOnTheEgaClassDrawsInBlackAndGrey) {
  StartCompareAndEnd({CRVQTAM2_PATH, "b", "--mode=ega", "--sim"}, "CRVQTAM2",
                     HeadlessStartScreen(kQtamRecorder, {640, 350}, 'd', true), "crvqtam2_ega_bw");
}

// No X server on the display: the graphics cannot start, the program says so and, with nobody to
// press a key, ends at once with status 1.
TEST(RecorderWithoutDisplay, PrintsTheFailureMessagesAndEndsWithStatusOne) {
  testing_support::ScratchFolder dir;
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
