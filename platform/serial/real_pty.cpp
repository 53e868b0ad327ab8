#include "platform/serial/real_pty.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

std::string SystemError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

std::unique_ptr<RealPty> RealPty::Open(std::string* error) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) {
    *error = SystemError("posix_openpt");
    return nullptr;
  }
  if (grantpt(master) != 0 || unlockpt(master) != 0) {
    *error = SystemError("grantpt/unlockpt");
    close(master);
    return nullptr;
  }
  const char* name = ptsname(master);
  if (name == nullptr) {
    *error = SystemError("ptsname");
    close(master);
    return nullptr;
  }
  std::unique_ptr<RealPty> pty(new RealPty(master, name));
  if (!pty->HoldSlave()) {
    *error = SystemError(("open " + pty->slave_path_).c_str());
    return nullptr;
  }
  termios raw{};
  if (tcgetattr(pty->slave_fd_, &raw) != 0) {
    *error = SystemError("tcgetattr");
    return nullptr;
  }
  cfmakeraw(&raw);
  if (tcsetattr(pty->slave_fd_, TCSANOW, &raw) != 0) {
    *error = SystemError("tcsetattr");
    return nullptr;
  }
  return pty;
}

RealPty::~RealPty() {
  ReleaseSlave();
  close(master_fd_);
}

bool RealPty::HoldSlave() {
  if (slave_fd_ >= 0) return true;
  slave_fd_ = open(slave_path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  return slave_fd_ >= 0;
}

void RealPty::ReleaseSlave() {
  if (slave_fd_ < 0) return;
  close(slave_fd_);
  slave_fd_ = -1;
}

}  // namespace platform
