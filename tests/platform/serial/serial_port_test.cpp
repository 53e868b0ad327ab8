/*
 * Checks the real serial port and its helpers: the termios settings built from line settings, the
 * wording of open errors, the life of a port from open to close, and the search for the process
 * holding a device. Pseudo-terminals take the place of hardware: the port opens the slave by path
 * while the test reads and writes the master, so bytes pass through the kernel's own terminal
 * code. Loss of a device is staged by closing the master or removing a link to the slave. The
 * holder tests use a made-up /proc in a temporary folder instead of the system's.
 */
#include "platform/serial/real_serial_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/serial/device_holder.h"
#include "platform/serial/trace_log.h"
#include "platform/serial/tracing_serial_port.h"
#include "platform/testing/fake_clock.h"

namespace {

namespace fs = std::filesystem;
using platform::LineSettings;
using platform::Parity;
using platform::TermiosSerialPort;

// ---- the termios settings built for each line setting ----

struct SpeedCase {
  int baud;
  speed_t speed;
};

void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.baud << " baud"; }

class TermiosSpeed : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(TermiosSpeed, BothDirectionsRunAtTheRate) {
  const base::Result<termios> t = platform::MakeTermios({GetParam().baud, Parity::Even, 8, 1});
  ASSERT_TRUE(t) << t.error();
  EXPECT_EQ(cfgetispeed(&*t), GetParam().speed);
  EXPECT_EQ(cfgetospeed(&*t), GetParam().speed);
}

INSTANTIATE_TEST_SUITE_P(Rates, TermiosSpeed,
                         ::testing::Values(SpeedCase{300, B300}, SpeedCase{600, B600}, SpeedCase{1200, B1200},
                                           SpeedCase{2400, B2400}, SpeedCase{4800, B4800},
                                           SpeedCase{9600, B9600}, SpeedCase{19200, B19200}),
                         [](const auto& info) { return "Baud" + std::to_string(info.param.baud); });

TEST(MakeTermios, CharacterSizeFollowsTheDataBits) {
  const std::array<std::pair<int, tcflag_t>, 4> cases{{{5, CS5}, {6, CS6}, {7, CS7}, {8, CS8}}};
  // The sizes are values of one field, not separate flags, so the field is masked with CSIZE and
  // compared whole; CS5 is 0 and could not be found by testing a bit.
  for (const auto& [bits, size] : cases)
    EXPECT_EQ(platform::MakeTermios({9600, Parity::Even, bits, 1})->c_cflag & CSIZE, size) << bits;
}

TEST(MakeTermios, ParityBits) {
  const std::array<std::pair<Parity, tcflag_t>, 3> cases{
      {{Parity::Even, PARENB}, {Parity::Odd, PARENB | PARODD}, {Parity::None, 0}}};
  // Both bits are compared for each parity: PARODD only picks the kind and has no effect without
  // PARENB, so odd needs the two together and none needs both clear.
  for (const auto& [parity, flags] : cases)
    EXPECT_EQ(platform::MakeTermios({9600, parity, 8, 1})->c_cflag & (PARENB | PARODD), flags)
        << static_cast<char>(parity);
}

TEST(MakeTermios, TwoStopBitsSetCstopb) {
  EXPECT_EQ(platform::MakeTermios({9600, Parity::Even, 8, 1})->c_cflag & CSTOPB, 0u);
  EXPECT_EQ(platform::MakeTermios({9600, Parity::Even, 8, 2})->c_cflag & CSTOPB, tcflag_t{CSTOPB});
}

TEST(MakeTermios, RawLocalLineThatNeverBlocksOnRead) {
  // The flags that must be off would hurt binary data: ISTRIP cuts the eighth bit, ICRNL turns
  // 0x0D into 0x0A, IXON swallows 0x11 and 0x13, ISIG takes 0x03 as an interrupt. VMIN and VTIME
  // both 0 make read return at once with what there is, even nothing.
  const termios t = *platform::MakeTermios({9600, Parity::Even, 8, 1});
  EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), tcflag_t{CLOCAL | CREAD});
  EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP | INPCK | PARMRK), 0u);
  EXPECT_EQ(t.c_oflag & OPOST, 0u);
  EXPECT_EQ(t.c_cc[VMIN], 0);
  EXPECT_EQ(t.c_cc[VTIME], 0);
}

// ---- messages ----

