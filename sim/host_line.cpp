#include "sim/host_line.h"

#include <poll.h>
#include <unistd.h>

#include <utility>

#include "platform/serial/tcp_socket.h"

namespace sim {
namespace {

// How often a host without a program looks at the stop flag, which a signal may have raised just
// before its sleep began.
constexpr int kStopLookMs = 1000;

}  // namespace

void PtyLine::ProgramSpoke() {
  // From now on the program's close is what hangs up the line.
  program_spoke_ = true;
  pty_.ReleaseSlave();
}

bool PtyLine::HungUp() {
  if (end_at_hangup_ && program_spoke_) return false;
  // Keep the line up for the next program (or the same one reopening its port).
  program_spoke_ = false;
  return pty_.HoldSlave();
}

TcpLine::~TcpLine() {
  if (client_fd_ >= 0) ::close(client_fd_);
}

bool TcpLine::WaitForProgram() {
  while (*stop_ == 0) {
    pollfd listening{listening_fd_, POLLIN, 0};
    if (::poll(&listening, 1, kStopLookMs) == 1 && (client_fd_ = platform::AcceptTcp(listening_fd_)) >= 0)
      return true;
  }
  return false;
}

bool TcpLine::HungUp() {
  if (client_fd_ >= 0) ::close(std::exchange(client_fd_, -1));
  return !end_at_hangup_ && WaitForProgram();
}

}  // namespace sim
