#include "sim/host.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>

#include "platform/serial/trace_log.h"
#include "sim/host_line.h"
#include "sim/line_pacing.h"

namespace sim {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::duration_cast;
using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr LineTime kIdleWait = std::chrono::seconds(1);
// A sleeping process is woken some tens of microseconds late; a paced host sleeps until this much
// before its next due time and then keeps looking, so that no character comes late by the wake-up.
constexpr LineTime kWakeAhead = std::chrono::microseconds(50);
// While bytes go back and forth, a paced host does not sleep at all: a host asleep between them,
// and its idle processor, are woken late at every byte, which adds several per cent to a transfer
// that waits for the echo of each one. Three character times after the line last carried a byte
// of the program's or its own, it sleeps again.
constexpr LineTime kExchangeWatch = 3 * kCharacterTime;

std::uint64_t Ms(LineTime time) { return static_cast<std::uint64_t>(duration_cast<milliseconds>(time).count()); }
std::uint64_t Us(LineTime time) { return static_cast<std::uint64_t>(duration_cast<microseconds>(time).count()); }

// A byte on its way, and when the host hands it on: to the engine when the controller has it in full,
// to the pseudo-terminal when it is to reach the program (sim/line_pacing.h).
struct InFlight {
  LineTime due;
  std::uint8_t byte;
};

class HostLoop {
 public:
  HostLoop(HostLine& line, Engine& engine, const HostConfig& config, platform::TraceLog* trace)
      : line_(line),
        engine_(engine),
        config_(config),
        trace_(trace),
        start_(Clock::now()),
        pacing_(config.hop) {}

  // False when the loop is to end (hang-up); *error set on a failure.
  bool Turn(std::string* error);

 private:
  LineTime Now() const { return duration_cast<LineTime>(Clock::now() - start_); }
  LineTime NextWake(LineTime now) const;
  std::optional<LineTime> NextSendStart() const;
  bool ReadFromProgram(std::string* error);
  void RunController(LineTime now);
  void TakeFromController(LineTime by);
  bool WriteToProgram(LineTime now, std::string* error);
  bool OnHangUp();

  HostLine& line_;
  Engine& engine_;
  const HostConfig& config_;
  platform::TraceLog* trace_;
  Clock::time_point start_;
  LinePacing pacing_;
  std::deque<InFlight> to_controller_;
  std::deque<InFlight> to_program_;
  LineTime last_heard_{0};  // when the controller had the program's last byte in full
  LineTime watch_until_{0};  // a paced host looks without sleeping until then (kExchangeWatch)
  bool program_spoke_ = false;
};

// The controller cannot answer a byte before it has it, whatever its millisecond clock says.
std::optional<LineTime> HostLoop::NextSendStart() const {
  const auto due_ms = engine_.NextDueMs();
  if (!due_ms) return std::nullopt;
  const LineTime due = milliseconds(*due_ms);
  return pacing_.ControllerSendStart(std::max(due, last_heard_));
}

LineTime HostLoop::NextWake(LineTime now) const {
  LineTime wake = now + kIdleWait;
  if (!to_controller_.empty()) wake = std::min(wake, to_controller_.front().due);
  if (!to_program_.empty()) wake = std::min(wake, to_program_.front().due);
  if (const auto start = NextSendStart()) wake = std::min(wake, *start);
  return std::max(wake, now);
}

bool HostLoop::Turn(std::string* error) {
  const LineTime before = Now();
  LineTime wait = NextWake(before) - before;
  if (config_.line_speed) wait = before < watch_until_ ? LineTime::zero() : std::max(LineTime::zero(), wait - kWakeAhead);
  const auto seconds = std::chrono::floor<std::chrono::seconds>(wait);
  const timespec timeout{static_cast<time_t>(seconds.count()), static_cast<long>((wait - seconds).count())};
  pollfd watched{line_.fd(), POLLIN, 0};
  const int ready = ppoll(&watched, 1, &timeout, nullptr);
  if (ready < 0 && errno != EINTR) {
    *error = std::string("poll: ") + std::strerror(errno);
    return false;
  }
  if (ready > 0 && (watched.revents & POLLIN) && !ReadFromProgram(error)) return false;
  if (ready > 0 && !(watched.revents & POLLIN) && (watched.revents & (POLLHUP | POLLERR)) && !OnHangUp())
    return false;
  const LineTime now = Now();
  RunController(now);
  return WriteToProgram(now, error);
}

bool HostLoop::ReadFromProgram(std::string* error) {
  std::array<std::uint8_t, 256> buffer{};
  const ssize_t count = read(line_.fd(), buffer.data(), buffer.size());
  // A pseudo-terminal whose program has closed reads as an I/O error, a connection as its end.
  if (count == 0) return OnHangUp();
  if (count < 0) {
    if (errno == EIO || errno == ECONNRESET) return OnHangUp();
    if (errno == EINTR || errno == EAGAIN) return true;
    *error = std::string("read: ") + std::strerror(errno);
    return false;
  }
  const LineTime now = Now();
  const auto bytes = std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(count));
  if (trace_ != nullptr) trace_->Record(platform::TraceDirection::Received, bytes, Us(now));
  if (count > 0) watch_until_ = now + kExchangeWatch;
  if (!program_spoke_) {
    program_spoke_ = true;
    line_.ProgramSpoke();
  }
  for (std::uint8_t byte : bytes)
    to_controller_.push_back({config_.line_speed ? pacing_.ToController(now) : now, byte});
  return true;
}

