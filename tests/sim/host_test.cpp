// The simulator over a real pseudo-terminal: qtsim as a program, and the --sim child.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sim/child_simulator.h"

namespace sim {
namespace {

// Runs the simulator as a real process and talks to it as a program would, over its
// pseudo-terminal or a TCP connection. SpawnQtsim starts the program and reads its first output
// line, the device path or socket URL; ProgramSide then holds the line and exchanges bytes, and
// WaitForExit collects the exit status. The later tests use ChildSimulator instead, which ties the
// simulator's life to its owner. Waits for bytes, hang-ups and exits have a time limit, so a
// silent or stuck simulator gives a failure.
constexpr int kAnswerWaitMs = 3000;
// For places where silence is the expected result: the whole wait is then spent each time, so it
// is kept short.
constexpr int kSilenceWaitMs = 200;

// A program's side of the line: raw, and one byte at a time with a time-out.
class ProgramSide {
 public:
  // Takes over a descriptor that is already open, such as a socket from ConnectTo, and closes it
  // in the end. A -1 is accepted; Exchange then just gives an empty string.
  explicit ProgramSide(int fd) : fd_(fd) {}
  // O_NOCTTY keeps the device from becoming the test's controlling terminal.
  explicit ProgramSide(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_NOCTTY)) {
    if (fd_ < 0) return;
    termios raw{};
    tcgetattr(fd_, &raw);
    // Without raw mode the terminal would hold input back until a line end and echo characters
    // itself, which would mix with the controller's echoes.
    cfmakeraw(&raw);
    tcsetattr(fd_, TCSANOW, &raw);
  }
  ~ProgramSide() { Close(); }
  bool is_open() const { return fd_ >= 0; }
  // True once the controller's side of the line has gone (the master closed), within wait_ms.
  bool SeesHangUp(int wait_ms = kAnswerWaitMs) {
    for (int waited = 0; waited < wait_ms; waited += 10) {
      // No events are asked for, because poll reports POLLHUP regardless; unread bytes therefore
      // do not end the wait early. Each turn waits up to 10 ms, which makes 300 turns for the
      // default 3000.
      pollfd line{fd_, 0, 0};
      if (poll(&line, 1, 10) == 1 && (line.revents & POLLHUP) != 0) return true;
    }
    return false;
  }
  void Close() {
    if (fd_ >= 0) close(fd_);
    // Makes a second call harmless: the destructor runs after an explicit Close and must not close
    // a number that may by then belong to another file.
    fd_ = -1;
  }

  // One byte that comes within the wait, or nothing.
  std::string Awaited() {
    char answer = 0;
    pollfd readable{fd_, POLLIN, 0};
    if (poll(&readable, 1, kAnswerWaitMs) != 1 || read(fd_, &answer, 1) != 1) return {};
    return std::string(1, answer);
  }

  // Sends the bytes one by one and gives what came back, each answer awaited.
  std::string Exchange(std::string_view bytes, int wait_ms = kAnswerWaitMs) {
    std::string answers;
    for (char c : bytes) {
      // The next byte goes out only after the previous one was answered. The first failure or
      // time-out ends the loop, so a result shorter than the input shows how far the exchange got.
      if (write(fd_, &c, 1) != 1) break;
      char answer = 0;
      pollfd readable{fd_, POLLIN, 0};
      if (poll(&readable, 1, wait_ms) != 1 || read(fd_, &answer, 1) != 1) break;
      answers += answer;
    }
    return answers;
  }

