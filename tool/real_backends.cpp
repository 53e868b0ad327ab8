#include "tool/real_backends.h"

#include <unistd.h>

#include <stdexcept>

#include "platform/plain_terminal.h"

namespace tool {

RealBackends::RealBackends(const BuildProfile& profile) : profile_(profile) {
  clock_.SetWatchedDescriptors([this](std::vector<int>& fds) { WatchDescriptors(fds); });
}

RealBackends::~RealBackends() { Shutdown(); }

platform::SerialPort* RealBackends::SerialPort(const LongOptions& options, std::string& error) {
  return port_.Make(options, profile_.address_char, clock_, error);
}

// The screens read the keyboard from standard input: without a terminal there (input from a file or
// /dev/null) every read would find the end of the input at once, and the menu would spin for ever.
platform::Terminal& RealBackends::StartTerminal() {
  if (!terminal_ && !platform::IsInteractiveTerminal(STDIN_FILENO))
    throw std::runtime_error("standard input is not a terminal; the screens read their keys from one"
                             " (--send=FILE and --receive=FILE need none)");
  if (!terminal_) {
    terminal_ = std::make_unique<platform::NcursesTerminal>();
    clock_.SetBeforeWait([this] { terminal_->Present(); });
  }
  return *terminal_;
}

void RealBackends::Shutdown() {
  clock_.SetBeforeWait({});
  terminal_.reset();
  port_.Close();
}

void RealBackends::WatchDescriptors(std::vector<int>& fds) {
  if (terminal_) fds.push_back(terminal_->InputDescriptor());
  if (port_.fd() >= 0) fds.push_back(port_.fd());
}

}  // namespace tool
