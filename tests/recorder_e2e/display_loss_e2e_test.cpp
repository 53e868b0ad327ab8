// The recorder whose display goes away under it, on a private X server against qtsim: the window
// killed as a window manager kills it, or the X server ended as at the end of a desktop session,
// while the recorder waits for the user or in the middle of a curve receive. Every run ends at
// once with status 1 and says why; none is left running on the dead connection.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/recorder_e2e/recorder_on_line.h"
#include "tests/recorder_e2e/trace_lines.h"
#include "tests/recorder_e2e/x_session.h"
#include "tests/scratch_folder.h"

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

TEST_P(DisplayLoss, EveryRunEndsAtOnceWithStatusOneAndSaysWhy) {
  const LossCase& c = GetParam();
  for (int run = 0; run < kRunsPerCase; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const testing_support::ScratchFolder dir;
    // A long move at the line's own pace: its receive lasts seconds.
    const testing::MoveFrameFile move = testing::WriteMoveFrame(dir.path(), 1200);
    auto server = std::make_unique<e2e::XServer>();
    ASSERT_FALSE(server->display().empty()) << "Xvfb did not start (scripts/setup.sh installs it)";
    testing::RecorderAgainstSimulator recorder(*server, dir.path(), move, {"--line-speed"});
    ASSERT_FALSE(recorder.id.empty()) << "no window came; stderr: " << recorder.program.Err();
    if (c.during_receive) {
      ASSERT_TRUE(recorder.StartReceive(*server)) << "the receive did not begin";
    } else {
      ASSERT_TRUE(testing::WaitUntilSent(recorder.trace, {'c', 'K'}, 20s)) << "the link start did not come";
    }

    if (c.end_the_server)
      server.reset();
    else
      server->Tool({"xdotool", "windowkill", recorder.id});

    const auto status = recorder.program.WaitForExit(15s);
    ASSERT_TRUE(status.has_value()) << "the recorder runs on without its display";
    EXPECT_EQ(*status, 1) << recorder.program.Err();
    EXPECT_NE(recorder.program.Err().find("CRVQTAM2: lost the connection to the display :"),
              std::string::npos)
        << recorder.program.Err();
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
