// The recorder's device commands, automatic run and zoom as a user drives them: crvqtam2 in its
// window on a private X server against the simulated controller, keys and clicks by xdotool, the
// line read back from the program's --trace file and the window from screenshots.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "protocol/curve_frame.h"
#include "tests/e2e/separate_simulator.h"
#include "tests/recorder_e2e/recorder_on_line.h"
#include "tests/recorder_e2e/trace_lines.h"
#include "tests/recorder_e2e/x_session.h"
#include "tests/scratch_folder.h"

namespace recorder {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

using testing::ReadTrace;
using testing::TraceLine;

std::size_t SentCount(const fs::path& trace, std::uint8_t byte) {
  std::size_t n = 0;
  for (const TraceLine& line : ReadTrace(trace))
    if (line.sent) n += static_cast<std::size_t>(std::count(line.bytes.begin(), line.bytes.end(), byte));
  return n;
}

// The bytes received after the PC's last `byte`.
std::vector<std::uint8_t> ReceivedAfterLastSent(const fs::path& trace, std::uint8_t byte) {
  std::vector<std::uint8_t> received;
  for (const TraceLine& line : ReadTrace(trace)) {
    if (line.sent && std::find(line.bytes.begin(), line.bytes.end(), byte) != line.bytes.end())
      received.clear();
    if (!line.sent) received.insert(received.end(), line.bytes.begin(), line.bytes.end());
  }
  return received;
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds within) {
  const auto until = std::chrono::steady_clock::now() + within;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

class RecorderCommandsOnX : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(server_.display().empty()) << "Xvfb did not start"; }

  // crvqtam2 on port 1 with its line traced; waits for its window and for the greeting.
  void Start(std::vector<std::string> line_options) {
    std::vector<std::string> argv{CRVQTAM2_PATH, "1", "--trace=" + trace_.string()};
    argv.insert(argv.end(), line_options.begin(), line_options.end());
    program_.emplace(argv, server_.display(), dir_.path());
    id_ = server_.WaitForWindow("CRVQTAM2", 20s);
    ASSERT_FALSE(id_.empty()) << program_->Err();
    ASSERT_TRUE(WaitUntil(
        [&] { return SentCount(trace_, 'K') >= 1 && !ReceivedAfterLastSent(trace_, 'K').empty(); }, 15s))
        << "no link start";
  }
  void Keys(std::vector<std::string> keys) {
    server_.Tool({"xdotool", "windowfocus", "--sync", id_});
    keys.insert(keys.begin(), {"xdotool", "key", "--delay", "150"});
    server_.Tool(keys);
  }
  // A click at a point of the 640 x 480 mode, which the window shows at twice its size.
  void Click(int x, int y) {
    server_.Tool({"xdotool", "mousemove", "--window", id_, std::to_string(2 * x), std::to_string(2 * y),
                  "click", "1"});
  }
  std::vector<std::uint8_t> Shot() { return server_.Screenshot(id_, dir_.path() / "shot.rgb"); }
  // The end box's yes; the program says goodbye and ends with status 0.
  void End() {
    Keys({"Escape", "j"});
    const auto status = program_->WaitForExit(15s);
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    EXPECT_EQ(*status, 0) << program_->Err();
  }

  e2e::XServer server_;
  testing_support::ScratchFolder dir_;
  fs::path trace_ = dir_.path() / "trace.txt";
  std::optional<e2e::ProgramOnDisplay> program_;
  std::string id_;
};

TEST_F(RecorderCommandsOnX, JogResetARampChangeAndAnAutomaticRunStoppedByEsc) {
  Start({"--sim"});
  Keys({"l"});
  ASSERT_TRUE(WaitUntil([&] { return SentCount(trace_, 0x05) == 1; }, 10s)) << "no jog left";
  Keys({"r"});
  ASSERT_TRUE(WaitUntil([&] { return SentCount(trace_, 0x06) == 1; }, 10s)) << "no jog right";
  Keys({"s"});
  ASSERT_TRUE(WaitUntil([&] { return SentCount(trace_, 0x09) == 1; }, 10s)) << "no reset";

  // Max speed up by two (each key on its own is one step), written under the name "********".
  Keys({"p"});
  ASSERT_TRUE(WaitUntil([&] { return SentCount(trace_, 'r') == 2; }, 10s)) << "no ramp read";
  std::this_thread::sleep_for(1500ms);
  Keys({"F2", "F2", "Return"});
  ASSERT_TRUE(WaitUntil([&] { return SentCount(trace_, '*') == 8; }, 10s)) << "no ramp write";

  // An automatic run with a pause of one second, three cycles, then Esc.
  const std::size_t requests = SentCount(trace_, 'k');
  Keys({"a"});
  std::this_thread::sleep_for(1s);
  Keys({"F1", "F1", "F1", "F1", "Return"});
  ASSERT_TRUE(WaitUntil([&] { return SentCount(trace_, 'k') >= requests + 3; }, 60s))
      << "fewer than three cycles";
  Keys({"Escape"});
  std::this_thread::sleep_for(3s);
  const std::size_t stopped_at = SentCount(trace_, 'k');
  std::this_thread::sleep_for(3s);
  EXPECT_EQ(SentCount(trace_, 'k'), stopped_at) << "Esc stopped the run";
  EXPECT_GE(
      SentCount(trace_, 0x07) + SentCount(trace_, 0x01) + SentCount(trace_, 0x02) + SentCount(trace_, 0x03),
      3u);

  // The curve of the last move carries the new maximum speed: 500 + 2.
  const std::vector<std::uint8_t> answer = ReceivedAfterLastSent(trace_, 'k');
  ASSERT_GT(answer.size(), protocol::CURVE_HEADER_SIZE);
  const std::vector<std::uint8_t> header(answer.begin() + 1,
                                         answer.begin() + 1 + protocol::CURVE_HEADER_SIZE);
  EXPECT_EQ(protocol::DecodeCurveHeader(header).max_speed, 502);
  End();
}

