// The recorder as a user works with it, on a private X server against qtsim replaying a recorded
// move: receive K1 and K2, show each, compare both, end with "JA", or close the window during a
// receive. At every step the window shows what the headless main loop shows after the same keys,
// and the line carries the link start, the receives and the link end.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "protocol/curve_frame.h"
#include "tests/recorder/main_loop/loop_rig.h"
#include "tests/recorder_e2e/close_request.h"
#include "tests/recorder_e2e/frame_compare.h"
#include "tests/recorder_e2e/recorder_on_line.h"
#include "tests/recorder_e2e/trace_lines.h"
#include "tests/recorder_e2e/x_session.h"
#include "tests/scratch_folder.h"

namespace recorder {
namespace {

using namespace std::chrono_literals;
using namespace platform::keys;

using testing::SentBytes;

struct Step {
  std::string xdotool_key;      // what the user types in the window
  platform::KeyCode key;        // the same key for the headless loop
  testing::Picture expected{};  // the headless screen after it
};

class MainLoopOnX : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(server_.display().empty()) << "Xvfb did not start (scripts/setup.sh installs it)";
  }

  // Waits until the window shows the picture at twice its size; the difference when it never does.
  std::string WaitForPicture(const std::string& id, const testing::Picture& picture,
                             const std::string& name) {
    const auto wanted =
        e2e::ExpectedWindow(picture.pixels, picture.width, picture.height, picture.palette, 2);
    std::string difference;
    const auto until = std::chrono::steady_clock::now() + 15s;
    do {
      difference = e2e::CompareWindow(server_.Screenshot(id, dir_.path() / "shot.rgb"), wanted,
                                      picture.width * 2, picture.height * 2, name);
      if (difference.empty()) return difference;
      std::this_thread::sleep_for(100ms);
    } while (std::chrono::steady_clock::now() < until);
    return difference;
  }

  e2e::XServer server_;
  testing_support::ScratchFolder dir_;
};

TEST_F(MainLoopOnX, ReceiveShowCompareAndEndAgainstTheSimulator) {
  const testing::MoveFrameFile move = testing::WriteMoveFrame(dir_.path(), 1201);
  const std::vector<std::uint8_t>& frame = move.frame;

  std::vector<Step> steps{{"1", '1'},     {"2", '2'},     {"F3", KEY_F3},
                          {"F4", KEY_F4}, {"F5", KEY_F5}, {"Escape", KEY_ESC}};
  {
    testing::LoopRig rig(kQtamRecorder, {640, 480}, 'd', false, frame);
    for (Step& step : steps) {
      rig.Type({step.key});
      rig.Snapshot(step.expected);
    }
    rig.End();
    ASSERT_EQ(rig.Run(), 1);
  }

  testing::RecorderAgainstSimulator recorder(server_, dir_.path(), move);
  ASSERT_FALSE(recorder.id.empty()) << "no window came; stderr: " << recorder.program.Err();
  server_.Tool({"xdotool", "windowfocus", "--sync", recorder.id});
  for (const Step& step : steps) {
    server_.Tool({"xdotool", "key", step.xdotool_key});
    ASSERT_EQ(WaitForPicture(recorder.id, step.expected, "main_loop_after_" + step.xdotool_key), "")
        << step.xdotool_key;
  }
  server_.Tool({"xdotool", "key", "Escape"});
  server_.Tool({"xdotool", "key", "j"});
  const auto status = recorder.program.WaitForExit(15s);
  ASSERT_TRUE(status.has_value()) << "the end was not confirmed";
  EXPECT_EQ(*status, 0) << recorder.program.Err();

  std::vector<std::uint8_t> expected{'c', 'K'};
  for (int receive = 0; receive < 2; ++receive) {
    expected.insert(expected.end(), {'c', 'k', 'K'});
    expected.insert(expected.end(), frame.begin(), frame.begin() + protocol::CURVE_HEADER_SIZE);
  }
  expected.insert(expected.end(), {'c', 'L'});
  EXPECT_EQ(testing::AfterRampRead(SentBytes(recorder.trace)), expected);
}

// Closing the window while a curve comes in: the receive runs to its end, and then the program asks
// whether to end, as Esc asks; "JA" says goodbye to the controller and ends it.
TEST_F(MainLoopOnX, AWindowClosedDuringAReceiveAsksToEndOnceTheReceiveIsOver) {
  // At the line's own pace this receive lasts seconds.
  const testing::MoveFrameFile move = testing::WriteMoveFrame(dir_.path(), 601);
  const std::vector<std::uint8_t>& frame = move.frame;
  testing::Picture asked;
  {
    testing::LoopRig rig(kQtamRecorder, {640, 480}, 'd', false, frame);
    rig.Type({'1', KEY_ESC});
    rig.Snapshot(asked);
    rig.Type({'j'});
    ASSERT_EQ(rig.Run(), 1);
  }

  testing::RecorderAgainstSimulator recorder(server_, dir_.path(), move, {"--line-speed"});
  ASSERT_FALSE(recorder.id.empty()) << "no window came; stderr: " << recorder.program.Err();
  ASSERT_TRUE(recorder.StartReceive(server_)) << "the receive did not begin";
  ASSERT_TRUE(e2e::RequestWindowClose(server_.display(), recorder.id));
  const std::vector<std::uint8_t> frame_end(frame.end() - 7, frame.end());
  ASSERT_FALSE(testing::Contains(testing::ReceivedBytes(recorder.trace), frame_end))
      << "the receive was over before the window was closed";

  ASSERT_EQ(WaitForPicture(recorder.id, asked, "closed_during_receive"), "") << "the end is not asked";
  server_.Tool({"xdotool", "key", "j"});
  const auto status = recorder.program.WaitForExit(15s);
  ASSERT_TRUE(status.has_value()) << "JA did not end the program";
  EXPECT_EQ(*status, 0) << recorder.program.Err();
  std::vector<std::uint8_t> expected{'c', 'K', 'c', 'k', 'K'};
  expected.insert(expected.end(), frame.begin(), frame.begin() + protocol::CURVE_HEADER_SIZE);
  expected.insert(expected.end(), {'c', 'L'});
  EXPECT_EQ(testing::AfterRampRead(SentBytes(recorder.trace)), expected);
}

}  // namespace
}  // namespace recorder
