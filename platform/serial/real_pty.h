#pragma once
// A pseudo-terminal pair in raw mode: the simulated controller serves the master side, a program
// opens the slave path as its serial device.
#include <memory>
#include <string>

#include "base/result.h"

namespace platform {

class RealPty {
 public:
  // A fresh pair, or what failed.
  static base::Result<std::unique_ptr<RealPty>> Open();
  ~RealPty();
  RealPty(const RealPty&) = delete;
  RealPty& operator=(const RealPty&) = delete;

  int master_fd() const { return master_fd_; }
  const std::string& slave_path() const { return slave_path_; }

  // While the pair holds its own slave descriptor the master never reports a hang-up; the host lets
  // it go once the program side has spoken, and takes it again after the program closed.
  bool HoldSlave();
  void ReleaseSlave();
  bool holding_slave() const { return slave_fd_ >= 0; }
  int slave_fd() const { return slave_fd_; }

 private:
  RealPty(int master_fd, std::string slave_path) : master_fd_(master_fd), slave_path_(std::move(slave_path)) {}

  int master_fd_;
  int slave_fd_ = -1;
  std::string slave_path_;
};

}  // namespace platform