// Plays the controller's side up to now in the order of the line: what it sent before each byte of
// the program came in, the byte, and its answer to it.
void HostLoop::RunController(LineTime now) {
  while (!to_controller_.empty() && to_controller_.front().due <= now) {
    const InFlight in = to_controller_.front();
    to_controller_.pop_front();
    TakeFromController(in.due);
    engine_.Receive(in.byte, Ms(in.due));
    last_heard_ = in.due;
    TakeFromController(in.due);
  }
  engine_.Advance(Ms(now));
  TakeFromController(now);
}

// On a paced line the controller's transmitter takes one byte whenever the wire is free for it.
void HostLoop::TakeFromController(LineTime by) {
  if (!config_.line_speed) {
    std::array<std::uint8_t, 256> buffer{};
    while (const std::size_t count = engine_.Transmit(buffer, Ms(by)))
      for (std::size_t i = 0; i < count; ++i) to_program_.push_back({by, buffer[i]});
    return;
  }
  std::optional<LineTime> start;
  while ((start = NextSendStart()) && *start <= by) {
    const auto due_before = engine_.NextDueMs();
    std::uint8_t byte = 0;
    if (engine_.Transmit(std::span(&byte, 1), Ms(*start)) == 1)
      to_program_.push_back({pacing_.ToProgram(*start), byte});
    else if (engine_.NextDueMs() == due_before)
      return;  // a due time with nothing to send that taking it did not move on
  }
}

bool HostLoop::WriteToProgram(LineTime now, std::string* error) {
  std::array<std::uint8_t, 256> buffer{};
  std::size_t count = 0;
  while (count < buffer.size() && !to_program_.empty() && to_program_.front().due <= now) {
    buffer[count++] = to_program_.front().byte;
    to_program_.pop_front();
  }
  if (count == 0) return true;
  const auto bytes = std::span<const std::uint8_t>(buffer.data(), count);
  if (trace_ != nullptr) trace_->Record(platform::TraceDirection::Sent, bytes, Us(now));
  watch_until_ = now + kExchangeWatch;
  if (write(line_.fd(), bytes.data(), bytes.size()) < 0 && errno != EIO && errno != EAGAIN &&
      errno != EPIPE && errno != ECONNRESET) {
    *error = std::string("write: ") + std::strerror(errno);
    return false;
  }
  return true;
}

// What was on its way to or from the program that has gone belongs to nobody now.
bool HostLoop::OnHangUp() {
  program_spoke_ = false;
  to_controller_.clear();
  to_program_.clear();
  return line_.HungUp();
}

int Serve(HostLine& line, Engine& engine, const HostConfig& config, const volatile std::sig_atomic_t* stop,
          std::string* error) {
  std::unique_ptr<platform::TraceLog> trace;
  if (!config.trace_path.empty()) {
    base::Result<std::unique_ptr<platform::TraceLog>> opened = platform::TraceLog::Open(config.trace_path);
    if (!opened) {
      *error = opened.error();
      return 1;
    }
    trace = std::move(*opened);
  }
  // A paced character is due to the microsecond; the kernel's default timer slack is 50 us.
  if (config.line_speed) prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  HostLoop loop(line, engine, config, trace.get());
  error->clear();
  while (*stop == 0) {
    if (!loop.Turn(error)) return error->empty() ? 0 : 1;
  }
  return 0;
}

}  // namespace

int ServeHost(platform::RealPty& pty, Engine& engine, const HostConfig& config,
              const volatile std::sig_atomic_t* stop, std::string* error) {
  // Never block on a line nobody reads: what does not fit is lost as on an unplugged cable.
  fcntl(pty.master_fd(), F_SETFL, fcntl(pty.master_fd(), F_GETFL) | O_NONBLOCK);
  PtyLine line(pty, config.exit_on_hangup);
  return Serve(line, engine, config, stop, error);
}

int ServeTcpHost(int listening_fd, Engine& engine, const HostConfig& config,
                 const volatile std::sig_atomic_t* stop, std::string* error) {
  TcpLine line(listening_fd, config.exit_on_hangup, stop);
  if (!line.WaitForProgram()) return 0;
  return Serve(line, engine, config, stop, error);
}

}  // namespace sim
