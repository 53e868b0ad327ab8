#include "platform/serial/real_serial_port.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

#include "platform/serial/device_holder.h"
#include "platform/serial/serial_devices.h"

namespace platform {

namespace {

// Nothing for a rate the line is not set to: taking another rate instead would leave the program
// talking past the controller without a word why.
std::optional<speed_t> SpeedOf(int baud) {
  switch (baud) {
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    default: return std::nullopt;
  }
}

tcflag_t CharacterSizeOf(int data_bits) {
  switch (data_bits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
  }
}

tcflag_t ParityFlagsOf(Parity parity) {
  switch (parity) {
    case Parity::Even: return PARENB;
    case Parity::Odd: return PARENB | PARODD;
    case Parity::None: break;
  }
  return 0;
}

std::string BusyMessage(std::string_view device) {
  if (const auto holder = FindDeviceHolder(std::filesystem::path(device)))
    return std::string(device) + " is in use by process " + std::to_string(holder->pid) + " (" + holder->name + ")";
  return std::string(device) + " is busy: another program has it open";
}

// Pseudo-terminals keep every setting but parity and character size (the kernel forces 8 bits
// without parity there), and the C library may report that as EINVAL. Such a port works.
bool TookEffectExceptParity(int fd, const termios& wanted) {
  termios actual{};
  if (::tcgetattr(fd, &actual) != 0) return false;
  constexpr tcflag_t kParityAndSize = CSIZE | PARENB | PARODD | CMSPAR;
  return actual.c_iflag == wanted.c_iflag && actual.c_oflag == wanted.c_oflag &&
         actual.c_lflag == wanted.c_lflag &&
         (actual.c_cflag & ~kParityAndSize) == (wanted.c_cflag & ~kParityAndSize) &&
         ::cfgetospeed(&actual) == ::cfgetospeed(&wanted) && actual.c_cc[VMIN] == wanted.c_cc[VMIN] &&
         actual.c_cc[VTIME] == wanted.c_cc[VTIME];
}

// Errors of a non-blocking call that only mean "not now".
bool OnlyNotNow(int error_number) {
  return error_number == EAGAIN || error_number == EWOULDBLOCK || error_number == EINTR;
}

}  // namespace

base::Result<termios> MakeTermios(const LineSettings& settings) {
  const std::optional<speed_t> speed = SpeedOf(settings.baud);
  if (!speed)
    return base::Failure{std::to_string(settings.baud) + " baud is no rate of the line (300 to 19200)"};
  termios t{};
  ::cfmakeraw(&t);
  t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  t.c_cflag |= CharacterSizeOf(settings.data_bits) | ParityFlagsOf(settings.parity) | CLOCAL | CREAD;
  if (settings.stop_bits == 2) t.c_cflag |= CSTOPB;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  ::cfsetispeed(&t, *speed);
  ::cfsetospeed(&t, *speed);
  return t;
}

std::string DescribeOpenError(std::string_view device, int error_number) {
  const std::string prefix = "cannot open " + std::string(device) + ": ";
  switch (error_number) {
    case ENOENT: return prefix + "no such device";
    case EBUSY:
    case EWOULDBLOCK: return BusyMessage(device);
    case ENOTTY: return prefix + "it is not a serial device";
    case EACCES:
    case EPERM: {
      const std::string group = GroupOwning(std::filesystem::path(device));
      if (group.empty()) return prefix + "permission denied";
      return prefix + "permission denied; the user needs to be in the group " + group + " that owns the device";
    }
    default: return prefix + std::strerror(error_number);
  }
}

TermiosSerialPort::TermiosSerialPort(std::string port1_device, std::string port2_device)
    : port1_device_(std::move(port1_device)), port2_device_(std::move(port2_device)) {}

TermiosSerialPort::~TermiosSerialPort() { Close(); }

base::Result<OpenedLine> TermiosSerialPort::Open(int port, const LineSettings& settings) {
  Close();
  gone_.clear();
  device_ = DeviceOf(port);
  fd_ = ::open(device_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) return base::Failure{DescribeOpenError(device_, errno)};
  // The lock keeps out programs of any user (the exclusive mode does not hold back root), and
  // other serial programs honour it too.
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(std::exchange(fd_, -1));  // before looking for the holder, which must not be this descriptor
    return base::Failure{DescribeOpenError(device_, error)};
  }
  if (const base::Status configured = Configure(settings); !configured) {
    ::close(std::exchange(fd_, -1));
    return base::Failure{configured.error()};
  }
  OpenedLine opened{AskForLowLatency()};
  SharpenTimerSlack();
  return opened;
}

// The driver sleeps in poll() for every echo of an exchange. With the kernel's default timer slack
// of 50 us a paced table receive took 1.06 times the line's own time, with 1 us 1.02; a send 1.03 to
// 1.06 either way (the transfer benchmark, machine load 2 to 3). The process sleeps just as much.
void TermiosSerialPort::SharpenTimerSlack() {
  constexpr unsigned long kEchoWaitTimerSlackNs = 1000;
  ::prctl(PR_SET_TIMERSLACK, kEchoWaitTimerSlackNs, 0UL, 0UL, 0UL);
}

