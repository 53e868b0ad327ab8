#include "tool/real_backends.h"

#include <unistd.h>

#include <utility>

#include "platform/terminal/plain_terminal.h"

namespace tool {

RealBackends::RealBackends(const BuildProfile& profile) : profile_(profile) {
  clock_.SetWatchedDescriptors([this](std::vector<int>& fds) { WatchDescriptors(fds); });
}

RealBackends::~RealBackends() { Shutdown(); }

base::Result<platform::SerialPort*> RealBackends::SerialPort(const LongOptions& options) {
  return port_.Make(options, profile_.address_char, clock_);
}

namespace {

// The screens read the keyboard from standard input and draw on standard output: without a terminal
// on the input (a file or /dev/null) every read would find the end of the input at once and the menu
// would spin for ever; without one on the output the user would type at a screen nobody sees.
bool ScreenHasATerminal() {
  return platform::IsInteractiveTerminal(STDIN_FILENO) && platform::IsInteractiveTerminal(STDOUT_FILENO);
}

}  // namespace

base::Result<platform::Terminal*> RealBackends::StartTerminal() {
  if (terminal_) return terminal_.get();
  if (!ScreenHasATerminal())
    return base::Failure{
        "standard input or output is not a terminal; the screens need one for both"
        " (--send=FILE and --receive=FILE need none)"};
  base::Result<std::unique_ptr<platform::NcursesTerminal>> started = platform::NcursesTerminal::Start();
  if (!started) return base::Failure{started.error()};
  terminal_ = std::move(*started);
  clock_.SetBeforeWait([this] { terminal_->Present(); });
  return terminal_.get();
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