TEST(DescribeOpenError, SaysWhatFailedNamingTheDevice) {
  struct Case {
    int error;
    const char* says;
  };
  // EBUSY and EWOULDBLOCK share one message, as a busy device can be reported by a refused open or
  // by a refused lock; EIO has none of its own and falls back to the system's text.
  for (const Case c : {Case{ENOENT, "no such device"}, Case{EBUSY, "is busy"}, Case{EWOULDBLOCK, "is busy"},
                       Case{ENOTTY, "not a serial device"}, Case{EIO, "Input/output error"}}) {
    const std::string message = platform::DescribeOpenError("/dev/ttyS7", c.error);
    EXPECT_NE(message.find("/dev/ttyS7"), std::string::npos) << message;
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
  }
}

TEST(DescribeOpenError, PermissionNamesTheGroupThatOwnsTheDevice) {
  char path[] = "/tmp/serial_port_test_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  // The -1 leaves the owner alone and only the group becomes 0, which the message must show as
  // root. The file is removed after the message is made, because the group is read from the path.
  ASSERT_EQ(fchown(fd, static_cast<uid_t>(-1), 0), 0);
  close(fd);
  const std::string message = platform::DescribeOpenError(path, EACCES);
  std::filesystem::remove(path);
  EXPECT_NE(message.find(path), std::string::npos) << message;
  EXPECT_NE(message.find("permission denied"), std::string::npos) << message;
  EXPECT_NE(message.find("group root"), std::string::npos) << message;
}

// ---- a real pseudo-terminal ----

class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) slave_ = ptsname(master_);
  }
  ~PseudoTerminal() {
    if (master_ >= 0) close(master_);
  }
  bool ok() const { return !slave_.empty(); }
  const std::string& slave() const { return slave_; }
  int master() const { return master_; }

 private:
  int master_ = -1;
  std::string slave_;
};

// Bytes cross a pseudo-terminal through the kernel's work queue: wait (bounded) for them.
std::vector<std::uint8_t> ReadUpTo(std::size_t n, int fd, TermiosSerialPort* port) {
  std::vector<std::uint8_t> got;
  std::array<std::uint8_t, 512> chunk{};
  // At most 100 rounds of 20 ms, about two seconds; a shorter result then fails the caller's
  // comparison instead of hanging. A failed read, k of -1, just means another round.
  for (int rounds = 0; got.size() < n && rounds < 100; ++rounds) {
    pollfd p{fd, POLLIN, 0};
    poll(&p, 1, 20);
    const ssize_t k = port != nullptr ? static_cast<ssize_t>(port->Read(chunk)) : read(fd, chunk.data(), chunk.size());
    if (k > 0) got.insert(got.end(), chunk.begin(), chunk.begin() + k);
  }
  return got;
}

class PseudoTerminalPort : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(pty_.ok()); }
  PseudoTerminal pty_;
};

TEST_F(PseudoTerminalPort, OpensCarriesEveryByteBothWaysAndCloses) {
  // The first device does not exist, so Open(2) can only succeed by taking the second.
  TermiosSerialPort port("/nonexistent/ttyS0", pty_.slave());
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(port.fd(), -1);
  const base::Result<platform::OpenedLine> opened = port.Open(2, LineSettings{9600, Parity::Even, 8, 1});
  ASSERT_TRUE(opened) << opened.error();
  EXPECT_TRUE(opened.error().empty());
  EXPECT_TRUE(port.IsOpen());
  EXPECT_GE(port.fd(), 0);
  EXPECT_EQ(port.device(), pty_.slave());

  // All 256 values, as the ones a terminal treats specially, such as 0x03 or 0x11, are those a
  // line left in cooked mode would lose.
  std::vector<std::uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
  ASSERT_EQ(write(pty_.master(), all.data(), all.size()), 256);
  EXPECT_EQ(ReadUpTo(256, port.fd(), &port), all) << "the line must be raw: no byte changed or taken";

  for (std::uint8_t byte : {0x00, 0x0A, 0x0D, 0x03, 0x11, 0xFF}) ASSERT_TRUE(port.Write(byte));
  EXPECT_EQ(ReadUpTo(6, pty_.master(), nullptr), (std::vector<std::uint8_t>{0x00, 0x0A, 0x0D, 0x03, 0x11, 0xFF}));

  port.Close();
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(port.fd(), -1);
  EXPECT_FALSE(port.Write('x'));
  std::array<std::uint8_t, 4> sink{};
  EXPECT_EQ(port.Read(sink), 0u);
}

