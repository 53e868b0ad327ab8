// A line that goes away in the middle of a command, as a pulled adapter's does: every command ends
// with status 1 (a diff with its error, 2) and says that the line is gone, and keeps nothing of what
// the line broke.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "protocol/control.h"
#include "tests/qtctl/qtctl_rig.h"

namespace qtctl {
namespace {

namespace fs = std::filesystem;

struct Cut {
  std::string name;
  std::vector<std::string> args;   // FILE is a block file received before; NEW, DIR and RAMP are not there
  std::optional<std::uint8_t> at;  // the byte the PC sends as the line goes; any byte when none
  int nth = 1;
  int status = 1;  // a diff that cannot be made is its error, 2
  // A command run before whose bytes the nth counts on from: a send's without its read-back, or
  // the receive of a backup's first block.
  std::vector<std::string> counted_after = {};
};

void PrintTo(const Cut& cut, std::ostream* os) { *os << cut.name; }

class LineGoneInTheMiddle : public testing::QtctlRig, public ::testing::TestWithParam<Cut> {};

TEST_P(LineGoneInTheMiddle, EndsTheCommandWithStatus1AndSaysTheLineIsGone) {
  StartController('c');
  ASSERT_EQ(Qtctl({"move", "2"}), 0) << "the controller has a move to fetch: " << err.str();
  ASSERT_EQ(Qtctl({"receive", File("LINE.SPM")}), 0) << err.str();
  const auto named = [this](std::vector<std::string> args) {
    for (std::string& arg : args) {
      if (arg == "FILE") arg = File("LINE.SPM");
      if (arg == "NEW") arg = File("NEW.SPM");
      if (arg == "DIR") arg = File("out");
      if (arg == "RAMP") arg = File("RAMP.RPM");
    }
    return args;
  };
  int nth = GetParam().nth;
  if (!GetParam().counted_after.empty()) {
    const std::size_t before = port.written().size();
    ASSERT_EQ(Qtctl(named(GetParam().counted_after)), 0) << err.str();
    nth += static_cast<int>(port.written().size() - before);
  }
  CutLineAt(GetParam().at, nth);

  EXPECT_EQ(Qtctl(named(GetParam().args)), GetParam().status);
  EXPECT_NE(err.str().find(testing::kCutReason), std::string::npos) << err.str();
  EXPECT_FALSE(fs::exists(File("NEW.SPM")));
  const fs::path out = File("out");
  EXPECT_TRUE(!fs::exists(out) || fs::is_empty(out))
      << "nothing is kept of a fetch or a backup the line broke";
}

INSTANTIATE_TEST_SUITE_P(
    Commands, LineGoneInTheMiddle,
    ::testing::Values(
        Cut{"SendInItsBlock", {"send", "FILE"}, std::nullopt, 6},
        Cut{"SendInItsReadBack", {"send", "FILE"}, std::nullopt, 3, 1, {"send", "--no-verify", "FILE"}},
        Cut{"ReceiveInItsBlock", {"receive", "NEW"}, std::nullopt, 3},
        Cut{"BackupAfterItsFirstBlock", {"backup", "DIR"}, std::nullopt, 3, 1, {"receive", "RAMP"}},
        Cut{"DiffWithTheController", {"diff", "FILE"}, std::nullopt, 3, 2},
        Cut{"StatusAtItsQuery", {"status"}, protocol::LETTER_QUERY},
        Cut{"MoveAtItsTarget", {"move", "3"}, protocol::TARGET_UNITS | 3},
        Cut{"MoveAtItsCommand", {"move", "3"}, protocol::CMD_MOVE_DIRECT},
        Cut{"JogAtItsCommand", {"jog", "left"}, protocol::CMD_JOG_LEFT},
        Cut{"ReleaseAtItsCommand", {"release"}, protocol::CMD_STATUS_RELEASE},
        Cut{"ResetAtItsCommand", {"reset"}, protocol::CMD_STATUS_RELEASE},
        Cut{"ZeroAtItsFirstLetter", {"zero", "--yes"}, protocol::LETTER_ZERO_1},
        Cut{"ZeroAtItsSecondLetter", {"zero", "--yes"}, protocol::LETTER_ZERO_2},
        Cut{"FetchAtItsLinkStart", {"fetch", "DIR"}, protocol::LETTER_LINK_START},
        Cut{"FetchAtItsCurveRequest", {"fetch", "DIR"}, protocol::LETTER_CURVE_REQUEST},
        Cut{"FetchAtItsLinkEnd", {"fetch", "DIR"}, protocol::LETTER_LINK_END}),
    [](const ::testing::TestParamInfo<Cut>& info) { return info.param.name; });

}  // namespace
}  // namespace qtctl
