#include "tool/real_backends.h"

namespace tool {

RealBackends::RealBackends(const BuildProfile& profile) : profile_(profile) {
  clock_.SetWatchedDescriptors([this](std::vector<int>& fds) { WatchDescriptors(fds); });
}

RealBackends::~RealBackends() { Shutdown(); }

platform::SerialPort* RealBackends::SerialPort(const LongOptions& options, std::string& error) {
  return port_.Make(options, profile_.address_char, clock_, error);
}

platform::Terminal& RealBackends::StartTerminal() {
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
