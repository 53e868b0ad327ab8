// The recorder whose display goes away under it, on a private X server against qtsim: the window
// killed as a window manager kills it, or the X server ended as at the end of a desktop session,
// while the recorder waits for the user or in the middle of a curve receive. Every run ends at
// once with status 1 and says why; none is left running on the dead connection.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "protocol/curve_frame.h"
#include "tests/e2e/separate_simulator.h"
#include "tests/recorder/display/curve_samples.h"
#include "tests/recorder_e2e/trace_lines.h"
#include "tests/recorder_e2e/x_session.h"

namespace recorder {
namespace {

using namespace std::chrono_literals;

constexpr int kRunsPerCase = 5;

struct LossCase {
  const char* name;
  bool end_the_server;  // otherwise the window is killed
  bool during_receive;  // otherwise the recorder waits for the user on its main screen
};

void PrintTo(const LossCase& c, std::ostream* out) { *out << c.name; }

class DisplayLoss : public ::testing::TestWithParam<LossCase> {};

bool Contains(const std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& part) {
  return std::search(bytes.begin(), bytes.end(), part.begin(), part.end()) != bytes.end();
}

// Waits until the program has sent the bytes; false when it did not within the time given.
bool WaitUntilSent(const std::filesystem::path& trace, const std::vector<std::uint8_t>& part,
                   std::chrono::seconds within) {
  const auto until = std::chrono::steady_clock::now() + within;
  while (!Contains(testing::SentBytes(trace), part)) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

TEST_P(DisplayLoss, EveryRunEndsAtOnceWithStatusOneAndSaysWhy) {
  const LossCase& c = GetParam();
  // A long move at the line's own pace: its receive lasts seconds.
  const std::vector<std::uint8_t> frame =
      protocol::EncodeCurveFrame(testing::MoveHeader(60000, 3820), testing::MovePositions(1200, 60000));
  for (int run = 0; run < kRunsPerCase; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const e2e::ScratchDir dir;
    const std::filesystem::path frame_file = dir.path() / "move.frame";
    std::ofstream(frame_file, std::ios::binary)
        .write(reinterpret_cast<const char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
    auto server = std::make_unique<e2e::XServer>();
    ASSERT_FALSE(server->display().empty()) << "Xvfb did not start (scripts/setup.sh installs it)";
    const std::filesystem::path link = dir.path() / "controller";
    const e2e::SeparateSimulator simulator(link, {"--line-speed", "--curve-file=" + frame_file.string()});
    const std::filesystem::path trace = dir.path() / "line.trace";
    e2e::ProgramOnDisplay program(
        {CRVQTAM2_PATH, "1", "--device=" + link.string(), "--trace=" + trace.string()}, server->display(),
        dir.path());
    const std::string id = server->WaitForWindow("CRVQTAM2", 20s);
    ASSERT_FALSE(id.empty()) << "no window came; stderr: " << program.Err();
    ASSERT_TRUE(WaitUntilSent(trace, {'c', 'K'}, 20s)) << "the link start did not come";
    if (c.during_receive) {
      server->Tool({"xdotool", "windowfocus", "--sync", id});
      server->Tool({"xdotool", "key", "1"});
      std::vector<std::uint8_t> request_and_echoes{'c', 'k', 'K'};
      request_and_echoes.insert(request_and_echoes.end(), frame.begin(), frame.begin() + 4);
      ASSERT_TRUE(WaitUntilSent(trace, request_and_echoes, 20s)) << "the receive did not begin";
    }

    if (c.end_the_server)
      server.reset();
    else
      server->Tool({"xdotool", "windowkill", id});

    const auto status = program.WaitForExit(15s);
    ASSERT_TRUE(status.has_value()) << "the recorder runs on without its display";
    EXPECT_EQ(*status, 1) << program.Err();
    EXPECT_NE(program.Err().find("CRVQTAM2: lost the connection to the display :"), std::string::npos)
        << program.Err();
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, DisplayLoss,
                         ::testing::Values(LossCase{"WindowKilledOnTheMainScreen", false, false},
                                           LossCase{"WindowKilledDuringAReceive", false, true},
                                           LossCase{"ServerEndedOnTheMainScreen", true, false},
                                           LossCase{"ServerEndedDuringAReceive", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace recorder