 private:
  int fd_;
};

// The pid stays -1 when no process could be started, which the tests catch with ASSERT_GT(pid, 0).
struct Spawned {
  pid_t pid = -1;
  std::string first_line;
};

// The arguments are taken by value because execv wants writable char pointers; those point into
// this copy, which the forked child has as its own.
Spawned SpawnQtsim(std::vector<std::string> args) {
  int out[2];
  if (pipe(out) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    close(out[0]);
    std::vector<char*> argv{const_cast<char*>(QTSIM_PATH)};
    for (auto& arg : args) argv.push_back(arg.data());
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    execv(QTSIM_PATH, argv.data());
    // Reached only if execv fails. _exit leaves without running the test program's own exit
    // handlers in the child, and 127 differs from the 0, 1 and 2 the tests look for.
    _exit(127);
  }
  // While the parent held this end open, the read below would never see the end of the output.
  // With it closed, a qtsim that stops without printing ends the loop at once.
  close(out[1]);
  Spawned spawned{pid, {}};
  char c = 0;
  pollfd readable{out[0], POLLIN, 0};
  // The time limit applies to each character, not to the whole line. The line feed is consumed but
  // not kept, so the line can be used directly as a path or URL.
  while (poll(&readable, 1, kAnswerWaitMs) == 1 && read(out[0], &c, 1) == 1 && c != '\n')
    spawned.first_line += c;
  close(out[0]);
  return spawned;
}

// The exit status, or -1 when the process did not end in time.
int WaitForExit(pid_t pid) {
  int status = 0;
  for (int waited = 0; waited < kAnswerWaitMs; waited += 10) {
    // A process ended by a signal gives 128, which cannot be mistaken for the clean 0 that the
    // stop tests expect.
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The process is killed and then waited for, so that a stuck simulator neither lives on after
  // the test nor stays behind as a zombie.
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

class QtsimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test programs running at the same time out of each other's
    // directory.
    dir_ = std::filesystem::temp_directory_path() / ("qtsim_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(QtsimTest, ServesThroughItsLinkTracesAndWithOnceEndsWhenTheProgramHangsUp) {
  const auto link = dir_ / "ttySIM";
  const auto trace = dir_ / "trace.txt";
  std::filesystem::create_symlink("/nonexistent", link);  // a stale link is replaced
  Spawned qtsim =
      SpawnQtsim({"--model=qtem", "--link=" + link.string(), "--trace=" + trace.string(), "--once"});
  ASSERT_GT(qtsim.pid, 0);
  // The link has to be in place by the time the first line is printed, and has to lead to the
  // device named there.
  EXPECT_EQ(std::filesystem::read_symlink(link), qtsim.first_line);
  {
    // Lives only in this block: its destructor closes the line, and that hang-up is what makes
    // --once end the simulator.
    ProgramSide program(link.string());
    ASSERT_TRUE(program.is_open());
    EXPECT_EQ(program.Exchange("dGH"), "dGH");
    // The model answers to 'd', as the exchange before shows, so the 'c' stays without an echo.
    EXPECT_EQ(program.Exchange("c", kSilenceWaitMs), "") << "a QTEM controller";
  }
  EXPECT_EQ(WaitForExit(qtsim.pid), 0);
  // symlink_status looks at the link itself. Plain exists would follow it, and a leftover link to
  // a vanished device would pass as removed.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link))) << "its own link is removed";
  // Read only after the process has ended, when the trace is complete. The entries looked for give
  // a byte in hex and as a character: 64 is 'd', 48 is 'H'.
  std::ifstream in(trace);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("<< 64  |d|"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find(">> 48  |H|"), std::string::npos) << text.str();
}

// A second transfer against the same qtsim, or a serial device server in front of it that opens the
// device for each connection, finds the controller still there.
TEST_F(QtsimTest, ServesTheNextProgramAfterAHangUpUntilItIsStopped) {
  Spawned qtsim = SpawnQtsim({});
  ASSERT_GT(qtsim.pid, 0);
  for (int program = 0; program < 2; ++program) {
    // Closed at the end of each turn, so the second turn opens the same device after a real
    // hang-up.
    ProgramSide side(qtsim.first_line);
    ASSERT_TRUE(side.is_open()) << program;
    EXPECT_EQ(side.Exchange("cGH"), "cGH") << program;
  }
  kill(qtsim.pid, SIGTERM);
  EXPECT_EQ(WaitForExit(qtsim.pid), 0);
}

// A program's side of a TCP line.
int ConnectTo(const std::string& url) {
  const std::string prefix = "socket://127.0.0.1:";
  // Anything but the expected URL start gives -1, including the empty line left when qtsim printed
  // nothing; std::stoi then never sees it.
  if (!url.starts_with(prefix)) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(std::stoi(url.substr(prefix.size()))));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

TEST_F(QtsimTest, ListensOnATcpPortForOneProgramAfterTheOther) {
  for (const bool once : {false, true}) {
    SCOPED_TRACE(once ? "--once" : "without --once");
    // Port 0 lets the system choose a free port, so tests can run side by side. The port chosen is
    // known only from the URL that qtsim prints.
    std::vector<std::string> args{"--listen=0", "--model=qtem"};
    if (once) args.push_back("--once");
    Spawned qtsim = SpawnQtsim(args);
    ASSERT_GT(qtsim.pid, 0);
    const int first = ConnectTo(qtsim.first_line);
    ASSERT_GE(first, 0) << qtsim.first_line;
    ProgramSide program(first);
    EXPECT_EQ(program.Exchange("dGH"), "dGH");
    // One program at a time: the next one's bytes wait until the first has gone.
    ProgramSide next(ConnectTo(qtsim.first_line));
    // The connection itself succeeds, as the system accepts it into the listen queue. The 'd' is
    // sent and stays waiting in the socket although no answer comes within the 200 ms.
    EXPECT_EQ(next.Exchange("d", kSilenceWaitMs), "");
    program.Close();
    if (once) {
      EXPECT_EQ(WaitForExit(qtsim.pid), 0);
      // With --once the simulator ends along with its first program, so the one still waiting is
      // not served.
      continue;
    }
    // Only reads: the 'd' went out before, and sending it again would put a second address byte on
    // the line.
    EXPECT_EQ(next.Awaited(), "d") << "its address byte waited for it";
    EXPECT_EQ(next.Exchange("GH"), "GH");
    kill(qtsim.pid, SIGTERM);
    EXPECT_EQ(WaitForExit(qtsim.pid), 0);
  }
}

TEST_F(QtsimTest, EndsCleanlyOnTerm) {
  Spawned qtsim = SpawnQtsim({"--line-speed"});
  ASSERT_GT(qtsim.pid, 0);
  {
    ProgramSide program(qtsim.first_line);
    EXPECT_EQ(program.Exchange("cK"), "cK");
    // Sent while the program still holds the line open, so the stop must not depend on a hang-up
    // coming first.
    kill(qtsim.pid, SIGTERM);
    EXPECT_EQ(WaitForExit(qtsim.pid), 0);
  }
}

TEST_F(QtsimTest, EachStopSignalEndsItCleanlyAndRemovesItsLink) {
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    const auto link = dir_ / "ttySIM";
    Spawned qtsim = SpawnQtsim({"--link=" + link.string()});
    ASSERT_GT(qtsim.pid, 0);
    // Proves the link was there, or its absence after the signal would mean nothing.
    ASSERT_TRUE(std::filesystem::is_symlink(link));
    kill(qtsim.pid, sig);
    EXPECT_EQ(WaitForExit(qtsim.pid), 0);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
  }
}

TEST_F(QtsimTest, BadOptionsGiveStatus2) {
  // In order: an unknown model, an unknown fault, an option without its value, an unknown option,
  // a port that is no number, a port above 65535, and two options that exclude each other.
  for (const std::vector<std::string>& bad :
       std::vector<std::vector<std::string>>{{"--model=xyz"},
                                             {"--fault=smoke"},
                                             {"--link"},
                                             {"-x"},
                                             {"--listen=host"},
                                             {"--listen=70000"},
                                             {"--listen=1234", "--link=/tmp/x"}}) {
    Spawned qtsim = SpawnQtsim(bad);
    EXPECT_EQ(WaitForExit(qtsim.pid), 2) << ::testing::PrintToString(bad);
  }
}

TEST_F(QtsimTest, KeepsARealFileThatStandsWhereTheLinkShouldGo) {
  const auto file = dir_ / "plain";
  std::ofstream(file) << "keep";
  Spawned qtsim = SpawnQtsim({"--link=" + file.string()});
  // Status 1, not 2: the option is well formed, but the simulator cannot start with a regular file
  // in the link's place.
  EXPECT_EQ(WaitForExit(qtsim.pid), 1);
  EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

TEST(ChildSimulatorTest, ServesAcrossReopensAndGoesWithItsOwner) {
  Options options;
  auto started = ChildSimulator::Start(options);
  ASSERT_TRUE(started) << started.error();
  std::unique_ptr<ChildSimulator> child = std::move(*started);
  const std::string device = child->device_path();
  for (int round = 0; round < 2; ++round) {
    // Closed at the end of each round, so the child has to go on serving after a hang-up.
    ProgramSide program(device);
    ASSERT_TRUE(program.is_open()) << round;
    EXPECT_EQ(program.Exchange("cGH"), "cGH") << round;
  }
  // The device's number can be given to another pseudo-terminal at once (tests run in parallel),
  // so the line itself is watched rather than the path.
  ProgramSide last(device);
  ASSERT_TRUE(last.is_open());
  // Destroying the owner object has to end the child process as well; the line opened just before
  // then sees the hang-up.
  child.reset();
  EXPECT_TRUE(last.SeesHangUp()) << "the pseudo-terminal is gone with the child";
}

TEST(ChildSimulatorTest, EndsWhenItsOwnerDiesWithoutCleaningUp) {
  // One pipe carries the device path from the owner to the test, the other the word to go on. The
  // owner must not die before the test has the line open, or there would be nothing to watch.
  int path_pipe[2], go_pipe[2];
  ASSERT_EQ(pipe(path_pipe), 0);
  ASSERT_EQ(pipe(go_pipe), 0);
  const pid_t owner = fork();
  if (owner == 0) {
    const auto child = ChildSimulator::Start(Options{});
    // If the start fails, a bare line feed is sent, so the test reads an empty path and fails at
    // once.
    const std::string path = child ? (*child)->device_path() + "\n" : "\n";
    if (write(path_pipe[1], path.data(), path.size()) < 0) _exit(1);
    char go = 0;
    if (read(go_pipe[0], &go, 1) < 0) _exit(1);  // until the test holds the line
    raise(SIGKILL);  // no destructor runs
  }
  // Leaves the writing to the owner's side, so the read loop can also end when the path never
  // comes.
  close(path_pipe[1]);
  std::string device;
  char c = 0;
  while (read(path_pipe[0], &c, 1) == 1 && c != '\n') device += c;
  close(path_pipe[0]);
  ASSERT_FALSE(device.empty());
  ProgramSide line(device);
  EXPECT_TRUE(line.is_open());
  if (write(go_pipe[1], "!", 1) != 1) ADD_FAILURE() << "owner not told";
  close(go_pipe[1]);
  close(go_pipe[0]);
  // Collects the killed owner first; a hang-up seen after that shows that the simulator noticed
  // the death without any destructor to tell it.
  waitpid(owner, nullptr, 0);
  EXPECT_TRUE(line.SeesHangUp()) << device << " still served: the simulator outlived its owner";
}

}  // namespace
}  // namespace sim
