/*
 * Creates the terminal and the window on first request, keeps them for later calls, and ties each
 * to the clock through a callback. While the program waits, the clock can therefore present the
 * terminal, pump the window and watch the open descriptors. Shutdown undoes this, taking each
 * callback away before the object it uses.
 */
#include "recorder/real_backends.h"

#include <unistd.h>

#include <iostream>

#include "platform/terminal/plain_terminal.h"
#include "serial/uart.h"

namespace recorder {

RealBackends::RealBackends(const RecorderProfile& profile) : profile_(profile) {
  // The members are looked at when the callback runs, so a terminal or port opened later needs no
  // new registration.
  clock_.SetWatchedDescriptors([this](std::vector<int>& fds) { WatchDescriptors(fds); });
}

RealBackends::~RealBackends() { Shutdown(); }

base::Result<platform::SerialPort*> RealBackends::SerialPort(const base::CommonOptions& options) {
  return port_.Make(options, profile_.address_char, clock_);
}

bool RealBackends::InputIsTerminal() { return platform::IsInteractiveTerminal(STDIN_FILENO); }

base::Result<platform::Terminal*> RealBackends::StartTerminal() {
  if (terminal_) return terminal_.get();
  base::Result<std::unique_ptr<platform::NcursesTerminal>> started = platform::NcursesTerminal::Start();
  if (!started) return base::Failure{started.error()};
  terminal_ = std::move(*started);
  clock_.SetBeforeWait([this] { terminal_->Present(); });
  return terminal_.get();
}

void RealBackends::StopTerminal() {
  // The callback dereferences terminal_, so it has to go before the reset.
  clock_.SetBeforeWait({});
  terminal_.reset();
}

platform::SdlWindow& RealBackends::Window() {
  // Display and DisplayInput both come through here and so share one window.
  if (!window_) {
    window_ = std::make_unique<platform::SdlWindow>(
        std::string(profile_.program_name),
        [this](const std::string& reason) { GiveBackAtDisplayLoss(reason); });
    clock_.SetPump([this] { return window_->Pump(); }, platform::SdlWindow::kPumpSliceUs);
  }
  return *window_;
}

std::string RealBackends::DisplayProblem() {
  if (!window_ || window_->error().empty()) return {};
  return "cannot open the graphics window: " + window_->error();
}

void RealBackends::WaitForKey() { platform::WaitForKeyOnTerminal(STDIN_FILENO); }

// Runs again from the destructor after an explicit call, so each step has to bear repeating.
void RealBackends::Shutdown() {
  StopTerminal();
  clock_.SetPump({}, 0);
  window_.reset();
  port_.Close();
}

// The window's display is gone and the process ends right after this: the serial line is given
// back as at every end, the window is left as it is.
void RealBackends::GiveBackAtDisplayLoss(const std::string& reason) {
  serial::UartClose();
  port_.Close();
  std::cerr << profile_.program_name << ": " << reason << '\n' << std::flush;
}

void RealBackends::WatchDescriptors(std::vector<int>& fds) {
  if (terminal_) fds.push_back(terminal_->InputDescriptor());
  if (port_.fd() >= 0) fds.push_back(port_.fd());
}

}  // namespace recorder