base::Status TermiosSerialPort::Configure(const LineSettings& settings) {
  const std::string cannot_set = "cannot set the line settings of " + device_ + ": ";
  const base::Result<termios> wanted = MakeTermios(settings);
  if (!wanted) return base::Failure{cannot_set + wanted.error()};
  termios current{};
  if (::tcgetattr(fd_, &current) != 0) return base::Failure{DescribeOpenError(device_, errno)};
  if (::ioctl(fd_, TIOCEXCL) != 0) return base::Failure{DescribeOpenError(device_, errno)};
  if (::tcsetattr(fd_, TCSANOW, &*wanted) != 0) {
    const int error = errno;
    if (error != EINVAL || !TookEffectExceptParity(fd_, *wanted))
      return base::Failure{cannot_set + std::strerror(error)};
  }
  // Raise DTR and RTS; pseudo-terminals have no modem lines and refuse, which does no harm.
  int lines = TIOCM_DTR | TIOCM_RTS;
  ::ioctl(fd_, TIOCMBIS, &lines);
  return {};
}

// Every byte of this protocol waits for its echo, so the driver's receive latency is paid at every
// byte: ask the driver to pass each byte on at once. What was set before comes back at close.
std::string TermiosSerialPort::AskForLowLatency() {
  std::string mode;
  serial_struct serial{};
  if (::ioctl(fd_, TIOCGSERIAL, &serial) != 0) {
    mode = "low latency: the driver has no low-latency mode";
  } else if (serial.flags & ASYNC_LOW_LATENCY) {
    mode = "low latency: on already";
  } else {
    serial.flags |= ASYNC_LOW_LATENCY;
    if (::ioctl(fd_, TIOCSSERIAL, &serial) == 0) {
      low_latency_to_restore_ = true;
      mode = "low latency: switched on (switched off again at close)";
    } else {
      mode = std::string("low latency: the driver refused it (") + std::strerror(errno) + ")";
    }
  }
  std::error_code ec;
  const std::string name = std::filesystem::canonical(device_, ec).filename().string();
  if (const auto timer = LatencyTimerMs(name))
    mode += "; adapter latency timer " + std::to_string(*timer) + " ms";
  return device_ + ": " + mode;
}

void TermiosSerialPort::RestoreLatency() {
  if (!low_latency_to_restore_) return;
  low_latency_to_restore_ = false;
  serial_struct serial{};
  if (::ioctl(fd_, TIOCGSERIAL, &serial) != 0) return;
  serial.flags &= ~ASYNC_LOW_LATENCY;
  ::ioctl(fd_, TIOCSSERIAL, &serial);
}

void TermiosSerialPort::Close() {
  if (fd_ < 0) return;
  RestoreLatency();
  int lines = TIOCM_DTR | TIOCM_RTS;
  ::ioctl(fd_, TIOCMBIC, &lines);
  ::ioctl(fd_, TIOCNXCL);
  ::close(std::exchange(fd_, -1));
}

std::size_t TermiosSerialPort::Read(std::span<std::uint8_t> into) {
  if (fd_ < 0 || into.empty() || !gone_.empty()) return 0;
  const ssize_t n = ::read(fd_, into.data(), into.size());
  if (n > 0) return static_cast<std::size_t>(n);
  if (n < 0 && !OnlyNotNow(errno))
    NoteGone(std::strerror(errno));
  else
    LookForGone();
  return 0;
}

bool TermiosSerialPort::Write(std::uint8_t byte) {
  if (fd_ < 0 || !gone_.empty()) return false;
  const ssize_t n = ::write(fd_, &byte, 1);
  if (n == 1) return true;
  if (n < 0 && !OnlyNotNow(errno)) NoteGone(std::strerror(errno));
  return false;
}

// A tty that hung up reads as empty, just as a quiet line does; poll tells the two apart. A node
// that no longer leads to the open device (removed, or another device under the name) means that
// the device went away as well, even where its descriptor still answers.
void TermiosSerialPort::LookForGone() {
  pollfd polled{fd_, POLLIN, 0};
  if (::poll(&polled, 1, 0) > 0 && (polled.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
    return NoteGone("the device hung up");
  if (!NodeLeadsToOpenDevice()) NoteGone("the device node was removed");
}

bool TermiosSerialPort::NodeLeadsToOpenDevice() const {
  struct stat open_device {};
  struct stat node {};
  if (::fstat(fd_, &open_device) != 0) return true;  // nothing to compare with
  if (::stat(device_.c_str(), &node) != 0) return errno != ENOENT && errno != ENOTDIR;
  return node.st_dev == open_device.st_dev && node.st_ino == open_device.st_ino;
}

void TermiosSerialPort::NoteGone(std::string_view why) {
  if (gone_.empty()) gone_ = device_ + " is gone: " + std::string(why);
}

void TermiosSerialPort::DiscardInput() {
  if (fd_ >= 0) ::tcflush(fd_, TCIFLUSH);
}

}  // namespace platform
