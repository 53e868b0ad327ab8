#include "platform/serial/device_holder.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <fstream>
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

}  // namespace

bool SameFile(const fs::path& a, const fs::path& b) {
  struct stat first {}, second {};
  if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::optional<DeviceHolder> FindDeviceHolder(const fs::path& device, const fs::path& proc_root) {
  std::error_code ec;
  if (!fs::exists(device, ec)) return std::nullopt;
  std::vector<std::pair<int, fs::path>> processes;
  for (const auto& entry : fs::directory_iterator(proc_root, ec))
    if (const auto pid = ProcessNumber(entry.path())) processes.emplace_back(*pid, entry.path());
  std::sort(processes.begin(), processes.end());
  for (const auto& [pid, folder] : processes)
    if (HasOpen(folder, device)) return DeviceHolder{pid, CommandName(folder)};
  return std::nullopt;
}

}  // namespace platform
