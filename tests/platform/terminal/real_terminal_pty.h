#pragma once
// An NcursesTerminal on a fresh pseudo-terminal: the test types into the master side and reads
// back what the terminal drew.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/serial/real_pty.h"
#include "platform/terminal/real_terminal.h"

namespace platform::testing {

class PtyTerminal {
 public:
  // term_type nullptr: the pseudo-terminal only; Start brings up the terminal later.
  explicit PtyTerminal(const char* term_type, int cols = kScreenCols, int rows = kScreenRows) {
    // The size comes from the pseudo-terminal, not from what the test's shell left behind.
    unsetenv("LINES");
    unsetenv("COLUMNS");
    base::Result<std::unique_ptr<RealPty>> opened = RealPty::Open();
    if (!opened) throw std::runtime_error(opened.error());
    pty_ = std::move(*opened);
    Resize(cols, rows);
    in_ = fdopen(dup(pty_->slave_fd()), "r");
    out_ = fdopen(dup(pty_->slave_fd()), "w");
    if (term_type != nullptr) Start(term_type);
  }
  ~PtyTerminal() {
    terminal_.reset();
    std::fclose(in_);
    std::fclose(out_);
  }
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  void Start(const char* term_type) {
    if (const base::Status started = TryStart(term_type); !started) throw std::runtime_error(started.error());
  }
  base::Status TryStart(const char* term_type) {
    base::Result<std::unique_ptr<NcursesTerminal>> started = NcursesTerminal::Start(in_, out_, term_type);
    if (!started) return base::Failure{started.error()};
    terminal_ = std::move(*started);
    return {};
  }
  void End() { terminal_.reset(); }
  NcursesTerminal& terminal() { return *terminal_; }
  RealPty& pty() { return *pty_; }

  void Resize(int cols, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(cols);
    size.ws_row = static_cast<unsigned short>(rows);
    ioctl(pty_->master_fd(), TIOCSWINSZ, &size);
  }

  // Everything written so far, once the terminal has been quiet for a moment.
  std::string Drain() {
    std::string all;
    char buffer[4096];
    pollfd p{pty_->master_fd(), POLLIN, 0};
    while (poll(&p, 1, 30) > 0 && (p.revents & POLLIN)) {
      const ssize_t n = read(pty_->master_fd(), buffer, sizeof buffer);
      if (n <= 0) break;
      all.append(buffer, static_cast<std::size_t>(n));
    }
    return all;
  }

  void Type(std::string_view bytes) {
    ASSERT_EQ(write(pty_->master_fd(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // Polls as the program does until everything typed so far has reached the terminal and has been
  // read from it (or a second has passed).
  void PumpUntilTypedIsRead(std::size_t typed) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (Queued() < typed && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    PumpUntil([&] { return Queued() == 0; });
  }

  // Polls as the program does until done() holds or a second has passed.
  template <class Done>
  void PumpUntil(Done done) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!done() && std::chrono::steady_clock::now() < give_up) {
      terminal_->KeyWaiting();
      pollfd p{terminal_->InputDescriptor(), POLLIN, 0};
      poll(&p, 1, 5);
    }
  }

  // The next key, polling as the program does; nothing when none came within a second.
  std::optional<KeyCode> NextKey() {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < give_up) {
      if (terminal_->KeyWaiting()) return terminal_->ReadKey();
      pollfd p{terminal_->InputDescriptor(), POLLIN, 0};
      poll(&p, 1, 5);
    }
    return std::nullopt;
  }

 private:
  // Bytes typed that wait in the terminal's input.
  std::size_t Queued() const {
    int queued = 0;
    ioctl(pty_->slave_fd(), FIONREAD, &queued);
    return static_cast<std::size_t>(queued);
  }

  std::unique_ptr<RealPty> pty_;
  std::FILE* in_ = nullptr;
  std::FILE* out_ = nullptr;
  std::unique_ptr<NcursesTerminal> terminal_;
};

}  // namespace platform::testing
