#pragma once
// Whether a serial device is free for the next program: it opens the device and takes its lock, as
// every program of the suite does.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

namespace testing_support {

inline bool DeviceIsFree(const std::filesystem::path& device) {
  const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
  close(fd);
  return free;
}

}  // namespace testing_support
