#include "platform/serial/device_holder.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

namespace {

std::optional<int> ProcessNumber(const fs::path& folder) {
  const std::string name = folder.filename().string();
  int pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
  if (name.empty() || error != std::errc() || end != name.data() + name.size()) return std::nullopt;
  return pid;
}

bool HasOpen(const fs::path& process_folder, const fs::path& device) {
  std::error_code ec;
  for (const auto& descriptor : fs::directory_iterator(process_folder / "fd", ec))
    if (SameFile(descriptor.path(), device)) return true;
  return false;
}

std::string CommandName(const fs::path& process_folder) {
  std::ifstream in(process_folder / "comm");
  std::string name;
  std::getline(in, name);
  return name;
}

// The process that took a lock on the device's node, as the kernel's lock table tells: the one that
// keeps out a program asking for the lock. Its lines read "1: FLOCK  ADVISORY  WRITE 1234 fe:00:5678
// 0 EOF" (the node's file system as hexadecimal major and minor, then its inode); a lock that is only
// waited for has "->" before its kind. Nothing when no live process holds a lock on the node.
std::optional<int> LockHolder(const fs::path& device, const fs::path& proc_root) {
  struct stat node {};
  if (::stat(device.c_str(), &node) != 0) return std::nullopt;
  std::ifstream locks(proc_root / "locks");
  for (std::string line; std::getline(locks, line);) {
    std::istringstream fields(line);
    std::string number, kind, mode, access, place;
    int pid = 0;
    if (!(fields >> number >> kind >> mode >> access >> pid >> place) || kind == "->") continue;
    unsigned major_number = 0, minor_number = 0;
    unsigned long long inode = 0;
    if (std::sscanf(place.c_str(), "%x:%x:%llu", &major_number, &minor_number, &inode) != 3) continue;
    const bool on_node = makedev(major_number, minor_number) == node.st_dev && inode == node.st_ino;
    // The process that took the lock may have ended and left it to a child that inherited it.
    if (on_node && fs::exists(proc_root / std::to_string(pid))) return pid;
  }
  return std::nullopt;
}

}  // namespace

bool SameFile(const fs::path& a, const fs::path& b) {
  struct stat first {}, second {};
  if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::optional<DeviceHolder> FindDeviceHolder(const fs::path& device, const fs::path& proc_root) {
  std::error_code ec;
  if (!fs::exists(device, ec)) return std::nullopt;
  if (const auto pid = LockHolder(device, proc_root))
    return DeviceHolder{*pid, CommandName(proc_root / std::to_string(*pid))};
  std::vector<std::pair<int, fs::path>> processes;
  for (const auto& entry : fs::directory_iterator(proc_root, ec))
    if (const auto pid = ProcessNumber(entry.path())) processes.emplace_back(*pid, entry.path());
  std::sort(processes.begin(), processes.end());
  for (const auto& [pid, folder] : processes)
    if (HasOpen(folder, device)) return DeviceHolder{pid, CommandName(folder)};
  return std::nullopt;
}

}  // namespace platform
