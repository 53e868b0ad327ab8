/*
 * Builds the list of serial devices by matching names in the device folder and looking each one up
 * in sysfs. FindSerialDevices filters and sorts the names, has Describe fill in one record per
 * device, and then attaches the by-id links to the finished records; SerialDeviceListing turns the
 * records into text. Attributes that cannot be read become empty strings or empty optionals, so a
 * device with little in sysfs is still listed, just with fewer facts.
 */
#include "platform/serial/serial_devices.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <string_view>
#include <system_error>
#include <tuple>

#include "platform/serial/device_holder.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// The order here is the order of the listing, since the index into this array is the first sort
// key.
constexpr std::array<std::string_view, 3> kFamilies{"ttyS", "ttyUSB", "ttyACM"};

// The family's place in kFamilies and the device's number, when name is one of them ("ttyUSB12").
std::optional<std::pair<std::size_t, int>> FamilyAndNumber(std::string_view name) {
  for (std::size_t family = 0; family < kFamilies.size(); ++family) {
    const std::string_view prefix = kFamilies[family];
    // A bare prefix such as "ttyS" carries no number and is no device of the family.
    if (!name.starts_with(prefix) || name.size() == prefix.size()) continue;
    const std::string_view digits = name.substr(prefix.size());
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The digits must reach the end of the name: "ttyUSB12" gives family 1 and number 12, while
    // "ttyS4x" stops at the x and is turned down.
    if (error == std::errc() && end == digits.data() + digits.size()) return std::pair{family, number};
  }
  return std::nullopt;
}

// The first line of a sysfs attribute, without its line feed; empty when there is none.
std::string ReadAttribute(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
  return line;
}

std::optional<int> ReadNumber(const fs::path& file) {
  const std::string text = ReadAttribute(file);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Empty text, trailing characters and a number too large for int all give no value, so a missing
  // attribute is never mistaken for 0.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A ttyS device the kernel keeps although no UART answers at its address.
bool IsEmptyUartSlot(const std::string& name, const fs::path& sys_root) {
  if (!name.starts_with("ttyS")) return false;
  // An empty optional does not equal 0, so a ttyS device whose type cannot be read stays in the
  // list; only a type that reads as 0 drops it.
  return ReadNumber(sys_root / "class/tty" / name / "type") == 0;
}

// The folders from the tty's device up to the sysfs root, nearest first.
std::vector<fs::path> DeviceChain(const fs::path& device_folder, const fs::path& sys_root) {
  std::vector<fs::path> chain;
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(sys_root, ec);
  // The "device" entry is a symbolic link, so it is resolved first; parent_path then climbs the
  // real hardware tree and not the class folder. If it cannot be resolved, ec is set and the chain
  // stays empty. The has_relative_path test ends the climb at "/" should the sysfs root never be
  // met.
  for (fs::path folder = fs::canonical(device_folder, ec); !ec && folder != root && folder.has_relative_path();
       folder = folder.parent_path())
    chain.push_back(folder);
  return chain;
}

// The driver that drives the hardware. Newer kernels put a generic serial port and controller
// (bus serial-base) between the tty and the UART's own driver; they say nothing to the user.
std::string DriverOf(const std::vector<fs::path>& chain) {
  for (const fs::path& folder : chain) {
    std::error_code ec;
    // The link is read, not followed: the last part of its target is the driver's name, and the
    // rest of the target shows whether it belongs to serial-base. Folders without a driver link
    // set ec and are passed over.
    const fs::path driver = fs::read_symlink(folder / "driver", ec);
    if (!ec && driver.string().find("/serial-base/") == std::string::npos) return driver.filename().string();
  }
  return {};
}

// Maker, product and serial number come from the USB device the tty belongs to: the first folder
// up from the tty's device that has a vendor id.
void ReadUsbStrings(const std::vector<fs::path>& chain, SerialDeviceInfo& info) {
  for (const fs::path& folder : chain) {
    std::error_code ec;
    if (!fs::exists(folder / "idVendor", ec)) continue;
    info.maker = ReadAttribute(folder / "manufacturer");
    info.product = ReadAttribute(folder / "product");
    info.serial_number = ReadAttribute(folder / "serial");
    return;
  }
}

SerialDeviceInfo Describe(const fs::path& device, const DeviceRoots& roots) {
  SerialDeviceInfo info;
  info.path = device;
  const std::string name = device.filename().string();
  const std::vector<fs::path> chain = DeviceChain(roots.sys / "class/tty" / name / "device", roots.sys);
  info.driver = DriverOf(chain);
  ReadUsbStrings(chain, info);
  info.latency_timer_ms = LatencyTimerMs(name, roots.sys);
  // access() tests the rights of the real user id without opening the device, so the listing does
  // not disturb a line in use.
  info.may_open = ::access(device.c_str(), R_OK | W_OK) == 0;
  return info;
}

// Every /dev/serial/by-id name goes to the device it leads to.
void AttachStableNames(std::vector<SerialDeviceInfo>& devices, const fs::path& dev_root) {
  std::error_code ec;
  const fs::path by_id = dev_root / "serial/by-id";
  if (!fs::is_directory(by_id, ec)) return;
  std::vector<fs::path> names;
  for (const auto& entry : fs::directory_iterator(by_id, ec)) names.push_back(entry.path());
  // Directory iteration has no defined order; sorting here gives each device its by-id names in
  // the same order at every run.
  std::sort(names.begin(), names.end());
  for (const fs::path& name : names) {
    // A link whose target is gone sets ec and is skipped. The next successful call clears ec
    // again, so one dead link does not affect the others.
    const fs::path target = fs::canonical(name, ec);
    if (ec) continue;
    for (SerialDeviceInfo& device : devices)
      if (SameFile(device.path, target)) device.by_id.push_back(name);
  }
}

std::string Permission(const SerialDeviceInfo& device) {
  if (device.may_open) return "you may open it";
  const std::string group = GroupOwning(device.path);
  // No group comes back when the path cannot be examined, for instance because the device vanished
  // after it was found.
  if (group.empty()) return "you may not open it";
  return "you may not open it: join the group " + group + " that owns it";
}

std::string ListingLine(const SerialDeviceInfo& device) {
  std::string line = device.path.string();
  std::vector<std::string> facts;
  if (!device.driver.empty()) facts.push_back("driver " + device.driver);
  std::string usb = device.maker;
  // The space goes in only between two strings that are both there, so a product without a maker
  // does not start with a blank.
  if (!device.product.empty()) usb += (usb.empty() ? "" : " ") + device.product;
  if (!usb.empty()) facts.push_back(usb);
  if (!device.serial_number.empty()) facts.push_back("serial number " + device.serial_number);
  if (device.latency_timer_ms) facts.push_back("latency timer " + std::to_string(*device.latency_timer_ms) + " ms");
  // Two spaces set off the first fact and commas the others, as in "/dev/ttyUSB0  driver cp210x,
  // latency timer 16 ms; you may open it". Without facts the permission follows the path directly.
  for (std::size_t i = 0; i < facts.size(); ++i) line += (i == 0 ? "  " : ", ") + facts[i];
  line += "; " + Permission(device) + "\n";
  for (const fs::path& name : device.by_id) line += "    also " + name.string() + "\n";
  return line;
}

}  // namespace

