#pragma once
// Which process holds a device open, as /proc shows it: so that "busy" can name the program the
// user has to end (a terminal program, a modem manager, a second copy of this one).
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

struct DeviceHolder {
  int pid = 0;
  std::string name;  // the process's command name
};

// Whether the two paths lead to the same file; unlike std::filesystem::equivalent this works for
// device files too.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// The process that holds a lock on device (the one that keeps out a program asking for the lock),
// else the first process (by number) with a descriptor open on it; nothing when none is found or
// /proc does not let this user see the holder's descriptors.
std::optional<DeviceHolder> FindDeviceHolder(const std::filesystem::path& device,
                                             const std::filesystem::path& proc_root = "/proc");

}  // namespace platform
