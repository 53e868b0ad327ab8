// The programming tool in a real terminal (tmux), against the simulated controller.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/serial/real_pty.h"
#include "tests/device_is_free.h"
#include "tests/e2e/separate_simulator.h"
#include "tests/e2e/tmux_session.h"
#include "tests/scratch_folder.h"

namespace {

using e2e::RunAndRead;
using e2e::SeparateSimulator;
using e2e::TmuxSession;
using testing_support::DeviceIsFree;
using testing_support::ScratchFolder;

std::vector<std::string> Rows(const std::string& screen) {
  std::istringstream in(screen);
  std::vector<std::string> rows;
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  return rows;
}

TEST(ToolInTerminal, AsksTheSetUpQuestionsThenShowsTheMenuAndEndsFromItsLastEntry) {
  ScratchFolder dir;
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
  ScratchFolder dir;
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
  ScratchFolder dir;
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

// Whether the terminal type has an alternate screen (xterm) or not (linux, vt100), the program
// leaves nothing of its screens behind, and what the shell writes next starts at the top left
// instead of over the last row. (The shell's word comes only after the status 0; the pause after it
// keeps the pane as it is.)
TEST(ToolInTerminal, TheEndLeavesTheTerminalCleanWhateverItsType) {
  ScratchFolder dir;
  for (const std::string type : {"xterm-256color", "linux", "vt100"}) {
    SCOPED_TRACE(type);
    // For the linux type curses would load the console's mouse library, whose memory the leak
    // checker reports.
    const std::string run = "TERM=\"$1\" NCURSES_GPM_TERMS= \"$0\" e c --sim && printf SHELL && sleep 30";
    TmuxSession session({"sh", "-c", run, QTAM2_PATH, type}, dir.path());
    std::string screen;
    ASSERT_TRUE(session.WaitFor("Q T A M  -  M A I N M E N U", &screen)) << screen;
    session.Keys({"Up"});
    session.Settle();
    session.Keys({"Enter"});
    ASSERT_TRUE(session.WaitFor("SHELL", &screen)) << screen;
    const std::vector<std::string> rows = Rows(screen);
    ASSERT_EQ(rows.size(), 25u) << screen;
    EXPECT_EQ(rows[0], "SHELL") << screen;
    EXPECT_EQ(std::vector<std::string>(rows.begin() + 1, rows.end()), std::vector<std::string>(24)) << screen;
  }
}

// The tool on a terminal of its own that is not its controlling one, with SIGHUP blocked: when the
// terminal goes, no signal tells it so, as under make or a script whose SSH session dropped.
class ToolOnAnUnsignalledTerminal {
 public:
  explicit ToolOnAnUnsignalledTerminal(const std::vector<std::string>& args) {
    base::Result<std::unique_ptr<platform::RealPty>> opened = platform::RealPty::Open();
    if (!opened) throw std::runtime_error(opened.error());
    pty_ = std::move(*opened);
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    ioctl(pty_->master_fd(), TIOCSWINSZ, &size);
    GiveTheShellsModes();
    pid_ = fork();
    if (pid_ == 0) RunTool(pty_->slave_path(), args);
  }
  ~ToolOnAnUnsignalledTerminal() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  ToolOnAnUnsignalledTerminal(const ToolOnAnUnsignalledTerminal&) = delete;
  ToolOnAnUnsignalledTerminal& operator=(const ToolOnAnUnsignalledTerminal&) = delete;

  // Reads the screen until it shows text (up to 15 s).
  bool WaitFor(const std::string& text) {
    std::string shown;
    char buffer[4096];
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (shown.find(text) == std::string::npos && std::chrono::steady_clock::now() < give_up) {
      pollfd p{pty_->master_fd(), POLLIN, 0};
      if (poll(&p, 1, 50) == 1 && (p.revents & POLLIN)) {
        const ssize_t n = read(pty_->master_fd(), buffer, sizeof buffer);
        if (n > 0) shown.append(buffer, static_cast<std::size_t>(n));
      }
    }
    return shown.find(text) != std::string::npos;
  }

  void CloseTheTerminal() { pty_.reset(); }

  // Bytes as the terminal sends them for typed keys.
  void Type(const std::string& bytes) {
    EXPECT_EQ(write(pty_->master_fd(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // The terminal's modes as a program that opens it next finds them.
  termios Modes() const {
    termios modes{};
    const int fd = open(pty_->slave_path().c_str(), O_RDWR | O_NOCTTY);
    tcgetattr(fd, &modes);
    close(fd);
    return modes;
  }

  // The wait status once the tool has ended (up to 15 s); nothing while it still runs.
  std::optional<int> WaitForEnd() {
    for (int i = 0; i < 300; ++i) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        return status;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
  }

 private:
  // A terminal as a shell hands it over: lines edited by the terminal, typed keys echoed.
  void GiveTheShellsModes() const {
    termios modes = Modes();
    modes.c_lflag |= ICANON | ECHO | ISIG;
    const int fd = open(pty_->slave_path().c_str(), O_RDWR | O_NOCTTY);
    tcsetattr(fd, TCSANOW, &modes);
    close(fd);
  }

  [[noreturn]] static void RunTool(const std::string& terminal, const std::vector<std::string>& args) {
    setsid();
    const int fd = open(terminal.c_str(), O_RDWR | O_NOCTTY);
    for (int std_fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(fd, std_fd);
    sigset_t hang_up;
    sigemptyset(&hang_up);
    sigaddset(&hang_up, SIGHUP);
    sigprocmask(SIG_BLOCK, &hang_up, nullptr);
    setenv("TERM", "xterm-256color", 1);
    std::vector<char*> argv{const_cast<char*>(QTAM2_PATH)};
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(QTAM2_PATH, argv.data());
    _exit(127);
  }

  std::unique_ptr<platform::RealPty> pty_;
  pid_t pid_ = -1;
  bool ended_ = false;
};

TEST(ToolInTerminal, ATerminalThatGoesWithoutAHangUpSignalEndsTheToolAsTheSignalWouldAndFreesItsDevice) {
  ScratchFolder dir;
  const auto device = dir.path() / "ttyQT";
  SeparateSimulator qtsim(device, {});
  ToolOnAnUnsignalledTerminal tool({"e", "c", "--device=" + device.string()});
  ASSERT_TRUE(tool.WaitFor("M A I N M E N U"));
  ASSERT_FALSE(DeviceIsFree(device)) << "the tool holds its device while it runs";

  tool.CloseTheTerminal();
  const std::optional<int> status = tool.WaitForEnd();
  ASSERT_TRUE(status.has_value()) << "still running after its terminal went";
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGHUP) << *status;
  EXPECT_TRUE(DeviceIsFree(device));
}

// The end from the menu's last entry goes out through main like every end: curses gives the terminal
// back the modes it found, which the kernel would otherwise leave as the program set them.
TEST(ToolInTerminal, TheEndFromTheMenuGivesTheTerminalItsModesBack) {
  ToolOnAnUnsignalledTerminal tool({"e", "c", "--sim"});
  ASSERT_TRUE(tool.WaitFor("M A I N M E N U"));
  ASSERT_EQ(tool.Modes().c_lflag & (ICANON | ECHO), 0u) << "the screens read keys one by one, unechoed";
  tool.Type("\x1b[A");  // Up wraps to the last entry
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  tool.Type("\r");
  const std::optional<int> status = tool.WaitForEnd();
  ASSERT_TRUE(status.has_value()) << "still running after its last menu entry";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
  EXPECT_EQ(tool.Modes().c_lflag & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO));
}

}  // namespace
