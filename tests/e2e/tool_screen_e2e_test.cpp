// The programming tool in a real terminal (tmux), against the simulated controller.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/e2e/tmux_session.h"

namespace {

using e2e::RunAndRead;
using e2e::ScratchDir;
using e2e::TmuxSession;

TEST(ToolInTerminal, AsksTheSetUpQuestionsThenShowsTheMenuAndEndsFromItsLastEntry) {
  ScratchDir dir;
  TmuxSession session({QTAM2_PATH, "--sim"}, dir.path());
  std::string screen;
  ASSERT_TRUE(session.WaitFor("Verwenden Sie einen Color-oder B/W-Monitor (C/B) ? [B]", &screen)) << screen;
  session.Text("c");
  ASSERT_TRUE(session.WaitFor("COM1 oder über COM2 (1/2)  ? [1]", &screen)) << screen;
  session.Text("1");
  ASSERT_TRUE(session.WaitFor("Q T A M  -  H A U P T M E N Ü", &screen)) << screen;
  EXPECT_NE(screen.find("Rampenparameter"), std::string::npos) << screen;
  session.Keys({"Up"});  // wraps to the last entry
  session.Settle();
  session.Keys({"Enter"});
  EXPECT_EQ(session.WaitForExit(), 0) << session.Screen();
}

TEST(ToolInTerminal, QtemBuildShowsItsOwnMenuInEnglish) {
  ScratchDir dir;
  TmuxSession session({QTEM2_PATH, "e", "c", "--sim"}, dir.path());
  std::string screen;
  ASSERT_TRUE(session.WaitFor("Q T E M  -  M A I N M E N U", &screen)) << screen;
  EXPECT_EQ(screen.find("Stepping Parameters"), std::string::npos) << screen;
}

TEST(ToolCommandLine, HelpAndVersionPrintAndEndWithStatusZero) {
  int status = -1;
  const std::string usage = RunAndRead({QTAM2_PATH, "--help"}, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(usage.rfind("VELMARO + CO.\nQTAM-Programmiersoftware V4.0 \nAufruf:  QTAM2 [Sprache]", 0), 0u) << usage;
  const std::string version = RunAndRead({QTEM2_PATH, "--version"}, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(version, "QTEM2 V 4.0\n");
}

std::string FirstLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// The screens need a terminal that can place the cursor, with the keyboard on standard input and the
// screen on standard output; without them the program says why and ends with status 1, before it
// draws or waits for anything. The message is read from a file: the pane may end before tmux has
// shown the last output. (For a type it does not know, ncurses keeps a little memory that the leak
// checker would report.)
TEST(ToolInTerminal, TerminalsTheScreenCannotRunOnEndWithAMessageAndStatusOne) {
  ScratchDir dir;
  for (const std::string type : {"no-such-terminal", "dumb"}) {
    const std::string run = "TERM=\"$1\" ASAN_OPTIONS=detect_leaks=0 exec \"$0\" e c --sim 2> refusal.txt";
    TmuxSession session({"sh", "-c", run, QTAM2_PATH, type}, dir.path());
    EXPECT_EQ(session.WaitForExit(), 1) << type;
    const std::string refusal = FirstLine(dir.path() / "refusal.txt");
    EXPECT_EQ(refusal.rfind("QTAM2: cannot start the terminal of type " + type, 0), 0u) << refusal;
  }
  const std::string not_a_terminal = "QTEM2: standard input or output is not a terminal";
  int status = -1;
  const std::string refusal =
      RunAndRead({"sh", "-c", "exec \"$0\" e c --sim < /dev/null", QTEM2_PATH}, &status);
  EXPECT_EQ(status, 1) << refusal;
  EXPECT_EQ(refusal.rfind(not_a_terminal, 0), 0u) << refusal;
  TmuxSession output_to_file({"sh", "-c", "exec \"$0\" e c --sim > screen.txt 2> refusal.txt", QTEM2_PATH},
                             dir.path());
  EXPECT_EQ(output_to_file.WaitForExit(), 1);
  EXPECT_EQ(FirstLine(dir.path() / "refusal.txt").rfind(not_a_terminal, 0), 0u);
}

}  // namespace
