#pragma once
// The serial devices of the machine as a technician looks for them: the ttyS, ttyUSB and ttyACM
// devices with their stable /dev/serial/by-id names, the driver behind each, maker, product and
// serial number of a USB adapter, its latency timer, and whether this user may open it. Everything
// is read from the device folder and sysfs, whose roots are parameters so that a small made-up
// tree can stand in for them.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct DeviceRoots {
  std::filesystem::path dev = "/dev";
  std::filesystem::path sys = "/sys";
};

struct SerialDeviceInfo {
  std::filesystem::path path;                  // the device, e.g. /dev/ttyUSB0
  std::vector<std::filesystem::path> by_id;    // the /dev/serial/by-id names that lead to it
  std::string driver;                          // ftdi_sio, cp210x, cdc_acm, serial8250, ...
  std::string maker, product, serial_number;   // a USB adapter's own strings; empty otherwise
  std::optional<int> latency_timer_ms;         // adapters that collect bytes before they pass them on
  bool may_open = false;                       // this user may read and write it
};

// In the order ttyS, ttyUSB, ttyACM, each by number. A ttyS device whose sysfs entry says that no
// UART answers behind it (port type 0) is left out: most machines have dozens of those.
std::vector<SerialDeviceInfo> FindSerialDevices(const DeviceRoots& roots = {});

// The text of --list-devices.
std::string SerialDeviceListing(const DeviceRoots& roots = {});

// The latency timer of the adapter behind tty device `name` (ttyUSB0), when it has one.
std::optional<int> LatencyTimerMs(const std::string& name, const std::filesystem::path& sys_root = "/sys");

// The name of the group that owns path ("with id N" when it has no name); empty when path is not there.
std::string GroupOwning(const std::filesystem::path& path);

}  // namespace platform