TEST_F(RecorderCommandsOnX, AZoomOfAThousandSampleWindowAndBack) {
  const auto [frame, frame_file] = testing::WriteMoveFrame(dir_.path(), 1002);
  const fs::path link = dir_.path() / "ttySIM";
  e2e::SeparateSimulator qtsim(link, {"--curve-file=" + frame_file.string()});
  Start({"--device=" + link.string()});

  Keys({"F1"});
  ASSERT_TRUE(WaitUntil([&] { return ReceivedAfterLastSent(trace_, 'k').size() >= frame.size(); }, 20s));
  std::this_thread::sleep_for(1500ms);
  const auto main_screen = Shot();
  Click(200, 60);  // the position plot
  std::this_thread::sleep_for(1s);
  const auto enlarged = Shot();
  EXPECT_NE(enlarged, main_screen);
  Keys({"o", "Right", "Return", "Return"});  // samples 100 .. 250 of 0 .. 1000
  std::this_thread::sleep_for(1s);
  const auto zoomed = Shot();
  EXPECT_NE(zoomed, enlarged);
  Keys({"g"});
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(Shot(), enlarged) << "the whole curve again";
  Keys({"z"});
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(Shot(), main_screen) << "the main screen as it was";
  End();
}

std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// An axis that overshoots every move by 40 increments: F9 over the main screen shows the figures of
// the curves received, and Esc puts the screen back; the automatic run logs its move, breaks the
// limit on the overshoot and stops there with its box.
TEST_F(RecorderCommandsOnX, TheFiguresOfAnOvershootingAxisInTheWindowAndInTheAutomaticRunsLog) {
  const fs::path link = dir_.path() / "ttySIM";
  const fs::path run = dir_.path() / "run";
  const fs::path limits = dir_.path() / "axis.limits";
  std::ofstream(limits) << "# the axis passes with these\nsettle_ms <= 5000\novershoot <= 3\n";
  e2e::SeparateSimulator qtsim(link, {"--fault=overshoot:40:always"});
  Start({"--device=" + link.string(), "--record-dir=" + run.string(), "--limits=" + limits.string(),
         "--stop-on-limit"});

  // K1: the quarter turn the controller recorded before; K2: a jog, which overshoots.
  Keys({"F1"});
  ASSERT_TRUE(WaitUntil(
      [&] { return SentCount(trace_, 'k') == 1 && !ReceivedAfterLastSent(trace_, 'k').empty(); }, 20s));
  std::this_thread::sleep_for(2s);
  const auto main_screen = Shot();
  Keys({"F9"});
  std::this_thread::sleep_for(1s);
  const auto one_curve = Shot();
  EXPECT_NE(one_curve, main_screen) << "the figures window";
  Keys({"Escape"});
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(Shot(), main_screen) << "the main screen as it was";
  Keys({"l"});
  ASSERT_TRUE(WaitUntil([&] { return SentCount(trace_, 0x05) == 1; }, 10s)) << "no jog left";
  std::this_thread::sleep_for(2s);
  Keys({"F2"});
  ASSERT_TRUE(WaitUntil([&] { return SentCount(trace_, 'k') == 2; }, 20s));
  std::this_thread::sleep_for(2s);
  Keys({"F9"});
  std::this_thread::sleep_for(1s);
  const auto two_curves = Shot();
  EXPECT_NE(two_curves, one_curve) << "K2's column and the differences";
  Keys({"Return"});
  std::this_thread::sleep_for(1s);

  Keys({"a"});
  std::this_thread::sleep_for(1s);
  Keys({"Return"});
  ASSERT_TRUE(WaitUntil([&] { return Lines(run / "moves.csv").size() == 2; }, 60s)) << "no move logged";
  std::this_thread::sleep_for(2s);
  const std::size_t requests = SentCount(trace_, 'k');
  Keys({"Return"});  // the box that names the broken limit
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(run / "moves-summary.json"); }, 20s))
      << "the run did not end at the broken limit";
  std::this_thread::sleep_for(2s);
  EXPECT_EQ(SentCount(trace_, 'k'), requests) << "no further cycle";
  const std::vector<std::string> rows = Lines(run / "moves.csv");
  EXPECT_EQ(rows[0].rfind("time,cycle,target,command,curve,settled,command_ms,", 0), 0u) << rows[0];
  EXPECT_NE(rows[1].find(",yes,"), std::string::npos) << rows[1];
  EXPECT_NE(rows[1].find(",40,"), std::string::npos) << "the overshoot: " << rows[1];
  EXPECT_EQ(rows[1].substr(rows[1].rfind(',') + 1), "overshoot <= 3") << rows[1];
  std::ifstream summary(run / "moves-summary.json");
  const std::string summary_text{std::istreambuf_iterator<char>(summary), {}};
  EXPECT_NE(summary_text.find("\"count\": 1,"), std::string::npos) << summary_text;
  End();
}

}  // namespace
}  // namespace recorder
