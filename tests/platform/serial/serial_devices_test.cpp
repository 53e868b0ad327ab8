/*
 * Builds a small device and sysfs tree in a temporary folder and checks what the serial device
 * search and its printed listing make of it. Both functions take the two root folders as an
 * argument, so no real device is touched. The fixture writes a fresh tree before each of its tests
 * and removes it after; the tests then compare single fields, the order of the devices and whole
 * lines of the listing. One more test runs without the fixture, on an empty folder.
 */
#include "platform/serial/serial_devices.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

// A small made-up /dev and /sys: an on-board UART and an empty UART slot, an FTDI adapter with
// its by-id name and latency timer, an ACM board without a serial number, and two bare ttyUSB
// devices, one of which nobody may open.
class FakeDeviceTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's name into the X's, so the pattern has to be a writable array.
    char pattern[] = "/tmp/serial_devices_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    roots_ = {root_ / "dev", root_ / "sys"};
    // The last three names and ttyS1 must be left out; 2 and 10 are there to tell an order by
    // number from one by text, which would put ttyUSB10 first.
    for (const char* name : {"ttyS0", "ttyS1", "ttyUSB0", "ttyUSB2", "ttyUSB10", "ttyACM0", "tty0", "ttySX", "console"})
      Write(roots_.dev / name, "");
    fs::permissions(roots_.dev / "ttyUSB10", fs::perms::none);
    Link(roots_.dev / "serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "../../ttyUSB0");

    const fs::path pnp = roots_.sys / "devices/pnp0/00:00";
    // The driver folders are never created, so these links dangle and only the last part of their
    // target can name the driver. Going up from ttyS0's device folder the search meets port, then
    // ctrl, then serial, the one wanted.
    Link(pnp / "driver", "../../../bus/pnp/drivers/serial");
    Link(pnp / "00:00:0/driver", "../../../../bus/serial-base/drivers/ctrl");
    Link(pnp / "00:00:0/00:00:0.0/driver", "../../../../../bus/serial-base/drivers/port");
    TtyDevice("ttyS0", pnp / "00:00:0/00:00:0.0");
    Write(roots_.sys / "class/tty/ttyS0/type", "4\n");
    Write(roots_.sys / "class/tty/ttyS1/type", "0\n");

    // The adapter's maker, product and serial number lie two levels above the tty's device folder,
    // while the driver link and the latency timer lie in that folder.
    const fs::path ftdi = roots_.sys / "devices/pci0000:00/usb1/1-1";
    Write(ftdi / "idVendor", "0403\n");
    Write(ftdi / "manufacturer", "FTDI\n");
    Write(ftdi / "product", "FT232R USB UART\n");
    Write(ftdi / "serial", "A50285BI\n");
    Link(ftdi / "1-1:1.0/ttyUSB0/driver", "../../../../../../bus/usb-serial/drivers/ftdi_sio");
    Write(ftdi / "1-1:1.0/ttyUSB0/latency_timer", "16\n");
    TtyDevice("ttyUSB0", ftdi / "1-1:1.0/ttyUSB0");

    const fs::path acm = roots_.sys / "devices/pci0000:00/usb1/1-2";
    Write(acm / "idVendor", "2341\n");
    Write(acm / "manufacturer", "Arduino (www.arduino.cc)\n");
    Write(acm / "product", "Uno\n");
    Link(acm / "1-2:1.0/driver", "../../../../../bus/usb/drivers/cdc_acm");
    TtyDevice("ttyACM0", acm / "1-2:1.0");
  }
  void TearDown() override {
    // Runs after a failed SetUp too, hence the error code: a missing file must not throw here.
    std::error_code ec;
    fs::permissions(roots_.dev / "ttyUSB10", fs::perms::owner_all, ec);
    fs::remove_all(root_, ec);
  }

  static void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  static void Link(const fs::path& link, const fs::path& target) {
    fs::create_directories(link.parent_path());
    fs::create_symlink(target, link);
  }
  void TtyDevice(const std::string& name, const fs::path& device_folder) {
    Link(roots_.sys / "class/tty" / name / "device", device_folder);
  }

  fs::path root_;
  DeviceRoots roots_;
};