TEST_F(PseudoTerminalPort, ParityAndOddSizesAreNoErrorOnAPseudoTerminal) {
  TermiosSerialPort port(pty_.slave());
  // The second Open comes without a Close, so Open must also take over from an open line.
  for (const LineSettings& settings : {LineSettings{4800, Parity::Odd, 7, 2}, LineSettings{300, Parity::None, 5, 1}}) {
    const base::Result<platform::OpenedLine> opened = port.Open(1, settings);
    EXPECT_TRUE(opened) << opened.error();
    termios actual{};
    ASSERT_EQ(tcgetattr(port.fd(), &actual), 0);
    const base::Result<termios> wanted = platform::MakeTermios(settings);
    ASSERT_TRUE(wanted) << wanted.error();
    // Only speed and stop bits are compared, since Linux pseudo-terminals keep 8 data bits and no
    // parity whatever is asked.
    EXPECT_EQ(cfgetospeed(&actual), cfgetospeed(&*wanted));
    EXPECT_EQ(actual.c_cflag & CSTOPB, wanted->c_cflag & CSTOPB);
  }
}

// A rate outside the line's own is said, not swapped for 9600: the port stays shut.
TEST_F(PseudoTerminalPort, ARateTheLineIsNotSetToIsRefusedNamingTheDeviceAndTheRate) {
  TermiosSerialPort port(pty_.slave());
  for (const int baud : {110, 38400, 0}) {
    const base::Result<platform::OpenedLine> opened = port.Open(1, LineSettings{baud, Parity::Even, 8, 1});
    EXPECT_FALSE(opened) << baud;
    EXPECT_FALSE(port.IsOpen()) << baud;
    EXPECT_EQ(opened.error(), "cannot set the line settings of " + pty_.slave() + ": " +
                                  std::to_string(baud) + " baud is no rate of the line (300 to 19200)");
  }
  EXPECT_TRUE(port.Open(1, LineSettings{19200, Parity::Even, 8, 1}))
      << "the device is not held by the refusal";
}

std::string OwnCommandName() {
  std::ifstream in("/proc/self/comm");
  std::string name;
  std::getline(in, name);
  return name;
}

TEST_F(PseudoTerminalPort, ASecondOpenOfTheSameDeviceIsRefusedNamingTheHolder) {
  TermiosSerialPort first(pty_.slave());
  TermiosSerialPort second(pty_.slave());
  // Both ports live in this process, so the exclusion has to work between two opens, not just
  // between two processes, and the holder named is the test itself.
  ASSERT_TRUE(first.Open(1, {}));
  const base::Result<platform::OpenedLine> refused = second.Open(1, {});
  EXPECT_FALSE(refused);
  EXPECT_FALSE(second.IsOpen());
  EXPECT_EQ(refused.error(), pty_.slave() + " is in use by process " + std::to_string(getpid()) + " (" +
                                 OwnCommandName() + ")");
  first.Close();
  EXPECT_TRUE(second.Open(1, {})) << "closing releases the device";
}

