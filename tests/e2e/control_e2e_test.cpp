// The control screen and the zero point as a technician uses them, in a terminal against qtsim: jog,
// moves to a target each way with the lamps following the controller, the automatic run stopped by
// a key, the beep of a controller that is not ready, and the zero point.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>

#include "tests/e2e/separate_simulator.h"
#include "tests/e2e/tmux_session.h"
#include "tests/scratch_folder.h"

namespace {

using e2e::SeparateSimulator;
using e2e::TmuxSession;
using testing_support::ScratchFolder;

// The screen row that holds `label`, or nothing.
std::string RowWith(const std::string& screen, const std::string& label) {
  std::istringstream rows(screen);
  for (std::string row; std::getline(rows, row);)
    if (row.find(label) != std::string::npos) return row;
  return {};
}

bool RowShows(const std::string& screen, const std::string& label, const std::string& text) {
  return RowWith(screen, label).find(text) != std::string::npos;
}

// Polls until the row holding label shows text (up to 15 s).
bool WaitForRow(TmuxSession& session, const std::string& label, const std::string& text,
                std::string* screen) {
  for (int i = 0; i < 300; ++i) {
    *screen = session.Screen();
    if (RowShows(*screen, label, text)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

void OpenControl(TmuxSession& session, std::string* screen) {
  ASSERT_TRUE(session.WaitFor("M A I N M E N U", screen)) << *screen;
  session.Keys({"Down", "Down", "Down", "Down"});
  session.Settle();
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitFor("C O N T R O L", screen)) << *screen;
}

// A move to `target` with key: the direction lamp lights while the axis turns and goes out at the
// end; F8 then reads the position.
void MoveTo(TmuxSession& session, const std::string& target, const std::string& key,
            const std::string& lamp) {
  std::string screen;
  session.Keys({"F7"});
  ASSERT_TRUE(session.WaitFor("Sollposition : ___", &screen)) << screen;
  session.Text(target);
  session.Keys({"Enter"});
  ASSERT_TRUE(WaitForRow(session, "F7=set position",
                         "[ " + std::string(3 - target.size(), ' ') + target + " ]", &screen))
      << screen;
  session.Keys({key});
  ASSERT_TRUE(WaitForRow(session, lamp, "│██│", &screen)) << key << "\n" << screen;
  ASSERT_TRUE(WaitForRow(session, lamp, "│  │", &screen)) << screen;
  ASSERT_TRUE(RowShows(screen, "In position", "│██│")) << screen;
  session.Settle();
  session.Keys({"F8"});
  ASSERT_TRUE(WaitForRow(session, "F8=act.position",
                         "[ " + std::string(3 - target.size(), ' ') + target + " ]", &screen))
      << screen;
}

TEST(ControlScreenInTerminal, JogsMovesEachWayAndRunsTheAutomaticUntilAKey) {
  ScratchFolder dir;
  TmuxSession session({QTAM2_PATH, "e", "c", "--sim"}, dir.path());
  std::string screen;
  OpenControl(session, &screen);
  ASSERT_TRUE(WaitForRow(session, "In operation", "│██│", &screen)) << screen;
  EXPECT_TRUE(RowShows(screen, "In position", "│██│")) << screen;
  EXPECT_TRUE(RowShows(screen, "Acknowledge", "│  │")) << screen;

  // Ten jogs of 41 increments take the shaft from position 1 to position 2 (409.6 increments on).
  for (int jog = 0; jog < 10; ++jog) {
    session.Keys({"F1"});
    session.Settle();
  }
  session.Keys({"F8"});
  ASSERT_TRUE(WaitForRow(session, "F8=act.position", "[   2 ]", &screen)) << screen;

  MoveTo(session, "4", "F3", "Direction left(ccw)");
  MoveTo(session, "7", "F4", "Direction right(cw)");
  MoveTo(session, "9", "F5", "Direction left(ccw)");

  // The first target of a fresh program is 7; the key pressed once it is read stops the run
  // before the second target (3).
  session.Keys({"a"});
  ASSERT_TRUE(session.WaitFor("( input in sec. )", &screen)) << screen;
  session.Text("1");
  session.Keys({"Enter"});
  ASSERT_TRUE(WaitForRow(session, "F8=act.position", "[   7 ]", &screen)) << screen;
  session.Text("x");
  std::this_thread::sleep_for(std::chrono::seconds(4));
  screen = session.Screen();
  EXPECT_TRUE(RowShows(screen, "F7=set position", "[   7 ]")) << "the run went on\n" << screen;

  session.Keys({"Escape"});
  ASSERT_TRUE(session.WaitFor("M A I N M E N U", &screen)) << screen;
}

TEST(ControlScreenInTerminal, NotReadyControllerBeepsThenTheZeroPointIsTaken) {
  ScratchFolder dir;
  const std::filesystem::path link = dir.path() / "ttySIM";
  SeparateSimulator simulator(link, {"--fault=not-ready"});
  TmuxSession session({QTAM2_PATH, "e", "c", "--device=" + link.string()}, dir.path());
  std::string screen;
  OpenControl(session, &screen);
  ASSERT_TRUE(WaitForRow(session, "In position", "│██│", &screen)) << screen;
  EXPECT_TRUE(RowShows(screen, "In operation", "│  │")) << screen;
  const int bells = session.Bells();
  session.Keys({"F1"});
  session.Settle();
  session.Keys({"F10"});
  for (int i = 0; i < 100 && session.Bells() < bells + 2; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(session.Bells(), bells + 2);
  session.Settle();  // the key loop drops what is typed while an action still runs
  session.Keys({"Escape"});
  ASSERT_TRUE(session.WaitFor("M A I N M E N U", &screen)) << screen;

  // The fault was used up: the next opening finds the controller ready.
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitFor("C O N T R O L", &screen)) << screen;
  ASSERT_TRUE(WaitForRow(session, "In operation", "│██│", &screen)) << screen;
  session.Keys({"Escape"});
  ASSERT_TRUE(session.WaitFor("M A I N M E N U", &screen)) << screen;

  session.Keys({"Up"});
  session.Settle();
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitFor("Z E R O  P O I N T  A D J U S T M E N T", &screen)) << screen;
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitFor("New zero point transmitted", &screen)) << screen;
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitFor("M A I N M E N U", &screen)) << screen;
  EXPECT_EQ(screen.find("Z E R O  P O I N T"), std::string::npos) << screen;
}

}  // namespace
