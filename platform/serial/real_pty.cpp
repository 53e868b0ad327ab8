/*
 * Creates a pseudo-terminal pair and sets it to raw mode through a slave descriptor that the
 * object goes on holding. The destructor closes both sides, and slave_fd_ is -1 exactly while no
 * slave is held, so holding or releasing twice changes nothing.
 */
#include "platform/serial/real_pty.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

base::Failure SystemError(const std::string& what) { return {what + ": " + std::strerror(errno)}; }

}  // namespace

base::Result<std::unique_ptr<RealPty>> RealPty::Open() {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) return SystemError("posix_openpt");
  if (grantpt(master) != 0 || unlockpt(master) != 0) {
    // The message is built before close, which may overwrite errno.
    const base::Failure failure = SystemError("grantpt/unlockpt");
    close(master);
    return failure;
  }
  const char* name = ptsname(master);
  if (name == nullptr) {
    const base::Failure failure = SystemError("ptsname");
    close(master);
    return failure;
  }
  // From here on the object owns the master, so the early returns below leave the closing to its
  // destructor.
  std::unique_ptr<RealPty> pty(new RealPty(master, name));
  if (!pty->HoldSlave()) return SystemError("open " + pty->slave_path_);
  termios raw{};
  if (tcgetattr(pty->slave_fd_, &raw) != 0) return SystemError("tcgetattr");
  cfmakeraw(&raw);
  if (tcsetattr(pty->slave_fd_, TCSANOW, &raw) != 0) return SystemError("tcsetattr");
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