TEST_F(FakeDeviceTree, FindsEachSerialDeviceInOrderWithWhatSysfsKnowsOfIt) {
  const auto devices = FindSerialDevices(roots_);
  // The size is asserted first because the indexes below rely on five entries.
  ASSERT_EQ(devices.size(), 5u) << "ttyS1 has no UART; tty0, ttySX and console are no serial devices";
  const char* order[] = {"ttyS0", "ttyUSB0", "ttyUSB2", "ttyUSB10", "ttyACM0"};
  for (std::size_t i = 0; i < devices.size(); ++i) EXPECT_EQ(devices[i].path, roots_.dev / order[i]);

  const SerialDeviceInfo& uart = devices[0];
  EXPECT_EQ(uart.driver, "serial") << "the serial-base port and controller are passed over";
  EXPECT_TRUE(uart.maker.empty());
  EXPECT_FALSE(uart.latency_timer_ms);

  const SerialDeviceInfo& ftdi = devices[1];
  EXPECT_EQ(ftdi.driver, "ftdi_sio");
  EXPECT_EQ(ftdi.maker, "FTDI");
  EXPECT_EQ(ftdi.product, "FT232R USB UART");
  EXPECT_EQ(ftdi.serial_number, "A50285BI");
  EXPECT_EQ(ftdi.latency_timer_ms, 16);
  ASSERT_EQ(ftdi.by_id.size(), 1u);
  EXPECT_EQ(ftdi.by_id[0].filename(), "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
  EXPECT_TRUE(ftdi.may_open);

  const SerialDeviceInfo& acm = devices[4];
  EXPECT_EQ(acm.driver, "cdc_acm");
  EXPECT_EQ(acm.product, "Uno");
  EXPECT_TRUE(acm.serial_number.empty());
  EXPECT_TRUE(acm.by_id.empty());

  EXPECT_TRUE(devices[2].driver.empty()) << "no sysfs entry: nothing made up";
  EXPECT_EQ(devices[3].may_open, geteuid() == 0) << "mode 000: only root may open it";
}

TEST_F(FakeDeviceTree, ListingNamesDriverAdapterTimerPermissionAndStableName) {
  const std::string listing = SerialDeviceListing(roots_);
  const std::string dev = roots_.dev.string();
  // rfind from position 0 can only match at the start, so this checks that the listing begins with
  // the heading.
  EXPECT_EQ(listing.rfind("Serial devices (use one with --device=PATH):\n", 0), 0u) << listing;
  EXPECT_NE(listing.find(dev + "/ttyUSB0  driver ftdi_sio, FTDI FT232R USB UART, serial number A50285BI, "
                               "latency timer 16 ms; you may open it\n"
                               "    also " + dev + "/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0\n"),
            std::string::npos)
      << listing;
  EXPECT_NE(listing.find(dev + "/ttyACM0  driver cdc_acm, Arduino (www.arduino.cc) Uno; you may open it\n"),
            std::string::npos)
      << listing;
  // With no sysfs entry the permission follows the path directly.
  EXPECT_NE(listing.find(dev + "/ttyUSB2; you may open it\n"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("ttyS1"), std::string::npos) << listing;
}

TEST(SerialDeviceListing, SaysSoWhenThereIsNone) {
  // The process number keeps simultaneous runs out of each other's folder.
  const fs::path empty = fs::temp_directory_path() / ("serial_devices_none_" + std::to_string(getpid()));
  fs::create_directories(empty);
  EXPECT_EQ(SerialDeviceListing({empty, empty}), "No serial devices under " + empty.string() + ".\n");
  fs::remove_all(empty);
}

}  // namespace
}  // namespace platform
