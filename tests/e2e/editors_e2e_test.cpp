// The switch-point and table editors as a technician uses them in a real terminal, against the
// built-in simulated controller: values sent come back from the controller, and files saved load
// again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/tmux_session.h"
#include "tests/scratch_folder.h"

namespace {

using e2e::TmuxSession;
using testing_support::ScratchFolder;

// The editors' key loops and the position and angle entries discard keys typed ahead: each key is
// given once the program has dealt with the one before it.
void Press(TmuxSession& session, const std::vector<std::string>& keys) {
  for (const auto& key : keys) {
    session.Keys({key});
    session.Settle();
  }
}

// Types one character at a time and lets the screen settle after each: a whole string given to one
// Text call would be typed ahead, and the number entries would drop part of it.
void Digits(TmuxSession& session, const std::string& digits) {
  for (const char digit : digits) {
    session.Text(std::string(1, digit));
    session.Settle();
  }
}

TEST(SwitchPointEditorInTerminal, SentPointsComeBackAndASavedFileLoadsAgain) {
  ScratchFolder dir;
  TmuxSession session({QTAM2_PATH, "e", "c", "--sim"}, dir.path());
  std::string screen;
  ASSERT_TRUE(session.WaitFor("M A I N M E N U", &screen)) << screen;
  Press(session, {"Down", "Down", "Enter"});
  ASSERT_TRUE(session.WaitFor("S E T   S W I T C H P O I N T S", &screen)) << screen;
  Digits(session, "12345");
  Press(session, {"Enter", "Space"});  // L1 = 12.345, L2 positive
  ASSERT_TRUE(session.WaitFor("[   12.345]     Logic:  <0>", &screen)) << screen;
  Press(session, {"F5"});
  ASSERT_TRUE(session.WaitFor("Data Transmission OK", &screen)) << screen;
  // The box is closed and both fields are changed again, L1 to 7 and L2's logic back, so that the
  // screen no longer matches the controller. What F4 brings back can then be told apart from what
  // was typed.
  Press(session, {"Enter", "Up"});
  Digits(session, "7");
  Press(session, {"Enter", "Space"});  // L1 = 7, L2 negative again
  ASSERT_TRUE(session.WaitFor("[        7]", &screen)) << screen;

  Press(session, {"F4"});
  ASSERT_TRUE(session.WaitFor("Data Transmission OK", &screen)) << screen;
  Press(session, {"Enter"});
  ASSERT_TRUE(session.WaitFor("SW-Version:SIM", &screen)) << screen;
  EXPECT_NE(screen.find("Switchpoint L1:    PositionNumber: [   12.345]"), std::string::npos) << screen;
  // L2 was sent as <1> and then set back on the screen, so the <1> found here has come from the
  // controller.
  EXPECT_NE(screen.find("[        0]     Logic:  <1>"), std::string::npos) << screen;

  Press(session, {"F3"});
  ASSERT_TRUE(session.WaitFor("Filename:", &screen)) << screen;
  // The name goes in as one piece, unlike the numbers: the entries that drop keys typed ahead are
  // those for positions and angles. The program adds .SPM itself.
  session.Text("POINTS");
  Press(session, {"Enter"});
  ASSERT_TRUE(session.WaitFor("Filename :   POINTS.SPM", &screen)) << screen;
  ASSERT_TRUE(std::filesystem::exists(dir.path() / "POINTS.SPM"));
  // Puts a value on the screen that the saved file does not hold; after the load it has to be
  // gone.
  Digits(session, "99");
  Press(session, {"Enter"});
  ASSERT_TRUE(session.WaitFor("[       99]", &screen)) << screen;
  Press(session, {"F2"});
  ASSERT_TRUE(session.WaitFor("POINTS.SPM", &screen)) << screen;
  Press(session, {"Enter"});
  ASSERT_TRUE(session.WaitFor("[   12.345]", &screen)) << screen;
  EXPECT_EQ(screen.find("[       99]"), std::string::npos) << screen;
}

TEST(TableEditorInTerminal, ATableOfTenPositionsIsSentReceivedSavedAndLoaded) {
  ScratchFolder dir;
  TmuxSession session({QTEM2_PATH, "e", "c", "--sim"}, dir.path());
  std::string screen;
  ASSERT_TRUE(session.WaitFor("M A I N M E N U", &screen)) << screen;
  Press(session, {"Enter"});
  ASSERT_TRUE(session.WaitFor("T A B L E   P A R A M E T E R S", &screen)) << screen;
  Press(session, {"Up", "Up"});  // from the first field back over the table to the turns
  Digits(session, "2");
  Press(session, {"Enter"});
  // The last increment of two turns: 2 * 4096 - 1 = 8191, shown as 8.191. By the same sum three
  // turns give 12.287 and one turn 4.095 further down.
  ASSERT_TRUE(session.WaitFor("[    8.191]", &screen)) << screen;
  Press(session, {"F5"});
  ASSERT_TRUE(session.WaitFor("Data Transmission OK", &screen)) << screen;
  // Right lowers the field by one and Left raises it: 10 positions become 9 here, and the turns go
  // from 2 to 3 below. Both then differ from the table just sent, so finding 10 and 8.191 after F4
  // proves the read-back.
  Press(session, {"Enter", "Up", "Up", "Right"});  // 9 positions, 3 turns
  ASSERT_TRUE(session.WaitFor("[   9]", &screen)) << screen;
  Press(session, {"Down", "Left"});
  ASSERT_TRUE(session.WaitFor("[   12.287]", &screen)) << screen;

  Press(session, {"F4"});
  ASSERT_TRUE(session.WaitFor("Data Transmission OK", &screen)) << screen;
  Press(session, {"Enter"});
  ASSERT_TRUE(session.WaitFor("SW-Version:SIM", &screen)) << screen;
  EXPECT_NE(screen.find("Positions             : [  10]"), std::string::npos) << screen;
  EXPECT_NE(screen.find("[    8.191]"), std::string::npos) << screen;

  Press(session, {"t"});
  ASSERT_TRUE(session.WaitFor("A N G L E   T A B L E", &screen)) << screen;
  // Position 1 lies at 0, so the tenth is nine steps on: 7372.8 increments, cut to 7372 and not
  // rounded up.
  EXPECT_NE(screen.find("10 |    7.372"), std::string::npos) << screen;  // 9 / 10 * 8192
  Press(session, {"Escape", "F3"});
  ASSERT_TRUE(session.WaitFor("Filename:", &screen)) << screen;
  session.Text("TEN");
  Press(session, {"Enter"});
  ASSERT_TRUE(session.WaitFor("Filename :      TEN.TBM", &screen)) << screen;
  EXPECT_EQ(std::filesystem::file_size(dir.path() / "TEN.TBM"), 82u);

  Press(session, {"Right"});  // 2 turns become 1
  ASSERT_TRUE(session.WaitFor("[    4.095]", &screen)) << screen;
  Press(session, {"F2"});
  ASSERT_TRUE(session.WaitFor("TEN.TBM", &screen)) << screen;
  Press(session, {"Enter"});
  ASSERT_TRUE(session.WaitFor("[    8.191]", &screen)) << screen;
  EXPECT_NE(screen.find("Positions             : [  10]"), std::string::npos) << screen;
}

}  // namespace
