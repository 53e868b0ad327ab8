#pragma once
// The controller's end of the line that the host serves: the master of a pseudo-terminal, or the
// connection of a program that came to qtsim's TCP port.
#include <csignal>

#include "platform/serial/real_pty.h"

namespace sim {

class HostLine {
 public:
  virtual ~HostLine() = default;
  // Where the program's bytes come in and the controller's go out.
  virtual int fd() const = 0;
  // The program has sent its first byte since it came.
  virtual void ProgramSpoke() = 0;
  // The program side has hung up: true when the host goes on and the line is ready for the next
  // program, false when the host is to end.
  virtual bool HungUp() = 0;
};

// While the pair holds its own slave the master never reports a hang-up: it is let go once the
// program has spoken, and taken again when the program has closed.
class PtyLine final : public HostLine {
 public:
  PtyLine(platform::RealPty& pty, bool end_at_hangup) : pty_(pty), end_at_hangup_(end_at_hangup) {}
  int fd() const override { return pty_.master_fd(); }
  void ProgramSpoke() override;
  bool HungUp() override;

 private:
  platform::RealPty& pty_;
  bool end_at_hangup_;
  bool program_spoke_ = false;
};

// One program at a time; the next one that connects waits until the one before has gone.
class TcpLine final : public HostLine {
 public:
  TcpLine(int listening_fd, bool end_at_hangup, const volatile std::sig_atomic_t* stop)
      : listening_fd_(listening_fd), end_at_hangup_(end_at_hangup), stop_(stop) {}
  ~TcpLine() override;
  TcpLine(const TcpLine&) = delete;
  TcpLine& operator=(const TcpLine&) = delete;

  // Sleeps until a program connects (true) or the stop flag is raised (false).
  bool WaitForProgram();
  int fd() const override { return client_fd_; }
  void ProgramSpoke() override {}
  bool HungUp() override;

 private:
  int listening_fd_;
  bool end_at_hangup_;
  const volatile std::sig_atomic_t* stop_;
  int client_fd_ = -1;
};

}  // namespace sim
