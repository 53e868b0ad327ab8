#include "sim/host.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <memory>

#include "platform/trace_log.h"

namespace sim {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kIdlePollMs = 1000;

class HostLoop {
 public:
  HostLoop(platform::RealPty& pty, Engine& engine, const HostConfig& config, platform::TraceLog* trace)
      : pty_(pty), engine_(engine), config_(config), trace_(trace), start_(Clock::now()) {}

  // False when the loop is to end (hang-up); *error set on a failure.
  bool Turn(std::string* error);

 private:
  std::int64_t NowUs() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start_).count();
  }
  std::uint64_t NowMs() const { return static_cast<std::uint64_t>(NowUs() / 1000); }
  int PollTimeoutMs() const;
  bool ReadFromProgram(std::string* error);
  void FeedEngine();
  bool WriteToProgram(std::string* error);
  bool OnHangUp();

  platform::RealPty& pty_;
  Engine& engine_;
  const HostConfig& config_;
  platform::TraceLog* trace_;
  Clock::time_point start_;
  struct Inbound {
    std::int64_t complete_us;
    std::uint8_t byte;
  };
  std::deque<Inbound> inbound_;
  std::int64_t last_in_us_ = 0;   // when the last paced byte has arrived in full
  std::int64_t next_out_us_ = 0;  // when the line is free for the next byte out
  bool program_spoke_ = false;
};

int HostLoop::PollTimeoutMs() const {
  const std::int64_t now_us = NowUs();
  std::int64_t wake_us = now_us + kIdlePollMs * 1000;
  if (!inbound_.empty()) wake_us = std::min(wake_us, inbound_.front().complete_us);
  if (const auto due = engine_.NextDueMs())
    wake_us = std::min(wake_us, std::max(static_cast<std::int64_t>(*due) * 1000, next_out_us_));
  return static_cast<int>(std::clamp<std::int64_t>((wake_us - now_us + 999) / 1000, 0, kIdlePollMs));
}

bool HostLoop::Turn(std::string* error) {
  pollfd watched{pty_.master_fd(), POLLIN, 0};
  const int ready = poll(&watched, 1, PollTimeoutMs());
  if (ready < 0 && errno != EINTR) {
    *error = std::string("poll: ") + std::strerror(errno);
    return false;
  }
  if (ready > 0 && (watched.revents & POLLIN) && !ReadFromProgram(error)) return false;
  if (ready > 0 && !(watched.revents & POLLIN) && (watched.revents & (POLLHUP | POLLERR)) && !OnHangUp())
    return false;
  FeedEngine();
  engine_.Advance(NowMs());
  return WriteToProgram(error);
}

bool HostLoop::ReadFromProgram(std::string* error) {
  std::array<std::uint8_t, 256> buffer{};
  const ssize_t count = read(pty_.master_fd(), buffer.data(), buffer.size());
  if (count < 0) {
    if (errno == EIO) return OnHangUp();
    if (errno == EINTR || errno == EAGAIN) return true;
    *error = std::string("read: ") + std::strerror(errno);
    return false;
  }
  const auto bytes = std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(count));
  if (trace_ != nullptr) trace_->Record(platform::TraceDirection::Received, bytes, NowMs());
  if (!program_spoke_ && count > 0) {
    // From now on the program's close is what hangs up the line.
    program_spoke_ = true;
    pty_.ReleaseSlave();
  }
  const std::int64_t now_us = NowUs();
  for (std::uint8_t byte : bytes) {
    // On a paced line a character is there once its last bit has come in.
    if (config_.line_speed) last_in_us_ = std::max(last_in_us_, now_us) + kCharacterTimeUs;
    inbound_.push_back({config_.line_speed ? last_in_us_ : now_us, byte});
  }
  return true;
}

void HostLoop::FeedEngine() {
  const std::int64_t now_us = NowUs();
  while (!inbound_.empty() && inbound_.front().complete_us <= now_us) {
    engine_.Receive(inbound_.front().byte, static_cast<std::uint64_t>(inbound_.front().complete_us / 1000));
    inbound_.pop_front();
  }
}

bool HostLoop::WriteToProgram(std::string* error) {
  std::array<std::uint8_t, 256> buffer{};
  while (true) {
    const std::int64_t now_us = NowUs();
    if (config_.line_speed && now_us < next_out_us_) return true;
    const std::size_t room = config_.line_speed ? 1 : buffer.size();
    const std::size_t count = engine_.Transmit(std::span(buffer.data(), room), NowMs());
    if (count == 0) return true;
    next_out_us_ = std::max(next_out_us_, now_us) + kCharacterTimeUs;
    const auto bytes = std::span<const std::uint8_t>(buffer.data(), count);
    if (trace_ != nullptr) trace_->Record(platform::TraceDirection::Sent, bytes, NowMs());
    if (write(pty_.master_fd(), bytes.data(), bytes.size()) < 0 && errno != EIO && errno != EAGAIN) {
      *error = std::string("write: ") + std::strerror(errno);
      return false;
    }
  }
}

bool HostLoop::OnHangUp() {
  if (config_.exit_on_hangup && program_spoke_) return false;
  // Keep the line up for the next program (or the same one reopening its port).
  program_spoke_ = false;
  return pty_.HoldSlave();
}

}  // namespace

int ServeHost(platform::RealPty& pty, Engine& engine, const HostConfig& config,
              const volatile std::sig_atomic_t* stop, std::string* error) {
  std::unique_ptr<platform::TraceLog> trace;
  if (!config.trace_path.empty()) {
    trace = platform::TraceLog::Open(config.trace_path, error);
    if (!trace) return 1;
  }
  // Never block on a line nobody reads: what does not fit is lost as on an unplugged cable.
  fcntl(pty.master_fd(), F_SETFL, fcntl(pty.master_fd(), F_GETFL) | O_NONBLOCK);
  HostLoop loop(pty, engine, config, trace.get());
  error->clear();
  while (*stop == 0) {
    if (!loop.Turn(error)) return error->empty() ? 0 : 1;
  }
  return 0;
}

}  // namespace sim