TEST_F(PseudoTerminalPort, TheLockKeepsOutAProgramThatHonoursIt) {
  TermiosSerialPort port(pty_.slave());
  ASSERT_TRUE(port.Open(1, {}));
  const int other = open(pty_.slave().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  // Root may open a device marked exclusive, so the lock can be tried there; any other user is
  // turned away sooner and the test is skipped.
  if (other < 0) GTEST_SKIP() << "the exclusive open keeps this user out before the lock is asked";
  // flock belongs to the open file and not to the process, so a second open in the same process is
  // refused like another program's.
  EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(errno, EWOULDBLOCK);
  close(other);
}

TEST_F(PseudoTerminalPort, SaysWhichLatencyModeIsInForceAndTheTraceShowsIt) {
  TermiosSerialPort port(pty_.slave());
  platform::FakeClock clock;
  std::ostringstream out;
  platform::TraceLog log(out);
  platform::TracingSerialPort traced(port, log, clock);
  const base::Result<platform::OpenedLine> opened = traced.Open(1, {});
  ASSERT_TRUE(opened) << opened.error();
  EXPECT_EQ(opened->latency_mode, pty_.slave() + ": low latency: the driver has no low-latency mode");
  EXPECT_EQ(out.str(), "     0.000000 -- " + opened->latency_mode + "\n");
}

// ---- a device that goes away under the open port ----

// A pulled adapter hangs its tty up and loses its node: a pseudo-terminal whose far end closes
// shows the first, a link to it that is removed the second. Whichever operation meets it first.
struct GoneCase {
  const char* name;
  bool close_far_end;  // else the link the port was opened by is removed
  // Decides which operation meets the loss first, and with it the reason: after a hang-up a read
  // finds the end of the line, while a write fails with EIO.
  bool write_first;
  const char* reason;
};

void PrintTo(const GoneCase& c, std::ostream* os) { *os << c.name; }

class DeviceGoesAway : public ::testing::TestWithParam<GoneCase> {};

TEST_P(DeviceGoesAway, TheLineSaysWhyNamingTheDeviceCarriesNothingMoreAndOpensAgainWhenBack) {
  const GoneCase& c = GetParam();
  // Held by pointer so that resetting it closes the master in the middle of the test, which hangs
  // up the slave.
  auto pty = std::make_unique<PseudoTerminal>();
  ASSERT_TRUE(pty->ok());
  const fs::path link = fs::temp_directory_path() / ("serial_port_gone_" + std::to_string(getpid()));
  fs::remove(link);
  fs::create_symlink(pty->slave(), link);
  TermiosSerialPort port(link.string());
  ASSERT_TRUE(port.Open(1, {}));
  std::array<std::uint8_t, 8> sink{};
  EXPECT_EQ(port.Read(sink), 0u);
  EXPECT_EQ(port.GoneReason(), "") << "a quiet line is no line that has gone";

  if (c.close_far_end)
    pty.reset();
  else
    fs::remove(link);
  if (c.write_first) {
    EXPECT_FALSE(port.Write('x'));
  }
  EXPECT_EQ(port.Read(sink), 0u);
  EXPECT_EQ(port.GoneReason(), link.string() + " is gone: " + c.reason);
  EXPECT_FALSE(port.Write('x'));
  EXPECT_EQ(port.GoneReason(), link.string() + " is gone: " + c.reason) << "the first reason stays";

  // Only the hung-up case needs a new pseudo-terminal; with the link removed the old one is still
  // alive and is linked again.
  if (!pty) pty = std::make_unique<PseudoTerminal>();
  fs::remove(link);
  fs::create_symlink(pty->slave(), link);
  // No Close before this Open: it must drop the old descriptor itself and clear the reason.
  ASSERT_TRUE(port.Open(1, {})) << "the same path, a new device behind it";
  EXPECT_EQ(port.GoneReason(), "");
  ASSERT_TRUE(port.Write('x'));
  EXPECT_EQ(ReadUpTo(1, pty->master(), nullptr), std::vector<std::uint8_t>{'x'});
  port.Close();
  fs::remove(link);
}

// For the removed node the open descriptor still reads as a quiet line, so the loss can only show
// by looking for the path.
INSTANTIATE_TEST_SUITE_P(
    Ways, DeviceGoesAway,
    ::testing::Values(GoneCase{"FarEndClosedSeenByARead", true, false, "the device hung up"},
                      GoneCase{"FarEndClosedSeenByAWrite", true, true, "Input/output error"},
                      GoneCase{"NodeRemoved", false, false, "the device node was removed"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- who holds a device, as /proc shows it ----

TEST(FindDeviceHolder, NamesTheFirstProcessWithADescriptorOnTheDevice) {
  const fs::path root = fs::temp_directory_path() / ("device_holder_test_" + std::to_string(getpid()));
  const fs::path device = root / "dev/ttyUSB0";
  const fs::path other_device = root / "dev/ttyUSB1";
  const fs::path proc = root / "proc";
  fs::create_directories(device.parent_path());
  std::ofstream(device) << "";
  std::ofstream(other_device) << "";
  // Process 77 comes first by number but has only the other device open; 1234 and 5678 both have
  // the right one and the lower must win, in whatever order the folder lists them.
  for (const char* pid : {"77", "1234", "5678"}) fs::create_directories(proc / pid / "fd");
  fs::create_directories(proc / "self/fd");
  fs::create_symlink(device, proc / "self/fd/3");  // not a process number: passed over
  fs::create_symlink("/dev/null", proc / "77/fd/0");
  fs::create_symlink(other_device, proc / "77/fd/5");
  fs::create_symlink(device, proc / "1234/fd/4");
  fs::create_symlink(device, proc / "5678/fd/4");
  std::ofstream(proc / "1234/comm") << "minicom\n";
  std::ofstream(proc / "5678/comm") << "picocom\n";

  const auto holder = platform::FindDeviceHolder(device, proc);
  ASSERT_TRUE(holder);
  EXPECT_EQ(holder->pid, 1234);
  EXPECT_EQ(holder->name, "minicom");
  EXPECT_EQ(platform::FindDeviceHolder(root / "dev/ttyUSB9", proc), std::nullopt) << "no such device";
  fs::remove(proc / "77/fd/5");
  EXPECT_EQ(platform::FindDeviceHolder(other_device, proc), std::nullopt) << "nobody holds it";
  fs::remove_all(root);
}

// A refused lock is the lock holder's doing, whoever else has the device open (the simulator keeps
// its own device open, a modem manager may look at it): the kernel's lock table names the holder.
TEST(FindDeviceHolder, NamesTheLiveProcessThatHoldsTheDevicesLockFirst) {
  const fs::path root = fs::temp_directory_path() / ("device_lock_test_" + std::to_string(getpid()));
  const fs::path device = root / "dev/ttyUSB0";
  const fs::path proc = root / "proc";
  fs::create_directories(device.parent_path());
  std::ofstream(device) << "";
  for (const char* pid : {"1234", "5678"}) fs::create_directories(proc / pid / "fd");
  fs::create_symlink(device, proc / "1234/fd/4");
  std::ofstream(proc / "1234/comm") << "qtsim\n";
  std::ofstream(proc / "5678/comm") << "flock\n";
  struct stat node {};
  ASSERT_EQ(stat(device.c_str(), &node), 0);
  char place[64];
  // Writes the device the way the kernel's lock table does, major and minor number in hex and the
  // inode in decimal, for example 08:01:1234.
  std::snprintf(place, sizeof place, "%02x:%02x:%llu", major(node.st_dev), minor(node.st_dev),
                static_cast<unsigned long long>(node.st_ino));
  // Only the fourth line fits: the first is about another file, process 4321 has no folder in proc
  // and so has ended, and the arrow marks one that waits for the lock. 1234 has the device open,
  // but 5678, whose fd folder is empty, holds the lock and must be named.
  std::ofstream(proc / "locks") << "1: POSIX  ADVISORY  WRITE 1234 00:01:99 0 EOF\n"
                                << "2: FLOCK  ADVISORY  WRITE 4321 " << place << " 0 EOF\n"     // ended
                                << "3: -> FLOCK  ADVISORY  WRITE 1234 " << place << " 0 EOF\n"  // waits
                                << "4: FLOCK  ADVISORY  WRITE 5678 " << place << " 0 EOF\n";

  const auto holder = platform::FindDeviceHolder(device, proc);
  ASSERT_TRUE(holder);
  EXPECT_EQ(holder->pid, 5678);
  EXPECT_EQ(holder->name, "flock");
  fs::remove_all(root);
}

TEST_F(PseudoTerminalPort, DiscardInputDropsWhatArrived) {
  TermiosSerialPort port(pty_.slave());
  ASSERT_TRUE(port.Open(1, {}));
  ASSERT_EQ(write(pty_.master(), "abc", 3), 3);
  pollfd p{port.fd(), POLLIN, 0};
  // Waits until the bytes have reached the port; discarding sooner could find nothing, and they
  // would turn up in the Read below.
  ASSERT_EQ(poll(&p, 1, 2000), 1);
  port.DiscardInput();
  std::array<std::uint8_t, 8> sink{};
  EXPECT_EQ(port.Read(sink), 0u);
}

TEST_F(PseudoTerminalPort, WriteNeverBlocksWhenTheLineIsFull) {
  TermiosSerialPort port(pty_.slave());
  ASSERT_TRUE(port.Open(1, {}));
  // The limit ends the loop if the port takes bytes without end, while a Write that blocked would
  // hang the test. Refusal must come once the kernel's buffer is full.
  int accepted = 0;
  while (accepted < 1'000'000 && port.Write('x')) ++accepted;
  EXPECT_LT(accepted, 1'000'000) << "nobody reads the master, so the line must fill up";
  EXPECT_GT(accepted, 0);
}

TEST(TermiosSerialPortOpen, WithoutDevicesNamedCom1AndCom2AreTheFirstTwoSerialPorts) {
  const TermiosSerialPort port;
  EXPECT_EQ(port.DeviceOf(1), "/dev/ttyS0");
  EXPECT_EQ(port.DeviceOf(2), "/dev/ttyS1");
}

TEST(TermiosSerialPortOpen, FailuresNameTheDevice) {
  struct Case {
    const char* device;
    const char* says;
  };
  // The first fails when opened; /dev/null opens but is no terminal, so a later step must refuse
  // it and leave the port closed.
  for (const Case c : {Case{"/nonexistent/ttyS0", "no such device"}, Case{"/dev/null", "not a serial device"}}) {
    TermiosSerialPort port(c.device);
    const base::Result<platform::OpenedLine> result = port.Open(1, {});
    EXPECT_FALSE(result);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_NE(result.error().find(c.device), std::string::npos) << result.error();
    EXPECT_NE(result.error().find(c.says), std::string::npos) << result.error();
  }
}

}  // namespace