std::vector<SerialDeviceInfo> FindSerialDevices(const DeviceRoots& roots) {
  std::vector<std::tuple<std::size_t, int, fs::path>> found;
  std::error_code ec;
  // If the folder cannot be read, ec is set and the loop has no rounds, which gives an empty list
  // instead of an exception.
  for (const auto& entry : fs::directory_iterator(roots.dev, ec)) {
    const std::string name = entry.path().filename().string();
    const auto family = FamilyAndNumber(name);
    if (family && !IsEmptyUartSlot(name, roots.sys)) found.emplace_back(family->first, family->second, entry.path());
  }
  // Tuples compare family first, then the number as an int, so ttyUSB2 comes before ttyUSB10,
  // which a sort by name would reverse.
  std::sort(found.begin(), found.end());
  std::vector<SerialDeviceInfo> devices;
  for (const auto& [family, number, path] : found) devices.push_back(Describe(path, roots));
  AttachStableNames(devices, roots.dev);
  return devices;
}

std::string SerialDeviceListing(const DeviceRoots& roots) {
  const std::vector<SerialDeviceInfo> devices = FindSerialDevices(roots);
  if (devices.empty()) return "No serial devices under " + roots.dev.string() + ".\n";
  std::string text = "Serial devices (use one with --device=PATH):\n";
  for (const SerialDeviceInfo& device : devices) text += ListingLine(device);
  return text;
}

std::optional<int> LatencyTimerMs(const std::string& name, const fs::path& sys_root) {
  return ReadNumber(sys_root / "class/tty" / name / "device/latency_timer");
}

std::string GroupOwning(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  // The group entry lies in storage that the C library reuses; the return copies the name into a
  // string of its own.
  if (const group* owner = ::getgrgid(info.st_gid)) return owner->gr_name;
  return "with id " + std::to_string(info.st_gid);
}

}  // namespace platform
